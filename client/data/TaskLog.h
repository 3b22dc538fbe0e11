// The player's task log: the tasks taken in the order the task dialog
// lists them, the states of their sub tasks, the story list and the
// instant (timed) tasks, filled from the server's task records. Records
// are read from their first byte (the frame header before them is not
// part of them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/data/TaskPrizeTip.h"

class CIDParseTool;
class ItemTooltip;
class PacketReader;

struct STaskLogEntry {
    int32_t m_nTaskId = 0;
    int32_t m_nOrderKey = 0;       // the main task's
    std::vector<int32_t> m_Rows;  // the task dialog's display rows
    std::vector<TaskPrizeTip> m_PrizeTips;  // the task dialog fills them
};

struct SSubTaskNode {
    enum : uint8_t { kStarted = 1, kDone = 2 };

    uint8_t m_btState = 0;
    int32_t m_nNumber = 0;  // the sub task's number
    int32_t m_nRow = 0;     // where the task dialog drew it
};

struct STaskState {
    int32_t m_nTaskId = 0;
    int32_t m_nPhase = 0;
    uint8_t m_btNodeCount = 0;
    std::list<SSubTaskNode> m_Nodes;  // the chain, first node first
    int32_t m_nReserved = 0;
};

struct SInstantTask {
    int32_t m_nId = 0;
    std::string m_strTitle;
    std::string m_strDescription;
    int32_t m_nTime = -1;         // ms left; below 0 no limit, 0 over
    int32_t m_nStartTick = -1;    // the clock when the time was set
    int32_t m_nRequestTick = -1;  // the clock when the dialog asked for details
    int32_t m_nFlag = 0;          // chooses the dialog's time text
    std::string m_strResult;
    int32_t m_bChanged = 1;  // the dialog clears it once shown

    SInstantTask() = default;
    SInstantTask(int32_t id, std::string title, std::string description)
        : m_nId(id), m_strTitle(std::move(title)), m_strDescription(std::move(description)) {}
};

class InstantTaskList {
public:
    // The list record (0x4330): the list replaced by its items.
    void LoadFromPacket(const unsigned char* record, size_t length);
    // The details record (0x4331) of a listed task.
    void SetDetails(const unsigned char* record, size_t length);
    // The added record (0x4332); a task already listed is logged and kept.
    void Add(const unsigned char* record, size_t length);
    // The timer record (0x4335) of a listed task.
    void StartTimer(const unsigned char* record, size_t length);

    SInstantTask* Find(int32_t id);
    void Clear() { m_Tasks.clear(); }
    const std::vector<SInstantTask>& Tasks() const { return m_Tasks; }
    std::vector<SInstantTask>& Tasks() { return m_Tasks; }

private:
    std::vector<SInstantTask> m_Tasks;
};

class TaskLog {
public:
    using StateMap = std::map<uint32_t, STaskState>;

    // (task id << 16) | phase: the key of a task's phase in the state map.
    static uint32_t StateKey(uint32_t taskId, uint32_t phase) { return taskId << 16 | (phase & 0xFFFFu); }

    // With both pointers bound and 1; otherwise unbound, emptied and 0.
    int Init(CIDParseTool* tables, ItemTooltip* tooltip);

    // -1 when the task is in the log or the tables lack it; else the entry
    // count minus 1 after adding it in order.
    int AddTask(int32_t taskId);
    // The entry's former index; -1 when absent.
    int RemoveTask(int32_t taskId);
    bool HasTask(int32_t taskId) const { return FindIndex(taskId) >= 0; }
    // -1 outside 0 to count - 1.
    int GetTaskIdAt(int index) const;
    STaskLogEntry* FindTask(int32_t taskId);
    // The story list made again from the entries with a story flag; 0 when
    // an entry's task is missing from the table (the list holds those
    // before it).
    int RebuildOrderedList();

    // The task list record (0x40E4): everything replaced.
    void LoadFromPacket(const unsigned char* record, size_t length);
    // 0x40F1: a task and its sub-task states.
    void OnTaskAccepted(const unsigned char* record, size_t length);
    // 0x40F2 and 0x40F3: a sub task of phase 0 started or done.
    void OnSubTaskStarted(const unsigned char* record, size_t length);
    void OnSubTaskDone(const unsigned char* record, size_t length);
    void RemoveTaskState(uint32_t key) { m_States.erase(key); }

    // The entries emptied.
    void Clear() { m_Tasks.clear(); }
    void ClearStates() { m_States.clear(); }
    void ClearInstantTasks() { m_InstantTasks.Clear(); }
    void SetCount(int count) { m_nCount = count; }

    STaskState* FindState(uint32_t key);
    CIDParseTool* GetTables() const { return m_pTables; }
    ItemTooltip* GetTooltip() const { return m_pTooltip; }
    int GetCount() const { return m_nCount; }
    // The instant list was asked for since the task list last loaded.
    bool InstantListRequested() const { return m_nReserved != 0; }
    void SetInstantListRequested(bool flag) { m_nReserved = flag ? 1 : 0; }

    std::vector<STaskLogEntry> m_Tasks;
    StateMap m_States;
    std::vector<int32_t> m_StoryList;
    InstantTaskList m_InstantTasks;

private:
    int FindIndex(int32_t taskId) const;
    // The nodes of the sub-task items of a task's phase that the table has.
    std::list<SSubTaskNode> ReadNodes(PacketReader& r, uint32_t taskId, uint32_t phase, int count) const;

    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    int32_t m_nCount = 0;
    int32_t m_nReserved = 0;
};
