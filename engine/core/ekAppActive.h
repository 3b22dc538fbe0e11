// Whether the application is active: written by the main window's
// activation handler (the engine's or the client's), read by the run loop.
#pragma once

// 1 at start: the main window is shown active.
int ekIsAppActive();
void ekSetAppActive(int active);
