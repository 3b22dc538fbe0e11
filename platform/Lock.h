// Re-entrant lock: a thread may take it again while holding it. Plain
// lock: taken once, for objects whose operations never call each other
// with it held (cheaper to take and drop).
#pragma once
#include <mutex>

namespace platform {
using RecursiveLock = std::recursive_mutex;
using Lock = std::mutex;
}
