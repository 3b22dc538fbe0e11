/*
 * Moves a rich-text pane by whole lines, either for a scroll bar or for the mouse wheel. Both
 * paths read and set the pane's own top line, so there is no second scroll position to keep in
 * step.
 */
#include "client/dialogs/maps/TaskRtfWnd.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

int TaskRtfScroll::GetMaxScrollPos() {
    if (!m_pPane)
        return 0;
    const int lines = m_pPane->GetLineCount();
    // An empty pane answers 0: a scroll bar never gets a negative range.
    return lines > 0 ? lines - 1 : 0;
}

void TaskRtfScroll::SetScrollPos(int pos) {
    if (m_pPane)
        m_pPane->SetTopLine(pos);
}

int TaskRtfScroll::GetScrollPos() { return m_pPane ? m_pPane->GetTopLine() : 0; }

int TaskRtfWheel(wsRtfWnd* pane, uint32_t code, uint32_t data) {
    if (!pane || !wsIsMouseEvent(code) || !wsInRect(pane->m_tWndRect, wsEventX(data), wsEventY(data)))
        return 0;
    const int top = pane->GetTopLine();
    if (code == kInputWheelUp && top > 0)
        pane->SetTopLine(top - 1);
    else if (code == kInputWheelDown && top < pane->GetLineCount() - 1)
        pane->SetTopLine(top + 1);
    return 0;
}

int TaskRtfWnd::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The pane's own handling comes first and a nonzero answer ends the event there. The wheel
    // helper answers 0 even after it has scrolled.
    if (wsRtfWnd::OnEvent(code, data, modifiers))
        return 1;
    return TaskRtfWheel(this, code, data);
}
