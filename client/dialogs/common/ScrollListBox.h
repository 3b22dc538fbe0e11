// A list box whose top line a scroll bar drives (it is the bar's target)
// and the mouse wheel over it moves; the spectator list, the battlefield's
// room list and the task dialog use it.
#pragma once
#include "ui/controls/IScrollTarget.h"
#include "ui/controls/wsListBox.h"

class ScrollListBox : public wsListBox, public IScrollTarget {
public:
    // The list box's own handling first; then, over the list, the wheel
    // moves the top line by one inside 0 .. GetMaxScrollPos (never
    // reported as consumed).
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // The lines that do not fit below the top one; 0 when all fit.
    int GetMaxScrollPos() override;
    int GetPageLines() override { return m_nVisibleRows; }
    // Held inside 0 .. GetMaxScrollPos.
    void SetScrollPos(int pos) override;
    int GetScrollPos() override { return m_nTopItem; }
    wsControl* GetOwnerControl() override { return this; }
};
