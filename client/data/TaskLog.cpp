/*
 * Keeps the player's task log and the list of instant tasks in step with server records. A full
 * record refills the log, and later ones add a task, start a subtask or mark it done. The log has
 * two parts: m_Tasks, sorted by the table's order key, and m_States, which holds the subtask nodes
 * by task id and phase. A task must be in the log before its subtasks can change, and the tables
 * must be bound through Init before tasks are accepted. Instant tasks carry their own texts and
 * need no table.
 */
#include "client/data/TaskLog.h"

#include <algorithm>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/TaskTables.h"
#include "client/shell/net/PacketReader.h"
#include "platform/DebugOutput.h"

namespace {

enum : size_t { kTaskEntrySize = 12, kSubTaskItemSize = 4 };

// Returns nothing, so the void handlers can log and leave in one return statement.
void LogCut(const char* where, size_t length) { ekReport(kLevelError, "%s: a record of %zu bytes", where, length); }

// A text of a length read from the record; false when it runs past it.
bool ReadText(PacketReader& r, size_t length, std::string* out) {
    // The length is checked before the string is resized, so a length the record cannot hold
    // allocates nothing. The skip then asks for one byte more than is left, which puts the reader
    // past its end as well.
    if (!r.Ok() || r.Remaining() < length) {
        r.Skip(r.Remaining() + 1);
        return false;
    }
    out->resize(length);
    return length == 0 || r.Bytes(&(*out)[0], length);
}

}  // namespace

// ---------------------------------------------------------------------------
// The task log.

