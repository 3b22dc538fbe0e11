/*
 * Runs the client as one current step at a time: login, role selection, main or fight. Init brings
 * up drawing, font, sound, windows and resources in a fixed order and then posts a switch event,
 * so that the login is entered from the main loop. OnSubscribedEvent hands such events to SetStep,
 * which leaves the scene on show, enters the wanted one and subscribes it to its events. Uninit
 * takes everything down while the task manager is still held, and the destructor clears the
 * process-wide pointers that lead here. The scenes themselves belong to m_parts.
 */
#include "client/app/GameStep.h"

#include <cstdio>
#include <cstdlib>

#include "base/ekFile.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/shell/core/CFormatTipDlg.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/Volume.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/StartupTexts.h"
#include "engine/core/ILogicTask.h"
#include "engine/image/ekCursor.h"
#include "engine/image/ekScreenFx.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "include/IDebugReport.h"
#include "include/IGraphicx.h"
#include "include/IInput.h"
#include "include/ISysConfig.h"
#include "include/IWinFont.h"
#include "platform/MessageBox.h"
#include "ui/core/wsInput.h"
#include "ui/dialogs/wsMessageBoxDlg.h"
#include "ui/dialogs/wsTip.h"
#include "ui/text/ChatFaceCache.h"

namespace {

// Press and release of a key are separate codes, so a scene that needs both must list both.
enum : uint32_t {
    kKeyEnter = wsKeyDown(kScanEnter),
    kKeyPadEnter = wsKeyDown(kScanPadEnter),
    kKeyOne = wsKeyDown(kScan1),
    kKeyZero = wsKeyDown(kScan0),
    kKeyUp = wsKeyDown(kScanUp),
    kKeyDown = wsKeyDown(kScanDown),
    kKeyLeft = wsKeyDown(kScanLeft),
    kKeyRight = wsKeyDown(kScanRight),
    kKeyF12 = wsKeyDown(kScanF12),
    kKeyEscape = wsKeyDown(kScanEscape),
    kKeyUpReleased = wsKeyUp(kScanUp),
    kKeyDownReleased = wsKeyUp(kScanDown),
    kKeyLeftReleased = wsKeyUp(kScanLeft),
    kKeyRightReleased = wsKeyUp(kScanRight),
};

// One subscription of a scene: a single code, or a range when last > first.
struct EventPair {
    // The class and the code together name an event, since the same number may be used in several
    // classes.
    uint32_t eventClass;
    uint32_t first;
    uint32_t last;
};

// Equal ends are what ChangeEvents takes as a single code.
constexpr EventPair One(uint32_t eventClass, uint32_t code) { return {eventClass, code, code}; }

constexpr EventPair kLoginEvents[] = {
    One(kEventLogin, kLoginStart),     One(kEventLogin, kLoginQuiet), One(kEventKeyboard, kKeyEnter),
    One(kEventKeyboard, kKeyPadEnter), One(kEventSystem, kSystemCloseRequest),
};

// The number keys are one range from 1 to 0, which relies on their codes lying next to each other
// in that order.
constexpr EventPair kRoleSelEvents[] = {
    One(kEventRoleSel, kRoleSelAccount),   One(kEventRoleSel, kRoleSelReconnect),
    One(kEventSystem, kSystemCloseRequest), {kEventKeyboard, kKeyOne, kKeyZero},
    One(kEventKeyboard, kKeyDown),         One(kEventKeyboard, kKeyUp),
    One(kEventKeyboard, kKeyEnter),        One(kEventRoleSel, kRoleSelDrawNow),
};

// The arrow keys appear with press and release here, and with the press alone in the fight's list.
constexpr EventPair kMainEvents[] = {
    One(kEventMouse, kLButtonDown),           One(kEventMouse, kLButtonDblClk),
    One(kEventMain, kMainButtonHeld),         One(kEventMain, kMainMouseMove),
    One(kEventMouse, kRButtonDown),           One(kEventMain, kMainMapLoaded),
    One(kEventMain, kMainMapLoadFailed),      One(kEventMain, kMainWorldClick),
    One(kEventMain, kMainDetachChat),         One(kEventMain, kMainAttachChat),
    One(kEventMain, kMainChatResized),        One(kEventMain, kMainBattleStart),
    One(kEventMain, kMainDropChatFocus),      One(kEventSystem, kSystemCloseRequest),
    One(kEventMain, kMainEnterWorld),         One(kEventKeyboard, kKeyLeft),
    One(kEventKeyboard, kKeyRight),           One(kEventKeyboard, kKeyUp),
    One(kEventKeyboard, kKeyDown),            One(kEventKeyboard, kKeyF12),
    One(kEventKeyboard, kKeyLeftReleased),    One(kEventKeyboard, kKeyRightReleased),
    One(kEventKeyboard, kKeyUpReleased),      One(kEventKeyboard, kKeyDownReleased),
};

// The held mouse button is an event of the main class that the fight listens to as well. Escape is
// listed here and not for the main scene, where F12 is listed instead.
constexpr EventPair kFightEvents[] = {
    One(kEventFight, kFightBegin),          One(kEventFight, kFightDetachChat),
    One(kEventFight, kFightAttachChat),     One(kEventFight, kFightChatResized),
    One(kEventMouse, kLButtonDown),         One(kEventMain, kMainButtonHeld),
    One(kEventMouse, kRButtonDown),         One(kEventFight, kFightDropChatFocus),
    One(kEventSystem, kSystemCloseRequest), One(kEventKeyboard, kKeyLeft),
    One(kEventKeyboard, kKeyRight),         One(kEventKeyboard, kKeyUp),
    One(kEventKeyboard, kKeyDown),          One(kEventKeyboard, kKeyEscape),
};

// The array's length is deduced, so a table can grow without another change. One walk serves both
// directions, which keeps each removal matched to its subscription.
template <size_t N>
void ChangeEvents(ILogicTask* logic, const EventPair (&pairs)[N], IEventHandle* handler, bool subscribe) {
    for (const EventPair& p : pairs) {
        if (p.last != p.first) {
            if (subscribe)
                logic->AddEventRange(p.eventClass, p.first, p.last, handler);
            else
                logic->RemoveEventRange(p.eventClass, p.first, p.last, handler);
        } else if (subscribe) {
            logic->AddEvent(p.eventClass, p.first, handler);
        } else {
            logic->RemoveEvent(p.eventClass, p.first, handler);
        }
    }
}

// Reads the table at the moment of the call. If codes changed while the scene was subscribed, the
// removal would miss the old ones, so unsubscribe before changing a table and subscribe again
// after.
void ChangeHotKeyEvents(ILogicTask* logic, const CHotKeyTable& table, IEventHandle* handler, bool subscribe) {
    for (const auto& entry : table.GetEntries()) {
        if (subscribe)
            logic->AddEvent(kEventKeyboard, entry.second.keyCode, handler);
        else
            logic->RemoveEvent(kEventKeyboard, entry.second.keyCode, handler);
    }
}

// The holder gives the reference back at the end of the caller's scope. It can be empty, and
// callers test it.
ekRef<ISysConfig> GetConfig() { return ekRef<ISysConfig>(ekGetPublished<ISysConfig>("ISysConfig")); }

// The default for m_pLoadPlugin, through which LoadPlugin loads, so another loader can take its
// place.
int DefaultPluginLoader(const char* name) { return ekLoadLib(name); }

}  // namespace

