// The developer console's process-wide switches that the scenes read. The
// information overlay (frame rate in the login and role scenes, map data
// in the world) starts off; until the console is built only tests and the
// scenes' own code turn it.
#pragma once

bool IsInfoOverlayOn();
void SetInfoOverlay(bool on);
