#include "engine/map/ekTileSize.h"

#include <atomic>

namespace {
// The map loader's worker thread sets the size while the main thread draws;
// atomics keep each half whole without a lock.
std::atomic<int32_t> g_width{64};
std::atomic<int32_t> g_height{64};

bool Acceptable(int32_t v) { return v > 0 && (v & 1) == 0; }
}  // namespace

bool ekSetTileSize(ekTileSize size) {
    if (!Acceptable(size.width) || !Acceptable(size.height)) return false;
    g_width.store(size.width, std::memory_order_relaxed);
    g_height.store(size.height, std::memory_order_relaxed);
    return true;
}

ekTileSize ekGetTileSize() {
    return {g_width.load(std::memory_order_relaxed), g_height.load(std::memory_order_relaxed)};
}
