// The scene object: set-up and release, the visits, the dialog listener,
// the detached chat, the scene events and hot keys, and the swap of a
// loaded map into the live one.
#include "client/mainscene/clMainGameRender.h"

#include <cstdio>
#include <cstring>

#include "base/ekFormat.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/IFamilyWorld.h"
#include "client/mainscene/ISceneActionChecks.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/packets/WorldEntryPackets.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/role/RoleRecords.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "client/world/FamilyWorld.h"
#include "client/world/GameMagic.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameBulletin.h"
#include "client/world/clGameMap.h"
#include "client/world/clGameObject.h"
#include "engine/actors/ekPlayerModel.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/core/ILogicTask.h"
#include "engine/core/ekProfiler.h"
#include "engine/image/ekCursor.h"
#include "engine/image/ekScreenFx.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "include/IGraphicx.h"
#include "include/IInput.h"
#include "include/ISysConfig.h"
#include "include/IWinFont.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// These packed codes serve as case labels in OnSubscribedEvent, so wsKeyDown and wsKeyUp must stay
// constant expressions and give a different value for each key and direction.
enum : uint32_t {
    kKeyLeft = wsKeyDown(kScanLeft),
    kKeyRight = wsKeyDown(kScanRight),
    kKeyUp = wsKeyDown(kScanUp),
    kKeyDown = wsKeyDown(kScanDown),
    kKeyF12 = wsKeyDown(kScanF12),
    kKeyLeftUp = wsKeyUp(kScanLeft),
    kKeyRightUp = wsKeyUp(kScanRight),
    kKeyUpUp = wsKeyUp(kScanUp),
    kKeyDownUp = wsKeyUp(kScanDown),
};

// The userValue comes back as ctrlId in OnDlgCommand when the notice expires or is clicked, and
// there it selects the follow-up. A value without a case there has no follow-up.
void Notice(const char* text, int lifetimeMs, int userValue) {
    wsMessageBoxDlg::ShowNotice(text, lifetimeMs, userValue);
}

// Wraps a published interface in a reference the scene can hold. The result can be empty, so
// callers test it before use.
template <class T>
ekRef<T> Query(const char* name) {
    return ekRef<T>(ekGetPublished<T>(name));
}

// The hot keys that act on a control of the desktop bar (500-508), the
// head image (350) or the pet head image (1009): as if it were clicked.
struct HotKeyControl {
    int command;
    char target;  // 'd' desktop, 'h' head image, 'p' pet head image
    // Control id and notification code are passed on unchanged to the UI manager's Notify call for
    // the target.
    int control;
    int code;
    // When set, OnHotKey reports the event as handled, provided the control exists; otherwise it
    // returns 0 even after notifying the control.
    bool consumes;
};

// OnHotKey stops at the first row with a matching command, so a command may appear only once.
// Several commands may share a control and differ by code: 4, 11 and 12 all go to 501, with codes
// 0, 1 and 2. Command 15 has no row because the friend list has its own branch.
constexpr HotKeyControl kHotKeyControls[] = {
    {2, 'h', 350, 1, false},  {3, 'd', 505, 1, true},  {4, 'd', 501, 0, true},   {5, 'd', 502, 0, true},
    {6, 'd', 503, 1, true},   {7, 'p', 1009, 1, false}, {8, 'd', 500, 1, true},  {9, 'd', 504, 0, true},
    {10, 'd', 504, 1, true},  {11, 'd', 501, 1, true},  {12, 'd', 501, 2, true}, {13, 'd', 506, 1, true},
    {14, 'd', 502, 1, true},  {16, 'd', 507, 1, true},  {17, 'd', 508, 1, true},
};

// The map, shortcut and page commands must stay contiguous: OnHotKey tests them as ranges and gets
// the window, slot or page by subtracting the first of the range.
enum HotKeyCommand {
    kCommandMenu = 1,
    kCommandFriends = 15,
    kCommandLittleMap = 18,
    kCommandAreaMap = 19,
    kCommandWorldMap = 20,
    kCommandShortcut1 = 21,
    kCommandShortcut6 = 26,
    kCommandPage1 = 27,
    kCommandPage5 = 31,
};

}  // namespace

// Without a UI manager from the caller the scene makes its own, so m_pUI is set from here on and
// the other methods use it without a test.
clMainGameRender::clMainGameRender(std::unique_ptr<IMapUIManager> ui)
    : m_pUI(ui ? std::move(ui) : std::make_unique<clMapUIMgr>()) {
    SetActionChecks(nullptr);
}

// ReleaseAll may already have run through Fail or an explicit call, so its steps have to bear
// being run again.
clMainGameRender::~clMainGameRender() { ReleaseAll(); }

// The fallback of 800 by 600 applies before Init has stored the resources and after ReleaseAll has
// dropped them.
int clMainGameRender::ScreenWidth() const { return m_pGameRes ? m_pGameRes->m_nScreenWidth : 800; }
int clMainGameRender::ScreenHeight() const { return m_pGameRes ? m_pGameRes->m_nScreenHeight : 600; }

