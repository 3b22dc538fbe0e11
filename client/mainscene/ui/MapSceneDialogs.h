// What the map scene asks of the dialogs it does not own, answered by the
// dialogs of the map UI manager: each operation goes to the dialog or
// controller that owns it, and does nothing (answers 0) while that one is
// not made.
#pragma once
#include "client/mainscene/ISceneDialogs.h"

class clMapUIMgr;

class MapSceneDialogs final : public ISceneDialogs {
public:
    explicit MapSceneDialogs(clMapUIMgr* manager) : m_pManager(manager) {}
    ~MapSceneDialogs() = default;

    int IsTalkDialogShown(int mode) override;
    void HideTalkDialog(int mode) override;
    int OpenNpcTalk(uint32_t npcId, const char* shownName) override;
    void SetTitleList(const std::vector<std::string>& titles) override;
    void RefreshTitle() override;
    void AddNpcMarker(int kind, uint32_t npcId, const char* name, int x, int y) override;
    void MoveNpcMarker(uint32_t npcId, int x, int y) override;
    void RemoveNpcMarker(uint32_t npcId) override;
    void BindTeamLeaderPath() override;
    void RefreshPetViews() override;
    void RefreshSkillStudy(const unsigned char* record, size_t length) override;
    void SetEquipModelView(int view) override;
    int IsPopMenuShown() override;
    int PopMenuContains(int x, int y) override;
    void HidePopMenu() override;
    void ShowPopMenu(int x, int y, uint64_t playerId) override;
    void DiscardHeldItem() override;
    void ClearShortcutSlot(int slot) override;
    void SendTeamRequest(uint64_t playerId, const char* name) override;
    void InviteToFamily(uint64_t playerId) override;
    void AddMessengerFriend(const char* name) override;
    void RequestTrade(uint64_t playerId) override;
    void QueryStall(uint64_t playerId) override;

private:
    clMapUIMgr* m_pManager;
};
