// The tooltip of one prize item of a task, laid out once when the task
// dialog shows the task and kept with the task's log entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/text/wsTextLayout.h"

struct TaskPrizeTip {
    enum { kMaxText = 512 };

    int32_t m_nIndex = 0;  // among the shown prize items
    int32_t m_nKind = 1;
    int32_t m_nItemId = 0;
    std::string m_strText;  // at most kMaxText bytes
    wsTextExtent m_Extent{0, 0};
    wsTextWrap m_Wrap{0, 0};
    wsTextMetrics m_Metrics{0, 0};
    std::vector<wsTextLayoutItem> m_Items;
};