// Returns 0 so that Init can report, undo its partial set-up and leave in one statement. The text
// goes through "%s", so a percent sign in it is not taken as a format.
int clMainGameRender::Fail(const char* text) {
    ekReport(kLevelError, "%s", text);
    ReleaseAll();
    return 0;
}

// Gathers the interfaces first, then sets up the UI, the name tag, the loader thread and the
// player movement, in that order. Returns 1 on success; a failed required step goes through Fail,
// which undoes what was done so far.
int clMainGameRender::Init(ITaskMgr* taskMgr, const SceneContext& context) {
    // The cast gives null both for missing resources and for resources that do not implement
    // IMainSceneResources, so the one test below covers both.
    auto* worldSource = dynamic_cast<IMainSceneResources*>(context.resources);
    if (!taskMgr || !context.windows || !worldSource)
        return Fail("clMainGameRender::Init(task,pbase):Invalid param!");
    m_pTaskMgr = ekRef<ITaskMgr>::Share(taskMgr);
    m_pClient = ekRef<CKelGameClient>::Share(context.client);
    m_pGameRes = context.resources;
    m_pWndMgr = context.windows;
    // A bundle of pointers into the world that the scene borrows. Entries may be null, so the
    // methods below test one before following it.
    m_World = worldSource->GetMainSceneWorld();

    GameConsole& console = GetGameConsole();
    console.RegisterDefaultCommands();
    // The console keeps a plain pointer to this scene, which ReleaseAll has to take back.
    console.SetWorld(this);
    console.SetWindows(m_pWndMgr);

    m_pFont = Query<IWinFont>("IWinFont");
    if (!m_pFont)
        return Fail("clMainGameRender::Init():Can't get Font interface!");
    m_pInput = Query<IInput>("IInput");
    if (!m_pInput)
        return Fail("clMainGameRender::Init():Can't get input interface!");
    m_pGraphicx = Query<IGraphicx>("IGraphicx");
    if (!m_pGraphicx)
        return Fail("clMainGameRender::Init():Can't get graphicx interface!");
    m_pAudio = Query<IAudio>("IAudio");
    if (!m_pAudio)
        return Fail("Sound Init failed!");
    m_p3DAudio = Query<I3DAudio>("I3DAudio");
    if (!m_p3DAudio)
        return Fail("clMainGameRender::Init():Can't get 3DAudio interface!");
    if (!GameSystemTime::Init(&m_GameTime))
        return Fail("clMainGameRender::Init():Initilize GameSystemTime failed!");
    IQQSystem* messenger = GetMessengerInterface();
    if (!messenger || !messenger->Init(m_pWndMgr, taskMgr))
        return Fail("Init QQ System Failed!");

    // The UI gets the addresses of m_nCurrentMapId and m_PlayerMove, so both must stay in place
    // while the UI can use them. The movement object is only initialised further down, after the
    // UI.
    SMapUIInit ui;
    ui.client = m_pClient.get();
    ui.windows = m_pWndMgr;
    ui.data = m_World.data;
    ui.player = m_World.playerData;
    ui.playerState = m_World.playerState;
    ui.screenWidth = ScreenWidth();
    ui.screenHeight = ScreenHeight();
    ui.cursor = m_World.cursor;
    ui.pick = m_World.pick;
    ui.players = m_World.players;
    ui.currentMapId = &m_nCurrentMapId;
    ui.bubbles = m_World.bubbles;
    ui.move = &m_PlayerMove;
    if (!m_pUI->Init(ui))
        return Fail("clMainGameRender::Init():Init Map ui mgr failed!");
    if (ICityFightPanel* panel = m_pUI->GetCityFightPanel())
        SetCityFightPanel(panel);
    if (ISceneDialogs* dialogs = m_pUI->GetSceneDialogs())
        SetDialogs(dialogs);
    m_pUI->BindSceneQueries(&m_SceneQueries);
    if (!m_NameTag.Create(m_pWndMgr))
        return Fail("clMainGameRender::Init():Can't Init player name!");

    m_pProfileRoot = ekProfileManager::GetRoot();
    ekProfileManager::Reset();
    // Key releases that came while no scene was listening would otherwise leave a direction held.
    for (int32_t& key : m_bArrowKeys) key = 0;

    // A thread runs beside the scene from here on. If the movement set-up below fails, it is
    // ReleaseAll, called by Fail, that stops it again.
    if (!m_Loader.Start(taskMgr, this, m_World.tables))
        return Fail("clMainGameRender::Init():Start map load thread failed!");

    SPlayerMoveWorld move;
    move.players = m_World.players;
    move.map = m_World.map;
    move.objects = m_World.objects;
    move.team = m_World.data ? &m_World.data->m_Team : nullptr;
    move.screenWidth = ScreenWidth();
    move.screenHeight = ScreenHeight();
    if (!m_PlayerMove.Init(m_pClient.get(), move))
        return Fail("Init PlayerMove Failed!");

    // The outer chat is optional: its failure is logged as a warning and Init goes on.
    if (!m_pUI->InitOuterChat(taskMgr, m_pWndMgr))
        ekReport(kLevelWarning, "Outer chat dlg init failed!");
    // The scene owns the object and g_pFamilyWorld is only a second pointer to it, so the global
    // must be cleared before the object is destroyed.
    m_pFamilyWorld = std::make_unique<FamilyWorld>(m_World.players, m_World.emblems);
    g_pFamilyWorld = m_pFamilyWorld.get();
    // Set last on purpose: ReleaseAll closes the client only when this is set, so an Init that
    // fails half-way leaves the caller's connection open.
    m_bInit = 1;
    return 1;
}

