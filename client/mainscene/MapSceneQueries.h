// What the map UI's commands ask of the map scene (the current map, a
// player's distance and name, the own companion), answered from the scene
// and its player set.
#pragma once
#include <cstdint>
#include <string>

#include "client/mainscene/ui/handlers/MapUIContext.h"

class clMainGameRender;

class MapSceneQueries final : public IMapScene, private IPopMenuJudge {
public:
    explicit MapSceneQueries(clMainGameRender& scene) : m_Scene(scene) {}

    int CurrentMap() override;
    // Whole pixels from the own player; -1 when either is not in the scene.
    int DistanceTo(uint32_t playerId) override;
    std::string NameOf(uint32_t playerId) override;
    // The map UI answers these itself.
    int InStall() override { return 0; }
    int BusyDialogOpen() override { return 0; }
    int HasTeam() override { return 0; }
    // The own player's companion goes (the pet index is the shown pet's).
    void RemoveCompanion(int petIndex) override;
    void SetTalkMode(int mode) override;
    void RegisterTalkDialog(wsDialogBase* dialog) override;
    int MoveOwnPlayerTo(int x, int y) override;
    int OwnPathEnd(int* x, int* y) override;
    void OwnPath(std::vector<std::pair<int, int>>* waypoints) override;
    void MapSize(int* width, int* height) override;
    // The players' and the NPCs' display words, written together.
    uint32_t DisplayFlags() override;
    void SetDisplayFlags(uint32_t flags) override;
    void EndCursorDrag() override;
    int OwnStateFlags(uint32_t* flags) override;
    // The scene's action judge.
    IPopMenuJudge* MenuJudge() override { return this; }
    bool ChatDetached() override;
    int DetachChat() override;
    void AttachChat() override;
    void ScreenResized(int width, int height) override;
    void SetBulletinEnabled(int on) override;
    void SetOwnVehicleLook(int vehicleId) override;

private:
    int CheckNoPendingList() override;
    int CanInviteToTeam() override;
    int CanInviteToFamily() override;
    bool IsTargetRestricted(uint64_t id) override;

    clMainGameRender& m_Scene;
};
