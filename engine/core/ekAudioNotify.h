// Hands a media notification of the main window to the published "IAudio".
#pragma once
#include <cstdint>

// Always 0; nothing happens when no "IAudio" is published.
int ReportAudioNotify(uintptr_t wParam, intptr_t lParam);
