/*
 * Runs the life of a battle scene and lays out its fighters. Init gathers the services and builds
 * the modules, Enter and Leave trade cursor, music, chat input and listeners with the map, and
 * ReleaseScene gives everything back. The two line-up packets, a battle's start and a full round
 * state, take the same path: reset through BeginSetup, settle the mirroring, fill the target
 * lists, then create the fighters and write their plates. Positions arrive raw and go through
 * m_Mirror before they index a slot, so the side flags must be set before the first Mirror call.
 */
#include "client/battle/clGameFightRender.h"

#include <cstdio>

#include "base/ekClock.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CTeamMemberList.h"
#include "client/data/PetModels.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/world/GamePlayer.h"
#include "client/world/PlayerMove.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr int kNameTagWidth = 200, kNameTagHeight = 24;
constexpr uint16_t kNoItem = 0xFFFF;
constexpr int kCursorArrow = 0x1000;

// The empty marker would widen to 65535 as a plain int, so it becomes -1 here; an item word such
// as 300 stays 300.
int ItemWord(uint16_t item) { return item == kNoItem ? -1 : item; }

}  // namespace

// Both outer rows map inwards: 0 to 4 become 5 to 9, and 15 to 19 become 10 to 14. Position 2
// gives 7 and 17 gives 12, while 7 or 12 themselves give -1.
int FrontRowPosition(int pos) {
    if (pos >= 0 && pos < 5)
        return pos + 5;
    if (pos >= 15 && pos < kFightPositionCount)
        return pos - 5;
    return -1;
}

int clGameFightRender::s_nHoveredDraw = -1;

// Both pointers start on the built-in members, so later calls need no null check. Only the
// addresses are taken, because those members are declared after the pointers and are constructed
// later.
clGameFightRender::clGameFightRender()
    : m_pFightUI(&m_NoUI), m_pCommands(&m_NoCommands) {
    m_Lists.Clear();
}

clGameFightRender::~clGameFightRender() { ReleaseScene(); }

// The slots and the magic receive their part of the world here, so replacing the world means
// calling this again; changing m_World alone would leave them on the old tables and magic source.
void clGameFightRender::SetWorld(const FightWorld& world, int32_t* mapMusic, CursorPickState* pick) {
    m_World = world;
    m_pMapMusic = mapMusic;
    m_pPick = pick;
    m_Slots.SetTables(world.tables);
    m_Magic.SetMagicSource(world.magic);
}

// Keeps m_pFightUI non-null by falling back to m_NoUI, and tells the creation member as well so
// both work on the same UI.
void clGameFightRender::SetFightUI(IFightUI* ui) {
    m_pFightUI = ui ? ui : &m_NoUI;
    m_Creation.SetFightUI(m_pFightUI);
}

// The scene owns the UI from here on. The commands are only pointed to, so they have to live as
// long as the scene uses them.
void clGameFightRender::AdoptFightUI(std::unique_ptr<IFightUI> ui, IFightCommands* commands) {
    m_pOwnedUI = std::move(ui);
    SetFightUI(m_pOwnedUI.get());
    SetCommands(commands);
}

void clGameFightRender::SetCommands(IFightCommands* commands) {
    m_pCommands = commands ? commands : &m_NoCommands;
}

// Gives back the counted references only. The window manager and the resources are plain pointers,
// which ReleaseScene clears itself.
void clGameFightRender::DropServices() {
    m_pTaskMgr.reset();
    m_pClient.reset();
    m_pFont.reset();
    m_pInput.reset();
    m_pGraphicx.reset();
    m_pAudio.reset();
    m_p3DAudio.reset();
}