// Undoes Init from whatever point it reached. Outside pointers to this scene go first, then the UI
// and windows, then the audio and the other interfaces they may have used.
void clMainGameRender::ReleaseAll() {
    GameConsole& console = GetGameConsole();
    // Only unhooks the console if it still points here, so another scene that has registered since
    // is left alone.
    if (console.GetWorld() == this)
        console.SetWorld(nullptr);
    // The family list outlives the scene: it gives its emblem back while
    // the cache that lent it is still there.
    if (m_World.data)
        m_World.data->m_Family.ReleaseIcon();
    // The same ownership test as for the console: a family world installed by someone else stays
    // in the global.
    if (m_pFamilyWorld && g_pFamilyWorld == m_pFamilyWorld.get())
        g_pFamilyWorld = nullptr;
    m_pFamilyWorld.reset();
    m_pProfileRoot = nullptr;
    GameSystemTime::Init(&m_GameTime);
    // Compared before the UI is released, while GetSceneDialogs can still be asked. Dialogs set
    // from elsewhere are not the UI's and stay.
    if (m_pDialogs == m_pUI->GetSceneDialogs())
        m_pDialogs = nullptr;
    m_pUI->Release();
    m_NameTag.Destroy();
    m_ChatWindow.Destroy();
    m_pUI->ReleaseOuterChat();
    // The channel number is shared through the world, and a negative value means nothing is
    // playing. It has to be stopped while m_pAudio is still held, and the -1 keeps a second run
    // from stopping a channel that has since been reused.
    if (m_pAudio && m_World.musicChannel && *m_World.musicChannel >= 0) {
        m_pAudio->Stop(*m_World.musicChannel);
        *m_World.musicChannel = -1;
    }
    m_pInput.reset();
    m_pAudio.reset();
    m_pFont.reset();
    m_pGraphicx.reset();
    // The filter is removed by means of the task manager, so this comes before m_pTaskMgr is
    // reset. On a repeated run the task manager is gone and the messenger is not asked for.
    if (IQQSystem* messenger = m_pTaskMgr ? GetMessengerInterface() : nullptr)
        messenger->RemoveInputFilter(m_pTaskMgr.get());
    m_pTaskMgr.reset();
    m_p3DAudio.reset();
    // Close is skipped for a scene that never finished Init; the reference is dropped either way.
    if (m_pClient && m_bInit)
        m_pClient->Close();
    m_pClient.reset();
    m_pWndMgr = nullptr;
    m_pGameRes = nullptr;
    m_FollowUps.Clear();
    ekFreePixelBuffer(&m_pBattleBackground);
    // The thread gives up a load in progress and posts nothing more.
    m_Loader.Stop();
    m_bInit = 0;
}

// Makes the scene the active step. The previous step matters twice: coming from role selection
// marks a first entry, and coming from a fight resumes the automatic path.
void clMainGameRender::Enter(int previousStep) {
    // The two boxes are shared with the other steps, so the scene claims them on each entry; their
    // answers then arrive in OnDlgCommand.
    for (int which : {wsMessageBoxDlg::kMessageBox, wsMessageBoxDlg::kNoticeBox})
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(which))
            box->m_pListener = this;
    if (ekCursor* cursor = m_World.cursor) {
        cursor->EndDrag();
        cursor->Select(kCursorDefault);
    }
    if (m_World.pick)
        m_World.pick->Reset();
    if (previousStep == kStepRoleSel)
        m_pUI->SetFirstEntry();
    m_pUI->Enter();
    if (m_pWndMgr)
        m_pWndMgr->SetAutoFocus(1);
    // While a world entry is pending the map is not in place yet, so held packets stay held.
    // NetEventInitMap clears both flags once the loader reports.
    if (!m_bWorldEntryPending && m_pClient)
        m_pClient->m_bHoldPackets = 0;
    // On a narrow screen the chat belongs in its own window. The Exists test keeps the window that
    // was left open across a fight.
    if (ScreenWidth() < kNarrowScreen && !m_ChatWindow.Exists())
        DetachChat();
    m_pUI->LayoutChatInput();
    m_pUI->RestoreChatInput();
    m_pUI->EnableFlyButton(1);
    if (previousStep == kStepFight)
        m_pUI->ResumeAutoPath();
}