GameStep::GameStep(GameStepParts parts)
    : m_GameClient(64, 5, 4096, 4096),
      m_parts(CompleteGameStepParts(std::move(parts))),
      m_pLoadPlugin(&DefaultPluginLoader) {
    // These plain pointers are short cuts into m_parts, which owns the objects and must keep them
    // for as long as this object lives.
    m_GameRes = m_parts.resources.get();
    m_LoginRender = m_parts.login.get();
    m_RoleSelRender = m_parts.roleSel.get();
    m_PlayRender = m_parts.main.get();
    m_FightRender = m_parts.fight.get();
}

GameStep::~GameStep() {
    // Does nothing when RunClient has already called it.
    Uninit();
    // Nothing may be reached through the process-wide pointers once gone.
    if (g_pGameStep == this)
        g_pGameStep = nullptr;
    if (g_pGameRes == m_GameRes)
        g_pGameRes = nullptr;
    if (g_pGameClient == &m_GameClient)
        g_pGameClient = nullptr;
    // Compares the four scene pointers with the four own scenes, without assuming which scene was
    // published where.
    for (IGameScene** global : {&g_pLoginScene, &g_pRoleSelScene, &g_pMainScene, &g_pFightScene})
        for (IGameScene* own : {m_LoginRender, m_RoleSelRender, m_PlayRender, m_FightRender})
            if (*global == own)
                *global = nullptr;
}

