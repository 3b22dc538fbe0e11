/*
 * Keeps one process-wide flag; the setter stores its value unchanged.
 */
#include "engine/core/ekAppActive.h"

namespace {
int g_bAppActive = 1;
}

int ekIsAppActive() { return g_bAppActive; }
void ekSetAppActive(int active) { g_bAppActive = active; }