// The counterpart of Enter. Going into a fight is treated as an interruption, so the chat window
// and the trade and duel windows are left as they are; for other steps they are put away.
void clMainGameRender::Leave(int nextStep) {
    if (m_pWndMgr)
        m_pWndMgr->SetAutoFocus(0);
    // Saved before the chat is cleared below; Enter puts the text back with RestoreChatInput.
    m_pUI->SaveChatInput();
    if (nextStep != kStepFight) {
        m_pUI->RefreshChatOutput();
        m_ChatWindow.Destroy();
        m_pUI->MoveChatToMainWindow();
        m_pUI->ClearAndHideChat();
        m_pUI->HideTradeAndDuel();
    }
    if (ekCursor* cursor = m_World.cursor) {
        cursor->EndDrag();
        cursor->Select(kCursorDefault);
    }
    if (m_World.pick)
        m_World.pick->Reset();
    if (m_pWndMgr && m_NameTag.GetWindow())
        m_pWndMgr->ShowWindow(m_NameTag.GetWindow(), 0);
    // The flag and the window's visibility have to change together, here as in PlaceOwnPlayer.
    m_NameTag.m_bShown = 0;
    m_pUI->Leave();
    m_pUI->EnableFlyButton(0);
    if (m_pUI->IsStallOpen())
        m_pUI->CloseStall();
}

// Applies the current placement again, so that the detached chat window is positioned anew against
// the moved main window.
void clMainGameRender::OnMainWindowMoved() {
    if (m_ChatWindow.Exists())
        m_ChatWindow.Reposition(m_ChatWindow.GetPlacement());
}

void clMainGameRender::Post(uint32_t eventClass, uint32_t code, intptr_t param) {
    PostSceneEvent(m_pTaskMgr.get(), eventClass, code, param);
}

// Answers the two shared message boxes itself and hands the other dialogs to the UI manager's
// listener, whose result it returns.
int clMainGameRender::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    // Tested first because GetBox can return null: a null dialog would otherwise compare equal to
    // a box that does not exist.
    if (!dialog)
        return 0;
    if (dialog == wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox)) {
        if (m_pWndMgr)
            m_pWndMgr->ShowWindow(dialog, 0);
        return 0;
    }
    if (dialog == wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)) {
        // Only the end of a notice counts, by time or by click; other codes from the box are
        // ignored.
        if (code != wsMessageBoxDlg::kNoticeExpired && code != wsMessageBoxDlg::kNoticeClicked)
            return 0;
        switch (ctrlId) {
        case kNoticeToLogin: Post(kEventGameStep, kGameStepSwitch, kStepLogin); break;
        case kNoticeQuit: Post(kEventSystem, kSystemQuit, 0); break;
        case kNoticeCloseAndQuit:
            if (m_pClient)
                m_pClient->Close();
            // The connection is closed before the quit event goes out. GetLogicTask hands over a
            // reference, which is released here after the send.
            if (ILogicTask* logic = m_pTaskMgr ? m_pTaskMgr->GetLogicTask() : nullptr) {
                logic->SendEvent(kEventSystem, kSystemQuit, 0, 0, nullptr);
                logic->Release();
            }
            break;
        default: break;
        }
        return 0;
    }
    if (IDlgListener* listener = m_pUI->GetDialogListener())
        return listener->OnDlgCommand(dialog, code, ctrlId, ctrl);
    return 0;
}

// Brings the chat back into the main window. The move comes before the outer window is destroyed.
// A narrow screen has no room for it, so the player gets a message and the chat stays detached.
void clMainGameRender::AttachChat() {
    if (ScreenWidth() < kNarrowScreen) {
        if (g_pChatChannels)
            g_pChatChannels->AddChannelMessage(GAME_TEXT("STR_MAIN_WIN_MIN_TOO"), IChatChannels::kSystemChannel);
        return;
    }
    m_pUI->MoveChatToMainWindow();
    m_pUI->RefreshChatOutput();
    m_ChatWindow.Destroy();
}

// Returns 1 when the chat now has its own window and 0 when it stays where it was.
int clMainGameRender::DetachChat() {
    const ekRef<ISysConfig> config = Query<ISysConfig>("ISysConfig");
    char value[64] = {};
    // The setting is text turned into a number: "1" refuses the move, while "0", non-numeric text
    // or a missing setting counts as windowed.
    if (config && config->GetString("screen", "fullscreen", value, sizeof value) && std::atoi(value) != 0) {
        if (g_pChatChannels)
            g_pChatChannels->AddChannelMessage(GAME_TEXT("STR_FULL_NOMOVE"), IChatChannels::kSystemChannel);
        return 0;
    }
    // The chat is moved only after the window exists, so a failed Create leaves it usable in the
    // main window. Drawing and mouse input of the new window come back through m_SecondWindow.
    if (!m_ChatWindow.Create(m_pTaskMgr.get(), GAME_TEXT("STR_CHATWND"), &m_SecondWindow, kChatWindowValue, nullptr))
        return 0;
    m_pUI->MoveChatToOuterPanel();
    return 1;
}

// The second window holds no chat state of its own; drawing and mouse input are both passed to the
// scene's UI manager.
void clMainGameRender::SecondWindow::Render(ekPixelBuffer* surface, int, int delta) {
    m_pScene->m_pUI->RenderOuterChat(surface, delta);
}