IEngineObject* GameStep::QueryInterface(int id, int version) {
    static int s_id = -1;
    // The number is looked up once and kept. While the lookup gives -1 it is tried again on the
    // next call, and no id matches.
    if (s_id == -1)
        s_id = ekInterfaceId("IEventHandle");
    if (s_id != -1 && id == s_id && version == 1) {
        // The caller gets a reference of its own and has to release it.
        AddRef();
        return this;
    }
    return nullptr;
}

int GameStep::OnSubscribedEvent(const ekEvent* event) {
    // A result other than 1 ends the client by posting a quit. That covers a scene that could not
    // be entered and also kStepNone, for which SetStep returns 0.
    if (event && event->code == kGameStepSwitch && SetStep(static_cast<int>(event->param)) != 1 && m_pLogicTask)
        m_pLogicTask->PostEvent(kEventSystem, kSystemQuit, 0, 0, nullptr);
    return 0;
}

// Any value without a case of its own, kStepNone included, gives the login scene, so the result is
// a valid reference.
IGameScene& GameStep::GetScene(int step) {
    switch (step) {
    case kStepRoleSel: return *m_RoleSelRender;
    case kStepMain: return *m_PlayRender;
    case kStepFight: return *m_FightRender;
    default: return *m_LoginRender;
    }
}

SceneContext GameStep::Context() { return SceneContext{&m_UIMgr, m_GameRes, &m_GameClient}; }

// Returns 0 once a quit has arrived. Marking the failure as told keeps RunClient from reporting
// lost resources to a user who just closed the window.
int GameStep::Pump() {
    if (m_pTaskMgr->PumpMessages())
        return 1;
    ekReport(kLevelError, "Cancel Init by Quit message!");
    m_bInitFailureTold = true;
    return 0;
}

void GameStep::ReadFontSettings() {
    // The string table's name goes in first, so a font name is there even without a configuration;
    // "name" from the configuration replaces it below.
    std::snprintf(m_szFontName, sizeof m_szFontName, "%s", GAME_TEXT("STR_FONT_NAME"));
    const ekRef<ISysConfig> config = GetConfig();
    if (!config)
        return;
    char text[100];
    // An absent key leaves the member as it was, while text that is no number becomes 0.
    if (config->GetString("font", "charset", text, sizeof text))
        m_nCharset = std::atoi(text);
    if (config->GetString("font", "weight", text, sizeof text))
        m_nWeight = std::atoi(text);
    if (config->GetString("font", "size", text, sizeof text))
        m_nFontSize = std::atoi(text);
    if (config->GetString("font", "name", text, sizeof text))
        std::snprintf(m_szFontName, sizeof m_szFontName, "%s", text);
    config->GetString("font", "fixsize", text, sizeof text);  // read, not used
}

// The failure text is passed through "%s", so a percent sign in it is not taken as a format.
int GameStep::LoadPlugin(const char* name, const char* failure) {
    if (m_pLoadPlugin(name))
        return 1;
    ekReport(kLevelError, "%s", failure);
    return 0;
}

int GameStep::CreateDrawing() {
    IICF* registry = ekGetRegistry();
    m_pGraphicx.reset(registry ? static_cast<IGraphicx*>(registry->CreateObject("graphics", "IGraphicx", 1)) : nullptr);
    if (!m_pGraphicx) {
        ekReport(kLevelError, "CreateInterface IGraphicx failed!");
        return 0;
    }
    // Registering lets other modules find the object by name. The registry is known to exist here,
    // since the object came from it.
    registry->RegisterObject(m_pGraphicx.get(), "IGraphicx");
    return 1;
}

// Leaves the font unpublished on purpose of order: SetUpFont registers it after CreateFont, so
// nobody finds a font without a face.
int GameStep::CreateFontObject() {
    IICF* registry = ekGetRegistry();
    m_pFont.reset(registry ? static_cast<IWinFont*>(registry->CreateObject("font", "IWinFont", 2)) : nullptr);
    if (!m_pFont) {
        ekReport(kLevelError, "CreateInterface IWinFont failed!");
        return 0;
    }
    return 1;
}

