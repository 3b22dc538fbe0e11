// The player's task log: the tasks taken, their states and the instant
// tasks, bound to the task tables and the tooltip builder.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

class CIDParseTool;
class ItemTooltip;

class TaskLog {
public:
    // With both pointers bound and 1; otherwise unbound, emptied and 0.
    int Init(CIDParseTool* tables, ItemTooltip* tooltip);
    // The entries emptied.
    void Clear() { m_Tasks.clear(); }
    void ClearStates() { m_States.clear(); }
    void ClearInstantTasks() { m_InstantTasks.clear(); }
    void SetCount(int count) { m_nCount = count; }

    CIDParseTool* GetTables() const { return m_pTables; }
    std::vector<int32_t> m_Tasks;
    std::map<int32_t, std::vector<int32_t>> m_States;
    std::vector<int32_t> m_InstantTasks;
    int GetCount() const { return m_nCount; }

private:
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    int32_t m_nCount = 0;
    int32_t m_nReserved = 0;
};
