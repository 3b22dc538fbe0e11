// The map scene's UI manager: it makes every in-game dialog of the map
// scene once (the dialog creators fill its SceneDialogs record), binds the
// dialogs and controllers to the network client, the player data and the
// models, keeps which dialogs were open across a visit to the battle, closes
// the front-most dialog of its group on the close-window key, routes the
// events of the dialogs without a controller of their own, and sees every
// packet of the map scene before the scene's own table (OnPacket).
//
// The dialog rows (DialogTable.h) say which dialogs the close-window key
// closes, which are hidden on leaving, remembered across a battle or keep
// the player busy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "client/data/SceneHooks.h"
#include "client/dialogs/common/ChatLinks.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/mainscene/IMapUIManager.h"
#include "client/mainscene/ui/DialogTable.h"
#include "client/mainscene/ui/MapPanelLinks.h"
#include "client/mainscene/ui/MapSceneDialogs.h"
#include "client/mainscene/ui/OuterChatHost.h"
#include "client/mainscene/ui/handlers/MapUIContext.h"
#include "base/ekRef.h"
#include "include/ekObject.h"
#include "ui/core/DialogGroup.h"
#include "ui/core/wsDialogBase.h"

class ChatBubbleSet;
class CLittleMapMgr;
class GamePlayer;
class CUIChat;
class CUIFamily;
class CUIGreenHand;
class CUITeam;
class CursorPickState;
class I3DAudio;
class StallManager;
class UIBattleField;
class UIMapDesktop;
struct MapPopMenuHolder;
class UISysModalNPCDialog;
class UISysModalRequestTrade;
class MapUIHost;
class ekCursor;

// The team controller of the map scene while its UI manager is set up.
extern CUITeam* g_pUITeam;

class clMapUIMgr final : public SceneDialogs, public IMapUIManager, public IDlgListener, public IPlayerViews {
public:
    // The remembered visibility of a window across a visit to the battle:
    // the dialog rows' by their id, the controllers' windows by these.
    enum { kRememberShown = 1, kRememberHidden = 2 };
    enum Remembered {
        kRememberLittleMap,
        kRememberTeam,
        kRememberRequestTrade,
        kRememberBagRefresh,  // shown: the bag's views are refreshed on entering
        kRememberTeamSubWindow,
        kRememberCount,
    };
    enum { kAutoRejectChannel = 9, kAutoRejectBytes = 260, kInviterNameOffset = 16 };
    enum { kFamilyInvitePick = 9, kCursorShapeDefault = 4096 };

    clMapUIMgr();
    ~clMapUIMgr() override;

    // IMapUIManager.
    int Init(const SMapUIInit& init) override;
    void Release() override;
    void Enter() override;
    void Leave() override;
    void SetFirstEntry() override { m_bFirstEntry = 1; }
    // The packet handle as the network client gives it.
    int OnPacket(intptr_t packet) override;
    IDlgListener* GetDialogListener() override { return this; }
    ICityFightPanel* GetCityFightPanel() override { return &m_CityFightLink; }
    ISceneDialogs* GetSceneDialogs() override { return &m_SceneDialogs; }
    int CloseTopDialog() override;
    void SetShowNames(int on) override;
    int IsModalOpen() override;

    int NotifyDesktop(int controlId, int code) override;
    int NotifyHeadImage(int controlId, int code) override;
    int NotifyPetHead(int controlId, int code) override;
    void ToggleMapWindow(MapWindow which) override;
    void UseShortcut(int key) override;
    void SetShortcutPage(int page) override;

    int InitOuterChat(ITaskMgr* taskMgr, wsWndMgr* windows) override;
    void ReleaseOuterChat() override;
    void LayoutOuterChat(int height) override;
    void RenderOuterChat(ekPixelBuffer* surface, int delta) override;
    void OuterChatInput(uint32_t code, uint32_t position, int flags) override;
    void MoveChatToOuterPanel() override;
    void MoveChatToMainWindow() override;
    void RefreshChatOutput() override;
    void ClearAndHideChat() override;
    void LayoutChatInput() override;
    void SaveChatInput() override;
    void RestoreChatInput() override;
    int OnChatHistoryKey(uint32_t code) override;
    void DropChatFocus() override;
    int GetChatRect(ekRect* rect) override;
    // The battle as the chat sees it, given where the scenes are made.
    void SetChatBattle(std::unique_ptr<IChatBattle> battle);

    void OnEnterMap(int mapId, int x, int y) override;
    void SetMapPlayerPos(int x, int y) override;
    void ClearMapPlayers() override;
    void AddMapPlayer(uint32_t id, int kind, int sameFamily, int x, int y) override;
    void ShowMapPlayers(int show) override;
    void ResumeAutoPath() override;
    void ClearAutoPathTarget() override;

