// A dialog's controls as a table: one row per control {class, name,
// rectangle, id, image stem, flags}, made in the table's order. A button
// with a stem shows "<stem>(normal).mgff", "(pass)", "(down)" and, when a
// flag asks for it, its disabled picture. A row may name the member that
// keeps the control. Rows are made with ControlRowOf<T>:
//
//   const ControlRow rows[] = {
//       ControlRowOf<wsEdit>("Password", {80, 71, 130, 21}, kPasswordId, nullptr, 0, &m_pPassword),
//       ControlRowOf<wsButton>("Ok", {24, 120, 70, 33}, kOkId, "UIGame\\UILogin\\ok", kLayoutDisabledImage),
//   };
//   if (!BuildControls(this, rows)) ...
#pragma once
#include <cstddef>

#include "ui/core/wsDialogBase.h"

// What a row asks beyond making its control.
enum : unsigned {
    kLayoutDisabledImage = 0x1,  // the stem's "(disable)" picture for the disabled state
    kLayoutDistableImage = 0x2,  // its "(distable)" picture, as some of the data spell it
    kLayoutNoPressOffset = 0x4,  // a pressed button's picture does not move
    // The stem's "(nor)", "(pass)", "(down)" and "(dis)" pictures, as the
    // battlefield's buttons name them.
    kLayoutShortStem = 0x8,
    // The stem's "Normal", "Active", "Pressed" and (with
    // kLayoutDisabledImage) "Disabled" pictures, without brackets, as the
    // quantity box's buttons name them.
    kLayoutStateStem = 0x10,
    // Anchor bits (wsAnchor) of the control, shifted up by 8.
    kLayoutAnchorRight = unsigned(kAnchorRight) << 8,
    kLayoutAnchorBottom = unsigned(kAnchorBottom) << 8,
};

// From the dialog's top-left.
struct LayoutRect {
    int x, y, w, h;
};

struct ControlRow {
    using Maker = wsControl* (*)(wsDialogBase* dialog, const ControlRow& row);
    Maker make;  // the class: makes the control and stores it in out
    const char* name;
    LayoutRect rect;
    int id;            // -1: the dialog's next automatic id
    const char* stem;  // null: no pictures
    unsigned flags;
    void* out;  // where the control is kept (a pointer to a T*), or null
};

template <class T>
wsControl* MakeLayoutControl(wsDialogBase* dialog, const ControlRow& row) {
    T* made = dialog->TCreateControl<T>(row.name, row.rect.x, row.rect.y, row.rect.w, row.rect.h, row.id);
    if (row.out)
        *static_cast<T**>(row.out) = made;
    return made;
}

template <class T>
ControlRow ControlRowOf(const char* name, LayoutRect rect, int id = -1, const char* stem = nullptr,
                        unsigned flags = 0, T** out = nullptr) {
    return ControlRow{&MakeLayoutControl<T>, name, rect, id, stem, flags, out};
}

// Makes every row's control, a stem taken below folder (null: as it is);
// false when one could not be made (the others are made all the same).
bool BuildControls(wsDialogBase* dialog, const ControlRow* rows, size_t count, const char* folder = nullptr);
template <size_t N>
bool BuildControls(wsDialogBase* dialog, const ControlRow (&rows)[N], const char* folder = nullptr) {
    return BuildControls(dialog, rows, N, folder);
}