int clGameFightRender::Init(ITaskMgr* taskMgr, const SceneContext* block) {
    if (!taskMgr || !block) {
        ekReport(kLevelError, "clGameFightRender::Init(task,pbase):Invalid param!");
        return 0;
    }
    m_pTaskMgr = ekRef<ITaskMgr>::Share(taskMgr);
    m_pClient = ekRef<CKelGameClient>::Share(block->client);
    m_pWndMgr = block->windows;
    m_pGameRes = block->resources;
    m_nResultReceived = m_nResultWait = 0;
    m_nScreenShake = 0;
    m_Watch.SetBattle(-1);
    m_nSetupGuard = 0;
    m_nPlaybackWait = 0;

    const int width = m_pGameRes ? m_pGameRes->m_nScreenWidth : 800;
    const int height = m_pGameRes ? m_pGameRes->m_nScreenHeight : 600;
    // The steps that must succeed leave through here: log the line if there is one, drop the
    // services, return 0. The name tag and the transitions only log a failure, and missing audio
    // is not even logged.
    auto fail = [this](const char* line) {
        if (line)
            ekReport(kLevelError, "%s", line);
        DropServices();
        return 0;
    };
    if (!m_pFightUI->Init(m_pWndMgr, m_pClient.get(), width, height))
        return fail("初始化战斗界面管理器失败!");
    // The spectator lists stop watching and open chats through the scene.
    if (WatcherLists* lists = Watchers())
        lists->m_pHost = this;
    m_pFont.reset(ekGetPublished<IWinFont>("IWinFont"));
    if (!m_pFont)
        return fail("clGameFightRender::Init():Can't Get IFont interface!");
    m_pInput.reset(ekGetPublished<IInput>("IInput"));
    if (!m_pInput)
        return fail("clGameFightRender::Init():Can't Get IInput interface!");
    m_pGraphicx.reset(ekGetPublished<IGraphicx>("IGraphicx"));
    if (!m_pGraphicx)
        return fail("clGameFightRender::Init():Can't Get IGraphicx interface!");
    // The battle goes on without music.
    m_pAudio.reset(ekGetPublished<IAudio>("IAudio"));
    m_p3DAudio.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    if (!m_p3DAudio)
        return fail("clGameFightRender::Init():Can't Get I3DAudio interface!");

    if (!m_Map.Init())
        return fail("clGameFightRender::Init():Map module init failed,not enough momery!");
    if (!m_MapObjects.Init(""))
        return fail("clGameFightRender::Init():MapObjects module init failed!");
    if (!m_Slots.Init(&m_Magic))
        return fail("clGameFightRender::Init():fighters module init failed!");
    if (!m_Yell.Init(&m_Slots, m_pWndMgr))
        return fail("clGameFightRender::Init():fight yell module init failed");
    if (!m_Magic.Init(&m_Objects))
        return fail("clGameFightRender::Init():GameMagic module init failed!");
    if (!m_Afloat.Init(&m_Objects, kAfloatEntries))
        return fail("clGameFightRender::Init():GameAfloat module init failed!");
    if (!m_NameTag.Create(m_pWndMgr, "fightplayername", kNameTagWidth, kNameTagHeight))
        ekReport(kLevelError, "clGameFightRender::Init():PlayerName module init failed!");
    if (!m_pCommands->Init())
        return fail("clGameFightRender::Init():CmdManager module init failed!");
    m_NameTag.Show(0);

    // The sixth value is the one GetDefaultTarget returns: position 17 when the view is mirrored
    // at this moment, otherwise 2.
    const int defaults[6] = {1, 1, 3, 0, -1, m_Mirror.Mirrored() ? 17 : 2};
    for (int i = 0; i < 6; ++i) m_nCommandDefaults[i] = defaults[i];
    if (!TargetMarker::Bind(&m_Slots))
        return fail(nullptr);

    // A maker set beforehand replaces the standard set. Failure is only a warning, since
    // StartRandomScreenTransition accepts a null or empty set and then starts no effect.
    m_pTransitions = m_TransitionMaker ? m_TransitionMaker() : std::make_unique<ScreenTransitionSet>();
    if (!m_pTransitions || !m_pTransitions->Init())
        ekReport(kLevelWarning, "init switch screen Effect Failed!");

    BindPlayback();
    // These parts are asked of the UI only now, after its Init above has succeeded.
    m_Selection.Bind(m_pFightUI->GetCmdManager(), m_pFightUI->GetDesktop(), m_pFightUI->GetSelectionViews(), m_pPick,
                     m_pGameRes ? m_pGameRes->GetCursor() : nullptr);
    m_Results.Bind(m_pDataSet, m_pClient.get(), this);
    return 1;
}

// Runs on entering and on leaving, so that a drag or pick mode begun in one scene does not carry
// over into the other.
void clGameFightRender::ResetCursor() {
    if (ekCursor* cursor = m_pGameRes ? m_pGameRes->GetCursor() : nullptr) {
        cursor->EndDrag();
        cursor->Select(kCursorArrow);
    }
    if (m_pPick) {
        m_pPick->Reset();
        m_pPick->m_nMode = CursorPickState::kModeNone;
        m_pPick->ClearDragImage();
    }
}

