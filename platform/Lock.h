// Re-entrant lock: a thread may take it again while holding it.
#pragma once
#include <mutex>

namespace platform {
using RecursiveLock = std::recursive_mutex;
}
