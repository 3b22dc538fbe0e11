// The task dialog's panes: the shown task's text with its rewards and
// prize tooltips, its sub tasks, and the instant tasks with their time.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CRixRtfCtrlWnd.h"
#include "client/data/ItemTooltip.h"
#include "client/data/TaskLog.h"
#include "client/data/TaskTables.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Writes the text pane and the sub task pane for a logged or an instant task. For a logged task,
// ShowTaskDetail stores one laid out tip per prize in the log entry and puts the tip's index into
// the prize's picture cell; OnRewardMouse reads that index back to show the tip. Cells and tips
// must therefore be added together and in the same order. For an instant task, ShowTask empties
// both panes and ShowInstantTaskState asks the server for the state once, then keeps the state
// text in row 0 and the time in row 1.
enum : uint16_t { kWhite = 0xFFFF, kYellow = 0xFFE0, kRed = 0xF800, kReporter = 0xFC7F, kMap = 0x061F };
enum { kPrizeFontSize = 14, kMoneyCap = 1000000 };

// Starts a new line in the given paragraph, while Continue adds to the text already there. A line
// of several colours is one NewLine followed by Continue calls.
void NewLine(wsRtfWnd* pane, int row, const char* text, int colour, int size = -1) {
    pane->InsertText(row, text, int(std::strlen(text)), 0, colour, size);
}

void Continue(wsRtfWnd* pane, int row, const char* text, int colour, int size = -1) {
    pane->AppendText(row, text, int(std::strlen(text)), 0, colour, size);
}

// "<label> x<value>", or above the cap " x1000000++" in red.
void AmountLine(wsRtfWnd* pane, const char* label, int32_t value) {
    char text[260];
    NewLine(pane, 0, label, kWhite);
    // The cap itself is still shown exactly: 1000000 gives " x1000000" in yellow, 1000001 gives "
    // x1000000++" in red.
    if (value > kMoneyCap) {
        std::snprintf(text, sizeof text, " x%d++", int(kMoneyCap));
        Continue(pane, 0, text, kRed);
    } else {
        std::snprintf(text, sizeof text, " x%d", int(value));
        Continue(pane, 0, text, kYellow);
    }
}

}  // namespace

void TaskRewardLines(wsRtfWnd* pane, const SMainTaskInfo& task) {
    if (task.prizeMoney > 0)
        AmountLine(pane, GAME_TEXT("STR_MONEY"), task.prizeMoney);
    if (task.prizeExperience > 0)
        AmountLine(pane, GAME_TEXT("STR_EXP"), task.prizeExperience);
    // Potential is tested against zero, not for being positive, so a negative amount is shown too:
    // -5 gives " x-5". Money and experience appear just when above zero.
    if (task.prizePotential != 0)
        AmountLine(pane, GAME_TEXT("STR_SP"), task.prizePotential);
}

void TaskPrizeHeading(wsRtfWnd* pane, const SMainTaskInfo& task, size_t items) {
    // With a single prize there is nothing to choose, so mode 257 then writes no heading. Mode 258
    // writes one whatever the count, and other modes write none.
    if (task.prizeMode == 257 && items > 1)
        NewLine(pane, 0, GAME_TEXT("STR_SEL_LIST_ITEM"), UITaskDlg::kHeadColour);
    else if (task.prizeMode == 258)
        NewLine(pane, 0, GAME_TEXT("STR_CAN_GET_ITEM"), UITaskDlg::kHeadColour);
}

bool LayOutPrizeTip(TaskPrizeTip* tip, ItemTooltip* tooltip, wsTextLayout* layout, const SItemInfo& item,
                    const std::vector<SPrizeItemProp>& props, size_t maxText) {
    if (tooltip) {
        SItemPropList list;
        for (const SPrizeItemProp& p : props) list.push_back(p.prop);
        // The low 16 bits of the durability fill both halves of the word passed to the tooltip:
        // 100 (0x64) becomes 0x00640064.
        const uint32_t word = uint32_t(item.durability) & 0xFFFFu;
        // The tooltip builder is shared by the prizes, so it is reset before each build.
        tooltip->Reset();
        tooltip->Build(tip->m_nItemId, int32_t(word | word << 16), list);
        tip->m_strText = tooltip->GetText().substr(0, maxText);
    }
    // An empty text is not a failure: the prize keeps an empty tip and still gets its picture and
    // count.
    if (tip->m_strText.empty())
        return true;
    layout->SetText(tip->m_strText.c_str());
    // The results are kept in the tip because the same layout object is used again for the next
    // prize. The mouse handler can then show the tip without laying it out again.
    tip->m_Items = layout->GetItems();
    tip->m_Extent = layout->GetExtent();
    tip->m_Wrap = layout->GetWrapInfo();
    tip->m_Metrics = layout->GetFontMetrics();
    return tip->m_Wrap.width != 0 && tip->m_Metrics.charWidth != 0;
}