    void EnableFlyButton(int enable) override;
    void HideTradeAndDuel() override;
    void HideDuelPreparation() override;
    void SetReturnPoint(uint32_t mapId, uint32_t x, uint32_t y, uint32_t word, uint32_t time) override;
    int LoadEquipModel(int sex) override;
    void ClearTitles() override;
    void SetVehicle(uint32_t vehicleId) override;
    void RefreshPKState() override;
    int IsPKMode() override;
    int IsRobDartMode() override;
    void RefreshRobDartMode() override;
    void OnBattleFieldMapChange() override;
    void RemoveCityFightEntries(int kind) override;

    int IsNpcDialogShown() override;
    void CloseNpcDialog() override;

    int IsStallOpen() override;
    uint32_t GetBrowsedStallOwner() override;
    void ResetStall() override;
    void CloseStall() override;
    int StallOnPacket(uint16_t type, const unsigned char* record, size_t length) override;
    // The stall manager, for the scripted player.

    // IDlgListener: the events of the dialogs that report to the manager.
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;
    void OnControlEvent(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl);

    // IPlayerViews.
    void ApplyStatusChanges() override;
    void RefreshPetViews() override;
    void EquipmentToAppearance() override;

    // 1 when the dialog was one of the manager's visible dialogs and has
    // been closed.
    int CloseDialog(wsDialogBase* dialog);
    // What Leave remembered of a dialog row's window: kRememberShown,
    // kRememberHidden or 0.
    int Remembered(DialogId id) const { return m_nRememberDialog[size_t(id)]; }
    void RefreshBagViews();
    void ResetTargetViews();
    void ResetAll();
    // The vehicle bar takes the mount of equipment slot 9 (or none), and
    // the equipment dialog's vehicle page, its picture and the mount follow.
    void RefreshVehicleViews();
    // The equipment dialog's vehicle page and picture, and the mount, for
    // the vehicle now set.
    void RefreshVehiclePage();
    // The record of one packet: 1 when consumed, 0 when the scene's table
    // must still see it.
    int Dispatch(uint16_t type, const unsigned char* record, size_t length);

    // What the packet handlers and the desktop commands work on, and the
    // scene's answers (distance, names, the map, the companion) they ask.
    MapUIContext& HandlerContext() { return m_Ctx; }
    void BindSceneQueries(IMapScene* world) override;

    // The cursor and its pick state the family-invite pick lives in.
    // The pet bank's talk state, store and chat (MapNpcWindows.cpp).
    void BindPetBank();
    void SetCursor(ekCursor* cursor, CursorPickState* pick) {
        m_pCursor = cursor;
        m_pPick = pick;
        BindNpcCursor();
    }
    // The NPC windows (MapNpcWindows.cpp): the cursor and pick state the
    // shop dialogs hold with; a talk page, a shop and a sale opened.
    void BindNpcCursor();
    // The equipment dialog, the shortcut bar and the skill book
    // (MapItemDialogs.cpp): the cursor, the pick state and the models the
    // items, skills and shortcuts the mouse holds need.
    void BindItemDialogs();
    void OpenNpcPage();
    void OpenNpcShop(int goods);
    void OpenNpcSell();

    // What the manager holds, for the scene's dialogs, the battle's UI
    // manager, the scripted player and the tests: what Init was given and
    // the controllers it made, null before Init and after Release.
    CPlayerData* Player() const { return m_pPlayer; }
    CGameDataSet* Data() const { return m_pData; }
    CursorPickState* Pick() const { return m_pPick; }
    GamePlayer* ScenePlayers() const { return m_pScenePlayers; }
    // The players the item and level effects play on, for a manager whose
    // Init did not run.
    void BindScenePlayers(GamePlayer* players) { m_pScenePlayers = players; }
    DialogGroup& Group() { return m_Group; }
    CUITeam* Team() const { return m_pTeam; }
    CLittleMapMgr* LittleMaps() const { return m_pLittleMapMgr; }
    UIBattleField* BattleField() const { return m_pBattleField; }
    StallManager* Stall() const { return m_pStall; }
    UIMapDesktop* Desktop() const { return m_pDesktop.get(); }
    MapPopMenuHolder* PopMenu() const { return m_pPopMenu.get(); }
    OuterChatHost& OuterChat() { return m_OuterChat; }
    CUIChat* Chat() const { return m_pChat.get(); }
    UISysModalNPCDialog* NpcDialog() const { return m_pNpcDialog.get(); }
    UISysModalRequestTrade* TradeRequestBox() const { return m_pRequestTrade.get(); }
    CUIGreenHand* GreenHand() const { return m_pGreenHand.get(); }
    CUIFamily* Family() const { return m_pFamily.get(); }
    // What Leave remembered of a controller's window.
    int RememberedWindow(enum Remembered which) const { return m_nRemember[which]; }
    // The own player's first record has come.
    bool HasPlayerInit() const { return m_bPlayerInit != 0; }
    // For tests: Init fails at the creation step this names ("cityficon",
    // a window's name, "PetHeadDlg", "EnduranceDlg", "battlefield") as if
    // its window could not be made.
    void SetRefuseStep(std::function<bool(const char* step)> refuse) { m_RefuseStep = std::move(refuse); }
    // The battle desktop's automatic fighting, switched off when the own
    // player's record arrives; set where the scenes are made.
    void SetAutoFightOff(std::function<void()> off) { m_AutoFightOff = std::move(off); }

private:
    friend class MapUIHost;
    // The settings reach the scene through the host.
    int InitSystemSet();

