#include "base/ekArchiveFiles.h"

namespace {
// Set during start-up before other threads exist, read afterwards.
IArchiveFiles* g_archiveManager = nullptr;
}

void ekSetArchiveManager(IArchiveFiles* manager) { g_archiveManager = manager; }
IArchiveFiles* ekGetArchiveManager() { return g_archiveManager; }
