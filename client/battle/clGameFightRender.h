// The scene of the game step "Fight": it owns every module of a battle
// (the battle map and its object set, the fighter slots, the shouts, the
// magic effects, the floating numbers, the hover name tag, the entry
// transitions) and reaches the fight UI manager, the command manager and
// the map scene through the small interfaces of FightParts.h. GameStep
// initialises it with the map scene, enters it when a battle starts and
// leaves it when the battle ends. The set-up records lay the fighters out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/ekRef.h"
#include "client/battle/CFightYell.h"
#include "client/battle/FightParts.h"
#include "client/battle/FightResults.h"
#include "client/battle/FightWatch.h"
#include "client/battle/FighterNotices.h"
#include "client/battle/ScreenTransitionSet.h"
#include "client/battle/fighters/FightSetup.h"
#include "client/battle/fighters/FighterCreation.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/battle/playback/IFightActionScene.h"
#include "client/battle/ui/FightTargetSelection.h"
#include "client/battle/ui/WatcherLists.h"
#include "client/data/SceneHooks.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/mainscene/UIPlayerName.h"
#include "client/shell/core/FrameRate.h"
#include "client/shell/core/SceneTask.h"
#include "client/world/GameAfloat.h"
#include "client/world/GameMagic.h"
#include "client/world/PlayerMove.h"
#include "client/world/clGameCamera.h"
#include "client/world/clGameMap.h"
#include "client/world/clGameObject.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPictureKey.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "include/IGraphicx.h"
#include "include/IInput.h"
#include "include/IWinFont.h"
#include "ui/core/wsDialogBase.h"

class CGameDataSet;
class CKelGameClient;
class CPetRecord;
class clMainGameRender;
class clGameFightRender;
class CursorPickState;
class ekCursor;
class wsWndMgr;

// The map world's packets during a battle (FightWorldEvents.cpp): an NPC
// walks, a player's pet, the team flag, players leave with their
// followers. They act on the map scene's world only.
void NetEventNpcWalkInBattle(clGameFightRender& scene, const unsigned char* record, size_t length);
void NetEventPlayerPetInBattle(clGameFightRender& scene, const unsigned char* record, size_t length);
void NetEventTeamFlagInBattle(clGameFightRender& scene, const unsigned char* record, size_t length);
void NetEventPlayersLeaveInBattle(clGameFightRender& scene, const unsigned char* record, size_t length);
// The pet beside a map player: 1 when it was made.
int ShowCompanionInBattle(clGameFightRender& scene, int playerIndex, int petModel, const char* name);

// p below 5 gives p + 5 (the front row before it), 15 to 19 gives p - 5,
// anything else -1.
int FrontRowPosition(int pos);