void clGameFightRender::Enter(int) {
    g_pFightState = this;
    for (int which : {1, 0})
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(which))
            box->m_pListener = this;
    ResetCursor();
    // The map music is paused rather than stopped because Leave resumes the same channel. A
    // negative channel is left alone.
    if (m_pAudio && m_pMapMusic && *m_pMapMusic >= 0)
        m_pAudio->Pause(*m_pMapMusic);
    m_Lists.Clear();
    m_pFightUI->Enter();
    m_NameTag.Show(0);
    TargetMarker::SetPetTarget(0, 0);
    m_pCommands->Clear();
    if (m_pWndMgr)
        m_pWndMgr->SetAutoFocus(1);
    // The chat input keeps what was typed, and its focus, across the switch.
    if (IMapUIManager* mapUI = m_pMain ? m_pMain->GetUI() : nullptr) {
        mapUI->LayoutChatInput();
        mapUI->RestoreChatInput();
    }
    if (m_pMapScene && m_pMapScene->HasDetachedChat())
        m_pMapScene->LendDetachedChat();
    m_pFightUI->ShowBattleHelp();
    m_nEntryTimer = 0;
    if (m_pMain) {
        // The battle the map scene's acceptance named, if any: taken once.
        m_Watch.SetBattle(m_pMain->m_nWatchedBattle);
        m_pMain->m_nWatchedBattle = -1;
        // Leave takes this listener off again; otherwise the map's movement would go on reporting
        // to a scene that is no longer shown.
        m_pMain->GetPlayerMove().SetBattleListener(this);
        // Coming from the map, its last picture blends into the battle.
        StartEntryTransition(m_pMain->GetBattleBackground());
    }
}

// Mirrors Enter: what was hooked up there is unhooked here, then the battle's own content is
// emptied. The modules and services themselves stay, so the scene can be entered again without
// another Init.
void clGameFightRender::Leave(int nextStep) {
    // Cleared only while it still points here, so another scene that has registered itself
    // meanwhile keeps its entry.
    if (g_pFightState == this)
        g_pFightState = nullptr;
    if (m_pMain)
        m_pMain->GetPlayerMove().SetBattleListener(nullptr);
    m_Watch.Stop();
    if (m_pWndMgr)
        m_pWndMgr->SetAutoFocus(0);
    if (IMapUIManager* mapUI = m_pMain ? m_pMain->GetUI() : nullptr)
        mapUI->SaveChatInput();
    // The battle channel stops before the map's channel resumes, so the two do not play over each
    // other.
    if (m_pAudio) {
        if (m_nMusicChannel >= 0)
            m_pAudio->Stop(m_nMusicChannel);
        if (m_pMapMusic && *m_pMapMusic >= 0)
            m_pAudio->Resume(*m_pMapMusic);
    }
    m_nMusicChannel = -1;
    m_pFightUI->ClearStatusBonuses();
    // The slots are laid out for the real screen size only when both the map scene and the
    // resources are there; otherwise ResetLayout gets null instead of a size.
    if (m_pMapScene && m_pGameRes) {
        const ekSize screen{m_pGameRes->m_nScreenWidth, m_pGameRes->m_nScreenHeight};
        m_Slots.ResetLayout(&screen);
    } else {
        m_Slots.ResetLayout(nullptr);
    }
    m_pFightUI->Leave();
    m_Afloat.ClearAll();
    m_Magic.ReleaseFinished();
    m_MapObjects.ClearObjects();
    m_Objects.Clear();
    m_Map.GetTiles().Clear();
    m_NameTag.Show(0);
    ResetCursor();
    // Returning to the map (3) or going into another battle (4) keeps the detached chat and the
    // dialogs. For a different step, say 5, the chat is destroyed and the dialogs are hidden.
    if (nextStep != kStepMain && nextStep != kStepFight && m_pMapScene) {
        m_pMapScene->DestroyDetachedChat();
        m_pMapScene->HideTradeDialog();
        m_pMapScene->HideBattleHiddenDialog();
    }
}

// May run more than once, or without an Init, because the destructor calls it too. m_pTaskMgr
// tells whether the services are still held: DropServices empties it, so a second run does not
// release the UI again.
void clGameFightRender::ReleaseScene() {
    if (g_pFightState == this)
        g_pFightState = nullptr;
    m_pCommands->Clear();
    if (m_pTaskMgr)
        m_pFightUI->Release();
    m_Map.GetTiles().Clear();
    m_Objects.Clear();
    m_MapObjects.Release();
    m_Magic.RemoveAll();
    m_Yell.Release();
    m_Slots.ResetAll();
    TargetMarker::Unbind(&m_Slots);
    m_NameTag.Destroy();
    m_pWndMgr = nullptr;
    m_pGameRes = nullptr;
    DropServices();
    m_Afloat.Release();
    // The transitions go before the snapshot, because the current effect was given that buffer as
    // its old picture.
    m_pTransitions.reset();
    ekFreePixelBuffer(&m_pEntryBuffer);
    ekFreePixelBuffer(&m_pMapSnapshot);
}