int TaskLog::Init(CIDParseTool* tables, ItemTooltip* tooltip) {
    // Both pointers are needed. With both, they are bound and the old states dropped; with either
    // one null, the log is unbound and emptied, instant tasks included, and 0 is returned.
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

// Compares the full 32-bit id, although the table lookups use its low 16 bits: 0x10005 and 5 are
// separate log entries that share table row 5.
int TaskLog::FindIndex(int32_t taskId) const {
    for (size_t i = 0; i < m_Tasks.size(); ++i)
        if (m_Tasks[i].m_nTaskId == taskId)
            return int(i);
    return -1;
}

// Refuses a task already logged or lacking a table row. The result on success is the last index,
// which need not be the new entry's place after the sort; the callers here test it only for being
// negative.
int TaskLog::AddTask(int32_t taskId) {
    if (HasTask(taskId))
        return -1;
    const SMainTaskInfo* task = m_pTables ? m_pTables->GetMainTask(taskId & 0xFFFF) : nullptr;
    if (!task)
        return -1;
    STaskLogEntry entry;
    entry.m_nTaskId = taskId;
    entry.m_nOrderKey = task->orderKey;
    m_Tasks.push_back(std::move(entry));
    // Stable, so tasks with equal order keys stay in the order they were added. The unsigned
    // comparison puts negative keys last. Adding and sorting move entries, so a pointer from
    // FindTask must not be kept across this.
    std::stable_sort(m_Tasks.begin(), m_Tasks.end(), [](const STaskLogEntry& a, const STaskLogEntry& b) {
        return uint32_t(a.m_nOrderKey) < uint32_t(b.m_nOrderKey);
    });
    return int(m_Tasks.size()) - 1;
}

int TaskLog::RemoveTask(int32_t taskId) {
    const int index = FindIndex(taskId);
    if (index >= 0)
        m_Tasks.erase(m_Tasks.begin() + index);
    return index;
}

int TaskLog::GetTaskIdAt(int index) const {
    return index >= 0 && size_t(index) < m_Tasks.size() ? m_Tasks[size_t(index)].m_nTaskId : -1;
}

STaskLogEntry* TaskLog::FindTask(int32_t taskId) {
    const int index = FindIndex(taskId);
    return index >= 0 ? &m_Tasks[size_t(index)] : nullptr;
}

STaskState* TaskLog::FindState(uint32_t key) {
    auto it = m_States.find(key);
    return it != m_States.end() ? &it->second : nullptr;
}

// Picks the story tasks out of m_Tasks and so inherits its order. A task without a table row ends
// the pass with 0, leaving the list filled only up to that task.
int TaskLog::RebuildOrderedList() {
    m_StoryList.clear();
    for (const STaskLogEntry& entry : m_Tasks) {
        const SMainTaskInfo* task = m_pTables ? m_pTables->GetMainTask(entry.m_nTaskId & 0xFFFF) : nullptr;
        if (!task)
            return 0;
        if (task->storyFlag != 0)
            m_StoryList.push_back(entry.m_nTaskId);
    }
    return 1;
}

// Reads four bytes per item: two skipped, then number and state. The table is asked by the item's
// position i, not by the number read, and an item without a row makes no node. Its bytes are
// consumed all the same, so the next entry starts in the right place.
std::list<SSubTaskNode> TaskLog::ReadNodes(PacketReader& r, uint32_t taskId, uint32_t phase, int count) const {
    std::list<SSubTaskNode> nodes;
    for (int i = 0; i < count; ++i) {
        uint8_t number = 0, state = 0;
        r.Skip(2);
        r.U8(&number);
        r.U8(&state);
        if (r.Ok() && m_pTables && m_pTables->GetSubTask(int(taskId & 0xFFFF), int(phase & 0xFFFF), i))
            nodes.push_back(SSubTaskNode{state, number, 0});
    }
    return nodes;
}

void TaskLog::LoadFromPacket(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint8_t count = 0;
    // A null record, one without a count byte or a count of 0 leaves the present log untouched.
    if (!record || !r.U8(&count) || count == 0)
        return;
    // Cleared before the entries are read, so a record cut short later leaves the tasks read up to
    // the cut.
    Clear();
    ClearStates();
    ClearInstantTasks();
    m_nReserved = 0;
    if (!r.Skip(3))
        return LogCut("TaskLog::LoadFromPacket", length);
    for (int e = 0; e < count; ++e) {
        uint32_t taskId = 0, phase = 0;
        uint8_t items = 0;
        r.U32(&taskId);
        r.U32(&phase);
        r.U8(&items);
        r.Skip(3);
        // Dividing gives the whole items that still fit: 10 bytes left hold two, so a count of 3
        // is refused.
        if (!r.Ok() || r.Remaining() / kSubTaskItemSize < items)
            return LogCut("TaskLog::LoadFromPacket", length);
        const int32_t id = int32_t(taskId);
        if (taskId == 0 || !m_pTables || !m_pTables->GetMainTask(int(taskId & 0xFFFF)) || HasTask(id)) {
            // An entry that is not taken must still have its items skipped, or the next entry
            // would be read from the middle of them.
            r.Skip(kSubTaskItemSize * items);
            continue;
        }
        // A task without items is logged with no state here, whereas OnTaskAccepted creates an
        // empty one.
        if (items == 0) {
            AddTask(id);
            continue;
        }
        std::list<SSubTaskNode> nodes = ReadNodes(r, taskId, phase, items);
        // AddTask is tested first, so the task enters the log even when none of its items made a
        // node; just the state is left out.
        if (AddTask(id) < 0 || nodes.empty())
            continue;
        STaskState state;
        state.m_nTaskId = id;
        state.m_nPhase = int32_t(phase);
        state.m_btNodeCount = items;
        state.m_Nodes = std::move(nodes);
        m_States.emplace(StateKey(taskId, phase), std::move(state));  // a state held stays
    }
}

void TaskLog::OnTaskAccepted(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t taskId = 0, phase = 0;
    uint8_t items = 0;
    if (!record)
        return;
    if (!r.U32(&taskId) || !r.U32(&phase) || !r.U8(&items) || !r.Skip(3) ||
        r.Remaining() / kSubTaskItemSize < items)
        return LogCut("TaskLog::OnTaskAccepted", length);
    const int32_t id = int32_t(taskId);
    if (taskId == 0 || !m_pTables || !m_pTables->GetMainTask(int(taskId & 0xFFFF)) || HasTask(id))
        return;
    std::list<SSubTaskNode> nodes = ReadNodes(r, taskId, phase, items);
    if (AddTask(id) < 0)
        return;
    // Items that made no node at all leave the task without a state. A count of 0 goes on and
    // stores an empty state, which OnSubTaskStarted can fill.
    if (items > 0 && nodes.empty())
        return;
    STaskState state;
    state.m_nTaskId = id;
    state.m_nPhase = int32_t(phase);
    state.m_btNodeCount = items;
    state.m_Nodes = std::move(nodes);
    m_States.emplace(StateKey(taskId, phase), std::move(state));
}

// Works on the state of phase 0 only. A known node is set to started; a number not found in the
// chain is appended as a new node, and the count grows with it.
void TaskLog::OnSubTaskStarted(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t taskId = 0;
    uint8_t number = 0;
    if (!record)
        return;
    if (!r.U32(&taskId) || !r.U8(&number))
        return LogCut("TaskLog::OnSubTaskStarted", length);
    if (taskId == 0 || !m_pTables || !m_pTables->GetMainTask(int(taskId & 0xFFFF)))
        return;
    if (!HasTask(int32_t(taskId))) {
        PlatformDebugOutput("无效的主任务ID");
        return;
    }
    if (!m_pTables->GetSubTask(int(taskId & 0xFFFF), 0, number))
        return;
    STaskState* state = FindState(StateKey(taskId, 0));
    if (!state)
        return;
    // The first subtask of a state accepted without items: the node is created here and the count
    // becomes 1.
    if (state->m_btNodeCount == 0) {
        if (state->m_Nodes.empty())
            state->m_Nodes.push_back(SSubTaskNode{SSubTaskNode::kStarted, number, 0});
        ++state->m_btNodeCount;
        return;
    }
    // The count may name more nodes than the chain holds (items the table
    // lacks made none): the walk ends with the chain.
    int walked = 0;
    for (SSubTaskNode& node : state->m_Nodes) {
        // With a count of 2, two nodes are compared and a third would end the walk.
        if (walked++ == state->m_btNodeCount)
            break;
        if (node.m_nNumber == number) {
            node.m_btState = SSubTaskNode::kStarted;
            return;
        }
    }
    state->m_Nodes.push_back(SSubTaskNode{SSubTaskNode::kStarted, number, 0});
    ++state->m_btNodeCount;
}

// Only marks an existing node of phase 0 as done: an unknown number is ignored, and the task
// itself stays in the log.
void TaskLog::OnSubTaskDone(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t taskId = 0;
    uint8_t number = 0;
    if (!record)
        return;
    if (!r.U32(&taskId) || !r.U8(&number))
        return LogCut("TaskLog::OnSubTaskDone", length);
    if (!HasTask(int32_t(taskId)))
        return;
    STaskState* state = FindState(StateKey(taskId, 0));
    if (!state)
        return;
    int walked = 0;
    for (SSubTaskNode& node : state->m_Nodes) {
        if (walked++ == state->m_btNodeCount)
            break;
        if (node.m_nNumber == number) {
            node.m_btState = SSubTaskNode::kDone;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// The instant tasks.

SInstantTask* InstantTaskList::Find(int32_t id) {
    // The pointer leads into m_Tasks and dies when LoadFromPacket clears the list.
    for (SInstantTask& task : m_Tasks)
        if (task.m_nId == id)
            return &task;
    return nullptr;
}

void InstantTaskList::LoadFromPacket(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint16_t count = 0;
    // The header is checked before the clear, so a record too short for it keeps the old tasks,
    // while a valid count of 0 empties the list.
    if (!r.U16(&count) || !r.Skip(2))
        return LogCut("InstantTaskList::LoadFromPacket", length);
    m_Tasks.clear();
    for (int i = 0; i < count; ++i) {
        uint32_t id = 0;
        uint16_t titleLength = 0, descriptionLength = 0;
        std::string title, description;
        r.U32(&id);
        r.U16(&titleLength);
        r.U16(&descriptionLength);
        // The reads above go unchecked because ReadText tests the reader first. A cut here keeps
        // the tasks already added.
        if (!ReadText(r, titleLength, &title) || !ReadText(r, descriptionLength, &description))
            return LogCut("InstantTaskList::LoadFromPacket", length);
        m_Tasks.emplace_back(int32_t(id), std::move(title), std::move(description));
    }
}

void InstantTaskList::Add(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0;
    uint16_t titleLength = 0, descriptionLength = 0;
    std::string title, description;
    if (!r.U32(&id) || !r.U16(&titleLength) || !r.U16(&descriptionLength) || !ReadText(r, titleLength, &title) ||
        !ReadText(r, descriptionLength, &description))
        return LogCut("InstantTaskList::Add", length);
    // A repeated id is reported and dropped; the task already held keeps its texts and timer.
    if (Find(int32_t(id))) {
        ekReport(kLevelError, "Add Instant Task Error,![%d] TITLE:%s DESC:[%s]\n", int32_t(id), title.c_str(),
                 description.c_str());
        return;
    }
    m_Tasks.emplace_back(int32_t(id), std::move(title), std::move(description));
}

void InstantTaskList::SetDetails(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0, time = 0;
    uint16_t resultLength = 0;
    uint8_t flag = 0;
    std::string result;
    // The result text follows twelve fixed bytes: id, time, text length, flag and one skipped
    // byte.
    if (!r.U32(&id) || !r.U32(&time) || !r.U16(&resultLength) || !r.U8(&flag) || !r.Skip(1) ||
        !ReadText(r, resultLength, &result))
        return LogCut("InstantTaskList::SetDetails", length);
    SInstantTask* task = Find(int32_t(id));
    if (!task)
        return;
    task->m_nTime = int32_t(time);
    task->m_strResult = std::move(result);
    task->m_nFlag = flag;
    // Stamped from the local clock on arrival, so the time received counts from this moment and
    // not from when the server sent it.
    task->m_nStartTick = int32_t(ekGetTime());
    task->m_bChanged = 1;
}

// Restarts the clock of a known task with a new time and resets its flag to 0; the result text
// from SetDetails is kept.
void InstantTaskList::StartTimer(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint32_t id = 0, time = 0;
    if (!r.U32(&id) || !r.U32(&time))
        return LogCut("InstantTaskList::StartTimer", length);
    SInstantTask* task = Find(int32_t(id));
    if (!task)
        return;
    task->m_nTime = int32_t(time);
    task->m_nStartTick = int32_t(ekGetTime());
    task->m_nFlag = 0;
    task->m_bChanged = 1;
}