class clGameFightRender final : public SceneTask,
                                public IDlgListener,
                                public IFightActionScene,
                                public IWatcherHost,
                                public IOwnPlayerPlaced,
                                public IFightResultScene,
                                public IFightState {
public:
    enum { kAfloatEntries = 20, kEntryMs = 1000, kSetupBacklogMs = 30000 };
    enum { kStepMain = 3, kStepFight = 4 };
    enum { kCounterCap = 6000, kResultWaitMs = 2000, kBackgroundMargin = 50 };
    // User values of the battle's notices: what expiring or clicking does.
    enum { kNoticeNothing = 0, kNoticeToLogin = 1, kNoticeQuit = 2, kNoticeCloseAndQuit = 3 };
    enum { kRefusalMs = 5000, kConnectionLostMs = 30000, kCommandRefusedMs = 2000, kSystemNoticeMs = 5000 };
    // Watching: the request that ends it, how far the spectator may walk
    // (squared map pixels), the chat channels of its lines.
    enum { kWatchRefusedChannel = 7, kWatcherChannel = 5 };
    // Kinds of the hovered object.
    enum { kHoverPlayer = 2, kHoverPet = 3, kHoverNpc = 4 };

    clGameFightRender();
    ~clGameFightRender() override;

    // The world the fighters come from, the map music channel and the
    // cursor's pick state (none owned); set by the composition before Init.
    void SetWorld(const FightWorld& world, int32_t* mapMusic, CursorPickState* pick);
    // Parts built elsewhere (not owned); null: none, the scene goes on
    // without dialogs and commands.
    void SetFightUI(IFightUI* ui);
    void SetCommands(IFightCommands* commands);
    // A fight UI the scene keeps for its lifetime, with its commands.
    void AdoptFightUI(std::unique_ptr<IFightUI> ui, IFightCommands* commands);
    // Null while the map scene does not exist.
    void SetMapScene(IFightMapScene* map) { m_pMapScene = map; }
    // The game data the battle's results change (not owned).
    void SetDataSet(CGameDataSet* data) { m_pDataSet = data; }
    // The map scene whose world walks on and whose handlers keep it
    // current during a battle (not owned; null: no map world).
    void SetMainScene(clMainGameRender* main) { m_pMain = main; }
    clMainGameRender* GetMainScene() const { return m_pMain; }
    // Makes the entry transitions in Init (a test's failing set).
    void SetTransitionMaker(std::function<std::unique_ptr<ScreenTransitionSet>()> maker) {
        m_TransitionMaker = std::move(maker);
    }

    int Init(ITaskMgr* taskMgr, const SceneContext& context) override { return Init(taskMgr, &context); }
    // 1 on success; a null task manager or service block logs and changes
    // nothing.
    int Init(ITaskMgr* taskMgr, const SceneContext* block);
    void Enter(int previousStep) override;
    void Leave(int nextStep) override;
    // Undoes Init; also run by the destructor.
    void ReleaseScene() override;

    // The frame (FightSceneFrame.cpp): Step takes the packets and moves the
    // battle and the windows on, Draw draws what it left.
    void Render(ekPixelBuffer* surface, int time, int delta) override;
    int Step(int time, int delta) override;
    void Draw(ekPixelBuffer* surface, int time, int delta) override;
    // Frames per second, worked out about once a second.
    int FpsCounter();
    // Input and events (FightSceneInput.cpp).
    int OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) override;
    int OnSubscribedEvent(const ekEvent* event) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int value, wsControl* control) override;
    // (9, 500): the battle begins; stored: a kept set-up packet or 0.
    void BeginBattle(intptr_t stored);
    // Binds the action playback to the fighters, the effect sets and the
    // world given so far; Init does it with the services.
    void BindPlayback();
    void ResetBattleWorld();
    void StartBattleMusic();
    // The entry transition over the map scene's last picture.
    void StartEntryTransition(const ekPixelBuffer* mapPicture);

    // The packet pump (FightScenePump.cpp): once per frame.
    class PumpScene;
    void ScenePacketPump();
    // Runs the handler of one packet type; 0 for a type nobody answers.
    int DispatchPacket(uint16_t type, const unsigned char* record, size_t length, intptr_t packet);
    void NetEventEnterRefused(const unsigned char* record, size_t length);
    void NetEventPlayerPosition(const unsigned char* record, size_t length);
    void NetEventPlayerLeave(const unsigned char* record, size_t length);
    void NetEventFollowingBattle(const unsigned char* record, size_t length);
    void NetEventPlayerNameColor(const unsigned char* record, size_t length);
    // The five result records.
    void NetEventBattleResult(uint16_t type, const unsigned char* record, size_t length);
    void NetEventCommandRefused(const unsigned char* record, size_t length);
    void NetEventBeginAction(const unsigned char* record, size_t length);
    void NetEventPointCounter(const unsigned char* record, size_t length);
    // The held result applied (the frame calls it once the round played or
    // the result waited long enough).
    void ApplyBattleResult();

    // IFightResultScene.
    void FinishAllFighters() override;
    void ResetTargetSelection() override;
    void RefreshRelationList() override { m_pFightUI->RefreshRelationList(); }
    void RefreshEquipmentDialog() override { m_pFightUI->RefreshEquipmentDialog(); }
    void ShowFightResultView(const unsigned char* record, size_t length) override {
        m_pFightUI->ShowFightResultView(record, length);
    }
    void ClearTeam(int dropMark) override { m_pFightUI->ClearTeam(dropMark); }
    int PostGameStep(int step) override;
    void FinishOnMap() override;

    // Watching a battle as a spectator (FightWatch.cpp): the snapshot of
    // the battle, the refusal, the other spectators coming and going.
    void NetEventWatchSnapshot(const unsigned char* record, size_t length);
    void NetEventWatchRefused(const unsigned char* record, size_t length);
    void NetEventWatcherList(const unsigned char* record, size_t length);
    void NetEventWatcherJoined(const unsigned char* record, size_t length);
    void NetEventWatcherLeft(const unsigned char* record, size_t length);
    // Stops watching: request 386, packets held, back to the map.
    void LeaveWatch() override;
    // The own player's new map position: a spectator 300 pixels or more
    // from where he stood when the snapshot came stops watching.
    void CheckWatcherDistance(int x, int y);
    // The battle being watched (-1 none); the map scene's acceptance
    // gives it, taken when the scene is entered.
    void SetWatchedBattle(int32_t battle) { m_Watch.SetBattle(battle); }
    // The kind of the result waiting to be applied (10: a refused watch).
    int GetResultKind() const { return m_Results.GetKind(); }
    // IWatcherHost.
    const char* FindPlayerName(uint32_t id) override;
    void OpenChatWith(const char* name) override;
    // IOwnPlayerPlaced: the map's movement record moved the own player.
    void OnOwnPlayerPlaced(int x, int y) override { CheckWatcherDistance(x, y); }

    // Chat and the map world during a battle (FightWorldEvents.cpp).
    void NetEventSay(const unsigned char* record, size_t length) { SpokenLine(record, length, 0); }
    void NetEventTeamChat(const unsigned char* record, size_t length) { SpokenLine(record, length, 1); }
    void NetEventFightChat(const unsigned char* record, size_t length) { SpokenLine(record, length, 5); }
    void NetEventChatChannel3(const unsigned char* record, size_t length) { NamedLine(record, length, 3); }
    void NetEventChatChannel4(const unsigned char* record, size_t length) { NamedLine(record, length, 4); }
    void NetEventFamilyChat(const unsigned char* record, size_t length);
    void NetEventSystemNotice(const unsigned char* record, size_t length);
    void NetEventPlayerWalk(const unsigned char* record, size_t length);
    void NetEventPlayerRemove(const unsigned char* record, size_t length);
    void NetEventPlayersLeave(const unsigned char* record, size_t length);
    void NetEventNpcsLeave(const unsigned char* record, size_t length);
    void NetEventTeamNotice(uint16_t type, const unsigned char* record, size_t length);
    void NetEventChangeMap(const unsigned char* record, size_t length);
    // A line of a speaker with a bubble over his fighter, on a channel.
    void SpokenLine(const unsigned char* record, size_t length, int channel);
    // A line with the speaker's name after its text, on a channel.
    void NamedLine(const unsigned char* record, size_t length, int channel);

    // Fighter state notices (FighterNotices).
    void NetEventOwnMapPosition(const unsigned char* record, size_t length) { m_Notices.OwnMapPosition(record, length); }
    void NetEventBeginCumulate(const unsigned char* record, size_t length) { m_Notices.BeginCumulate(record, length); }
    void NetEventFinishCumulate(const unsigned char* record, size_t length) { m_Notices.FinishCumulate(record, length); }
    void NetEventBeginIntonate(const unsigned char* record, size_t length) { m_Notices.BeginIntonate(record, length); }
    void NetEventStopIntonate(const unsigned char* record, size_t length) { m_Notices.StopIntonate(record, length); }
    void NetEventChangeState(const unsigned char* record, size_t length) { m_Notices.ChangeState(record, length); }

    // IFightState: what the requests ask of the battlefield; the scene is
    // g_pFightState from Enter to Leave.
    int GetMirrorFlag() const override { return m_Mirror.Mirrored() ? 1 : 0; }
    int GetOwnPosition() const override { return m_Mirror.ownPos; }

    // IFightActionScene.
    bool IsViewMirrored() const override { return m_Mirror.Mirrored(); }
    int GetOwnFightPosition() const override { return m_Mirror.ownPos < 0 ? kNoFightPos : m_Mirror.ownPos; }
    uint32_t GetPlaybackClock() const override { return m_Playback.GetPlaybackClock(); }
    uint32_t GetFightClock() const override { return m_nFightClock; }
    void SetPlaybackWait(uint32_t ms) override { m_nPlaybackWait = ms; }
    void RefreshShortcutList() override {}

    // The set-up records: the line-up at the start of a battle and the
    // whole round state sent again.
    void NetEventFightSetup(const unsigned char* record, size_t length);
    void NetEventFightRound(const unsigned char* record, size_t length);

    int InitPlayer(int pos, int petPos, int petId, int petIdHigh, int petModel);
    int InitCostar(int pos, int id, int idHigh, const char* name, const uint16_t items[6], int model);
    int InitNpc(int pos, int id, int idHigh, int unitType, int kind, const char* name);

    int MirrorFightPosition(int pos) const { return m_Mirror.Mirror(pos); }
    // 1 when the own pet stands in 0-19 and shows at pos.
    int IsOwnPetPosition(int pos) const;

    // Music: the battle music channel, -1 none.
    void SetMusicChannel(int channel) { m_nMusicChannel = channel; }
    int GetMusicChannel() const { return m_nMusicChannel; }

    const FightMirror& GetMirror() const { return m_Mirror; }
    const FightTargetLists& GetTargetLists() const { return m_Lists; }
    FighterSlotTable& GetSlots() { return m_Slots; }
    ekObjectMgr& GetObjects() { return m_Objects; }
    GameAfloat& GetAfloat() { return m_Afloat; }
    const UIPlayerName& GetNameTag() const { return m_NameTag; }
    int GetDefaultTarget() const { return m_nCommandDefaults[5]; }
    int GetSetupGuard() const { return m_nSetupGuard; }
    void SetSetupGuard(int guard) { m_nSetupGuard = guard; }
    // The playback's flags: its queues (0) and its effects (1) are done.
    int GetRoundFinished(int which) const { return m_Playback.GetRoundFinished(which); }
    int GetEntryTimer() const { return m_nEntryTimer; }
    uint32_t GetPlaybackWait() const { return m_nPlaybackWait; }
    void SetResultReceived(int on) { m_nResultReceived = on; }
    int GetResultReceived() const { return m_nResultReceived; }
    FightPlayback& GetPlayback() { return m_Playback; }
    FightTargetSelection& GetSelection() { return m_Selection; }
    int GetWatchedBattle() const { return m_Watch.GetBattle(); }
    const ekPixelBuffer* GetEntryBuffer() const { return m_pEntryBuffer; }
    ScreenTransitionSet* GetTransitions() const { return m_pTransitions.get(); }
    CFightYell& GetYell() { return m_Yell; }
    clGameCamera& GetCamera() { return m_Camera; }
    clGameMap& GetMap() { return m_Map; }
    CKelGameClient* GetClient() const { return m_pClient.get(); }
    IFightUI* GetFightUI() const { return m_pFightUI; }
    // What the fight's effect lists read of the battle: the selection, the
    // own fighter and pet, the mirrored view and each position's statuses
    // (FightSceneEffects.cpp).
    IFightEffects* GetFightEffects() { return &m_EffectsLink; }
    const ekObjectHit& GetHover() const { return m_Hover; }
    // A test's record of the frame's steps (1 to 19), in order.
    void SetFrameTrace(std::vector<int>* trace) { m_pFrameTrace = trace; }
    // The hovered draw record the scenes share (-1 none).
    static int s_nHoveredDraw;

    clGameFightRender(const clGameFightRender&) = delete;
    clGameFightRender& operator=(const clGameFightRender&) = delete;