void TaskPrizeCell(wsRtfWnd* pane, const char* icon, int k, int count) {
    // k counts from 1 but the stored index from 0, so that it can address m_PrizeTips directly.
    // These four bytes are what OnRewardMouse copies back out.
    const int32_t index = k - 1;
    SRtfCellData* cell = wsRtfWnd::NewCellData(&index, sizeof index);
    // The last argument is true for odd k, so prizes 1, 3 and 5 start a line and 2, 4 and 6 stand
    // beside them.
    pane->InsertImage(0, icon, 0, &cell, k % 2 == 1);
    wsRtfWnd::FreeCellData(&cell);
    char text[260];
    // The trailing spaces keep the second prize of a line apart from this count.
    std::snprintf(text, sizeof text, " x %d       ", count);
    Continue(pane, 0, text, kYellow, kPrizeFontSize);
}

void UITaskDlg::ShowTaskDetail(int taskId) {
    m_nCurTaskId = taskId;
    // A task that is no longer in the log leaves the pane as it was.
    if (!m_pTasks || !m_pTaskRtf || !m_pTasks->HasTask(taskId))
        return;
    m_pTaskRtf->DeleteAllRows();
    CIDParseTool* tables = m_pTasks->GetTables();
    const SMainTaskInfo* task = tables ? tables->GetMainTask(taskId) : nullptr;
    const SPhaseTaskInfo* phase = task ? tables->GetPhaseTask(taskId, 0) : nullptr;
    // This one test covers missing tables, a missing task record and a missing phase 0, since each
    // leaves phase null.
    if (!phase)
        return;
    wsRtfWnd* pane = m_pTaskRtf;
    char text[260];
    NewLine(pane, 0, GAME_TEXT("STR_REP_MAN"), kHeadColour);
    Continue(pane, 0, phase->reportTo.c_str(), kReporter);
    NewLine(pane, 0, GAME_TEXT("STR_ADDR"), kHeadColour);
    Continue(pane, 0, phase->reportPlace.c_str(), kMap);
    Continue(pane, 0, "(", kWhite);
    std::snprintf(text, sizeof text, "%d,%d", int(phase->x), int(phase->y));
    Continue(pane, 0, text, kYellow);
    Continue(pane, 0, ")", kWhite);
    NewLine(pane, 0, GAME_TEXT("STR_DESC"), kHeadColour);
    NewLine(pane, 0, phase->description.c_str(), kWhite);
    // A prize mode above zero is enough for the reward heading, even when there is no money,
    // experience or potential to list.
    if (task->prizeMoney > 0 || task->prizeExperience > 0 || task->prizePotential != 0 || task->prizeMode > 0) {
        NewLine(pane, 0, GAME_TEXT("STR_REWARD"), kHeadColour);
        TaskRewardLines(pane, *task);
    }

    const std::vector<SPrizeItem>* found = tables->GetPrizeItems(taskId);
    if (!found || found->empty())
        return;
    const std::vector<SPrizeItem> prizes = *found;  // the next query reuses the list
    TaskPrizeHeading(pane, *task, prizes.size());
    STaskLogEntry* entry = m_pTasks->FindTask(taskId);
    ItemTooltip* tooltip = m_pTasks->GetTooltip();
    // The tips live in the log entry, so without it no prize cells can be made.
    if (!entry)
        return;
    // Showing the same task again would otherwise add its tips a second time, and the new cells'
    // indexes would point at the old ones.
    entry->m_PrizeTips.clear();
    int k = 1;
    for (const SPrizeItem& prize : prizes) {
        const SItemInfo* item = tables->GetItemInfo(prize.itemId);
        const std::vector<SPrizeItemProp>* props = tables->GetPrizeItemProps(taskId, prize.itemId);
        // A prize without item data is skipped and k does not move, so the indexes stay without
        // gaps. If the second of three prizes is skipped, the third gets k = 2 and index 1, which
        // is its place in m_PrizeTips.
        if (!item || !props)
            continue;
        TaskPrizeTip tip;
        tip.m_nIndex = k - 1;
        tip.m_nKind = 1;
        tip.m_nItemId = prize.itemId;
        // Leaves the loop before the tip or the cell is added, so the prizes already shown still
        // match their tips.
        if (!LayOutPrizeTip(&tip, tooltip, &m_Layout, *item, *props, TaskPrizeTip::kMaxText))
            break;
        entry->m_PrizeTips.push_back(std::move(tip));
        TaskPrizeCell(pane, item->icon.c_str(), k, prize.count);
        ++k;
    }
}

