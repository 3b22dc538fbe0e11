#include "client/data/TaskLog.h"

int TaskLog::Init(CIDParseTool* tables, ItemTooltip* tooltip) {
    if (tables && tooltip) {
        m_pTables = tables;
        m_pTooltip = tooltip;
        m_States.clear();
        return 1;
    }
    m_pTables = nullptr;
    m_pTooltip = nullptr;
    Clear();
    ClearStates();
    ClearInstantTasks();
    m_nReserved = 0;
    return 0;
}