void GameStep::SetUpFont() {
    // Takes the charset, weight and name that ReadFontSettings stored, so that method has to run
    // first.
    m_pFont->CreateFont(m_nCharset, m_nWeight, m_szFontName);
    wsSetDefaultFontSize(m_nFontSize);
    ekGetRegistry()->RegisterObject(m_pFont.get(), "IWinFont");
}

// An empty result ends the start-up, unlike a device that fails to open in SetUpSound, which is
// only logged.
ekRef<I3DAudio> GameStep::CreateSound() {
    IICF* registry = ekGetRegistry();
    ekRef<I3DAudio> sound(registry ? static_cast<I3DAudio*>(registry->CreateObject("sonarix", "I3DAudio", 1))
                                   : nullptr);
    if (!sound)
        ekReport(kLevelError, "CreateInterface I3DAudio failed!");
    return sound;
}

// The registry keeps the object; this reference goes at the end.
void GameStep::SetUpSound(ekRef<I3DAudio> sound) {
    // On failure the object is still registered, so code that looks it up finds one and the game
    // goes on in silence.
    if (!sound->Initialize(m_pTaskMgr->GetMainWnd()))
        ekReport(kLevelError, "I3DAudio initial failed! Game continue with no sound.");
    sound->SetSearchPath(ekGetSearchPath());
    ekGetRegistry()->RegisterObject(sound.get(), "I3DAudio");
    // The volume was read from the configuration by ReadStartupSettings, before Init.
    sound->SetMasterVolume(GetEffectVolume());
    if (const ekRef<IDebugReport> report{ekQuery<IDebugReport>(sound.get(), "IDebugReport", 1)})
        report->Open("dxsound.log", kReportInert);
}

void GameStep::TakeMusic() {
    // The music object is taken from the registry, not created here. Without it the start-up goes
    // on, as the method has no result to fail with.
    m_pAudio.reset(ekGetPublished<IAudio>("IAudio"));
    if (!m_pAudio) {
        ekReport(kLevelError, "Creat sound interface failed!.");
        return;
    }
    m_pAudio->SetSearchPath(ekGetSearchPath());
    m_pAudio->SetMasterVolume(GetMusicVolume());
}

int GameStep::SubscribeSelf() {
    const ekRef<ILogicTask> logic(m_pTaskMgr->GetLogicTask());
    // Anything but 1 counts as failure. Without this subscription no switch event would arrive,
    // and the client would stay without a scene.
    const int added = logic ? logic->AddEvent(kEventGameStep, kGameStepSwitch, this) : 0;
    if (added != 1) {
        ekReport(kLevelError, "GameStep: AddEvent() failed! Can't create game step!");
        return 0;
    }
    return 1;
}

int GameStep::InitWindows() {
    const ekSize desktop{m_GameRes->m_nScreenWidth, m_GameRes->m_nScreenHeight};
    // The clip area has the full width but stops kClipBottomMargin rows above the bottom of the
    // screen.
    const ekRect clip{0, 0, desktop.width, desktop.height - kClipBottomMargin};
    if (!m_UIMgr.Init(m_pTaskMgr->GetMainWnd(), kImageHeapBytes, kImageHandles, &desktop, &clip)) {
        ekReport(kLevelError, "GameStep:m_GameRes::wsWndMgr.Init() failed!");
        return 0;
    }
    return 1;
}

// Returns 1 even when the window could not be made: the start-up goes on without a tool tip.
int GameStep::CreateToolTip() {
    // The window manager shows it over the control under the mouse.
    wsTip* tip = m_UIMgr.TCreateWindow<wsTip>("UITipDlg", kWndTip, 0, 0, 100, 100);
    if (tip) {
        tip->SetBorder("UIGame\\AssembleDlgBk.mgff");
        tip->m_nTextSize = wsGetDefaultFontSize();
        // Sixteen times the font size: at size 12 the tip grows to 192 before its text has to
        // wrap.
        tip->SetMaxWidth(16 * wsGetDefaultFontSize());
        m_UIMgr.SetTipWindow(tip, kTipDelayMs);
    }
    return 1;
}

