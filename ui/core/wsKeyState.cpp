/*
 * Passes each question straight to the platform layer and keeps no state.
 */
#include "ui/core/wsKeyState.h"

#include "platform/window/HeldKeys.h"

bool wsIsKeyHeld(uint8_t scan) { return platform::IsKeyHeld(scan); }

bool wsIsCtrlHeld() { return platform::IsCtrlHeld(); }

bool wsIsCapsLockOn() { return platform::IsCapsLockOn(); }
