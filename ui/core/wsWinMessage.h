// The raw window messages OnWinMessage hands to windows and controls, by
// the names the window system gives them.
#pragma once
#include <cstdint>

#include "platform/window/WinMessage.h"

enum : uint32_t {
    kWsMsgKeyDown = platform::kWmKeyDown,  // wParam: set-1 scan code
    kWsMsgKeyUp = platform::kWmKeyUp,
    kWsMsgChar = platform::kWmChar,  // wParam: one byte of GBK text or a control character
    kWsMsgSysKeyDown = platform::kWmSysKeyDown,
    kWsMsgSysKeyUp = platform::kWmSysKeyUp,
};

// The character message of the Enter key.
constexpr uintptr_t kWsCharEnter = 13;