// m_nOwnPetPos is kept as the packet sent it, while pos is a display position, so the stored one
// is mirrored before comparing. The range test comes first because -1 stands for no pet.
int clGameFightRender::IsOwnPetPosition(int pos) const {
    return IsFightPosition(m_nOwnPetPos) && m_Mirror.Mirror(m_nOwnPetPos) == pos ? 1 : 0;
}

// Each call builds its own FighterCreation, so the fighter is made with the camera position of
// this moment. Only this variant also passes the own player id, which is -1 without resources.
int clGameFightRender::InitPlayer(int pos, int petPos, int petId, int petIdHigh, int petModel) {
    FighterCreation make(&m_Slots, &m_Objects, &m_Lists, &m_World);
    make.SetCamera(m_Camera.GetX(), m_Camera.GetY());
    make.SetFightUI(m_pFightUI);
    make.SetOwnId(m_pGameRes ? m_pGameRes->GetOwnPlayerId() : -1);
    return make.InitPlayer(pos, petPos, petId, petIdHigh, petModel);
}

int clGameFightRender::InitCostar(int pos, int id, int idHigh, const char* name, const uint16_t items[6], int model) {
    FighterCreation make(&m_Slots, &m_Objects, &m_Lists, &m_World);
    make.SetCamera(m_Camera.GetX(), m_Camera.GetY());
    make.SetFightUI(m_pFightUI);
    return make.InitCostar(pos, id, idHigh, name, items, model);
}

int clGameFightRender::InitNpc(int pos, int id, int idHigh, int unitType, int kind, const char* name) {
    FighterCreation make(&m_Slots, &m_Objects, &m_Lists, &m_World);
    make.SetCamera(m_Camera.GetX(), m_Camera.GetY());
    make.SetFightUI(m_pFightUI);
    return make.InitNpc(pos, id, idHigh, unitType, kind, name);
}

// Only ids 0 to 1999 are looked up. Anything else, or a world without tables, gives -1.
int clGameFightRender::UnitTypeOf(int npcId) const {
    if (npcId < 0 || npcId >= 2000 || !m_World.tables)
        return -1;
    return m_World.tables->GetMonsterImgID(npcId);
}

CPetRecord* clGameFightRender::PetAt(int index) const {
    return m_World.pets ? m_World.pets->GetAt(index) : nullptr;
}

// Turns a packet position into a display position, or -1 after logging. The log names the raw
// value, so it can be matched with the packet, and callers treat -1 as an entry to skip.
int clGameFightRender::EntryPosition(int rawPos, const char* handler) {
    const int pos = m_Mirror.Mirror(rawPos);
    if (!IsFightPosition(pos)) {
        ekReport(kLevelError, "%s(): Error Fight Pos Detected! Pos = %d", handler, rawPos);
        return -1;
    }
    return pos;
}

// Ends the walking on the map before the battle is laid out. With a team that lists the own
// player, each member is stopped; otherwise only the own player is.
void clGameFightRender::StopOwnSideWalkers() {
    if (!m_pMain)
        return;
    SMainSceneWorld& world = m_pMain->GetWorld();
    GamePlayer* players = world.players;
    if (!players)
        return;
    clMapBar* bar = world.map ? &world.map->GetBar() : nullptr;
    // Stops one map actor; at its path's last point when atEnd.
    auto stop = [&](int index, bool atEnd) {
        ekPlayerObj* actor = players->GetActor(index);
        tPathList* path = players->GetPathList(index);
        if (!actor || !path)
            return;
        int x = 0, y = 0;
        // If the path has no end to give, the actor keeps its present position.
        if (atEnd && PlayerMove::GetPathEnd(path, &x, &y))
            actor->SetPosition(float(x), float(y));
        players->ChangeAction(index, 0);
        // The nodes go back to the map bar before the count is zeroed, since afterwards the list
        // counts as empty. The draw record is updated last so that it sees the final position.
        if (bar)
            bar->FreePathNodes(path);
        path->count = 0;
        if (world.objects)
            world.objects->UpdateObjectInfo(players->GetDrawIndex(index));
    };
    const CTeamMemberList* team = world.data ? &world.data->m_Team : nullptr;
    const uint32_t ownId = players->GetOwnPlayerId();
    if (team && !team->IsEmpty() && team->FindMember(ownId) >= 0) {
        // Widening the unsigned id to 64 bits keeps ids above 2147483647 from turning negative in
        // the comparison. When the own player leads, the members stop where they are; when he
        // follows, they are put at the end of their paths.
        const bool leader = team->GetLeaderId() == int64_t(ownId);
        for (const STeamMember& member : team->m_Members)
            stop(players->FindIndex(member.m_nPlayerId), !leader);
        return;
    }
    stop(players->GetOwnIndex(), false);
}

