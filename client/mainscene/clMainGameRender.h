// The scene of game step 3, "Main": the walking world. It owns the map
// loader's thread, the movement module, the map UI manager (behind
// IMapUIManager), the hover name tag and the effect follow-ups, and works
// on the world the resources object holds (SMainSceneWorld). Each frame
// it takes the packets (packets/ScenePacketPump.h), advances the world,
// draws it bottom-up and the windows, fades and cursor over it. Its event
// handler sees every input event first (console, chat history, Print
// Screen, windows, then the world: hover, held-button repeat, clicks) and
// handles the scene events it is subscribed to (map loaded, world entry,
// battle start, chat detached and attached, the close request, hot keys).
//
// What the later parts of the scene build on:
//   - GetWorld(): the map, object manager and the player, NPC and magic
//     sets; GetUI(): the UI manager; GetClient(), GetPlayerMove(),
//     GetFollowUps() (callbacks of the magic set's slots);
//   - the pump's handler table (packets/ScenePacketPump.h), whose handlers
//     take (scene, record, length);
//   - SetActionChecks(): the action judge and the NPC talk range;
//   - the companion and escort-cart operations below.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "client/mainscene/ActionJudge.h"
#include "client/mainscene/EffectFollowUps.h"
#include "client/mainscene/GameSystemTime.h"
#include "client/mainscene/IMapUIManager.h"
#include "client/mainscene/MainSceneWorld.h"
#include "client/mainscene/MapSceneQueries.h"
#include "client/mainscene/NpcTalkState.h"
#include "client/mainscene/SceneOwnChecks.h"
#include "client/mainscene/UIPlayerName.h"
#include "client/shell/core/DetachedChatWnd.h"
#include "client/shell/core/FrameRate.h"
#include "client/shell/core/IConsoleWorld.h"
#include "client/shell/core/SceneTask.h"
#include "client/world/PlayerMove.h"
#include "client/world/clMapLoad.h"
#include "engine/core/ITaskMgr.h"
#include "engine/raster/ekPictureKey.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class FamilyWorld;
class I3DAudio;
class IAudio;
class IGraphicx;
class IInput;
class ICityFightPanel;
class ISceneActionChecks;
class ISceneDialogs;
class IWinFont;
class ekProfileNode;
class ekUnitObj;
struct SWorldEntryBlock;
struct tPathList;

class clMainGameRender final : public SceneTask, public IDlgListener, public IConsoleWorld {
public:
    // User values of the scene's notices: what expiring or clicking does.
    enum NoticeValue {
        kNoticeToLogin = 1,       // back to "Login"
        kNoticeQuit = 2,          // quit
        kNoticeCloseAndQuit = 3,  // close the connection, quit at once
        kNoticeBarFile = 4,       // nothing
        kNoticeCreatePlayer = 5,  // nothing
        kNoticeCreateCostar = 6,
        kNoticeCreateNpc = 7,
    };
    enum {
        kBarErrorMs = 5000,
        kMapErrorMs = 10000,
        kCreateErrorMs = 5000,
        kConnectionLostMs = 30000,
        kRefusalMs = 15000,
        kMapPictureMs = 5000,
        kCameraSpeed = 160,
        kNarrowScreen = 800,
        kDesktopCloseId = 508,
        kTalkDistance = 50,
        kRepeatMs = 300,
        kLongPressMs = 2000,
        kFollowTickMs = 100,
        kDebugTextX = 4,
        kBattleMargin = 50,  // the battle's background reaches past the screen
        kChatWindowValue = 1,  // what the detached chat window's sink carries
    };
    // Cursor shapes the hover chooses.
    enum : int {
        kCursorDefault = 4096,
        kCursorBlocked = 8195,
        kCursorFollow = 40980,
        kCursorStall = 40979,
        kCursorChallenge = 45056,
        kCursorPlayer = 40960,
    };
    // The draw parameters of a highlighted object.
    enum { kHighlightMode = 3, kHighlightValue = 50 };
    static constexpr const char* kVersion = "2,0,2,696b";