int GameStep::CreateFormatTip() {
    m_UIMgr.TCreateWindow<CFormatTipDlg>("FTip", kWndTip, 0, 0, 0, 0);
    // Success is judged by the shared instance, because that is what other code reaches the dialog
    // through.
    if (!CFormatTipDlg::GetInstance()) {
        ekReport(kLevelError, "GameStep::m_UIMgr.TCreateWindow<CFormatTipDlg> failed!");
        return 0;
    }
    return 1;
}

void GameStep::LoadFightTargetImages() {
    // A missing loader and a failed load are treated alike: a warning, and the start-up goes on.
    if (!m_parts.loadFightTargetImages || !m_parts.loadFightTargetImages(&m_UIMgr))
        ekReport(kLevelWarning, "GameStep:m_GameRes::CFightHitedObjImgLoader.InitRes() failed!");
}

int GameStep::InitMessageBoxes() {
    if (!wsMessageBoxDlg::Init(&m_UIMgr)) {
        ekReport(kLevelError, "GameStep: Init() failed! wsMessageBoxDlg Init faild!");
        return 0;
    }
    return 1;
}

void GameStep::ShowResourcesLost() {
    // The string table lives in "Game.Data": when that is what is damaged,
    // the built-in text says it. The caption is the other start-up boxes'.
    platform::messageBox(kTextProductTitle, StartupText(GAME_TEXT("STR_RES_LOST"), kTextResourcesLost), platform::MessageButtons::Ok);
    // RunClient looks at this flag and then leaves out its own box with the same text.
    m_bInitFailureTold = true;
}

int GameStep::LoadResources() {
    if (!m_GameRes->InitAllResource()) {
        ekReport(kLevelError,
                 "GameStep:m_GameRes::InitAllResource() failed! Some data file not found or error!");
        ShowResourcesLost();
        return 0;
    }
    // The images come after the general resources, and a failure of either ends the start-up with
    // the same message.
    if (!m_GameRes->LoadGameImages(&m_UIMgr)) {
        ekReport(kLevelError,
                 "GameStep:m_GameRes::m_GameImage::LoadAllImage() failed! Some data file not found or error!");
        ShowResourcesLost();
        return 0;
    }
    return 1;
}

void GameStep::FollowMouseWithCursor() {
    // The cursor gets mouse moves directly, whatever scene is on show. Uninit removes the
    // subscription before the resources are released.
    if (m_pLogicTask && m_GameRes->GetCursor())
        m_pLogicTask->AddEvent(kEventMouse, kInputMouseMove, m_GameRes->GetCursor());
}

void GameStep::PreloadLoadingImages() {
    // Width 1024 picks "load", 800 picks "Lload" and 640 picks "Mload"; with 800 the two files are
    // "Lload0001.mgff" and "Lload0002.mgff".
    const int width = m_GameRes->m_nScreenWidth;
    ekScreenFx::Init(width, m_GameRes->m_nScreenHeight);
    // The loading pictures are drawn at full size: one pair per screen width.
    const char* prefix = width > 800 ? "load" : width == 800 ? "Lload" : "Mload";
    for (int i = 1; i <= 2; ++i) {
        char path[kMaxPath];
        std::snprintf(path, sizeof path, "UIGame\\LoadMap\\%s%04d.mgff", prefix, i);
        ekScreenFx::PreloadImage(path);
    }
}

int GameStep::InitLogin() {
    // The login is the first scene needed, so it is prepared during the start-up; the others wait
    // until they are first entered.
    if (!m_LoginRender->Init(m_pTaskMgr.get(), Context())) {
        ekReport(kLevelError, "GameStep:m_LoginRender.Init() failed!");
        return 0;
    }
    return 1;
}