// Common start of both line-up packets. It clears the side flags, so the handlers must call
// SetSideFlags after it and before they mirror a position.
void clGameFightRender::BeginSetup(int rawOwnPos, int rawPetPos) {
    m_nSetupGuard = 0;
    m_Watch.Stop();
    // Dates the set-up 30 seconds back: at clock 100000 it becomes 70000, so the elapsed time
    // starts at 30000 instead of 0. Unsigned 32-bit subtraction gives the same result when the
    // clock is still below 30000.
    m_nSetupTime = ekGetTime() - kSetupBacklogMs;
    for (int pos = 0; pos < kFightPositionCount; ++pos)
        if (PlayerHpBar* bar = m_Slots.GetHpBar(pos))
            bar->m_bCatchSign = 0;
    StopOwnSideWalkers();
    // The packet's marker for no position becomes -1 here. GetOwnFightPosition turns it back into
    // kNoFightPos for the playback.
    m_Mirror.ownPos = rawOwnPos == kNoFightPos ? -1 : rawOwnPos;
    m_nOwnPetPos = rawPetPos;
    m_pFightUI->SetOwnFightPosition(rawOwnPos);
    // Each line-up decides its own mirroring: a battle without a player on
    // side B is not shown mirrored because an earlier one had one.
    m_Mirror.sideA = m_Mirror.sideB = 0;
}

// Empties all three target lists, so it must run before other fighters are added. The own fighter
// always comes first in list A, followed by the pet if there is one; a missing slot gives
// coordinates 0, 0.
void clGameFightRender::ListOwnFighters(int ownDisplay, int petDisplay, const CPetRecord* pet) {
    m_Lists.countA = m_Lists.countB = m_Lists.countC = 0;
    OwnFightPos = uint8_t(IsFightPosition(ownDisplay) ? ownDisplay : kNoFightPos);
    m_pFightUI->SetOwnDisplayPosition(OwnFightPos);
    const SPlayerInfo* own = m_World.player ? &m_World.player->m_Info : nullptr;
    const FighterSlot* s = m_Slots.GetSlot(ownDisplay);
    m_Lists.AddA(ownDisplay, s ? s->m_nScreenX : 0, s ? s->m_nScreenY : 0, FighterNameEntry::kOwn,
                 own ? own->m_szName : "", own ? own->m_wLevel : 0);
    OwnPetFightPos = kNoFightPos;
    if (pet) {
        const FighterSlot* p = m_Slots.GetSlot(petDisplay);
        m_Lists.AddA(petDisplay, p ? p->m_nScreenX : 0, p ? p->m_nScreenY : 0, FighterNameEntry::kOwn, pet->m_szName,
                     pet->m_nLevel);
        OwnPetFightPos = uint8_t(IsFightPosition(petDisplay) ? petDisplay : kNoFightPos);
    }
}

// Writes the same hit points to the slot, its bar and the UI's effect stats, so the three agree.
// Call it after the fighter is created, because creation starts the slot afresh.
void clGameFightRender::SetHpPlate(int pos, int maxHp, int hp, const char* text, int own) {
    FighterSlot* s = m_Slots.GetSlot(pos);
    if (!s)
        return;
    s->m_nHp = hp;
    s->m_nMaxHp = maxHp;
    if (PlayerHpBar* bar = m_Slots.GetHpBar(pos)) {
        bar->m_nMaxHp = maxHp;
        bar->m_nHp = hp;
        std::snprintf(bar->m_szText, sizeof bar->m_szText, "%s", text);
        bar->m_bOwn = own;
        bar->m_bShown = 1;
    }
    m_pFightUI->SetEffectStat(pos, 0, maxHp);
    m_pFightUI->SetEffectStat(pos, 1, hp);
}