    // What Init was given.
    CPlayerData* m_pPlayer = nullptr;
    CPlayerDataState* m_pPlayerState = nullptr;
    CKelGameClient* m_pClient = nullptr;
    CGameDataSet* m_pData = nullptr;
    ekRef<ITaskMgr> m_TaskMgr;
    ekRef<I3DAudio> m_3DAudio;
    ekCursor* m_pCursor = nullptr;
    CursorPickState* m_pPick = nullptr;
    // The map's players the item and level effects play on and the chat
    // bubbles stand over.
    GamePlayer* m_pScenePlayers = nullptr;

    DialogGroup m_Group;

    // The controllers and the records of the boxes without a dialog class.
    CUITeam* m_pTeam = nullptr;
    CLittleMapMgr* m_pLittleMapMgr = nullptr;
    UIBattleField* m_pBattleField = nullptr;
    StallManager* m_pStall = nullptr;
    std::unique_ptr<UIMapDesktop> m_pDesktop;
    std::unique_ptr<MapPopMenuHolder> m_pPopMenu;
    // The detached chat window's windows, declared before the chat so the
    // chat, which may write into its panel, goes first.
    OuterChatHost m_OuterChat;
    std::unique_ptr<CUIChat> m_pChat;
    std::unique_ptr<IChatBattle> m_pChatBattle;
    ChatBubbleSet* m_pBubbles = nullptr;
    std::unique_ptr<UISysModalNPCDialog> m_pNpcDialog;
    std::unique_ptr<UISysModalRequestTrade> m_pRequestTrade;
    std::unique_ptr<CUIGreenHand> m_pGreenHand;
    std::unique_ptr<CUIFamily> m_pFamily;

    int32_t m_nRemember[kRememberCount] = {};
    int32_t m_nRememberDialog[size_t(DialogId::Count)] = {};
    int32_t m_bTeamButton = 0;
    int32_t m_bPlayerInit = 0;
    int32_t m_bFirstEntry = 0;
    int32_t m_nShowNames = 1;
    // Which page of the task dialog was open when the scene was left: 0 or
    // 1 the dialog, 2 its second page.
    int32_t m_nTaskPage = 0;

    std::unique_ptr<MapUIHost> m_pHost;
    MapUIContext m_Ctx;
    // The scene's way to the city-fight icons, and the battlefield's to the
    // map's players.
    CityFightPanelLink m_CityFightLink{&m_pCityFightIcon};
    MapSceneDialogs m_SceneDialogs{this};
    PlayerStateBitsLink m_PlayerBits;
    TeamAlertLink m_TeamAlert{&m_pDesktop};
    PlayerMove* m_pPlayerMove = nullptr;

    std::function<bool(const char* step)> m_RefuseStep;
    std::function<void()> m_AutoFightOff;

    // The types the manager answers itself, before the handler tables.
    struct PacketRows;
    static constexpr const char* kSubWindowClosed = "sound\\8050103.wav";
    static constexpr const char* kSubWindowOpened = "sound\\8050102.wav";

    bool Refused(const char* step) const;
    void BindChatWorld();
    int CreateDialogs(const SMapUIInit& init);
    int BindDialogs();
    void FillGroup();
    void HideEverything();
    void HideForLeave();
    void ApplyRemembered();
    void RestoreDialog(const DialogRow& row, wsDialogBase* window);
    // The bars the map shows while the player is on it.
    void ShowMapBars(int show);
    int OnTeamInvitation(const unsigned char* record, size_t length);
    int DefaultChain(uint16_t type, const unsigned char* record, size_t length);
    void RefreshSellViewsAfterBank();
    void HideMallBars();
    void OnFamilyRecord(uint16_t type, const unsigned char* record, size_t length);
    void OnQuitLockCommand(wsDialogBase* dialog, int ctrlId);
    void PlaySound(const char* name);
    // The commands see the cursor's pick state through the context and may
    // start or end a pick.
    void PickToContext();
    void PickFromContext();
    // The handler tables' row of the type: 1 and its result in *result.
    int RunHandler(uint16_t type, const unsigned char* record, size_t length, int* result);
};

// The messenger server's answer to the account lock: non-zero, the lock
// holds and "LockSuccess" replaces "QuitLock"; 0, a notice and both stay.
void OnLockAccountResult(int result, clMapUIMgr* ui);