private:
    // What the playback asks of the scene (FightScenePlayback.cpp).
    class PlaybackLink final : public IFightPlaybackScene {
    public:
        explicit PlaybackLink(clGameFightRender& scene) : m_Scene(scene) {}
        int GetScreenWidth() const override;
        int GetScreenHeight() const override;
        float GetSceneOffsetX() const override;
        float GetSceneOffsetY() const override;
        uint32_t GetFightClock() const override { return m_Scene.m_nFightClock; }
        int GetOwnFightPosition() const override;
        int GetOwnPetPosition() const override;
        int64_t GetOwnId() const override;
        int GetOwnLevel() const override;
        bool GetOwnVitals(bool pet, FightVitals* out) override;
        const FightTargetLists* GetTargetLists() const override { return &m_Scene.m_Lists; }
        int GetUnitType(int npcId) const override { return m_Scene.UnitTypeOf(npcId); }
        void StartScreenShake() override { m_Scene.m_nScreenShake = 1; }
        void PlaySound(const char* path) override;
        void ApplyStatusProperties(int kind, int pos, int value) override;
        void RefreshEffectLists() override { m_Scene.m_pFightUI->RefreshEffectLists(); }
        void RefreshPetProperty(int pos) override { m_Scene.m_pFightUI->ApplyPetAttributes(pos); }
        void SetEffectListEntry(int pos, const char* name, int level) override {
            m_Scene.m_pFightUI->SetEffectListEntry(pos, name, level);
        }
        void OnFighterGone(int pos) override;
        void SetFighterStat(int pos, int word, int32_t value) override;
        void SetOwnPet(int pos, int index) override;
        int GetOwnPetCount() const override;
        void OnPointCounter(int pos, int value) override;
        void ShowNotice(const char* text, int ms, int user) override;

    private:
        clGameFightRender& m_Scene;
    };

    class EffectsLink final : public IFightEffects {
    public:
        explicit EffectsLink(clGameFightRender& scene) : m_Scene(scene) {}
        int SelectedPosition() const override;
        int OwnPosition() const override;
        int OwnPetPosition() const override;
        bool IsMirrored() const override;
        int OwnLevel() const override;
        std::vector<FighterEffect> EffectsAt(int position) const override;

    private:
        clGameFightRender& m_Scene;
    };

    // What the fighter state notices ask of the scene (FightScenePlayback.cpp).
    class NoticeLink final : public FighterNotices::Scene {
    public:
        explicit NoticeLink(clGameFightRender& scene) : m_Scene(scene) {}
        uint32_t GetFightClock() const override { return m_Scene.m_nFightClock; }
        IFightUI& GetNoticeUI() override { return *m_Scene.m_pFightUI; }
        int NoticePosition(int rawPos, const char* handler) override { return m_Scene.EntryPosition(rawPos, handler); }
        ekPlayerObj* FindOwnMapPlayer() override;

    private:
        clGameFightRender& m_Scene;
    };

    void DropServices();
    void ResetCursor();
    void BeginSetup(int rawOwnPos, int rawPetPos);
    void ListOwnFighters(int ownDisplay, int petDisplay, const CPetRecord* pet);
    void SetHpPlate(int pos, int maxHp, int hp, const char* text, int own);
    void SetFighterState(int pos, int state, int a, int b);
    void AddPoints(int pos, const FightRoundRecord& record, int first, int end);
    // The entries of a round state or a snapshot: their display positions
    // (-1 skipped) with the target lists filled, then the fighters made,
    // kind-0 ones with the entry index plus idBase as id.
    std::vector<int> ListRoundEntries(const FightRoundRecord& record, int ownDisplay, const char* handler);
    void CreateRoundEntries(const FightRoundRecord& record, const std::vector<int>& shown, int idBase);
    GamePlayer* MapPlayers() const;
    WatcherLists* Watchers() const { return m_pFightUI->GetWatcherLists(); }
    int EntryPosition(int rawPos, const char* handler);
    int UnitTypeOf(int npcId) const;
    CPetRecord* PetAt(int index) const;
    void Trace(int step) {
        if (m_pFrameTrace)
            m_pFrameTrace->push_back(step);
    }
    void Post(uint32_t eventClass, uint32_t code, intptr_t param);
    void StopOwnSideWalkers();
    void WalkMapWorld(int delta);
    void UpdateNameTag();
    void DrawDebugText(ekPixelBuffer* target);
    void StepFrame(int elapsed);
    void AddFrameKey(ekPictureKey& key);
    // nameTag: the name tag follows the hover between the windows and the
    // texts over them, as Render does it; a split turn leaves that to the
    // next Step.
    void DrawFrame(ekPixelBuffer* surface, int elapsed, bool nameTag);
    int OnFightHotKey(const ekEvent& event);

    // Engine interfaces.
    ekRef<ITaskMgr> m_pTaskMgr;
    ekRef<IInput> m_pInput;
    ekRef<IAudio> m_pAudio;
    ekRef<IWinFont> m_pFont;
    ekRef<IGraphicx> m_pGraphicx;
    ekRef<I3DAudio> m_p3DAudio;

    // Services.
    ekRef<CKelGameClient> m_pClient;
    wsWndMgr* m_pWndMgr = nullptr;
    IGameResources* m_pGameRes = nullptr;
    FightWorld m_World;
    int32_t* m_pMapMusic = nullptr;
    CursorPickState* m_pPick = nullptr;
    IFightUI* m_pFightUI;
    IFightCommands* m_pCommands;
    IFightMapScene* m_pMapScene = nullptr;
    CGameDataSet* m_pDataSet = nullptr;
    NoFightUI m_NoUI;
    std::unique_ptr<IFightUI> m_pOwnedUI;
    NoFightCommands m_NoCommands;
    clMainGameRender* m_pMain = nullptr;
    FightTargetSelection m_Selection;
    std::function<std::unique_ptr<ScreenTransitionSet>()> m_TransitionMaker;

    // World.
    clGameMap m_Map;
    clGameCamera m_Camera;
    ekObjectMgr m_Objects;
    clGameObject m_MapObjects;
    GameMagic m_Magic;
    GameAfloat m_Afloat;
    std::unique_ptr<ScreenTransitionSet> m_pTransitions;
    int32_t m_nEntryTimer = 0;
    ekPixelBuffer* m_pEntryBuffer = nullptr;  // owned; the entry phase draws here
    ekPixelBuffer* m_pMapSnapshot = nullptr;  // owned; the transition's old picture
    int32_t m_nShownMap = 0;
    int32_t m_nCounter = 0;  // stops at kCounterCap
    uint32_t m_nPlaybackWait = 0;
    FrameRateCounter m_Fps;
    std::vector<int>* m_pFrameTrace = nullptr;
    // What the last Step left Draw: whether the entry plays, the view with
    // the shake, the windows stepped, the name tag's turn owed.
    bool m_bEntryTurn = false;
    int m_nViewX = 0, m_nViewY = 0;
    bool m_bWindowsStepped = false;
    bool m_bNameTagOwed = false;
    ekPictureKey m_StepKey, m_DrawnKey;

    // Input.
    ekObjectHit m_Hover{-1, -1};
    int32_t m_nMouseX = 0, m_nMouseY = 0;        // on the screen
    int32_t m_nMouseMapX = 0, m_nMouseMapY = 0;  // on the map
    int32_t m_bConsoleTook = 0;
    int32_t m_bReachedScene = 0;
    char m_szText[2048] = {};
    char m_szBubble[2048] = {};

    // Fighters.
    FighterSlotTable m_Slots;
    UIPlayerName m_NameTag;
    CFightYell m_Yell;
    int32_t m_nMusicChannel = -1;
    FightTargetLists m_Lists;
    FighterCreation m_Creation{&m_Slots, &m_Objects, &m_Lists, &m_World};
    PlaybackLink m_PlaybackLink{*this};
    FightPlayback m_Playback;
    NoticeLink m_NoticeLink{*this};
    EffectsLink m_EffectsLink{*this};
    FighterNotices m_Notices{&m_NoticeLink, &m_Slots, &m_Playback};

    // Round state.
    uint32_t m_nSetupTime = 0;
    uint32_t m_nFightClock = 0;
    FightMirror m_Mirror;
    int32_t m_nOwnPetPos = -1;
    int32_t m_nOwnPetIndex = -1;
    int32_t m_nSetupGuard = 0;
    int32_t m_nResultReceived = 0;
    int32_t m_nResultWait = 0;
    FightResults m_Results;
    int32_t m_nScreenShake = 0;
    FightWatch m_Watch;
    int32_t m_nCommandDefaults[6] = {1, 1, 3, 0, -1, 2};
};