// Restores an unfinished state from a line-up. State 1 takes b as the value reached out of a;
// state 2 takes a as the total and b as the part to subtract. Other states, and state 2 with a
// total of 0, change nothing.
void clGameFightRender::SetFighterState(int pos, int state, int a, int b) {
    FighterSlot* s = m_Slots.GetSlot(pos);
    if (!s)
        return;
    PlayerHpBar* bar = m_Slots.GetHpBar(pos);
    if (state == 1) {
        s->m_btState = FighterSlot::kCumulating;
        s->m_nStateTime = int32_t(m_nFightClock);
        if (bar) {
            bar->m_nMaxValue = a;
            bar->m_nValue = b;
        }
        m_pFightUI->SetEffectState(pos, a, b);
    } else if (state == 2 && a != 0) {
        s->m_btState = FighterSlot::kIntonating;
        // The state is timed from the present fight clock, not from the moment it first began.
        s->m_nStateTime = int32_t(m_nFightClock);
        s->m_nStateTotal = a;
        if (bar) {
            bar->m_nMaxValue = a;
            // With a total of 5000 and b at 1200, the bar shows 3800 of 5000.
            bar->m_nValue = a - b;
        }
        m_pFightUI->SetEffectState(pos, a, a - b);
    }
}

// The record keeps the points of all its fighters in one array, and each fighter owns the range
// from first up to but not including end: 3 and 5 add points 3 and 4.
void clGameFightRender::AddPoints(int pos, const FightRoundRecord& record, int first, int end) {
    if (!IsFightPosition(pos))
        return;
    for (int i = first; i < end; ++i) {
        const FighterAttributePoint& p = record.points[size_t(i)];
        m_Slots.AddAttributePoint(pos, p.key, p.value, p.extra);
    }
}

// Works in two passes over the entries: the first finds display positions and fills the target
// lists, the second creates the fighters. A packet that cannot be read returns before anything of
// the scene changes.
void clGameFightRender::NetEventFightSetup(const unsigned char* bytes, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventFightSetup";
    FightSetupRecord record;
    if (!ReadFightSetup(bytes, length, &record))
        return;
    BeginSetup(record.ownPos, record.petIndex == -1 ? -1 : record.petPos);
    SetSideFlags(record, &m_Mirror);

    const CPetRecord* pet = record.petIndex >= 0 ? PetAt(record.petIndex) : nullptr;
    m_nOwnPetIndex = pet ? record.petIndex : -1;
    m_pFightUI->SetFightPet(pet ? pet->m_szName : nullptr);
    if (!pet)
        TargetMarker::SetPetTarget(0, 0);

    const int ownDisplay = m_Mirror.Mirror(record.ownPos);
    const int petDisplay = m_Mirror.Mirror(record.petPos);
    ListOwnFighters(ownDisplay, petDisplay, pet);
    // Remembers each entry's display position for the second pass; -1 marks one to skip.
    std::vector<int> shown(record.entries.size(), -1);
    for (size_t i = 0; i < record.entries.size(); ++i) {
        const FightSetupEntry& e = record.entries[i];
        // The kind is tested first, so an entry of an unknown kind is dropped without its position
        // being looked at or logged.
        if (e.kind > FighterSlot::kKindPet || (shown[i] = EntryPosition(e.pos, kHandler)) < 0)
            continue;
        const FighterSlot* s = m_Slots.GetSlot(shown[i]);
        // NPCs go into lists A and C and never into B. Players and pets go into A, and into B as
        // well when they stand on a side other than the own one.
        if (e.kind == FighterSlot::kKindNpc) {
            m_Lists.AddA(shown[i], s->m_nScreenX, s->m_nScreenY, FighterNameEntry::kOther, e.name, e.items[0]);
            m_Lists.AddC(shown[i], s->m_nScreenX, s->m_nScreenY, e.items[0]);
            continue;
        }
        m_Lists.AddA(shown[i], s->m_nScreenX, s->m_nScreenY, FighterNameEntry::kOther, e.name, e.level);
        if (OnOtherSides(shown[i], ownDisplay))
            m_Lists.AddB(shown[i], s->m_nScreenX, s->m_nScreenY, FighterNameEntry::kOther, e.name, e.level);
    }

    const SPlayerInfo* own = m_World.player ? &m_World.player->m_Info : nullptr;
    if (pet) {
        InitPlayer(ownDisplay, petDisplay, pet->m_nPetId, 0, UnitTypeOf(pet->m_nPetId));
        SetHpPlate(petDisplay, pet->m_nMaxHP, pet->m_nHP, "0", 0);
    } else {
        InitPlayer(ownDisplay, petDisplay, -1, -1, -1);
    }
    if (own && IsFightPosition(ownDisplay)) {
        SetHpPlate(ownDisplay, own->m_nMaxHP, own->m_nHP, "0", 1);
        // Set after InitPlayer, since creation would overwrite an item word stored earlier.
        m_Slots.GetSlot(ownDisplay)->m_nItems[4] = own->m_nAppear2to5[3];
    }

    for (size_t i = 0; i < record.entries.size(); ++i) {
        const FightSetupEntry& e = record.entries[i];
        const int pos = shown[i];
        if (pos < 0)
            continue;
        if (e.kind == FighterSlot::kKindPlayer) {
            InitCostar(pos, e.id, 0, e.name, e.items, e.model);
            m_Slots.GetSlot(pos)->m_nItems[4] = ItemWord(e.items[4]);
        } else {
            // Pets join list C only in this pass, so they follow all the NPCs in it.
            if (e.kind == FighterSlot::kKindPet) {
                const FighterSlot* s = m_Slots.GetSlot(pos);
                m_Lists.AddC(pos, s->m_nScreenX, s->m_nScreenY, e.items[0]);
            }
            InitNpc(pos, e.id, 0, UnitTypeOf(e.id), e.kind, e.name);
            m_Slots.GetSlot(pos)->m_nItems[4] = -1;
        }
        SetHpPlate(pos, e.maxHp, e.hp, "0", 0);
    }
    if (TargetMarker::State().table)
        TargetMarker::Reset();
    // Comes last, when the slots and stats the lists show are complete.
    m_pFightUI->RefreshEffectLists();
}

