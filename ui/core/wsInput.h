// The input codes windows and controls handle, and the tests on them.
#pragma once
#include <cstdint>

#include "include/IInput.h"

enum : uint32_t {
    kLButtonDown = ekMouseCode(kMouseDown, 0),
    kLButtonUp = ekMouseCode(kMouseUp, 0),
    kLButtonClick = ekMouseCode(kMouseClick, 0),
    kLButtonDblClk = ekMouseCode(kMouseDoubleClick, 0),
    kLButtonDrag = ekMouseCode(kMouseDrag, 0),
    kRButtonDown = ekMouseCode(kMouseDown, 1),
    kRButtonUp = ekMouseCode(kMouseUp, 1),
    kRButtonDblClk = ekMouseCode(kMouseDoubleClick, 1),
    kMButtonDown = ekMouseCode(kMouseDown, 2),
    kMButtonDblClk = ekMouseCode(kMouseDoubleClick, 2),
    kMouseMoved = kInputMouseMove,
};

// Set-1 scan codes.
enum : uint8_t {
    kScanEnter = 0x1C,
    kScanTab = 0x0F,
    kScanSpace = 0x39,
    kScanUp = 0xC8,
    kScanDown = 0xD0,
    kScanLeft = 0xCB,
    kScanRight = 0xCD,
};

constexpr uint32_t wsKeyDown(uint8_t scan) { return kInputKeyDown | scan; }
constexpr uint32_t wsKeyUp(uint8_t scan) { return kInputKeyUp | scan; }
constexpr uint32_t wsKeyPress(uint8_t scan) { return kInputKeyPress | scan; }

inline bool wsIsKeyEvent(uint32_t code) { return (code & 0xF00000) == 0x500000; }
// Every button, wheel and move code.
inline bool wsIsMouseEvent(uint32_t code) { return (code & 0xF00000) < 0x500000; }
inline int wsEventX(uint32_t data) { return int(data & 0xFFFF); }
inline int wsEventY(uint32_t data) { return int(data >> 16); }
constexpr uint32_t wsPackPoint(int x, int y) { return (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16; }
