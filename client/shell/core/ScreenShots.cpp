#include "client/shell/core/ScreenShots.h"

namespace {
int g_nRequests = 0;
}

void SaveScreenshot() { ++g_nRequests; }

int GetScreenshotRequests() { return g_nRequests; }