// Messages are pumped between the steps, so the window stays alive while
// everything loads and a close ends the start-up.
int GameStep::Init(ITaskMgr* taskMgr) {
    // A result of 0 can leave a part of the objects made. Cleaning up is then left to Uninit,
    // which works from any point after the task manager has been stored.
    if (!taskMgr)
        return 0;
    // Sockets need no start-up here.
    m_pTaskMgr = ekRef<ITaskMgr>::Share(taskMgr);
    // May stay empty: AddSink and LeaveAllScenes test it, and then no scene can be entered.
    m_pFrameTask.reset(static_cast<IFrameTask*>(m_pTaskMgr->FindTask("default")));

    ReadFontSettings();
    if (!Pump())
        return 0;
    // The conditions stop at the first failure, so each step can count on those to its left.
    // Drawing comes first, then font, sound, windows and resources.
    if (!LoadPlugin("pixelane", "Load plg pixelane.dll failed!") || !Pump() || !CreateDrawing() || !Pump())
        return 0;
    if (!LoadPlugin("glyphora", "Load plg glyphora.dll failed!") || !CreateFontObject() || !Pump())
        return 0;
    SetUpFont();
    if (!Pump() || !LoadPlugin("sonarix", "Load plg sonarix.dll failed!"))
        return 0;
    ekRef<I3DAudio> sound = CreateSound();
    if (!sound || !Pump())
        return 0;
    // The reference moves into SetUpSound and ends there; from then on the registry keeps the
    // sound object alive.
    SetUpSound(std::move(sound));
    if (!Pump())
        return 0;
    TakeMusic();
    if (!Pump() || !SubscribeSelf() || !Pump())
        return 0;
    if (!InitWindows() || !Pump() || !CreateToolTip() || !Pump() || !CreateFormatTip() || !Pump())
        return 0;
    // Its outcome is not tested, unlike that of the steps around it.
    LoadFightTargetImages();
    if (!Pump() || !InitMessageBoxes() || !Pump() || !LoadResources())
        return 0;
    m_GameRes->CreatePlayerBuffs();
    if (!Pump())
        return 0;
    FollowMouseWithCursor();
    if (!Pump())
        return 0;
    PreloadLoadingImages();
    if (!Pump() || !InitLogin() || !Pump())
        return 0;

    // The switch to the login happens in the first turn of the main loop.
    m_pLogicTask->PostEvent(kEventGameStep, kGameStepSwitch, kStepLogin, 0, nullptr);
    GetWordFilter().Load();
    // Has to happen before the first SetStep: leaving the scenes walks the hot keys of the main
    // and fight tables, even on the way to the login.
    CHotKeyTable::LoadDefaults();
    // Set last, so other code sees this object only after a complete start.
    g_pGameStep = this;
    return 1;
}

void GameStep::Uninit() {
    // The task manager doubles as the sign that Init has run. It is dropped near the end, so a
    // second call, for instance from the destructor, returns here.
    if (!m_pTaskMgr)
        return;
    // The volumes now in force are written back, so changes made during the run are there at the
    // next start.
    if (const ekRef<ISysConfig> config = GetConfig()) {
        char text[32];
        std::snprintf(text, sizeof text, "%d", GetMusicVolume());
        config->SetString("sound", "musicvol", text);
        std::snprintf(text, sizeof text, "%d", GetEffectVolume());
        config->SetString("sound", "sfxvol", text);
        config->Save();
    }
    ekScreenFx::Release();
    if (m_parts.freeFightTargetImages)
        m_parts.freeFightTargetImages();

    // The current scene leaves first, while its images, windows and font still exist; the scenes
    // release what they own after that.
    LeaveAllScenes(kStepNone);
    // All four are called, including scenes that were never entered, so ReleaseScene has to cope
    // with a scene whose Init did not run.
    m_LoginRender->ReleaseScene();
    m_RoleSelRender->ReleaseScene();
    m_PlayRender->ReleaseScene();
    m_FightRender->ReleaseScene();
    // The console lives as long as the program, its font only as long as
    // the plug-ins: it closes here, writing its log.
    GetGameConsole().Close();

    if (m_pLogicTask) {
        // The event source must forget this object and the cursor before either goes. The cursor
        // comes from the resources, so this stands ahead of their release.
        m_pLogicTask->RemoveEvent(kEventGameStep, kGameStepSwitch, this);
        if (m_GameRes->GetCursor())
            m_pLogicTask->RemoveEvent(kEventMouse, kInputMouseMove, m_GameRes->GetCursor());
        m_pLogicTask = nullptr;
    }
    m_GameRes->FreePlayerBuffs();
    m_GameRes->ReleaseGameImages();
    ChatFaceCache::Destroy();
    // An exception here is logged and goes no further, so the windows, the plug-in objects and the
    // task manager are still let go.
    try {
        m_GameRes->Release();
    } catch (...) {
        ekReport(kLevelError, "%s", GAME_TEXT("STR_FREE_ERROR"));
    }
    // The windows are freed while the font and the drawing object are still held.
    m_UIMgr.Free();

    m_pAudio.reset();
    m_pFont.reset();
    m_pFrameTask.reset();
    m_pGraphicx.reset();
    // Last of the engine references, since the steps above may still need the tasks behind it.
    m_pTaskMgr.reset();

    m_GameClient.Close();
    CHotKeyTable::DestroyTables();
}

