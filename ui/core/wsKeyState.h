// Whether a key is down or Caps Lock is on at this moment, asked of the
// system, for windows and dialogs that must not trust the modifiers an
// input event was polled with. Tests answer in place of the system
// through the platform's held-key hooks.
#pragma once
#include <cstdint>

// scan: a set-1 scan code of the table in ui/core/wsInput.h.
bool wsIsKeyHeld(uint8_t scan);
// Either Ctrl key.
bool wsIsCtrlHeld();
bool wsIsCapsLockOn();