void clMainGameRender::SecondWindow::OnMouse(uint32_t code, uint32_t position, int flags) {
    m_pScene->m_pUI->OuterChatInput(code, position, flags);
}

// Routes events by class, then by code. Main events never reach the hot keys, while keyboard and
// mouse events not dealt with above fall through to OnHotKey. Null is ignored.
int clMainGameRender::OnSubscribedEvent(const ekEvent* event) {
    if (!event)
        return 0;
    const uint32_t c = event->eventClass, code = event->code;
    // Mouse positions arrive packed, x in the low 16 bits and y in the next 16: 0x012C0190 gives x
    // 400 and y 300. The values are computed for all events but mean something only for clicks,
    // since other events carry pointers or other data in param.
    const int x = int(event->param & 0xFFFF), y = int((uint32_t(event->param) >> 16) & 0xFFFF);
    if (c == kEventMain) {
        switch (code) {
        case kMainMapLoaded: return NetEventInitMap(event->param);
        case kMainMapLoadFailed: OnMapLoadFailed(); return 0;
        case kMainWorldClick: return OnLeftPress(x, y, event->flags);
        case kMainButtonHeld:
            // Only over the ground and what cannot be talked to or picked.
            if (m_Hover.kind > 0 && m_Hover.kind <= 5)
                return 0;
            return OnLeftPress(x, y, event->flags);
        case kMainDetachChat: DetachChat(); return 0;
        case kMainAttachChat: AttachChat(); return 0;
        case kMainEnterWorld:
            // Here param is the address of the entry block, so the block must still be alive when
            // the event is delivered.
            OnEnterWorld(*this, reinterpret_cast<const SWorldEntryBlock*>(event->param));
            return 0;
        case kMainChatResized:
            if (platform::Window* w = m_ChatWindow.GetWindow()) {
                platform::Rect r{};
                if (w->GetClientRect(&r))
                    m_pUI->LayoutOuterChat(r.bottom - r.top);
            }
            return 0;
        case kMainDropChatFocus: m_pUI->DropChatFocus(); return 0;
        case kMainBattleStart: return OnBattleStart();
        default: return 0;
        }
    }
    // A left press ends here whatever it returns, so it is never looked up as a hot key. Double
    // clicks and right clicks are, when the world does not take them.
    if (c == kEventMouse && code == kLButtonDown)
        return OnLeftPress(x, y, event->flags);
    if (c == kEventMouse && code == kLButtonDblClk && OnWorldDoubleClick())
        return 1;
    if (c == kEventMouse && code == kRButtonDown && OnWorldRightClick(x, y))
        return 1;
    if (c == kEventSystem && code == kSystemCloseRequest)
        return m_pUI->NotifyDesktop(kDesktopCloseId, 0);
    if (c == kEventKeyboard) {
        switch (code) {
        // The slots are left, right, up, down. Each press also sets the walk timer to kRepeatMs. A
        // release clears just its own slot, so with Left and Up held, letting go of Left keeps
        // slot 2 set.
        case kKeyLeft: m_bArrowKeys[0] = 1; m_nKeyWalkMs = kRepeatMs; return 0;
        case kKeyRight: m_bArrowKeys[1] = 1; m_nKeyWalkMs = kRepeatMs; return 0;
        case kKeyUp: m_bArrowKeys[2] = 1; m_nKeyWalkMs = kRepeatMs; return 0;
        case kKeyDown: m_bArrowKeys[3] = 1; m_nKeyWalkMs = kRepeatMs; return 0;
        case kKeyLeftUp: m_bArrowKeys[0] = 0; return 0;
        case kKeyRightUp: m_bArrowKeys[1] = 0; return 0;
        case kKeyUpUp: m_bArrowKeys[2] = 0; return 0;
        case kKeyDownUp: m_bArrowKeys[3] = 0; return 0;
        case kKeyF12:
            // The switch lives in the shared world, so the UI is told the new value to keep its
            // own display in step.
            if (m_World.showNames) {
                *m_World.showNames = !*m_World.showNames;
                m_pUI->SetShowNames(*m_World.showNames);
            }
            return 0;
        default: break;
        }
    }
    if (c == kEventKeyboard || c == kEventMouse)
        return OnHotKey(code, event->flags);
    return 0;
}

int clMainGameRender::OnLeftPress(int x, int y, int flags) {
    // Ctrl and Shift clicks are clicks; with Alt the player turns (and may
    // attack) instead of walking.
    if (flags <= kModifierShift)
        return OnWorldClick(x, y, flags);
    if (flags == kModifierAlt)
        return OnAltClick(x, y);
    return 0;
}