int GameStep::SetStep(int step) {
    ekReport(10, "GameStep::SetStep(%d)", step);
    // Remembered before it is overwritten, because the main scene is told where the player came
    // from.
    const int previous = m_nCurrentStep;
    // Also runs when the step stays the same, so a switch to the current step leaves the scene and
    // enters it again.
    LeaveAllScenes(step);
    // Changes before the new scene is entered, so it names the wanted step even if the entry
    // fails.
    m_nCurrentStep = step;
    switch (step) {
    case kStepNone:
        return 0;
    case kStepLogin:
        // The Enter methods report failure as -1, which a plain truth test would take for success;
        // hence the comparison with 1.
        if (EnterLogin() != 1)
            return 0;
        // Subscribed only after a successful entry, so the scene gets no input before it is ready
        // for it.
        SubscribeLoginEvents();
        return 1;
    case kStepRoleSel:
        if (EnterRoleSel() != 1)
            return 0;
        SubscribeRoleSelEvents();
        return 1;
    case kStepMain:
        if (EnterMain(previous) != 1)
            return 0;
        SubscribeMainEvents();
        return 1;
    case kStepFight:
        if (EnterFight() != 1)
            return 0;
        SubscribeFightEvents();
        return 1;
    default:
        return 1;
    }
}

void GameStep::LeaveAllScenes(int nextStep) {
    // All four sets are removed without asking which is active, so removing an absent subscription
    // has to be harmless. Input stops before the scene's Leave runs.
    UnsubscribeLoginEvents();
    UnsubscribeRoleSelEvents();
    UnsubscribeMainEvents();
    UnsubscribeFightEvents();
    if (!m_pFrameTask)
        return;
    // RemoveSink tells whether the scene was being drawn, and just such a scene gets its Leave.
    // From main to fight, "Main" is found and m_PlayRender leaves with kStepFight, while the other
    // names are not found.
    if (m_pFrameTask->RemoveSink("Login"))
        m_LoginRender->Leave(nextStep);
    if (m_pFrameTask->RemoveSink("RoleSel"))
        m_RoleSelRender->Leave(nextStep);
    if (m_pFrameTask->RemoveSink("Main"))
        m_PlayRender->Leave(nextStep);
    if (m_pFrameTask->RemoveSink("Fight"))
        m_FightRender->Leave(nextStep);
}

bool GameStep::AddSink(IGameScene& scene, const char* name) {
    // The name given here is the key that LeaveAllScenes removes the scene by, so the two must
    // agree.
    return m_pFrameTask && m_pFrameTask->AddSink(scene.GetRenderSink(), name) != 0;
}

int GameStep::EnterLogin() {
    if (!AddSink(*m_LoginRender, "Login"))
        return -1;
    // Each return to the login clears the players of the previous session before the scene
    // appears.
    m_GameRes->CheckRelease();
    m_GameRes->ResetPlayers();
    // Published before Enter, so that code run by the scene can already use them. The later scenes
    // rely on the login having come first.
    g_pGameRes = m_GameRes;
    g_pGameClient = &m_GameClient;
    g_pLoginScene = m_LoginRender;
    m_LoginRender->Enter(kStepNone);
    return 1;
}

int GameStep::EnterRoleSel() {
    if (!(m_btInitScenes & kRoleSelReady)) {
        // Marked before the attempt, so Init runs once at most. A failure makes SetStep return 0,
        // and the client then quits instead of trying again.
        m_btInitScenes |= kRoleSelReady;
        if (!m_RoleSelRender->Init(m_pTaskMgr.get(), Context())) {
            ekReport(kLevelError, "GameStep:m_RoleSelRender.Init() failed!");
            return -1;
        }
        g_pRoleSelScene = m_RoleSelRender;
    }
    if (!AddSink(*m_RoleSelRender, "RoleSel"))
        return -1;
    m_RoleSelRender->Enter(kStepNone);
    return 1;
}