// The round record's counterpart of the first pass above. No level is passed on, so the entries
// are listed with 0, and the word for list C is items[2] here rather than items[0].
std::vector<int> clGameFightRender::ListRoundEntries(const FightRoundRecord& record, int ownDisplay,
                                                     const char* handler) {
    std::vector<int> shown(record.entries.size(), -1);
    for (size_t i = 0; i < record.entries.size(); ++i) {
        const FightRoundEntry& e = record.entries[i];
        if (e.kind > FighterSlot::kKindPet || (shown[i] = EntryPosition(e.pos, handler)) < 0)
            continue;
        const FighterSlot* s = m_Slots.GetSlot(shown[i]);
        if (e.kind == FighterSlot::kKindNpc) {
            m_Lists.AddA(shown[i], s->m_nScreenX, s->m_nScreenY, FighterNameEntry::kOther, e.name, 0);
            m_Lists.AddC(shown[i], s->m_nScreenX, s->m_nScreenY, e.items[2]);
            continue;
        }
        m_Lists.AddA(shown[i], s->m_nScreenX, s->m_nScreenY, FighterNameEntry::kOther, e.name, 0);
        if (OnOtherSides(shown[i], ownDisplay))
            m_Lists.AddB(shown[i], s->m_nScreenX, s->m_nScreenY, FighterNameEntry::kOther, e.name, 0);
    }
    return shown;
}

// Expects shown to hold one position for each entry, in the same order, as ListRoundEntries
// returns it.
void clGameFightRender::CreateRoundEntries(const FightRoundRecord& record, const std::vector<int>& shown, int idBase) {
    char text[8];
    for (size_t i = 0; i < record.entries.size(); ++i) {
        const FightRoundEntry& e = record.entries[i];
        const int pos = shown[i];
        if (pos < 0)
            continue;
        if (e.kind == FighterSlot::kKindPlayer) {
            // Players get a made-up id from their place in the record: with idBase 1, the third
            // entry (i = 2) gets 3. NPCs and pets use npcId instead.
            InitCostar(pos, int(i) + idBase, 0, e.name, e.items, e.model);
            m_Slots.GetSlot(pos)->m_nItems[4] = ItemWord(e.items[4]);
        } else {
            if (e.kind == FighterSlot::kKindPet) {
                const FighterSlot* s = m_Slots.GetSlot(pos);
                m_Lists.AddC(pos, s->m_nScreenX, s->m_nScreenY, e.items[2]);
            }
            InitNpc(pos, e.npcId, 0, UnitTypeOf(e.npcId), e.kind, e.name);
            m_Slots.GetSlot(pos)->m_nItems[4] = -1;
        }
        // The buffer holds seven characters and the terminator; snprintf cuts a longer number
        // instead of writing past the end.
        std::snprintf(text, sizeof text, "%d", e.points);
        SetHpPlate(pos, e.maxHp, e.hp, text, 0);
        FighterSlot* s = m_Slots.GetSlot(pos);
        s->m_nPointCounter = e.points;
        AddPoints(pos, record, e.attrFirst, e.attrEnd);
        SetFighterState(pos, e.state, e.stateA, e.stateB);
        // A fighter at 0 hit points loses the points and the state restored just above and is
        // shown down. Players and pets keep their slot, while an NPC is removed altogether.
        if (e.hp != 0)
            continue;
        m_Slots.ClearAttributePoints(pos);
        m_Slots.ClearMask(pos);
        s->m_btAction = FighterSlot::kNoAction;
        s->m_btState = FighterSlot::kIdle;
        ShowFighterDown(&m_Slots, &m_Objects, pos);
        if (e.kind == FighterSlot::kKindNpc) {
            // The object is deleted while the slot still knows its draw entry; setting -1 first
            // would lose the number needed here.
            m_Objects.DelObject(s->m_nDrawEntry);
            m_Slots.SetDrawEntry(pos, -1);
            m_Slots.ClearSlot(pos);
        }
    }
}

