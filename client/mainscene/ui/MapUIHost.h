// What the map UI manager does for its packet handlers and commands: the
// game client, the chat, notices, sounds, the string table, the program's
// events, the views (Refresh) and commands (Command) the handlers and the
// desktop ask for. The scene questions (distance, names, the current
// map, the companion) go to the world the scene binds, the stall and the
// busy dialogs to the manager.
#pragma once
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/trade/StallHost.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/mainscene/ui/handlers/MapUIContext.h"

class clMapUIMgr;

class MapUIHost final : public IMapUIHost, public IMapScene, public IMapTalkRegistry, public IStallHost,
                        public IDuelTargets, public ISystemSetHost, public IBankScene {
public:
    explicit MapUIHost(clMapUIMgr* manager) : m_pManager(manager) {}

    // The scene's answers; null answers "not in the scene".
    void BindWorld(IMapScene* world) { m_pWorld = world; }

    int Send(uint16_t type, const void* record, int length) override;
    void PostChat(int channel, const char* text) override;
    void ShowNotice(const char* text, int ms) override;
    void SystemNotice(const char* text) override;
    void PlaySound(const char* file) override;
    void PlayMagic(uint32_t playerId, int effect) override;
    void EnterEscapeState(int flag, uint32_t durationMs) override;
    void Log(int level, const std::string& text) override;
    const char* Text(const char* key) override;
    void Refresh(MapView view, int arg) override;
    void ShowDescription(const unsigned char* record, size_t length) override;
    void RefreshTeamRow(int member, int gain) override;
    void RefreshMallPage(int currency, int category) override;
    uint32_t Now() override;
    void PostEvent(int kind, int a, int b) override;
    void Command(MapCommand command, int arg) override;
    // The shortcut bar's cells, the skill book's skills (1) or magic (0)
    // from the models, and the book shown or hidden (ALT+W).
    void RefreshShortcuts() override;
    void RefreshSkillBook(int skills) override;
    void ToggleSkillBook() override;
    void SetVolume(int music, int volume) override;
    int OfferQuitLock() override;
    void ShowTradeRequest(const char* name) override;
    void HideTradeRequest() override;
    void ShowTradeDialog(int show) override;
    void RefreshTrade() override;
    void SetTradeOtherSide(int notice) override;
    void RequestTrade(uint32_t playerId) override;

    void RefreshPetViews() override;
    void EquipmentToAppearance() override;
    void RefreshVehicleList() override;
    void ShowEquipModel(int whose) override;
    void RefreshBagTooltips() override;
    void RefreshSlotViews(int bagSlot) override;
    void RefreshEquipGrid(int equipSlot) override;
    void SetPortraitTip(int playerId) override;
    void SetPropertyAlert(int on) override;
    void RefreshOwnTeamRow(int level) override;
    void OpenNpcPage() override;
    void OpenNpcShop(int goods) override;
    void OpenNpcSell() override;
    void RefreshNpcSell() override;

    void LeaveWorld(bool changeRole) override;
    void ResetTargetViews() override;
    void OpenPetDetails(int petRow) override;
    void HideTaskPage() override;
    void CloseNpcDialog() override;
    void ToggleEquipment() override;
    void DropSelectedTask() override;
    void ToggleFriendList() override;
    void ShowMessengerChat() override;
    void ToggleMessengerPanel() override;
    void OpenChatWith(uint32_t playerId) override;
    void AddFriend(uint32_t playerId) override;

    // The settings dialog's reach.
    void SystemMessage(const char* text) override;
    bool ChatDetached() override { return m_pWorld && m_pWorld->ChatDetached(); }
    int DetachChat() override { return m_pWorld ? m_pWorld->DetachChat() : 0; }
    void AttachChat() override {
        if (m_pWorld)
            m_pWorld->AttachChat();
    }
    void PostSystemEvent(int type, int code) override { PostEvent(type, code, 0); }
    void SetLabelFlag(uint32_t flag, bool on) override;
    void ScreenChanged(int width, int height) override;

    int CurrentMap() override { return m_pWorld ? m_pWorld->CurrentMap() : 0; }
    int DistanceTo(uint32_t playerId) override { return m_pWorld ? m_pWorld->DistanceTo(playerId) : -1; }
    std::string NameOf(uint32_t playerId) override { return m_pWorld ? m_pWorld->NameOf(playerId) : std::string(); }
    int InStall() override;
    int BusyDialogOpen() override;
    int HasTeam() override;
    void RemoveCompanion(int petIndex) override;
    void SetTalkMode(int mode) override {
        if (m_pWorld)
            m_pWorld->SetTalkMode(mode);
    }
    void RegisterTalkDialog(wsDialogBase* dialog) override {
        if (m_pWorld)
            m_pWorld->RegisterTalkDialog(dialog);
    }
    int MoveOwnPlayerTo(int x, int y) override { return m_pWorld ? m_pWorld->MoveOwnPlayerTo(x, y) : 0; }
    int OwnPathEnd(int* x, int* y) override { return m_pWorld ? m_pWorld->OwnPathEnd(x, y) : 0; }
    void MapSize(int* width, int* height) override {
        *width = *height = 0;
        if (m_pWorld)
            m_pWorld->MapSize(width, height);
    }
    void OwnPath(std::vector<std::pair<int, int>>* waypoints) override {
        waypoints->clear();
        if (m_pWorld)
            m_pWorld->OwnPath(waypoints);
    }
    void SetMapPointer(int pickMode, int cursorShape) override;
    uint32_t DisplayFlags() override { return m_pWorld ? m_pWorld->DisplayFlags() : 0; }
    void SetDisplayFlags(uint32_t flags) override {
        if (m_pWorld)
            m_pWorld->SetDisplayFlags(flags);
    }
    void EndCursorDrag() override {
        if (m_pWorld)
            m_pWorld->EndCursorDrag();
    }
    int OwnStateFlags(uint32_t* flags) override { return m_pWorld ? m_pWorld->OwnStateFlags(flags) : 0; }
    void SetBulletinEnabled(int on) override {
        if (m_pWorld)
            m_pWorld->SetBulletinEnabled(on);
    }
    void SetOwnVehicleLook(int vehicleId) override {
        if (m_pWorld)
            m_pWorld->SetOwnVehicleLook(vehicleId);
    }
    void ToggleAccountItemBar() override;

    // The stall's questions and changes of the scene (MapUIHostStall.cpp).
    uint32_t OwnId() override;
    int IsTradeShown() override;
    int IsRepairShown() override;
    int InTeam() override { return HasTeam(); }
    void SetPlayerStall(uint32_t playerId, int action, int stalling, const char* name) override;
    void SetStallName(uint32_t playerId, const char* name) override;
    void OnOwnStallBegun() override;
    void RefreshBagViews() override;
    void SetMessengerStatus(int status) override;

private:
    // The duels, relations, letters and the hall of fame (MapUIHostSocial.cpp):
    // true when the view or command was theirs.
    bool RefreshSocial(MapView view, int arg);
    bool SocialCommand(MapCommand command, int arg);
    // The equipment dialog's vehicle page and the own look on the map
    // after the worn vehicle or its mounting changed; the fly note's kept
    // position and cool-down, its menu hidden first when asked.
    void RefreshVehicleViews();
    void RefreshVehicleMount();
    void ShowFlyNote(int hideMenu);

    clMapUIMgr* m_pManager;
    IMapScene* m_pWorld = nullptr;
};
