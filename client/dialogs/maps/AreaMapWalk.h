// What the area map asks of the scene to walk the own character: the walk
// itself, and where the own path now ends (read fresh each time, since the
// player records may move).
#pragma once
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
};
