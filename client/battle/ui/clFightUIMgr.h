// The battle screen's UI manager: it makes, owns, shows and hides every
// dialog of the battle (the fight desktop, its start-up button, the head
// images, the equipment, skill, property and help dialogs, the messenger
// bar, the effect lists, the cool-down window, the victory pair, the quit
// confirm box and the pet-for-player box), listens to their controls, owns
// the command manager the desktop and the target selection give orders to,
// and sees every battle packet before the battle's pump (OnPacket, in
// FightUIPackets.cpp). Many packets are the map UI's: they run on the map
// scene's UI manager while it exists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/ekRef.h"
#include "client/battle/FightParts.h"
#include "client/battle/ui/CmdManager.h"
#include "client/battle/ui/FightTargetSelection.h"
#include "client/data/SceneHooks.h"
#include "client/dialogs/character/FightVictory.h"
#include "client/dialogs/character/UIPlayerHp.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "ui/core/wsDialogBase.h"

class CGameDataSet;
class CPlayerData;
class CPlayerDataState;
class CursorPickState;
class FightConfirmBox;
class FighterSlotTable;
class I3DAudio;
class IFightEffects;
class IGameResources;
class ITaskMgr;
class UIFightDesktop;
class UIFightDesktopStartUp;
class UIQQSys;
class IWatcherHost;
class WatcherLists;
class clMapUIMgr;
class ekCursor;
class ekDragImageSource;

namespace platform {
class Launcher;
}

// What the manager works on besides what Init is given; set before Init.
struct FightUIServices {
    CPlayerData* player = nullptr;
    CPlayerDataState* state = nullptr;
    CGameDataSet* data = nullptr;
    CursorPickState* pick = nullptr;
    ekCursor* cursor = nullptr;
    // Where the cursor comes from when none is given (taken in Init).
    IGameResources* resources = nullptr;
    // The battle's fighters (the desktop reads the own command counters).
    FighterSlotTable* fighters = nullptr;
    ekDragImageSource* dragImages = nullptr;
    const int32_t* digits = nullptr;  // the ten digit images of the bars' counts
    // The map scene's UI manager; null while the map scene does not exist.
    std::function<clMapUIMgr*()> mapUI;
    // What the spectator lists ask of the battle (not owned).
    IWatcherHost* watcherHost = nullptr;
    // What the effect lists read of the battle (not owned).
    IFightEffects* effects = nullptr;
};