void UITaskDlg::RefreshSubTaskFromGTask(int taskId) {
    if (!m_pTasks || !m_pSubTask || !m_pTasks->HasTask(taskId))
        return;
    m_pSubTask->DeleteAllRows();
    // The state is looked up for phase 0, the same phase the sub task texts are taken from below.
    STaskState* state = m_pTasks->FindState(TaskLog::StateKey(uint32_t(taskId), 0));
    CIDParseTool* tables = m_pTasks->GetTables();
    if (state && !state->m_Nodes.empty() && tables) {
        auto node = state->m_Nodes.begin();
        int lastNumber = 0;
        // The loop runs by the state's own node count, which can be larger than the number of
        // nodes held. The end test must come before the node is read; a shortfall is reported with
        // the last number found, 0 if there was none.
        for (int i = 0; i < state->m_btNodeCount; ++i, ++node) {
            if (node == state->m_Nodes.end()) {
                ekReport(50,
                         "RefreshSubTaskFromGTask():Subtask not found in client:TaskID = %d,Subtask Id(potential) = %d",
                         taskId, lastNumber);
                break;
            }
            lastNumber = node->m_nNumber;
            const SSubTaskInfo* sub = tables->GetSubTask(taskId, 0, node->m_nNumber);
            if (!sub)
                continue;
            // Rows are made in order: one after a row left out takes its place.
            const int row = std::min(i, m_pSubTask->GetRowCount());
            if (node->m_btState == SSubTaskNode::kStarted) {
                m_pSubTask->AppendUnfinishedText(row, sub->running, int(sizeof sub->running));
                node->m_nRow = i;
            } else if (node->m_btState == SSubTaskNode::kDone) {
                m_pSubTask->AppendFinishedText(row, sub->finished);
                node->m_nRow = i;
            }
        }
    }
    m_pSubTask->SetTopLine(0);
}

void UITaskDlg::OnRewardMouse(int code) {
    // Leaving the pane hides the tip. Otherwise just moves are handled, and a move over text
    // without a cell hides it too.
    if (code == wsRtfWnd::kNotifyLeave) {
        HideItemTip();
        return;
    }
    if (code != wsRtfWnd::kNotifyMove || !m_pManager || !m_pTaskRtf)
        return;
    int x = 0, y = 0;
    m_pManager->GetCursorPos(&x, &y);
    if (m_nCurTaskId == -1)
        return;
    SRtfCellData* cell = m_pTaskRtf->FindCellAt(x, y);
    if (!cell) {
        HideItemTip();
        return;
    }
    // The stored index takes four bytes, so a shorter cell is ignored before the copy below reads
    // that many.
    if (cell->length < 4 || !m_pTasks)
        return;
    int32_t index = 0;
    std::memcpy(&index, cell->bytes.get(), sizeof index);
    STaskLogEntry* entry = m_pTasks->FindTask(m_nCurTaskId);
    // The entry is looked up on each move because the task may have left the log while its text is
    // still shown, and the index is checked against the tips the entry holds now.
    if (!entry || index < 0 || size_t(index) >= entry->m_PrizeTips.size())
        return;
    const TaskPrizeTip& tip = entry->m_PrizeTips[size_t(index)];
    ShowItemTip(tip.m_Items, tip.m_Extent, tip.m_Metrics, tip.m_Wrap);
}

void UITaskDlg::RefreshTaskList() {
    if (!m_pInstantList || !m_pTasks)
        return;
    m_pInstantList->ResetContent();
    const std::vector<SInstantTask>& tasks = m_pTasks->m_InstantTasks.Tasks();
    for (const SInstantTask& t : tasks) m_pInstantList->InsertItem(t.m_strTitle.c_str(), 200);
    // Rows are inserted in the order of the task vector, so the selected row is also the index
    // into it. With no valid selection the panes are emptied.
    const int row = m_pInstantList->GetCurSel();
    if (row >= 0 && size_t(row) < tasks.size())
        ShowTask(tasks[size_t(row)].m_nId);
    else
        ClearPanes();
}

