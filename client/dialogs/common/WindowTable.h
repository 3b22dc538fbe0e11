// Top-level windows as a table: one row per window {name, place, size,
// flags, anchor, background, caption}, made hidden through the window
// manager's TCreateWindow and then given the row's settings. A place is
// two axes worked out from the desktop size W x H and the window's size:
//
//   const WindowRow row{"Repair", FromEnd(-244), At(70), 240, 348, 0, 0, "UIGame\\UIRepair\\bg.mgff", {}};
//   UIRepair* w = MakeWindow<UIRepair>(manager, row, W, H);
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogLayout.h"
#include "ui/core/wsWndMgr.h"

// One axis: ((fromEnd ? the desktop's size : 0) + offset) / (halve ? 2 : 1)
// + after, divided as integers; a centred axis takes minus the window's
// size as its offset.
struct PlaceAxis {
    int8_t fromEnd;
    int8_t halve;
    int8_t centre;
    int32_t offset;
    int32_t after;
};

constexpr PlaceAxis At(int value) { return {0, 0, 0, value, 0}; }
constexpr PlaceAxis FromEnd(int offset) { return {1, 0, 0, offset, 0}; }
// (W + offset) / 2 + after.
constexpr PlaceAxis Half(int offset, int after = 0) { return {1, 1, 0, offset, after}; }
// (W - size) / 2.
constexpr PlaceAxis Centre() { return {1, 1, 1, 0, 0}; }

int PlaceOnAxis(const PlaceAxis& axis, int desktopSize, int windowSize);

// What a row asks beyond its place, size and anchor. The low byte is the
// creation flags of TCreateWindow (kWndTip, kWndTopMost).
enum : unsigned {
    kRowDesktopParent = 0x100,  // a child of the desktop window
    kRowListener = 0x200,       // the creator's listener is set
    // The scene's other dialogs are destroyed before the creator fails.
    kRowReleaseOnFailure = 0x400,
    // W and H are the screen size given to the UI manager, not the desktop.
    kRowScreenSize = 0x800,
};

struct WindowRow {
    const char* name;
    PlaceAxis x;
    PlaceAxis y;
    int width;
    int height;
    unsigned flags;
    int anchor;              // wsAnchor bits, 0 none
    const char* background;  // null: none
    LayoutRect caption;      // relative to the window; w or h 0: none
};

// The window's top-left for a desktop of W x H.
void PlaceWindow(const WindowRow& row, int desktopWidth, int desktopHeight, int* x, int* y);

// The row's settings on a window just made: anchor, background, caption
// (without the title) and, when the row asks for one, the listener.
void ApplyWindowRow(wsDialogBase* window, const WindowRow& row, IDlgListener* listener);

// Makes the row's window of class T, hidden, at its place, without the
// row's settings; null when it cannot be made. The parent is the desktop
// for rows that ask for it, else the one given (null: top-level).
template <class T>
T* MakeBareWindow(wsWndMgr* manager, const WindowRow& row, int desktopWidth, int desktopHeight,
                  wsDialogBase* parent = nullptr) {
    if (!manager)
        return nullptr;
    int x = 0, y = 0;
    PlaceWindow(row, desktopWidth, desktopHeight, &x, &y);
    if (row.flags & kRowDesktopParent)
        parent = manager->GetDesktop();
    return manager->TCreateWindow<T>(row.name, int(row.flags & 0xFF), x, y, row.width, row.height, parent);
}

// The same with the row's settings applied.
template <class T>
T* MakeWindow(wsWndMgr* manager, const WindowRow& row, int desktopWidth, int desktopHeight,
              IDlgListener* listener = nullptr, wsDialogBase* parent = nullptr) {
    T* window = MakeBareWindow<T>(manager, row, desktopWidth, desktopHeight, parent);
    if (window)
        ApplyWindowRow(window, row, listener);
    return window;
}