    // The hovered object: its kind in the object manager (1 NPC, 2 player,
    // 3 companion, ...) and its index in that set; -1 both for none.
    struct Hover {
        int kind = -1;
        int index = -1;
    };
    // The next map: written by the world entry and the map change.
    struct MapToLoad {
        int32_t mapId = 0;
        int32_t musicId = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    // What the battle handlers keep for (8, 160).
    struct BattleRecord {
        int32_t first = 0;
        int32_t battleId = -1;
        int32_t x = 0;
        int32_t y = 0;
    };

    // ui: the map UI manager; none: the real one (clMapUIMgr).
    explicit clMainGameRender(std::unique_ptr<IMapUIManager> ui = nullptr);
    ~clMainGameRender() override;

    // The object protocol, shared by the interfaces.
    int AddRef() override { return SceneTask::AddRef(); }
    int Release() override { return SceneTask::Release(); }

    // IGameScene. Init logs its first failure and leaves the scene
    // released (0).
    int Init(ITaskMgr* taskMgr, const SceneContext& context) override;
    void Enter(int previousStep) override;
    void Leave(int nextStep) override;
    void ReleaseScene() override { ReleaseAll(); }
    void OnMainWindowMoved() override;
    // Gives back everything Init took; safe at any time and twice.
    void ReleaseAll();

    // The frame (MainSceneFrame.cpp): Step takes the packets and input and
    // moves the world and the windows on, Draw draws what it left.
    void Render(ekPixelBuffer* surface, int time, int delta) override;
    int Step(int time, int delta) override;
    void Draw(ekPixelBuffer* surface, int time, int delta) override;
    // The ground mostly covers the frame: the next Render clears only where
    // it does not.
    bool TakeClear(int colour) override;
    void UpdateWorld(int delta, int width, int height);

    // Every event first (MainSceneInput.cpp): 1 when taken.
    int OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) override;
    // The events the scene is subscribed to.
    int OnSubscribedEvent(const ekEvent* event) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    // The chat in a window of its own beside the main window, and back.
    int DetachChat();
    void AttachChat();

    // (8, 150): the loader's holder swapped in; always 1.
    int NetEventInitMap(intptr_t holder);
    // (8, 151).
    void OnMapLoadFailed();
    // (8, 160): the battle background and the switch to "Fight"; 1 when
    // it started.
    int OnBattleStart();

    // Walking orders of the own player: to a screen point (1 walking or
    // refused, 0 no path), to a map point (1 walking).
    int WalkToScreenPoint(int x, int y);
    int MoveOwnPlayerTo(int x, int y);
    // A left click on the world (flags up to 256): 1 when it was used.
    int OnWorldClick(int x, int y, int flags);
    // A left press or its held repeat: a click (flags up to 256) or an Alt
    // click (flags 0x10000); 1 when it was used.
    int OnLeftPress(int x, int y, int flags);
    // The own player's record index, or -1.
    int GetOwnIndex() const;
    // The own player's id in the resources, the player data and the sets.
    void StoreOwnPlayerId(uint32_t id);

    // Companions and escort carts (SceneFigures.cpp): the pet beside a
    // player, its removal, the cart by the escort mode (0 none, 1 normal,
    // 2 super, 3 robbing) and the companion's walk after its owner.
    int ShowPetActor(int playerIndex, int petModel, const char* name);
    void RemoveCompanion(int playerIndex);
    int SetEscortMode(int playerIndex, int mode);
    void FollowOwner(int ownerX, int ownerY, ekUnitObj* companion, int64_t squaredDistance, tPathList* path);

    // The battle transition: the client holds its packets, the screen
    // fades to black and (8, 160) follows.
    void BeginBattleTransition();
    // The battle scene's background of the last (8, 160): the view and
    // 50 pixels around it, with the battle mask over it; null before.
    const ekPixelBuffer* GetBattleBackground() const { return m_pBattleBackground; }
    // The battle a spectator entry (0x4340) watches.
    int32_t m_nWatchedBattle = -1;

