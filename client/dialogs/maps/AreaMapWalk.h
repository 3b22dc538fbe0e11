// What the area map asks of the scene to walk the own character: the walk
// itself, and where the own path now ends (read fresh each time, since the
// player records may move).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class IAreaMapWalk {
public:
    virtual ~IAreaMapWalk() = default;
    // 1 when the own character set off; 0 when the scene refused.
    virtual int MoveOwnPlayerTo(int x, int y) = 0;
    // 1 and the last waypoint of the own path list; 0 without one.
    virtual int OwnPathEnd(int* x, int* y) = 0;
    // The current map's size in map units.
    virtual void MapSize(int* width, int* height) = 0;
    // The own path's waypoints in map units, at most its waypoint count;
    // empty without an own character or a path.
    virtual void OwnPath(std::vector<std::pair<int, int>>* waypoints) { waypoints->clear(); }
    // The scene's pick mode and cursor shape while the pointer is over a map
    // picture; a mode of 0 leaves the mode alone.
    virtual void SetMapPointer(int pickMode, int cursorShape) {
        (void)pickMode;
        (void)cursorShape;
    }
    // The actor display flags the little map's buttons choose; written to
    // both copies the scene keeps.
    virtual uint32_t DisplayFlags() { return 0; }
    virtual void SetDisplayFlags(uint32_t flags) { (void)flags; }
    // Drops what the cursor drags (the pointer left the world map).
    virtual void EndCursorDrag() {}
    // The little map's mail button.
    virtual void ToggleAccountItemBar() {}
    // 1 and the own character's state flags; 0 without them.
    virtual int OwnStateFlags(uint32_t* flags) {
        (void)flags;
        return 0;
    }
};
