// Whether a key is down at this moment, asked of the system, for code that
// must not trust the modifiers an input event was polled with. The answer
// is swappable: tests install a hook.
#pragma once
#include <cstdint>

namespace platform {

// scan: set-1 scan code, keys with the 0xE0 prefix at 0x80 + their code.
bool IsKeyHeld(uint8_t scan);
// Either Ctrl key.
bool IsCtrlHeld();

// Answers in place of the system while set (null: the system again);
// returns the previous hook.
using HeldKeyHook = bool (*)(uint8_t scan);
HeldKeyHook SetHeldKeyHook(HeldKeyHook hook);

}  // namespace platform