void UITaskDlg::ShowTask(int instantId) {
    SInstantTask* task = m_pTasks ? m_pTasks->m_InstantTasks.Find(instantId) : nullptr;
    if (!task || !m_pTaskRtf || !m_pSubTask)
        return;
    m_pTaskRtf->DeleteAllRows();
    NewLine(m_pTaskRtf, 0, GAME_TEXT("STR_DESC"), kFolderColour);
    NewLine(m_pTaskRtf, 1, task->m_strDescription.c_str(), kWhite);
    // The pane must be empty here, because ShowInstantTaskState writes the state text just when it
    // finds no rows.
    m_pSubTask->DeleteAllRows();
    // Makes ShowInstantTaskState write the time line again; for a task without a running countdown
    // it would otherwise be missing after the pane was emptied.
    task->m_bChanged = 1;
    ShowInstantTaskState(*task);
}

void UITaskDlg::ShowInstantTaskState(SInstantTask& task) {
    if (!m_pSubTask)
        return;
    // A start tick of -1 means the state has not arrived, so there is nothing to draw yet.
    if (task.m_nStartTick == -1) {
        // The request tick is -1 until the query has been sent. Setting it below keeps repeated
        // calls from sending another one while the answer is awaited.
        if (task.m_nRequestTick == -1) {
            m_pSubTask->DeleteAllRows();
            unsigned char record[8];
            // The record is a zero word followed by the task's id, four bytes each, which fills
            // the eight bytes exactly.
            PacketWriter w(record, sizeof record);
            w.U32(0);
            w.I32(task.m_nId);
            Send(PacketType::KELGP_C_TYPE_QUERYINSTANTTASK, record, int(sizeof record));
            task.m_nRequestTick = int32_t(ekGetTime());
        }
        return;
    }
    // The state text is written once into an empty pane; later calls find its row and touch just
    // the time line.
    if (m_pSubTask->GetRowCount() == 0) {
        m_pSubTask->AppendTaskText(task.m_strResult.c_str(), 0);
        // An empty state text still gives the time its paragraph 1.
        if (m_pSubTask->GetRowCount() == 0) {
            SRtfRow empty;
            m_pSubTask->InsertRow(0, &empty);
        }
    }
    char text[128];
    const int32_t limit = task.m_nTime;
    if (task.m_bChanged) {
        // Two rows mean that a time line already stands in row 1; it is removed so that the new
        // one does not add to it.
        if (m_pSubTask->GetRowCount() == 2)
            m_pSubTask->DeleteRow(1);
        // Stays empty when the limit is positive and the flag is not set, and then no line is
        // written in this step.
        text[0] = 0;
        if (limit < 0) {
            ekFormatTo(text, sizeof text, GAME_TEXT("STR_INSTANT_LEFTTIME_1"));
        } else if (limit == 0) {
            ekFormatTo(text, sizeof text, GAME_TEXT("STR_INSTANT_LEFTTIME_4"));
        } else if (task.m_nFlag) {
            const int s = limit / 1000;
            ekFormatTo(text, sizeof text, GAME_TEXT("STR_INSTANT_LEFTTIME_2"), s / 3600, s % 3600 / 60, s % 60);
        }
        if (text[0])
            m_pSubTask->AppendTaskText(text, 1);
        task.m_bChanged = 0;
    }
    if (limit > 0) {
        // The countdown line is replaced on each call, so the one from the last call goes first.
        if (m_pSubTask->GetRowCount() == 2)
            m_pSubTask->DeleteRow(1);
        const int elapsed = int((ekGetTime() - uint32_t(task.m_nStartTick)) / 1000);
        // Limits are in milliseconds and the rest in whole seconds. A limit of 3725000 with 125
        // seconds gone leaves 3600, shown as 1, 0 and 0 for hours, minutes and seconds.
        const int r = limit / 1000 - elapsed;
        if (r > 0) {
            ekFormatTo(text, sizeof text, GAME_TEXT("STR_INSTANT_LEFTTIME_3"), r / 3600, r % 3600 / 60, r % 60);
        } else {
            // Ends the countdown: the next call finds a limit of 0, skips this block and leaves
            // the line written here in place.
            task.m_nTime = 0;
            ekFormatTo(text, sizeof text, GAME_TEXT("STR_INSTANT_LEFTTIME_4"));
        }
        m_pSubTask->AppendTaskText(text, 1);
    }
}