// Looks up the command for the code and modifiers and carries it out. The result is 1 only for a
// consuming table row whose control exists; the other commands act and still return 0.
int clMainGameRender::OnHotKey(uint32_t code, int flags) {
    const int command = CHotKeyTable::GetMainTable().FindCommand(code, uint32_t(flags));
    if (command <= 0)
        return 0;
    if (command == kCommandMenu) {
        // The key first closes the topmost dialog. Only when there was none to close does it send
        // the desktop the same notification as a system close request.
        if (!m_pUI->CloseTopDialog())
            m_pUI->NotifyDesktop(kDesktopCloseId, 0);
        return 0;
    }
    for (const HotKeyControl& h : kHotKeyControls) {
        if (h.command != command)
            continue;
        int exists = 0;
        switch (h.target) {
        case 'h': exists = m_pUI->NotifyHeadImage(h.control, h.code); break;
        case 'p': exists = m_pUI->NotifyPetHead(h.control, h.code); break;
        default: exists = m_pUI->NotifyDesktop(h.control, h.code); break;
        }
        // Command 3, for example, notifies desktop control 505 and returns 1 if it exists, while
        // command 2 notifies head image control 350 and returns 0 in either case.
        return h.consumes && exists ? 1 : 0;
    }
    if (command == kCommandFriends) {
        if (IQQSystem* messenger = GetMessengerInterface())
            messenger->ToggleFriendList();
    } else if (command >= kCommandLittleMap && command <= kCommandWorldMap) {
        // Command 19 becomes window 1, so the MapWindow enumerators must follow the order little
        // map, area map, world map.
        m_pUI->ToggleMapWindow(IMapUIManager::MapWindow(command - kCommandLittleMap));
    } else if (command >= kCommandShortcut1 && command <= kCommandShortcut6) {
        // Shortcuts count from 1: command 23 gives 23 - 21 + 1 = 3.
        m_pUI->UseShortcut(command - kCommandShortcut1 + 1);
    } else if (command >= kCommandPage1 && command <= kCommandPage5) {
        m_pUI->SetShortcutPage(command - kCommandPage1 + 1);
    }
    return 0;
}

// Fades the picture back in and clears the request, as a completed load does. The notice value
// makes OnDlgCommand close the connection and quit.
void clMainGameRender::OnMapLoadFailed() {
    ekScreenFx::State().fadeType = kFadeIn;
    m_MapToLoad.musicId = m_MapToLoad.x = m_MapToLoad.y = 0;
    // The old map stays, and so does the client's hold: nothing more is
    // delivered until the notice ends the game.
    Notice(GAME_TEXT("STR_LOADMAP_ERR"), kMapErrorMs, kNoticeCloseAndQuit);
}

// -1 stands for no own player, here when the world has no player list.
int clMainGameRender::GetOwnIndex() const {
    return m_World.players ? m_World.players->GetOwnIndex() : -1;
}

// The id is written through one route only: the resources when the scene has them, otherwise
// straight to the player list.
void clMainGameRender::StoreOwnPlayerId(uint32_t id) {
    if (m_pGameRes)
        m_pGameRes->SetOwnPlayerId(id);
    else if (m_World.players)
        m_World.players->SetOwnPlayerId(id);
}

// Swaps the loaded map into the live one: map and objects first, then the bar data, and only then
// the music, the own player, the camera and the UI, which build on them. The target position and
// music come from m_MapToLoad, which must keep its values until near the end.
int clMainGameRender::NetEventInitMap(intptr_t holderParam) {
    auto* holder = reinterpret_cast<clMapLoad*>(holderParam);
    // Done before the holder is checked, so that packets and world entry do not stay blocked when
    // there is nothing to take over.
    if (m_pClient)
        m_pClient->m_bHoldPackets = 0;
    m_bWorldEntryPending = 0;
    m_PlayerMove.SetTargetMarker(0, 0, 0);
    if (!holder || !m_World.map) {
        m_Loader.FreeHolder();
        return 1;
    }
    if (m_pGameRes)
        m_pGameRes->CheckRelease();
    clGameMap& map = *m_World.map;
    map = holder->GetMap();
    ++m_nMapsTaken;
    clMapLoad::CopyObjectsToScene(m_World.objects, &holder->GetObjects(), &holder->GetObjectMgr(), m_World.statics);
    // The loader may take the next request once the copy is done.
    m_Loader.FreeHolder();

    const int mapId = holder->GetMap().GetMapId();
    // The file number can differ from the map id. A map without an entry uses its own id, so id 12
    // would then load map\map00012.bar.
    int file = m_World.tables ? m_World.tables->GetMapIndex(mapId) : -1;
    if (file == -1)
        file = mapId;
    char path[64];
    std::snprintf(path, sizeof path, "map\\map%05d.bar", file);
    if (!map.GetBar().LoadBarFile(path)) {
        ekReport(kLevelError, "clMainGameRender::NetEventInitMap():Load map bar %s failed!", path);
        m_MapToLoad.musicId = m_MapToLoad.x = m_MapToLoad.y = 0;
        Notice(GAME_TEXT("STR_LOADMAPBAR_ERR"), kBarErrorMs, kNoticeBarFile);
        return 1;
    }
    std::snprintf(path, sizeof path, "map\\pkarea%05d.bar", file);
    // The result is not tested: a map without this extra file simply keeps the bar data loaded
    // above.
    map.GetBar().MergeBarFile(path);
    map.SetMapId(mapId);

    PlayMapMusic(m_MapToLoad.musicId);
    PlaceOwnPlayer();

    const int x = m_MapToLoad.x, y = m_MapToLoad.y;
    const int w = ScreenWidth(), h = ScreenHeight();
    clGameCamera& camera = map.GetCamera();
    // Puts the target in the middle of the screen: for x 1000 and y 700 at 800 by 600 the corner
    // becomes 600, 400. SetView halves in floating point, so with an odd width of 801 it gets
    // 599.5 where SetPosition gets 600.
    camera.SetPosition(float(x - w / 2), float(y - h / 2));
    camera.SetSpeedRange(kCameraSpeed, kCameraSpeed);
    camera.SetView(float(x) - float(w) * 0.5f, float(y) - float(h) * 0.5f, w, h);

    // The UI was given this variable's address in Init, so it is updated before OnEnterMap is
    // called.
    m_nCurrentMapId = mapId;
    m_pUI->OnEnterMap(mapId, x, y);

    ekScreenFx::State().fadeType = kFadeIn;
    // A notice left from before the load would otherwise stay over the new map.
    if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
        if (m_pWndMgr && box->IsVisible())
            box->Show(0);
    // Cleared only now, because the music, the player's position and the camera above were read
    // from it.
    m_MapToLoad.musicId = m_MapToLoad.x = m_MapToLoad.y = 0;
    // The loading picture gives way to the map's own picture, which fades.
    ekScreenFx::State().loadingShown = 0;
    ekScreenFx::ShowMapLoadImage(mapId, 2, kMapPictureMs);
    m_PlayerMove.OnMapLoaded();
    return 1;
}

