// A map UI manager for the map scene's tests: it makes no dialog, takes
// no packet (OnPacket gives 0) and notes every call the scene makes, with
// its numbers, so the scene can be checked against the notes. The calls
// the frame makes every frame (the little map's points, the outer chat's
// drawing) are kept apart from the notes. What it answers can be set.
#pragma once
#include <string>
#include <vector>

#include "tests/support/client/DialogCalls.h"
#include "client/mainscene/IMapUIManager.h"
#include "ui/core/wsDialogBase.h"

class MapUIStandIn final : public IMapUIManager, public IDlgListener {
public:

    struct Point {
        uint32_t id;
        int kind, sameFamily, x, y;
    };

    int Init(const SMapUIInit& init) override;
    void Release() override;
    void Enter() override { m_Calls.StandIn("Enter"); }
    void Leave() override { m_Calls.StandIn("Leave"); }
    void SetFirstEntry() override { m_Calls.StandIn("SetFirstEntry"); }
    int OnPacket(intptr_t packet) override;
    IDlgListener* GetDialogListener() override { return this; }
    int CloseTopDialog() override;
    void SetShowNames(int on) override { m_Calls.StandIn("SetShowNames", {on}); }
    int IsModalOpen() override { return modalOpen; }

    int NotifyDesktop(int controlId, int code) override;
    int NotifyHeadImage(int controlId, int code) override;
    int NotifyPetHead(int controlId, int code) override;
    void ToggleMapWindow(MapWindow which) override { m_Calls.StandIn("ToggleMapWindow", {which}); }
    void UseShortcut(int key) override { m_Calls.StandIn("UseShortcut", {key}); }
    void SetShortcutPage(int page) override { m_Calls.StandIn("SetShortcutPage", {page}); }

    int InitOuterChat(ITaskMgr*, wsWndMgr*) override;
    void ReleaseOuterChat() override { m_Calls.StandIn("ReleaseOuterChat"); }
    void LayoutOuterChat(int height) override { m_Calls.StandIn("LayoutOuterChat", {height}); }
    void RenderOuterChat(ekPixelBuffer*, int) override { ++outerChatFrames; }
    void OuterChatInput(uint32_t code, uint32_t, int) override { m_Calls.StandIn("OuterChatInput", {code}); }
    void MoveChatToOuterPanel() override { m_Calls.StandIn("MoveChatToOuterPanel"); }
    void MoveChatToMainWindow() override { m_Calls.StandIn("MoveChatToMainWindow"); }
    void RefreshChatOutput() override { m_Calls.StandIn("RefreshChatOutput"); }
    void ClearAndHideChat() override { m_Calls.StandIn("ClearAndHideChat"); }
    void LayoutChatInput() override { m_Calls.StandIn("LayoutChatInput"); }
    void SaveChatInput() override { m_Calls.StandIn("SaveChatInput"); }
    void RestoreChatInput() override { m_Calls.StandIn("RestoreChatInput"); }
    int OnChatHistoryKey(uint32_t code) override;
    void DropChatFocus() override { m_Calls.StandIn("DropChatFocus"); }
    int GetChatRect(ekRect* rect) override;

    void OnEnterMap(int mapId, int x, int y) override { m_Calls.StandIn("OnEnterMap", {mapId, x, y}); }
    void SetMapPlayerPos(int x, int y) override {
        mapPlayerX = x;
        mapPlayerY = y;
    }
    void ClearMapPlayers() override { mapPlayers.clear(); }
    void AddMapPlayer(uint32_t id, int kind, int sameFamily, int x, int y) override {
        mapPlayers.push_back({id, kind, sameFamily, x, y});
    }
    void ResumeAutoPath() override { m_Calls.StandIn("ResumeAutoPath"); }
    void ClearAutoPathTarget() override { m_Calls.StandIn("ClearAutoPathTarget"); }

    void EnableFlyButton(int enable) override { m_Calls.StandIn("EnableFlyButton", {enable}); }
    void HideTradeAndDuel() override { m_Calls.StandIn("HideTradeAndDuel"); }
    void HideDuelPreparation() override { m_Calls.StandIn("HideDuelPreparation"); }
    void SetReturnPoint(uint32_t mapId, uint32_t x, uint32_t y, uint32_t word, uint32_t) override {
        m_Calls.StandIn("SetReturnPoint", {mapId, x, y, word});
    }
    int LoadEquipModel(int sex) override {
        m_Calls.StandIn("LoadEquipModel", {sex});
        return 1;
    }
    void ClearTitles() override { m_Calls.StandIn("ClearTitles"); }
    void SetVehicle(uint32_t vehicleId) override { m_Calls.StandIn("SetVehicle", {vehicleId}); }
    void RefreshPKState() override { m_Calls.StandIn("RefreshPKState"); }
    int IsPKMode() override { return pkMode; }
    int IsRobDartMode() override { return robDartMode; }
    void RefreshRobDartMode() override { m_Calls.StandIn("RefreshRobDartMode"); }
    void OnBattleFieldMapChange() override { m_Calls.StandIn("OnBattleFieldMapChange"); }
    void RemoveCityFightEntries(int kind) override { m_Calls.StandIn("RemoveCityFightEntries", {kind}); }

    int IsNpcDialogShown() override { return npcDialogShown; }
    void CloseNpcDialog() override;

    int IsStallOpen() override { return stallOpen; }
    uint32_t GetBrowsedStallOwner() override { return browsedStallOwner; }
    void ResetStall() override { m_Calls.StandIn("ResetStall"); }
    void CloseStall() override { m_Calls.StandIn("CloseStall"); }
    int StallOnPacket(uint16_t type, const unsigned char*, size_t) override;

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    const DialogCalls& Calls() const { return m_Calls; }
    DialogCalls& Calls() { return m_Calls; }

    // What the stand-in answers.
    int initResult = 1;
    int outerChatResult = 1;
    // Types OnPacket takes (gives 1 for); none by default.
    std::vector<uint16_t> consumedTypes;
    // Keys the chat history takes; none by default.
    std::vector<uint32_t> historyKeys;
    int desktopExists = 1;
    int headImageExists = 1;
    int petHeadShown = 0;
    int openDialogs = 0;  // CloseTopDialog closes one while any is open
    int modalOpen = 0;
    int pkMode = 0;
    int robDartMode = 0;
    int npcDialogShown = 0;
    int stallOpen = 0;
    uint32_t browsedStallOwner = 0;
    int chatShown = 1;
    ekRect chatRect = {0, 410, 330, 568};
    // The little map's points this frame and the player's position on it.
    std::vector<Point> mapPlayers;
    int mapPlayerX = -1, mapPlayerY = -1;
    int outerChatFrames = 0;
    // The packets offered, by type, in order.
    std::vector<uint16_t> offered;
    // What the scene answers the map UI's commands with, once it bound it.
    void BindSceneQueries(IMapScene* queries) override { sceneQueries = queries; }
    IMapScene* sceneQueries = nullptr;

private:
    DialogCalls m_Calls{"MapUIStandIn"};
};
