#include "tools/scriptedrun/ScenePilot.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekUnitObj.h"
#include "client/world/clGameMap.h"
#include "client/login/LoginDlg.h"
#include "client/login/UILogoDlg.h"
#include "client/login/clGameLoginRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/role/RoleConfirmDlgs.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/UICreateRoleDlg.h"
#include "client/role/UILockAccountTip.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/role/clGameRoleSelRender.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameMap.h"
#include "engine/core/ILogicTask.h"
#include "engine/core/ITaskMgr.h"
#include "engine/image/ekScreenFx.h"
#include "platform/TextCodec.h"
#include "platform/window/WinMessage.h"
#include "tools/framedump/FrameDump.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsKeyCheck.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Frames of the loaded map before its picture: the fade in has ended and
// the map's music has played a while.
constexpr int kMapFrames = 90;
// Frames of the battle after its entry transition before its picture.
constexpr int kFightFrames = 30;
// Frames after a fighter's loss before the round's picture.
constexpr int kLossFrames = 20;
// The fight hot key of the attack.
constexpr int kAttackHotKey = 32;
// The victory windows, with booty and without.
constexpr const char* kVictoryWindows[] = {"PlayerFVictory", "PlayerPetFVictory"};
// How far the walk into the battle goes.
constexpr int kWalkDx = 200;
// Frames the idle log-in scene runs before it is timed.
constexpr int kIdleWarmUpFrames = 30;