// Stops the running music and tries the mp3 file, then the wav file of the same number, such as
// musi0007.mp3 and musi0007.wav for 7. The shared channel receives the result; if both fail it
// stays negative, and the next call has nothing to stop.
void clMainGameRender::PlayMapMusic(int musicId) {
    if (!m_pAudio || !m_World.musicChannel)
        return;
    int32_t& channel = *m_World.musicChannel;
    if (channel >= 0)
        m_pAudio->Stop(channel);
    char path[64];
    std::snprintf(path, sizeof path, "music\\musi%04d.mp3", musicId);
    channel = m_pAudio->PlayMusic(path, 1);
    if (channel < 0) {
        std::snprintf(path, sizeof path, "music\\musi%04d.wav", musicId);
        channel = m_pAudio->Play(path, 1);
    }
}

// Puts the own player on the new map, reusing the existing entry or creating one on first entry,
// and then resets what was tied to the last map. Must run before m_MapToLoad is cleared.
void clMainGameRender::PlaceOwnPlayer() {
    GamePlayer* players = m_World.players;
    ekObjectMgr* objects = m_World.objects;
    if (!players)
        return;
    const uint32_t ownId = players->GetOwnPlayerId();
    int index = players->FindIndex(ownId);
    if (index >= 0) {
        if (m_pWndMgr && m_NameTag.GetWindow())
            m_pWndMgr->ShowWindow(m_NameTag.GetWindow(), 0);
        m_NameTag.m_bShown = 0;
        players->SetStateFlag(index, kStateCityFight, 0);
        m_pUI->RemoveCityFightEntries(3);
        if (objects) {
            // The player entry survives a map change, but the scene objects have just been
            // replaced, so it needs a new draw object, whose index is stored back in the player.
            const int draw = objects->AddObject(players, GamePlayer::kDrawKind, index);
            objects->SetFlags(draw, kObjFlagOwnPeriod);
            objects->SetFramePeriod(draw, GamePlayer::kFramePeriod);
            players->SetDrawIndex(index, draw);
        }
    } else {
        const CPlayerData* data = m_World.playerData;
        // The sex also picks the model set. Without player data it is 1 and the name is empty.
        const int sex = data && data->m_Info.m_btSex == 0 ? 0 : 1;
        const char* name = data ? data->m_Info.m_szName : "";
        auto* actor = new ekPlayerObj();
        // AddPlayer is tried only when the actor initialised. On success the actor is left to the
        // player list; otherwise index is still negative and the actor is deleted here.
        if (m_World.models && actor->Initialize(sex, &m_World.models[sex]))
            index = players->AddPlayer(name, ownId, 0, actor);
        if (index < 0) {
            delete actor;
            Notice(GAME_TEXT("STR_CREATEPLAY_ERR"), kCreateErrorMs, kNoticeCreatePlayer);
            ekReport(kLevelError, "clMainGameRender::GAME_MSG_LOADMAP_SUC:Create Player %s failed!", name);
        } else {
            players->ApplyAppearance(index, players->GetAppearanceMode(index));
        }
    }
    ekReport(40, "clMainGameRender::GAME_MSG_LOADMAP_SUC:PlayerIndex = %d", index);
    // Three shared copies of the own index are kept equal. A failed creation writes its negative
    // index to them too.
    if (m_World.previousOwnIndex)
        *m_World.previousOwnIndex = index;
    if (m_World.ownIndex)
        *m_World.ownIndex = index;
    if (m_World.ownIndexCopy)
        *m_World.ownIndexCopy = index;

    ekPlayerObj* actor = players->GetActor(index);
    if (!actor)
        return;
    const int x = m_MapToLoad.x, y = m_MapToLoad.y;
    actor->SetPosition(float(x), float(y));
    // A path from the last map must not be followed on this one: its nodes are given back, then
    // the list is emptied.
    if (tPathList* path = players->GetPathList(index)) {
        if (m_World.map)
            m_World.map->GetBar().FreePathNodes(path);
        path->first = nullptr;
        path->count = 0;
    }
    players->ChangeAction(index, 0);
    if (m_World.map)
        m_World.map->GetCamera().UpdateRegion(float(x), float(y));
    // The map's effects and NPCs went with the last map.
    players->SetEffectIndex(index, -1);
    players->SetCostarNpcIndex(index, -1);
    if (const CPetRecord* pet = m_World.data ? m_World.data->m_Pets.GetShownPet() : nullptr)
        ShowPetActor(index, pet->m_nImageId, pet->m_szName);
    players->SetDartNpcIndex(index, -1);
    const uint32_t* flags = players->GetStateFlags(index);
    // Missing flags count as no state. If several escort bits are set, the first match below wins,
    // so escort comes before super escort and robbing.
    const uint32_t state = flags ? *flags : 0;
    if (state & kStateEscort)
        SetEscortMode(index, 1);
    else if (state & kStateSuperEscort)
        SetEscortMode(index, 2);
    else if (state & kStateRobbing)
        SetEscortMode(index, 3);
}