class clFightUIMgr final : public SceneDialogs,
                           public IFightUI,
                           public IDlgListener,
                           public IFightSelectionViews,
                           public IPlayerViews,
                           public IFightCmdIssuer {
public:
    // The sounds of a dialog opened and closed from the battle.
    static constexpr const char* kWindowOpenSound = "sound\\8050102.wav";
    static constexpr const char* kWindowCloseSound = "sound\\8050103.wav";
    // Controls the manager routes.
    enum {
        kSkillBookId = 543,
        kEquipmentId = 544,
        kMinimiseId = 554,
        kStartUpOpenId = 558,
        kPetDesktopId = 559,
        kHeadClickId = 350,
        kPetHeadClickId = 1009,
        kMessengerId = 1251,
        kMusicVolumeId = 1102,
        kEffectVolumeId = 1103,
        kHomePageId = 1109,
        kHelpPageId = 1110,
        kSettingsCloseId = 1111,
        kQuitId = 1113,
        kConfirmCancelId = 1,
        kConfirmOkId = 2,
        kPetForPlayerOkId = 1520,
        kPetForPlayerCancelId = 1521,
    };
    enum { kQuitTipMs = 5000, kPetForPlayerKind = 10 };

    clFightUIMgr();
    ~clFightUIMgr() override;

    void SetServices(const FightUIServices& services) { m_Services = services; }
    // Where web pages open (the process's launcher unless a test gives one).
    void SetLauncher(platform::Launcher* launcher) { m_pLauncher = launcher; }
    // The pages opened when the configuration names none.
    std::string m_strHomePage, m_strHelpPage;
    // For tests: the creation step this names fails as if its window could
    // not be made (a window's name, or "Desktop", "Victory", "Confirm",
    // "PetForPlayer").
    std::function<bool(const char* step)> m_RefuseStep;

    // IFightUI.
    int Init(wsWndMgr* windows, CKelGameClient* client, int screenWidth, int screenHeight) override;
    void Enter() override;
    void Leave() override;
    // Also SceneDialogs': destroys what Init made; safe on a partly made
    // manager and when called again.
    void Release() override;
    void SetOwnFightPosition(int raw) override { m_nOwnRawPos = raw; }
    void SetOwnDisplayPosition(int pos) override { m_nOwnPos = pos; }
    void SetFightPet(const char* name) override;
    int OnPacket(intptr_t packet) override;
    // The map scene's dialogs' records run on its UI manager.
    int OnDialogPacket(uint16_t type, const unsigned char* record, size_t length) override;
    // The property dialog adds (value 1 or more) or removes the bonuses of
    // a status effect of the own player's fighter at pos.
    void ApplyOwnStatus(int key, int value, int pos) override;
    // On the map scene's newbie help, aimed at the fight desktop.
    void ShowBattleHelp() override;
    void ClearStatusBonuses() override;
    // The pet property dialog from the own pet's fighter slot.
    void ApplyPetAttributes(int pos) override;
    void ToggleFriendList() override;
    void ConfirmSentRequest() override;
    void ClearCurrentRequest(int actor) override;
    int IsAutoFight() override;
    void AutoFightStep(int actor) override;
    void OnFighterReady(int actor, int points) override;
    int PlayerCommand(int code) override;
    int PetCommand(int code) override;
    void UseShortcut(int key) override;
    void SetShortcutPage(int page) override;
    void UsePetShortcut(int slot) override;
    void SetEffectState(int pos, int a, int b) override;
    void SetEffectStateB(int pos, int value) override;
    void SetEffectStat(int pos, int word, int32_t value) override;
    void RefreshEffectLists() override;
    void ClearFighterNames() override;
    void SetFighterInfo(const char* name, int pos, int level, int type) override;
    void SetEffectListEntry(int pos, const char* name, int level) override;
    void PressPlayerInfo() override;
    void PressPetDialog() override;
    void ToggleSystemSettings() override;
    void DropChatFocus() override;
    WatcherLists* GetWatcherLists() override { return m_pWatchers.get(); }
    void DisableAllCommands() override;
    CmdManager* GetCmdManager() override { return m_pDesktop ? &m_Commands : nullptr; }
    // The dialogs' requests (the equipment dialog's bag) go to the command
    // manager as they come; 0 before the desktop exists.
    int IssueFightRequest(const FightCmdRequest& request) override {
        return m_pDesktop ? m_Commands.IssueCommand(request) : 0;
    }
    IFightDesktop* GetDesktop() override;
    IFightSelectionViews* GetSelectionViews() override { return this; }
    void ShowFightResultView(const unsigned char* record, size_t length) override;
    void RefreshEquipmentDialog() override;
    void RefreshRelationList() override;
    void ClearTeam(int dropMark) override;

    // IFightSelectionViews (RefreshEffectLists above).
    void ResetSelections() override;

    // IPlayerViews: what the player's buff list asks of the battle.
    void RefreshCombatValues() override;

    // The command manager's half of the scene's start: its context and the
    // desktop. The scene runs it through GetCommandsLink.
    IFightCommands* GetCommandsLink() { return &m_CommandsLink; }

    // Refreshes the bag, equipment, head image, skill and magic lists, pet
    // views and the effect lists from the models.
    void RefreshAll();

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    // The record of one packet: 1 consumed, 0 for the battle's pump.
    int Dispatch(uint16_t type, const unsigned char* record, size_t length);
    // 0x4600: the 30 shortcut slots from their four-letter codes.
    void NetEventShortcutList(const unsigned char* record, size_t length);

    // The process-wide minimised flag of the fight desktop.
    static int IsDesktopMinimised() { return s_bMinimised; }
    static void SetDesktopMinimised(int on) { s_bMinimised = on; }

    UIFightDesktop* GetFightDesktop() const { return m_pDesktop; }
    UIFightDesktopStartUp* GetStartUp() const { return m_pStartUp; }
    UIPlayerHp& PlayerHp() { return m_PlayerHp; }
    UIQQSys* GetQQSys() const { return m_pQQSys; }
    CUIFightVictor& GetVictor() { return m_Victor; }
    FightConfirmBox* GetConfirmBox() const { return m_pConfirm; }
    FightConfirmBox* GetPetForPlayerBox() const { return m_pPetForPlayer; }
    // The position the pet-for-player box sends on OK (0-19, else nothing).
    void SetPetForPlayerPosition(int pos) { m_nPetForPlayerPos = pos; }

    clFightUIMgr(const clFightUIMgr&) = delete;
    clFightUIMgr& operator=(const clFightUIMgr&) = delete;

private:
    class CommandsLink final : public IFightCommands {
    public:
        explicit CommandsLink(clFightUIMgr& owner) : m_Owner(owner) {}
        int Init() override;
        void Clear() override { m_Owner.m_Commands.Clear(); }

    private:
        clFightUIMgr& m_Owner;
    };

    bool Refused(const char* step) const { return m_RefuseStep && m_RefuseStep(step); }
    int Fail();
    int CreateWindows();
    int BuildContents();
    void HideAtStart();
    clMapUIMgr* MapUI() const;
    void Send(uint16_t type);
    void SendPropertyListsOnce();
    void Show(wsDialogBase* dialog, int show);
    void Toggle(wsDialogBase* dialog);
    void OnSettingsCommand(int ctrlId);
    void OpenWebPage(const char* key);
    void ShowQuitConfirm();
    void PostQuit();
    void OnPetForPlayer(int ctrlId);
    void PlaySound(const char* name);
    wsDialogBase* SystemSet() const;
    int OwnFightPosition() const;
    // After a bag (0x4025) or equipment (0x4026) slot's detail: tips that
    // show the slot go, the shop's price tip is made again, and a mouse
    // move at the cursor lets the tip under it be rebuilt.
    void AfterSlotDetail(uint16_t type, const unsigned char* record, size_t length);

    FightUIServices m_Services;
    UIPlayerHp m_PlayerHp;
    CKelGameClient* m_pClient = nullptr;
    ekRef<I3DAudio> m_p3DAudio;
    ekRef<ITaskMgr> m_pTaskMgr;
    platform::Launcher* m_pLauncher;

    UIFightDesktop* m_pDesktop = nullptr;
    UIFightDesktopStartUp* m_pStartUp = nullptr;
    UIQQSys* m_pQQSys = nullptr;
    FightConfirmBox* m_pConfirm = nullptr;
    FightConfirmBox* m_pPetForPlayer = nullptr;
    CUIFightVictor m_Victor;
    bool m_bVictorMade = false;
    std::unique_ptr<WatcherLists> m_pWatchers;
    CmdManager m_Commands;
    CommandsLink m_CommandsLink{*this};

    int32_t m_nOwnRawPos = -1;
    int32_t m_nOwnPos = -1;
    int32_t m_nPetForPlayerPos = -1;
    int32_t m_bReady = 0;

public:
    static int32_t s_bMinimised;
};