int64_t MonotonicNs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// User and system time of every thread of the process.
int64_t ProcessCpuUs(long* peakKiB = nullptr) {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    if (peakKiB)
        *peakKiB = u.ru_maxrss;
    return (int64_t(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// A scene whose frames pass through the pilot; everything else goes to the
// scene itself.
class PilotScene final : public IGameScene, public IVideoTask {
public:
    PilotScene(std::unique_ptr<IGameScene> inner, std::string name, ScenePilot* pilot)
        : m_inner(std::move(inner)), m_name(std::move(name)), m_pPilot(pilot) {}

    IVideoTask* GetRenderSink() override { return this; }
    IEventHandle* GetEventHandle() override { return m_inner->GetEventHandle(); }
    int Init(ITaskMgr* taskMgr, const SceneContext& context) override {
        m_pPilot->OnInit(taskMgr, context.windows);
        return m_inner->Init(taskMgr, context);
    }
    void Enter(int previousStep) override {
        m_inner->Enter(previousStep);
        m_pPilot->OnEnter(m_name);
    }
    void Leave(int nextStep) override { m_inner->Leave(nextStep); }
    void ReleaseScene() override { m_inner->ReleaseScene(); }
    void OnMainWindowMoved() override { m_inner->OnMainWindowMoved(); }

    int AddRef() override { return ++m_nRef; }
    int Release() override { return --m_nRef; }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    void Render(ekPixelBuffer* surface, int time, int delta) override {
        m_inner->GetRenderSink()->Render(surface, time, delta);
        m_pPilot->CountDrawn();
        AfterFrame(surface, delta);
    }
    // A turn the frame task leaves undrawn still reaches the pilot, with
    // the surface that holds the last picture: before the next Step, so
    // that what the pilot does is in the key of that turn, not drawn
    // into a turn called still.
    int Step(int time, int delta) override {
        if (m_bStillOwed) {
            m_bStillOwed = false;
            AfterFrame(m_pLastSurface, m_nOwedDelta);
        }
        const int step = m_inner->GetRenderSink()->Step(time, delta);
        if (step == kStill) {
            m_bStillOwed = true;
            m_nOwedDelta = delta;
        }
        return step;
    }
    void Draw(ekPixelBuffer* surface, int time, int delta) override {
        m_inner->GetRenderSink()->Draw(surface, time, delta);
        m_pPilot->CountDrawn();
        // Drawn for the frame task's check after all: the pilot's turn is
        // this one.
        m_bStillOwed = false;
        AfterFrame(surface, delta);
    }
    bool TakeClear(int colour) override { return m_inner->GetRenderSink()->TakeClear(colour); }

private:
    void AfterFrame(ekPixelBuffer* surface, int delta) {
        m_pLastSurface = surface;
        m_pPilot->AfterFrame(m_name, surface, delta);
    }

    std::unique_ptr<IGameScene> m_inner;
    std::string m_name;
    ScenePilot* m_pPilot;
    ekPixelBuffer* m_pLastSurface = nullptr;
    bool m_bStillOwed = false;
    int m_nOwedDelta = 0;
    int m_nRef = 1;
};

}  // namespace

ScenePilot::ScenePilot(PilotScript script) : m_script(std::move(script)) {
    if (m_script.newName.empty())
        m_script.newName = m_script.role.substr(0, 15) + "X";
}

ScenePilot::~ScenePilot() = default;

GameStepParts ScenePilot::Wrap(GameStepParts parts) {
    m_pLogin = dynamic_cast<clGameLoginRender*>(parts.login.get());
    m_pRoles = dynamic_cast<clGameRoleSelRender*>(parts.roleSel.get());
    m_pMain = dynamic_cast<clMainGameRender*>(parts.main.get());
    m_pFight = dynamic_cast<clGameFightRender*>(parts.fight.get());
    parts.login = std::make_unique<PilotScene>(std::move(parts.login), "Login", this);
    parts.roleSel = std::make_unique<PilotScene>(std::move(parts.roleSel), "RoleSel", this);
    parts.main = std::make_unique<PilotScene>(std::move(parts.main), "Main", this);
    parts.fight = std::make_unique<PilotScene>(std::move(parts.fight), "Fight", this);
    return parts;
}

void ScenePilot::OnInit(ITaskMgr* taskMgr, wsWndMgr* windows) {
    m_pTaskMgr = taskMgr;
    m_pWindows = windows;
}

void ScenePilot::OnEnter(const std::string& scene) {
    m_scene = scene;
    m_nSceneFrames = 0;
    m_nWait = kActionFrames;
    Say("scene " + scene);
}

void ScenePilot::Say(const std::string& line) {
    std::printf("scripted run: %s\n", line.c_str());
    std::fflush(stdout);
}

void ScenePilot::Post(uint32_t eventClass, uint32_t code, intptr_t param, int flags) {
    ILogicTask* logic = m_pTaskMgr ? m_pTaskMgr->GetLogicTask() : nullptr;
    if (!logic)
        return;
    logic->PostEvent(eventClass, code, param, flags, nullptr);
    logic->Release();
}

void ScenePilot::Key(uint32_t code) {
    Post(kEventKeyboard, code, intptr_t(code));
    m_nWait = kActionFrames;
}

void ScenePilot::Click(wsControl* control) {
    if (!control)
        return;
    const ekRect& r = control->m_tWndRect;
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void ScenePilot::ClickAt(int x, int y) {
    const intptr_t at = intptr_t(wsPackPoint(x, y));
    Post(kEventMouse, kMouseMoved, at);
    Post(kEventMouse, kLButtonDown, at);
    Post(kEventMouse, kLButtonUp, at);
    m_nWait = kActionFrames;
}

void ScenePilot::Type(const std::string& text) {
    for (char c : text)
        m_pWindows->DispatchWinMessage(nullptr, platform::kWmChar, uint8_t(c), 1);
    m_nWait = kActionFrames;
}

void ScenePilot::Dump(ekPixelBuffer* surface, const std::string& what) {
    if (!surface)
        return;
    // A frame that shows what the last one showed says nothing new.
    std::vector<uint16_t> pixels;
    pixels.reserve(size_t(surface->width) * size_t(surface->height));
    for (int y = 0; y < surface->height; ++y)
        pixels.insert(pixels.end(), surface->rows[y], surface->rows[y] + surface->width);
    if (pixels == m_lastFrame) {
        Say("frame " + what + ": the screen has not changed since " + m_lastFrameName + "; not written");
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%s", m_nDumps + 1, what.c_str());
    const std::string path = framedump::DumpFrame(*surface, name);
    if (path.empty())
        return;
    ++m_nDumps;
    m_lastFrame = std::move(pixels);
    m_lastFrameName = name;
    Say("frame " + path);
}

void ScenePilot::Quit(Result result) {
    m_result = result;
    m_bQuitting = true;
    Post(kEventSystem, kSystemQuit, 0);
}

clMapUIMgr* ScenePilot::MapUI() const {
    return m_pMain ? dynamic_cast<clMapUIMgr*>(m_pMain->GetUI()) : nullptr;
}

bool ScenePilot::Waiting() {
    if (m_nWait <= 0)
        return false;
    --m_nWait;
    return true;
}

void ScenePilot::AfterFrame(const std::string& scene, ekPixelBuffer* surface, int delta) {
    if (m_bQuitting || scene != m_scene || !m_pWindows)
        return;
    m_dwElapsed += uint32_t(delta > 0 ? delta : 0);
    if (m_dwElapsed > m_script.timeoutMs) {
        Say(std::string(m_script.battle ? "no battle" : "no world") + " after " +
            std::to_string(m_script.timeoutMs / 1000) + " s in scene " + scene + "; giving up");
        Dump(surface, scene + "-timeout");
        Quit(kTimedOut);
        return;
    }
    // The victory window shows over the battle's end and the map alike.
    if (m_bAttacked && !m_bVictoryGone)
        Victory(surface);
    if (++m_nSceneFrames < kSettleFrames || Waiting())
        return;
    if (scene == "Login")
        Login(surface);
    else if (scene == "RoleSel")
        RoleSelection(surface);
    else if (scene == "Main")
        World(surface);
    else if (scene == "Fight")
        Fight(surface);
}

void ScenePilot::Login(ekPixelBuffer* surface) {
    if (!m_pLogin)
        return;
    if (m_bLeaving) {
        BackAtTheLogin(surface);
        return;
    }
    if (wsIsWindowVisible(m_pLogin->GetLogo())) {
        if (!m_bLogoDumped) {
            m_bLogoDumped = true;
            Dump(surface, "Logo");
        }
        Key(wsKeyDown(kScanEnter));
        m_nWait = kSettleFrames;  // the log-in dialog's picture once it has settled
        return;
    }
    LoginDlg* dlg = m_pLogin->GetLoginDlg();
    if (!wsIsWindowVisible(dlg) || m_bTyped)
        return;
    if (m_script.idleFrames > 0 && m_script.idleAt == PilotScript::kIdleLogin) {
        Idle();
        return;
    }
    if (!m_bFocused) {
        Dump(surface, "Login");
        Click(dlg->m_pAccount);
        m_bFocused = true;
        return;
    }
    Say("log-in as \"" + m_script.account + "\"");
    // Enter in the account goes on to the password; Enter there logs in.
    Type(m_script.account + "\r" + m_script.password + "\r");
    m_bTyped = true;
}

// A scene waiting for the player: what a client costs while nobody
// types.
void ScenePilot::Idle() {
    if (++m_nIdleFrames == kIdleWarmUpFrames) {
        m_nIdleStartNs = MonotonicNs();
        m_nIdleStartCpuUs = ProcessCpuUs();
        m_nIdleStartDrawn = m_nDrawnFrames;
    }
    if (m_nIdleFrames < kIdleWarmUpFrames + m_script.idleFrames)
        return;
    long peakKiB = 0;
    const int64_t cpuUs = ProcessCpuUs(&peakKiB) - m_nIdleStartCpuUs;
    const int64_t wallUs = (MonotonicNs() - m_nIdleStartNs) / 1000;
    char line[200];
    std::snprintf(line, sizeof line,
                  "idle %d frames (%d drawn) in %lld ms, processor %lld ms, %.2f%% of a core, peak memory %ld KiB",
                  m_script.idleFrames, m_nDrawnFrames - m_nIdleStartDrawn, static_cast<long long>(wallUs / 1000), static_cast<long long>(cpuUs / 1000),
                  wallUs > 0 ? 100.0 * double(cpuUs) / double(wallUs) : 0.0, peakKiB);
    Say(line);
    // A settled screen keeps its picture only while every window tells what it draws.
    const std::string unkeyed = m_pWindows ? wsUnkeyedPart(*m_pWindows) : "";
    Say(unkeyed.empty() ? "every window's picture is keyed" : "the picture of " + unkeyed + " is not keyed");
    Quit(kIdleMeasured);
}

void ScenePilot::RoleSelection(ekPixelBuffer* surface) {
    if (!m_pRoles || m_bEntering)
        return;
    if (wsIsWindowVisible(m_pRoles->GetLockTip())) {
        // The server refused the account as locked: nothing more to do.
        if (!m_bLockTipShown) {
            m_bLockTipShown = true;
            m_nWait = kSettleFrames;  // its picture once it has faded in
            return;
        }
        Dump(surface, "RoleSel-locktip");
        Say("the account is locked; giving up");
        Quit(kNotYet);
        return;
    }
    UIRoleSelect& set = m_pRoles->GetRoleSelect();
    UIRoleSelectDlg* select = set.GetSelectDlg();
    if (UIChangeRoleNameDlg* rename = set.GetNewNameDlg(); wsIsWindowVisible(rename)) {
        if (!m_bRenamed) {
            Say("the server asks for a new name: \"" + m_script.newName + "\"");
            Click(rename->m_pName);
            m_bRenamed = true;
            return;
        }
        if (!m_bNameTyped) {
            Type(m_script.newName);
            m_bNameTyped = true;
            return;
        }
        Dump(surface, "RoleSel-rename");
        Click(rename->m_pConfirm);
        m_bEntering = true;
        return;
    }
    if (UICreateRoleDlg* create = set.GetCreateDlg(); wsIsWindowVisible(create)) {
        if (!m_bNameTyped) {
            Type(m_script.role);
            m_bNameTyped = true;
            return;
        }
        Dump(surface, "RoleSel-create");
        Click(create->GetControl(UICreateRoleDlg::kOkId));
        m_bNameTyped = false;
        return;
    }
    if (!select || !select->IsVisible() || m_pRoles->GetPacketsTaken() == 0 || set.IsPending())
        return;
    const auto& roles = set.GetRoles();
    int slot = -1;
    for (size_t k = 0; k < roles.size(); ++k)
        if (m_script.role == roles[k].name)
            slot = int(k);
    if (!m_bListShown) {
        m_bListShown = true;
        Say("role list of " + std::to_string(roles.size()));
        m_nWait = kSettleFrames;  // its picture once it has settled
        return;
    }
    if (!m_bListDumped) {
        m_bListDumped = true;
        Dump(surface, "RoleSel");
    }
    if (slot < 0) {
        if (m_bCreating || !select->m_pCreate->m_bEnabled) {
            Say("no role \"" + m_script.role + "\" and none can be made; giving up");
            Quit(kNotYet);
            return;
        }
        Say("creating \"" + m_script.role + "\"");
        Click(select->m_pCreate);
        m_bCreating = true;
        return;
    }
    RoleSlotCtrl* chosen = select->GetSlot(slot);
    if (chosen->m_bDeleted) {
        if (UIRestoreRoleDlg* restore = set.GetRestoreDlg(); wsIsWindowVisible(restore)) {
            if (!m_bRestoreShown) {
                m_bRestoreShown = true;
                m_nWait = kSettleFrames;  // its picture once it has faded in
                return;
            }
            Dump(surface, "RoleSel-restore");
            Click(restore->m_pConfirm);
            return;
        }
        if (m_bRestoring)
            return;
        Say("restoring \"" + m_script.role + "\"");
        Click(select->GetRestoreButton(slot));
        m_bRestoring = true;
        return;
    }
    if (select->GetSelected() != slot) {
        Click(chosen);
        return;
    }
    Say("entering as \"" + m_script.role + "\"");
    Click(select->m_pOk);
    if (!set.GetNewNameFlag(slot))
        m_bEntering = true;
}

// The world: the map is in and the own player stands on it (and its
// music has played a while).
bool ScenePilot::MapLoaded() const {
    if (!m_pMain || m_pMain->m_bWorldEntryPending || m_pMain->GetOwnIndex() < 0)
        return false;
    const clGameMap* map = m_pMain->GetWorld().map;
    return map && map->GetMapId() >= 0 && map->GetMapId() == m_pMain->m_nCurrentMapId;
}

bool ScenePilot::OwnBubbleShown() const {
    const SMainSceneWorld& world = m_pMain->GetWorld();
    if (!world.bubbles || !world.players)
        return false;
    const int64_t own = int64_t(world.players->GetOwnPlayerId());
    for (const ChatBubbleSet::Bubble& b : world.bubbles->GetBubbles())
        if (b.id == own)
            return true;
    return false;
}

bool ScenePilot::Chat(ekPixelBuffer* surface) {
    auto* chat = static_cast<CChatDlg*>(CUIChat::s_pChatOutput);
    if (!chat || !chat->m_pOutput)
        return true;
    switch (m_nChatStep) {
    case 0:
        // Enter reaches no window and focuses the chat's edit; the line goes
        // out with the second one.
        Type("\r");
        ++m_nChatStep;
        return false;
    case 1:
        Type(kChatLine + std::string("\r"));
        Say(std::string("said \"") + kChatLine + "\"");
        ++m_nChatStep;
        return false;
    case 2:
        if (chat->m_pOutput->GetText().find(std::string("]:") + kChatLine) == std::string::npos)
            return false;
        Say("the chat shows the echo");
        if (OwnBubbleShown())
            Say("the echo stands over the own player");
        ++m_nChatStep;
        m_nWait = kSettleFrames;
        return false;
    case 3:
        Dump(surface, "Chat");
        ++m_nChatStep;
        return true;
    default: return true;
    }
}

void ScenePilot::World(ekPixelBuffer* surface) {
    if (!MapLoaded())
        return;
    if (m_nWorldFrames == 0)
        Say("map " + std::to_string(m_pMain ? m_pMain->m_nCurrentMapId : 0) + " loaded");
    if (++m_nWorldFrames < (m_pMain ? kMapFrames : kSettleFrames))
        return;
    if (m_bAttacked && !m_bBackAgain) {
        BackOnTheMap(surface);
        return;
    }
    if (m_bWalked)
        return;
    if (m_script.idleFrames > 0 && m_script.idleAt == PilotScript::kIdleWorld) {
        // Standing still starts once the arrival is over: the map's title
        // picture fades out first.
        if (ekScreenFx::State().mapMode == 0)
            Idle();
        return;
    }
    if (!m_bWorldReached) {
        m_bWorldReached = true;
        Dump(surface, "World");
        Say("reached the world");
    }
    if (m_pMain && CloseBoard(surface))
        return;
    if (m_script.evening && m_pMain) {
        Evening(surface);
        return;
    }
    // The account server's window stands over the map: it goes first, and
    // alone.
    if (m_script.accountServer && m_pMain) {
        if (AccountServer(surface))
            return;
        if (!m_script.question && !m_script.settings) {
            Quit(kReachedTheWorld);
            return;
        }
    }
    // The question and the settings stand over the map as well.
    if ((m_script.question || m_script.settings) && m_pMain) {
        if (m_script.question && AnswerQuestion(surface))
            return;
        if (m_script.settings && Settings(surface))
            return;
        Quit(kReachedTheWorld);
        return;
    }
    if (m_script.property && m_pMain) {
        if (PropertyAndInspect(surface))
            return;
        Quit(kReachedTheWorld);
        return;
    }
    if (m_script.newbieHelp && m_pMain) {
        if (NewbieHelp(surface))
            return;
        Quit(kReachedTheWorld);
        return;
    }
    if (m_script.pets && m_pMain) {
        if (Pets(surface))
            return;
        Quit(kReachedTheWorld);
        return;
    }
    if (m_script.mall && m_pMain) {
        if (MallAndBank(surface))
            return;
        Quit(kReachedTheWorld);
        return;
    }
    if (m_script.tasks && m_pMain) {
        if (Tasks(surface))
            return;
        Quit(kReachedTheWorld);
        return;
    }
    if (m_script.study && m_pMain) {
        if (Study(surface))
            return;
        Quit(kReachedTheWorld);
        return;
    }
    // The equipment first: the walk to the NPC brings the team report that
    // may bring the battle.
    if (m_pMain && LookAtEquipment(surface))
        return;
    if (m_pMain && LookAtSkillBook(surface))
        return;
    if (!m_bTalked) {
        m_bTalked = true;
        if (TalkToNpc())
            return;  // the next frame after the wait goes on
    }
    if (m_script.chat && !Chat(surface))
        return;
    if (m_script.team && m_pMain && !TeamUp(surface))
        return;
    if (m_script.family && m_pMain && !ShowFamily(surface))
        return;
    if (m_script.friends && m_pMain && !LookAtFriends(surface))
        return;
    if (m_script.areaMap && m_pMain && AreaMap(surface))
        return;
    if (m_script.recipesHelp && m_pMain && RecipesAndHelp(surface))
        return;
    if (!m_script.battle && m_pMain && m_script.stall && Stall(surface))
        return;
    if (!m_script.battle && m_pMain && !m_script.stall && (m_script.trade ? Trade(surface) : m_script.duel ? Duel(surface) : Shop(surface)))
        return;
    if (!m_script.battle || !m_pMain) {
        Quit(kReachedTheWorld);
        return;
    }
    if (CloseTalk())
        return;
    if (!WalkIntoTheBattle()) {
        Quit(kNotYet);
        return;
    }
    m_bWalked = true;
}

// The player's walk to the right: his team report brings the battle.
bool ScenePilot::WalkIntoTheBattle() {
    const clGameMap* map = m_pMain->GetWorld().map;
    const GamePlayer* players = m_pMain->GetWorld().players;
    const ekPlayerObj* own = players ? players->GetActor(m_pMain->GetOwnIndex()) : nullptr;
    if (!map || !own)
        return false;
    const clGameCamera& camera = map->GetCamera();
    Say("walking into the battle");
    ClickAt(int(own->GetX() - camera.GetX()) + kWalkDx, int(own->GetY() - camera.GetY()));
    return true;
}


// The battle: its picture once the entry transition has ended and the own
// player stands among the fighters.
void ScenePilot::Fight(ekPixelBuffer* surface) {
    if (!m_pFight || m_pFight->GetEntryTimer() < clGameFightRender::kEntryMs)
        return;
    int fighters = 0;
    bool own = false;
    for (int pos = 0; pos < kFightPositionCount; ++pos) {
        const FighterSlot* slot = m_pFight->GetSlots().GetSlot(pos);
        if (slot && slot->HasActor()) {
            ++fighters;
            own |= slot->m_nKind == FighterSlot::kKindOwnPlayer;
        }
    }
    if (!own)
        return;
    if (m_nFightFrames == 0)
        Say("battle of " + std::to_string(fighters) + " fighters");
    if (++m_nFightFrames < kFightFrames)
        return;
    FightPlayback& playback = m_pFight->GetPlayback();
    if (m_nFightFrames == kFightFrames) {
        Dump(surface, "Fight");
        Say("reached the battle");
        m_bRound = !playback.IsIdle();
        if (m_bRound)
            Say("watching the round");
    }
    // The answer to the attack and the result play on their own.
    if (m_bAttacked)
        return;
    if (!m_bRound) {
        if (m_script.idleFrames > 0 && m_script.idleAt == PilotScript::kIdleBattle) {
            Idle();
            return;
        }
        if (!Attack())
            Quit(kReachedTheBattle);
        return;
    }
    // A round sent with the set-up plays out first: its picture once a
    // loss has risen a while, its end once the fallen have left.
    bool lying = false;
    for (int pos = 0; pos < kFightPositionCount; ++pos) {
        const FighterSlot* slot = m_pFight->GetSlots().GetSlot(pos);
        if (slot && slot->HasActor() && slot->m_nKind == FighterSlot::kKindNpc && slot->m_nHp < slot->m_nMaxHp &&
            m_nLossFrames < 0)
            m_nLossFrames = 0;
        lying |= slot && slot->HasActor() && slot->m_bDown && slot->m_nKind == FighterSlot::kKindNpc;
    }
    if (m_nLossFrames >= 0 && m_nLossFrames++ == kLossFrames)
        Dump(surface, "Round");
    if (!playback.IsIdle() || lying)
        return;
    Dump(surface, "RoundOver");
    Say("the round is over");
    m_bRound = false;
    if (m_script.idleFrames > 0 && m_script.idleAt == PilotScript::kIdleBattle)
        return;  // waits from the next frame on
    if (!Attack())
        Quit(kReachedTheBattle);
}

// The player's attack: the mouse on a standing monster (over its body,
// above the point it stands on) when the marker is not on one already,
// then the attack's hot key.
bool ScenePilot::Attack() {
    int target = -1;
    for (int pos = 0; pos < kFightPositionCount && target < 0; ++pos) {
        const FighterSlot* slot = m_pFight->GetSlots().GetSlot(pos);
        if (slot && slot->HasActor() && slot->m_nKind == FighterSlot::kKindNpc && slot->m_nHp > 0 && !slot->m_bDown)
            target = pos;
    }
    if (target < 0)
        return false;
    if (m_script.evening)
        return AttackByCommandBar(target);
    const FighterSlot* slot = m_pFight->GetSlots().GetSlot(target);
    if (TargetMarker::State().hover != target)
        Post(kEventMouse, kMouseMoved, intptr_t(wsPackPoint(slot->m_nScreenX, slot->m_nScreenY - 12)));
    // The name is the game's GBK text; the terminal reads UTF-8.
    Say("attacking the " + platform::GbkToUtf8(slot->m_szName) + " at " + std::to_string(target));
    const HotKeyEntry key = CHotKeyTable::GetFightTable().GetEntry(kAttackHotKey);
    Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
    m_bAttacked = true;
    m_nWait = kActionFrames;
    return true;
}

// The victory window's picture once the map has faded in under it; its
// end.
void ScenePilot::Victory(ekPixelBuffer* surface) {
    bool shown = false;
    for (const char* name : kVictoryWindows)
        shown |= wsIsWindowVisible(m_pWindows->FindWindow(name)) != 0;
    if (shown) {
        if (m_nVictoryFrames < 0)
            Say("the battle is won");
        if (++m_nVictoryFrames == kMapFrames)
            Dump(surface, "Victory");
    } else if (m_nVictoryFrames >= 0) {
        Say("the victory window has closed");
        m_bVictoryGone = true;
    }
}

// The map again after the battle: its picture once the victory window has
// gone and the own player stands.
void ScenePilot::BackOnTheMap(ekPixelBuffer* surface) {
    if (!m_pMain)
        return;
    const GamePlayer* players = m_pMain->GetWorld().players;
    const ekPlayerObj* own = players ? players->GetActor(m_pMain->GetOwnIndex()) : nullptr;
    if (!m_bVictoryGone || !own || own->GetAction() != 0)
        return;
    Dump(surface, "WorldAgain");
    Say("back on the map");
    if (m_script.evening) {
        m_bBackAgain = true;  // the evening goes on
        return;
    }
    Quit(kReachedTheBattle);
}