    // Posts through the event manager (none before Init).
    void Post(uint32_t eventClass, uint32_t code, intptr_t param);

    // IConsoleWorld.
    MapInfo GetMapInfo() override;
    void ToggleBarrierOverlay() override { m_bBarrierOverlay = !m_bBarrierOverlay; }
    void ToggleRegionFrames() override { m_bRegionFrames = !m_bRegionFrames; }
    void SetDayPhase(int phase) override { GameSystemTime::SetPhase(&m_GameTime, phase); }
    void AddBulletin(const char* text) override;
    void ClearBulletin() override;
    void SetLabelFlags(uint32_t flags) override;
    void ToggleForcedPathSearch() override { m_bForcedPathSearch = !m_bForcedPathSearch; }
    void WalkTo(int x, int y) override { MoveOwnPlayerTo(x, y); }
    void SetViewTarget(uint64_t playerId) override { m_nViewTarget = playerId; }
    void RequestViewEquipment() override;
    bool FindPlayer(const char* name, uint64_t* playerId) override;
    bool PlayLevelUpEffect() override;
    void SetLook(int modelId) override;
    void RestoreLook() override;
    bool ToggleMinimapPlayers() override {
        m_bMinimapPlayers = !m_bMinimapPlayers;
        if (m_pUI)
            m_pUI->ShowMapPlayers(m_bMinimapPlayers ? 1 : 0);
        return m_bMinimapPlayers;
    }

    // What the later parts build on.
    SMainSceneWorld& GetWorld() { return m_World; }
    // The world without Init's devices and windows: for running the packet
    // handlers on their own (the fuzz target).
    void BindWorld(const SMainSceneWorld& world) { m_World = world; }
    IMapUIManager* GetUI() const { return m_pUI.get(); }
    CKelGameClient* GetClient() const { return m_pClient.get(); }
    ITaskMgr* GetTaskMgr() const { return m_pTaskMgr.get(); }
    wsWndMgr* GetWindows() const { return m_pWndMgr; }
    IAudio* GetAudio() const { return m_pAudio.get(); }
    PlayerMove& GetPlayerMove() { return m_PlayerMove; }
    EffectFollowUps& GetFollowUps() { return m_FollowUps; }
    MapLoaderContext& GetLoader() { return m_Loader; }
    UIPlayerName& GetNameTag() { return m_NameTag; }
    DetachedChatWnd& GetChatWindow() { return m_ChatWindow; }
    // Null gives back the scene's own judge and talk range.
    void SetActionChecks(ISceneActionChecks* checks);
    ISceneActionChecks* GetActionChecks() const { return m_pActionChecks; }
    int ScreenWidth() const;
    int ScreenHeight() const;
    IGameResources* GetGameResources() const { return m_pGameRes; }

    // The dialogs and the city-fight panel the UI layer answers (not
    // owned; null: none).
    void SetDialogs(ISceneDialogs* dialogs) { m_pDialogs = dialogs; }
    ISceneDialogs* GetDialogs() const { return m_pDialogs; }
    void SetCityFightPanel(ICityFightPanel* panel) { m_pCityFight = panel; }
    ICityFightPanel* GetCityFightPanel() const { return m_pCityFight; }
    ActionJudge& GetJudge() { return m_Judge; }
    NpcTalkState& GetTalkState() { return m_TalkState; }

    // Which family holds which map (its emblem goes over the map's NPCs).
    struct CityOwner {
        int32_t mapId = -1;
        int32_t familyId = -1;
        std::string familyName;
    };
    std::map<int32_t, CityOwner> m_CityOwners;
    // A map not known yet is asked of the server (request 156).
    CityOwner LookupCityOwner(int32_t mapId);
    void ClearCityOwners() { m_CityOwners.clear(); }
    // A magic at a map point; its slot or -1.
    int PlayMapEffect(int magicId, int x, int y);

