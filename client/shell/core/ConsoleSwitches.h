// The developer console's process-wide switches that the scenes read: the
// information overlay (frame rate in the login and role scenes, map data
// in the world), off at start, and the drawing of the window manager's
// dialogs in the map and battle scenes, on at start.
#pragma once

bool IsInfoOverlayOn();
void SetInfoOverlay(bool on);
bool IsDialogDrawingOn();
void SetDialogDrawing(bool on);
