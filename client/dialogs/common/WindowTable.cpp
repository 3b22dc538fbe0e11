/*
 * Works out a window's place from its table row and applies the row's settings.
 */
#include "client/dialogs/common/WindowTable.h"

int PlaceOnAxis(const PlaceAxis& axis, int desktopSize, int windowSize) {
    // Summed in 64 bits so that large sizes cannot overflow. Centred, a window of 240 on 1024
    // gives (1024 - 240) / 2 = 392.
    const int64_t base = (axis.fromEnd ? int64_t(desktopSize) : 0) + (axis.centre ? -int64_t(windowSize) : 0) +
                         int64_t(axis.offset);
    return int((axis.halve ? base / 2 : base) + axis.after);
}

void PlaceWindow(const WindowRow& row, int desktopWidth, int desktopHeight, int* x, int* y) {
    *x = PlaceOnAxis(row.x, desktopWidth, row.width);
    *y = PlaceOnAxis(row.y, desktopHeight, row.height);
}

void ApplyWindowRow(wsDialogBase* window, const WindowRow& row, IDlgListener* listener) {
    if (!window)
        return;
    // A zero or null field leaves what the window already has.
    if (row.anchor)
        window->m_nAnchor = row.anchor;
    if (row.background)
        window->SetBackImage(row.background);
    if (row.caption.w > 0 && row.caption.h > 0)
        window->SetCaption(row.caption.x, row.caption.y, row.caption.w, row.caption.h, 0);
    if (row.flags & kRowListener)
        window->m_pListener = listener;
}
