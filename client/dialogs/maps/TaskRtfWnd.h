// The rich-text panes of the task dialogs: the wheel scrolls them a line
// at a time, and a scroll bar drives them by lines through TaskRtfScroll.
#pragma once
#include "ui/controls/IScrollTarget.h"
#include "ui/controls/wsRtfWnd.h"

// Lines of any rich-text pane as a scroll bar's target.
class TaskRtfScroll : public IScrollTarget {
public:
    explicit TaskRtfScroll(wsRtfWnd* pane = nullptr) : m_pPane(pane) {}
    void Bind(wsRtfWnd* pane) { m_pPane = pane; }

    // The last line that can be the first one; 0 for a pane without lines.
    int GetMaxScrollPos() override;
    int GetPageLines() override { return 1; }
    void SetScrollPos(int pos) override;
    int GetScrollPos() override;
    wsControl* GetOwnerControl() override { return m_pPane; }

private:
    wsRtfWnd* m_pPane;
};

// Wheel over the pane: one line up or down inside 0 .. the last line.
int TaskRtfWheel(wsRtfWnd* pane, uint32_t code, uint32_t data);

class TaskRtfWnd : public wsRtfWnd {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    IScrollTarget* ScrollTarget() { return &m_Scroll; }

private:
    TaskRtfScroll m_Scroll{this};
};