// Console report on the live map, all zero when there is none. Camera positions lose their
// fraction, so 600.75 is shown as 600.
IConsoleWorld::MapInfo clMainGameRender::GetMapInfo() {
    MapInfo info{};
    if (!m_World.map)
        return info;
    const clGameMap& map = *m_World.map;
    const clGameCamera& camera = map.GetCamera();
    info.mapId = map.GetMapId();
    info.width = map.GetWidth();
    info.height = map.GetHeight();
    info.x = int32_t(camera.GetX());
    info.y = int32_t(camera.GetY());
    info.regionX = camera.GetWindowX() / clGameCamera::kRegionWidth;
    info.regionY = camera.GetWindowY() / clGameCamera::kRegionHeight;
    info.regionWidth = clGameCamera::kRegionWidth;
    info.regionHeight = clGameCamera::kRegionHeight;
    return info;
}

void clMainGameRender::AddBulletin(const char* text) {
    if (m_World.bulletin)
        m_World.bulletin->ShowText(text);
}

void clMainGameRender::ClearBulletin() {
    if (m_World.bulletin)
        m_World.bulletin->Clear();
}

// One mask for both label groups: players and NPCs cannot be set apart through this call.
void clMainGameRender::SetLabelFlags(uint32_t flags) {
    if (!m_World.options)
        return;
    m_World.options->m_nPlayers = flags;
    m_World.options->m_nNpcs = flags;
}

void clMainGameRender::RequestViewEquipment() {
    // The description (equipment) request of the player menu's "Lookup".
    if (!m_pClient || !m_nViewTarget)
        return;
    // Two 32-bit fields, a zero and the target's id, fill the 8 bytes exactly; another field needs
    // a larger buffer. Nothing is sent if Finish returns 0.
    unsigned char record[8];
    PacketWriter out(record, sizeof record);
    out.U32(0);
    out.U32(uint32_t(m_nViewTarget));
    if (const int length = out.Finish())
        m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_DESCRIPTION, length);
}

// The lookup yields a signed 64-bit value so that a negative one can mean not found. playerId is
// written only on success and may be null when the caller just wants to know whether the player is
// there.
bool clMainGameRender::FindPlayer(const char* name, uint64_t* playerId) {
    if (!m_World.players || !name)
        return false;
    const int64_t id = m_World.players->FindIdByName(name);
    if (id < 0)
        return false;
    if (playerId)
        *playerId = uint64_t(id);
    return true;
}

// True only if the effect was really started, which PlayEffectOn shows by an index of 0 or more.
bool clMainGameRender::PlayLevelUpEffect() {
    return m_World.players && m_World.players->PlayEffectOn(GetOwnIndex(), 22) >= 0;
}

// Changes the own actor only, and does nothing without an actor or unit data. RestoreLook takes
// the change back.
void clMainGameRender::SetLook(int modelId) {
    GamePlayer* players = m_World.players;
    ekPlayerObj* actor = players ? players->GetActor(GetOwnIndex()) : nullptr;
    if (actor && m_World.units)
        actor->SetUnitAppearance(m_World.units, modelId);
}

// The look is refreshed from the player list by id, so SetLook does not have to remember what was
// worn before.
void clMainGameRender::RestoreLook() {
    if (GamePlayer* players = m_World.players)
        players->RefreshAppearanceById(players->GetOwnPlayerId());
}
