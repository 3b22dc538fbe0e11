// The path of a walking actor: where it starts and its waypoints, pixel
// positions chained in nodes of the block grid's node pool (clMapBar).
#pragma once
#include <cstdint>

#include "engine/map/ekNodePool.h"

struct tPathList {
    int32_t x = 0;  // the position the path starts from
    int32_t y = 0;
    ekPointNode* first = nullptr;  // null: no waypoints
    uint8_t count = 0;
};

// Path finders give at most this many waypoints (the count is a byte).
enum { kMaxPathWaypoints = 254 };
