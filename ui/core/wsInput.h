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

// The set-1 scan codes of the key codes, by name: the one table of them
// (keys with the 0xE0 prefix at 0x80 + their code).
enum : uint8_t {
    kScanEscape = 0x01,
    kScan1 = 0x02,
    kScan0 = 0x0B,
    kScanBackspace = 0x0E,
    kScanTab = 0x0F,
    kScanEnter = 0x1C,
    kScanLeftCtrl = 0x1D,
    kScanLeftShift = 0x2A,
    kScanC = 0x2E,
    kScanV = 0x2F,
    kScanRightShift = 0x36,
    kScanLeftAlt = 0x38,
    kScanSpace = 0x39,
    kScanCapsLock = 0x3A,
    kScanF10 = 0x44,
    kScanF12 = 0x58,
    kScanPadEnter = 0x9C,
    kScanRightCtrl = 0x9D,
    kScanPrintScreen = 0xB7,
    kScanRightAlt = 0xB8,
    kScanHome = 0xC7,
    kScanUp = 0xC8,
    kScanPageUp = 0xC9,
    kScanLeft = 0xCB,
    kScanRight = 0xCD,
    kScanEnd = 0xCF,
    kScanDown = 0xD0,
    kScanPageDown = 0xD1,
    kScanDelete = 0xD3,
};

constexpr uint32_t wsKeyDown(uint8_t scan) { return kInputKeyDown | scan; }
constexpr uint32_t wsKeyUp(uint8_t scan) { return kInputKeyUp | scan; }
// A key held down (sent again while it stays down).
constexpr uint32_t wsKeyPress(uint8_t scan) { return kInputKeyPress | scan; }

inline bool wsIsKeyEvent(uint32_t code) { return (code & 0xF00000) == 0x500000; }
// Every button, wheel and move code.
inline bool wsIsMouseEvent(uint32_t code) { return (code & 0xF00000) < 0x500000; }
inline int wsEventX(uint32_t data) { return int(data & 0xFFFF); }
inline int wsEventY(uint32_t data) { return int(data >> 16); }
constexpr uint32_t wsPackPoint(int x, int y) { return (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16; }
