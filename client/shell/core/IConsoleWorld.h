// The main scene's state and actions that the developer console's
// commands switch and call. The main scene implements it and hands it to
// the console (GameConsole::SetWorld) while its world exists.
#pragma once
#include <cstdint>

class IConsoleWorld {
public:
    struct MapInfo {
        int32_t mapId;
        int32_t width, height;              // the map's size
        int32_t x, y;                       // the view's position on the map
        int32_t regionX, regionY;           // the region the view is in
        int32_t regionWidth, regionHeight;  // the size of a region
    };

    virtual MapInfo GetMapInfo() = 0;
    virtual void ToggleBarrierOverlay() = 0;
    virtual void ToggleRegionFrames() = 0;
    // 0 day, 4 night; the phase's two counters start again at 0.
    virtual void SetDayPhase(int phase) = 0;
    virtual void AddBulletin(const char* text) = 0;
    virtual void ClearBulletin() = 0;
    // Both label flag words of the map objects.
    virtual void SetLabelFlags(uint32_t flags) = 0;
    virtual void ToggleForcedPathSearch() = 0;
    // Walks the own player to a map position by auto-path.
    virtual void WalkTo(int x, int y) = 0;
    virtual void SetViewTarget(uint64_t playerId) = 0;
    // Asks the server for the equipment of the view target.
    virtual void RequestViewEquipment() = 0;
    // The id of a player the scene knows by that name; false when none.
    virtual bool FindPlayer(const char* name, uint64_t* playerId) = 0;
    // The level-up effect (magic 22) on the own figure; false when it fails.
    virtual bool PlayLevelUpEffect() = 0;
    // The own figure takes a model's look (display only), or its own again.
    virtual void SetLook(int modelId) = 0;
    virtual void RestoreLook() = 0;
    // The minimap's display of the players' positions; the new state.
    virtual bool ToggleMinimapPlayers() = 0;

protected:
    ~IConsoleWorld() = default;
};
