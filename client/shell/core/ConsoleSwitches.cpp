#include "client/shell/core/ConsoleSwitches.h"

namespace {
bool g_bInfoOverlay = false;
}

bool IsInfoOverlayOn() { return g_bInfoOverlay; }

void SetInfoOverlay(bool on) { g_bInfoOverlay = on; }