    // World clicks and keyboard walking (WorldClicks.cpp).
    int OnAltClick(int x, int y);
    int OnWorldRightClick(int x, int y);
    int OnWorldDoubleClick();
    void UseShortcutKey(int key);
    void StepOwnPlayer(int direction);
    void UpdateKeyboardWalk(int elapsedMs);

    SGameTime m_GameTime;
    MapToLoad m_MapToLoad;
    BattleRecord m_Battle;
    // The record of a battle flagged for the battle scene's begin event.
    intptr_t m_nPendingBattle = 0;
    int32_t m_bBattlePending = 0;
    // Set only by the constructor; the battle id of a battle the own
    // player is in at its entry.
    int32_t m_nEntryBattleId = 0;
    int32_t m_nCurrentMapId = -1;
    int32_t m_nTalkNpc = -1;
    // The talk state's answers when the walk to m_nTalkNpc began.
    uint32_t m_nTalkAnswers = 0;
    int32_t m_bWorldEntryPending = 0;
    int32_t m_nFollowMs = 0;
    int32_t m_nKeyWalkMs = 0;
    int32_t m_bArrowKeys[4] = {};  // left, right, up, down
    Hover m_Hover;
    int32_t m_nMouseX = 0, m_nMouseY = 0;        // on the screen
    int32_t m_nMouseMapX = 0, m_nMouseMapY = 0;  // on the map
    int32_t m_nRepeatMs = 0;
    int32_t m_bConsoleTook = 0;

    // Input state the events share: what reached the world, a press on it
    // and long-press mode, whether the mouse is over the world, the last
    // hovered draw record.
    int32_t m_bWorldInput = 0;
    int32_t m_bPressedOnWorld = 0;
    uint32_t m_nPressTime = 0;
    int32_t m_bLongPress = 0;
    int32_t m_bOverWorld = 0;
    int32_t m_nLastHoverDraw = -1;

    // A test's record of the frame's steps (1 to 11 stepping, 12 to 22
    // drawing), in order.
    void SetFrameTrace(std::vector<int>* trace) { m_pFrameTrace = trace; }
    // Counts frames and gives the frame rate (FrameRateCounter).
    int GetFps();
    uint32_t GetFrameCount() const { return m_nFrames; }

    clMainGameRender(const clMainGameRender&) = delete;
    clMainGameRender& operator=(const clMainGameRender&) = delete;

private:
    // The detached chat window's sink: its frames and mouse go to the
    // outer chat panel.
    class SecondWindow final : public ISecondWindow {
    public:
        explicit SecondWindow(clMainGameRender* scene) : m_pScene(scene) {}
        int AddRef() override { return ++m_nRef; }
        int Release() override { return --m_nRef; }
        int GetRefCount() override { return m_nRef; }
        int GetVersion() override { return 1; }
        IEngineObject* QueryInterface(int, int) override { return nullptr; }
        void Render(ekPixelBuffer* surface, int time, int delta) override;
        void OnMouse(uint32_t code, uint32_t position, int flags) override;

    private:
        clMainGameRender* m_pScene;
        int m_nRef = 1;
    };

    int Fail(const char* text);
    void Trace(int step) {
        if (m_pFrameTrace)
            m_pFrameTrace->push_back(step);
    }
    int OnHotKey(uint32_t code, int flags);
    // Input (MainSceneInput.cpp).
    int OnKey(uint32_t code, intptr_t param, int flags);
    int OnMouse(uint32_t code, intptr_t param, int flags);
    void UpdateHover(int drawIndex, int flags);
    void LeaveWorld();
    void SetHighlight(int drawIndex, bool on);
    void HeldButtonRepeat(int delta);
    bool CanWalk(bool checkModal);
    int StartWalk(tPathList* path, int markerX, int markerY);
    // The frame (MainSceneFrame.cpp).
    void StepFrame(int elapsed);
    void AddFrameKey(ekPictureKey& key);
    void UpdatePlayers(int delta, bool* ownWalked);
    void UpdateCompanion(const struct SGamePlayerRecord& owner);
    void UpdateTeamChain(int delta);
    void UpdateNpcs(int delta);
    void UpdateHoverTag(int width, int height);
    void DrawBarrierOverlay(ekPixelBuffer* surface, int cx, int cy);
    void DrawRegionFrames(ekPixelBuffer* surface, int cx, int cy);
    void DrawDebugTexts(ekPixelBuffer* surface);
    void DrawNoticeStrip(ekPixelBuffer* surface);
    // (8, 150) parts.
    void PlaceOwnPlayer();
    void PlayMapMusic(int musicId);
    void DrawWorldInto(ekPixelBuffer* buffer, int x, int y);
    void DrawBattleMask(ekPixelBuffer* buffer);