// Rebuilds the whole battlefield from a round state. Unlike the start packet, it also brings
// current hit points, counters, attribute points and unfinished states.
void clGameFightRender::NetEventFightRound(const unsigned char* bytes, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventFightRound";
    FightRoundRecord record;
    if (!ReadFightRound(bytes, length, &record))
        return;
    // Index 255 means no pet, and only 0 to 2 are looked up below.
    BeginSetup(record.ownPos, record.petIndex == 255 ? -1 : record.petPos);
    SetSideFlags(record, &m_Mirror);

    const CPetRecord* pet = record.petIndex <= 2 ? PetAt(record.petIndex) : nullptr;
    m_nOwnPetIndex = pet ? record.petIndex : -1;
    m_pFightUI->SetFightPet(pet ? pet->m_szName : nullptr);
    if (!pet)
        TargetMarker::SetPetTarget(0, 0);
    SPlayerInfo* own = m_World.player ? &m_World.player->m_Info : nullptr;
    // The packet supplies the current values; the maxima on the plates below come from the player
    // and pet records.
    if (own) {
        own->m_nHP = int32_t(record.ownHp);
        own->m_nMP = int32_t(record.ownMp);
    }
    CPetRecord* ownPet = PetAt(m_nOwnPetIndex);
    if (ownPet) {
        ownPet->m_nHP = int32_t(record.petHp);
        ownPet->m_nMP = int32_t(record.petMp);
    }

    const int ownDisplay = m_Mirror.Mirror(record.ownPos);
    const int petDisplay = m_Mirror.Mirror(record.petPos);
    ListOwnFighters(ownDisplay, petDisplay, pet);
    const std::vector<int> shown = ListRoundEntries(record, ownDisplay, kHandler);

    char text[8];
    if (pet) {
        InitPlayer(ownDisplay, petDisplay, pet->m_nPetId, 0, UnitTypeOf(pet->m_nPetId));
        std::snprintf(text, sizeof text, "%d", record.petPoints);
        SetHpPlate(petDisplay, pet->m_nMaxHP, int(record.petHp), text, 0);
        if (FighterSlot* p = m_Slots.GetSlot(petDisplay)) {
            p->m_nPointCounter = record.petPoints;
            SetFighterState(petDisplay, record.petState, int(record.petA), int(record.petB));
            if (record.petHp == 0)
                ShowFighterDown(&m_Slots, &m_Objects, petDisplay);
        }
    } else {
        InitPlayer(ownDisplay, petDisplay, -1, -1, -1);
    }
    if (FighterSlot* s = m_Slots.GetSlot(ownDisplay)) {
        std::snprintf(text, sizeof text, "%d", record.ownPoints);
        // Without a player record the maximum is 0, but the plate still shows the packet's hit
        // points.
        SetHpPlate(ownDisplay, own ? own->m_nMaxHP : 0, int(record.ownHp), text, 1);
        s->m_nPointCounter = record.ownPoints;
        SetFighterState(ownDisplay, record.ownState, int(record.ownA), int(record.ownB));
        if (record.ownHp == 0)
            ShowFighterDown(&m_Slots, &m_Objects, ownDisplay);
    }
    // The points follow the creation, which starts each slot afresh.
    AddPoints(ownDisplay, record, record.ownAttrFirst, record.ownAttrEnd);
    if (record.petIndex <= 2)
        AddPoints(petDisplay, record, record.petAttrFirst, record.petAttrEnd);

    // The other fighters are made after the own one, with ids counted from 1.
    CreateRoundEntries(record, shown, 1);

    // Updates the listed pets, not just the one in battle. It runs after the plates are written,
    // so for a pet named twice the value given here is the one its record keeps.
    for (const FightPetState& p : record.petStates)
        if (CPetRecord* listed = PetAt(p.petIndex)) {
            listed->m_nHP = int32_t(p.hp);
            listed->m_nMP = int32_t(p.mp);
        }
    if (TargetMarker::State().table)
        TargetMarker::Reset();
    m_pFightUI->RefreshEffectLists();
}
