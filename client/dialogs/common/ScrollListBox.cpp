/*
 * Keeps the top line between 0 and the last full page: SetScrollPos clamps the position asked for,
 * and OnEvent steps by wheel only while a further line remains.
 */
#include "client/dialogs/common/ScrollListBox.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

int ScrollListBox::GetMaxScrollPos() {
    // Ten lines with four visible give 6; three lines give -1, which becomes 0.
    const int max = GetCount() - m_nVisibleRows;
    return max > 0 ? max : 0;
}

void ScrollListBox::SetScrollPos(int pos) {
    const int max = GetMaxScrollPos();
    SetTopIndex(pos < 0 ? 0 : pos > max ? max : pos);
}

int ScrollListBox::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsListBox::OnEvent(code, data, modifiers))
        return 1;
    if (!wsInRect(m_tWndRect, wsEventX(data), wsEventY(data)))
        return 0;
    if (code == kInputWheelUp && m_nTopItem > 0)
        SetTopIndex(m_nTopItem - 1);
    else if (code == kInputWheelDown && m_nTopItem < GetMaxScrollPos())
        SetTopIndex(m_nTopItem + 1);
    return 0;
}