    std::unique_ptr<IMapUIManager> m_pUI;
    ekRef<IInput> m_pInput;
    ekRef<IAudio> m_pAudio;
    ekRef<IWinFont> m_pFont;
    ekRef<IGraphicx> m_pGraphicx;
    ekRef<ITaskMgr> m_pTaskMgr;
    ekRef<I3DAudio> m_p3DAudio;
    ekRef<CKelGameClient> m_pClient;
    wsWndMgr* m_pWndMgr = nullptr;
    IGameResources* m_pGameRes = nullptr;
    SMainSceneWorld m_World;
    char m_szText[2048] = {};
    DetachedChatWnd m_ChatWindow;
    SecondWindow m_SecondWindow{this};
    UIPlayerName m_NameTag;
    MapLoaderContext m_Loader;
    EffectFollowUps m_FollowUps;
    PlayerMove m_PlayerMove;
    ISceneActionChecks* m_pActionChecks = nullptr;
    ActionJudge m_Judge{this};
    NpcTalkState m_TalkState{this};
    // The scene's own answer of the action checks: the judge and the talk
    // range above.
    SceneOwnChecks m_OwnChecks{this};
    ISceneDialogs* m_pDialogs = nullptr;
    ICityFightPanel* m_pCityFight = nullptr;
    MapSceneQueries m_SceneQueries{*this};
    // Walking with the arrow keys and the clicks' common guard.
    bool CanStepOwnPlayer();
    int ClickOnPlayer(int index, bool ctrl);
    int ClickOnNpc(int index, bool ctrl);
    int ClickHolding(int x, int y);
    // Kinds of what the pick state holds in mode 2 that are used on a
    // figure, whose target is checked.
    static bool IsUsableItemKind(int kind);
    // A usable bag item held over a figure (or the ground); the pick state
    // is reset whatever it did.
    int UseHeldItem();
    // The family model's view of the player set and emblems, published as
    // g_pFamilyWorld while the scene is set up.
    std::unique_ptr<FamilyWorld> m_pFamilyWorld;
    ekProfileNode* m_pProfileRoot = nullptr;
    ekPixelBuffer* m_pBattleBackground = nullptr;
    FrameRateCounter m_FpsCounter;
    uint32_t m_nFrames = 0;
    std::vector<int>* m_pFrameTrace = nullptr;
    // What the last Step found Draw would draw, and what Draw drew last.
    ekPictureKey m_StepKey, m_DrawnKey;
    // The size of the frame drawn last (the screen's before the first).
    int m_nViewWidth = 0, m_nViewHeight = 0;
    // Whether the windows stepped (and so draw) this turn.
    bool m_bWindowsStepped = false;
    // Maps taken from the loader: a new ground.
    uint32_t m_nMapsTaken = 0;
    int32_t m_bInit = 0;
    // The clear the next Render owes the frame task, and its colour.
    bool m_bClearOwed = false;
    uint16_t m_nClearColour = 0;
    // Developer switches.
    bool m_bBarrierOverlay = false;
    bool m_bRegionFrames = false;
    bool m_bForcedPathSearch = false;
    bool m_bMinimapPlayers = false;  // as the little map starts: no dots
    uint64_t m_nViewTarget = 0;
};