// The first entry prepares the fight scene along with the main one, so that a later EnterFight
// finds it ready and does not have to load it.
int GameStep::EnterMain(int previousStep) {
    if (!(m_btInitScenes & kMainReady)) {
        m_btInitScenes |= kMainReady;
        if (!m_PlayRender->Init(m_pTaskMgr.get(), Context())) {
            ekReport(kLevelError, "GameStep:m_PlayRender.Init() failed!");
            return -1;
        }
        if (!m_FightRender->Init(m_pTaskMgr.get(), Context())) {
            ekReport(kLevelError, "GameStep:m_FightRender.Init() failed!");
            return -1;
        }
        // Set after both scenes succeeded; it is what makes EnterFight skip its own Init.
        m_btInitScenes |= kFightReady;
        g_pMainScene = m_PlayRender;
        g_pFightScene = m_FightRender;
    }
    if (!AddSink(*m_PlayRender, "Main"))
        return -1;
    // The other scenes are entered with kStepNone; this one gets the real previous step.
    m_PlayRender->Enter(previousStep);
    return 1;
}

int GameStep::EnterFight() {
    // Reached with the flag unset only if a fight is asked for before the main scene was ever
    // entered.
    if (!(m_btInitScenes & kFightReady)) {
        m_btInitScenes |= kFightReady;
        if (!m_FightRender->Init(m_pTaskMgr.get(), Context())) {
            ekReport(kLevelError, "GameStep:m_FightRender.Init() failed!");
            return -1;
        }
        g_pFightScene = m_FightRender;
    }
    if (!AddSink(*m_FightRender, "Fight"))
        return -1;
    m_FightRender->Enter(kStepNone);
    return 1;
}

// Does nothing without a logic task, which also lets LeaveAllScenes run at any stage of the
// shut-down.
void GameStep::ChangeLoginEvents(bool subscribe) {
    if (m_pLogicTask)
        ChangeEvents(m_pLogicTask, kLoginEvents, m_LoginRender->GetEventHandle(), subscribe);
}

void GameStep::ChangeRoleSelEvents(bool subscribe) {
    if (m_pLogicTask)
        ChangeEvents(m_pLogicTask, kRoleSelEvents, m_RoleSelRender->GetEventHandle(), subscribe);
}

void GameStep::ChangeMainEvents(bool subscribe) {
    if (!m_pLogicTask)
        return;
    // Both calls must use the same handler, as a subscription is removed by class, code and
    // handler together.
    IEventHandle* handler = m_PlayRender->GetEventHandle();
    ChangeEvents(m_pLogicTask, kMainEvents, handler, subscribe);
    // The player's hot keys come on top of the fixed list and are read from the table at each
    // change, so a new entry sees the current keys.
    ChangeHotKeyEvents(m_pLogicTask, CHotKeyTable::GetMainTable(), handler, subscribe);
}

void GameStep::ChangeFightEvents(bool subscribe) {
    if (!m_pLogicTask)
        return;
    IEventHandle* handler = m_FightRender->GetEventHandle();
    ChangeEvents(m_pLogicTask, kFightEvents, handler, subscribe);
    // Differs from the main scene in its table: the fight has hot keys of its own.
    ChangeHotKeyEvents(m_pLogicTask, CHotKeyTable::GetFightTable(), handler, subscribe);
}

void GameStep::SubscribeLoginEvents() { ChangeLoginEvents(true); }
void GameStep::SubscribeRoleSelEvents() { ChangeRoleSelEvents(true); }
void GameStep::SubscribeMainEvents() { ChangeMainEvents(true); }
void GameStep::SubscribeFightEvents() { ChangeFightEvents(true); }
void GameStep::UnsubscribeLoginEvents() { ChangeLoginEvents(false); }
void GameStep::UnsubscribeRoleSelEvents() { ChangeRoleSelEvents(false); }
void GameStep::UnsubscribeMainEvents() { ChangeMainEvents(false); }
void GameStep::UnsubscribeFightEvents() { ChangeFightEvents(false); }
