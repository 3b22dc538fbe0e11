/*
 * Keeps two process-wide flags private to this unit, reached only through a getter and a setter
 * for each.
 */
#include "client/shell/core/ConsoleSwitches.h"

namespace {
bool g_bInfoOverlay = false;
bool g_bDialogDrawing = true;
}  // namespace

bool IsInfoOverlayOn() { return g_bInfoOverlay; }

void SetInfoOverlay(bool on) { g_bInfoOverlay = on; }

bool IsDialogDrawingOn() { return g_bDialogDrawing; }

void SetDialogDrawing(bool on) { g_bDialogDrawing = on; }
