// What the task dialog's and the task library's tests stand on: small
// task tables, the windows made over a task log, and the panes, lists and
// trees read back as text.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/data/CRixRtfCtrlWnd.h"
#include "client/data/TaskLog.h"
#include "client/data/TaskTables.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/maps/DesktopButtons.h"
#include "client/dialogs/maps/TaskTreeCtrl.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/maps/UITaskLibDlg.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace tasktest {

using tablestest::Columns;

// Gives the four raw bytes of v in the machine's own byte order, so on a little-endian host U32(5)
// is 05 00 00 00. Expected packet bodies are built by joining these.
inline std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A main task row: id, levels, name, listed, order key, story, group,
// successor, money, experience, potential, prize kind.
inline Columns MainTask(int id, int minLevel, int maxLevel, const std::string& name, int order, int story = 0,
                        int group = -1, int next = -1, int money = 0, int exp = 0, int potential = 0, int kind = 0,
                        int listed = 1) {
    // The columns do not follow the parameters: listed, the last parameter, goes in before the
    // order key. An empty name also blanks the minimum level, and the closing "0" is the same for
    // every row.
    return {std::to_string(id),  name.empty() ? "" : std::to_string(minLevel), std::to_string(maxLevel), name,
            std::to_string(listed), std::to_string(order), std::to_string(story), std::to_string(group),
            std::to_string(next), std::to_string(money), std::to_string(exp), std::to_string(potential),
            std::to_string(kind), "0"};
}

// Phase 0 of a task starting at place, reported to reporter at (x, y).
inline Columns Phase(int id, const std::string& place, const std::string& reporter = "Rep", int x = 7, int y = 8) {
    // The starting place is what the region pages file a task by; "Town" and (x, y) belong to the
    // reporter. The names are derived from the id, so task 3 gets Npc3 and Desc3 and a mixed-up
    // row shows in the text.
    return {std::to_string(id), "0", "Npc" + std::to_string(id), place, "11", "12", reporter, "Town",
            std::to_string(x), std::to_string(y), "Desc" + std::to_string(id)};
}

// Forwards the windows' reports as the UI manager does: the confirm box's
// OK drops the task, its Cancel hides it.
struct Manager : IDlgListener {
    // Records the report first and then routes it, so a test can check what was sent whatever the
    // window does with it. A report from the confirm box never reaches OnCtrlNotify; every other
    // one is handed back to the window that sent it.
    int OnDlgCommand(wsDialogBase* d, int code, int id, wsControl* c) override {
        reports.push_back({d, code, id});
        // The null test comes first because dlg is set by Make, and ConfirmBox cannot be asked for
        // before that.
        if (dlg && d == dlg->ConfirmBox()) {
            d->m_pManager->ShowWindow(d, 0);
            if (id == UIThrowAwayItem::kOkId)
                dlg->SendDropTask();
        } else {
            d->OnCtrlNotify(code, id, c);
        }
        return 1;
    }
    // The dialog is kept to be compared by address; the report does not own it.
    struct Report {
        wsDialogBase* dialog;
        int code, id;
    };
    // Grows until a test clears it. Making the windows may already have filled it, so a test that
    // counts reports clears it first.
    std::vector<Report> reports;
    UITaskDlg* dlg = nullptr;
};

// A test writes its rows, calls Make with the ids to log, and then drives the windows by hand.
// Make loads the tables, so rows have to be written before it; dlg, lib and desc are null until it
// has run.
class TaskDlgTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        std::string texts = tooltiptest::KeysAsTexts();
        // The texts stand for their own keys, and these two also need places for hours, minutes
        // and seconds. A countdown of 3725 seconds then reads "STR_INSTANT_LEFTTIME_3 1 2 5". A
        // key missing from the texts would make replace throw.
        for (const char* key : {"STR_INSTANT_LEFTTIME_2", "STR_INSTANT_LEFTTIME_3"}) {
            const std::string line = std::string(key) + "=" + key + "\r\n";
            texts.replace(texts.find(line), line.size(), std::string(key) + "=" + key + " %d %d %d\r\n");
        }
        dir().write("ResLib/gamestring.txt", texts);
        dir().write("ResLib/TaskLib/TaskDescPattle.csv", "r,63488");
        for (const char* bar : {"scrollbar", "scrollbardownbt", "scrollbardownbtdown", "scrollbarupbt", "scrollbarupbtdown"})
            ImageAt(std::string("UIGame/UIQQ/") + bar + ".mgff", bar, 15, 15, uitest::kGrey);
        ImageAt("UIGame/UIThrowAwayItem/ThrowAwayItemBG.mgff", "box", 211, 95, uitest::kGrey);
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16, std::vector<uint16_t>(9, uitest::kGrey));
        // Each picture has a colour of its own, so one pixel tells a closed folder (red) from an
        // open one (green) or from the selection mask (blue).
        ImageAt("UIGame/UITask/树(close).mgff", "closed", 16, 16, uitest::kRed);
        ImageAt("UIGame/UITask/树(open).mgff", "open", 16, 16, uitest::kGreen);
        ImageAt("UIGame/UITask/mask.mgff", "mask", 203, 17, uitest::kBlue);
        ImageAt("UIGame/Icon/sword.mgff", "sword", 32, 32, uitest::kYellow);
        // The third column is what a phase's starting place is matched with: Phase(1, "P1") puts
        // task 1 under R1.
        WriteRows("RegionIndex.csv", {{"0", "R0", "P0"}, {"1", "R1", "P1"}, {"2", "R2", "P2"}});
        // Two folders exist, for groups 0 and 1; a task of another group finds none.
        WriteRows("SpecTaskIndex.csv", {{"0", "G0"}, {"1", "G1"}});
        player.m_Info.m_wLevel = 12;
    }
    void TearDown() override {
        // The library came from dlg->Library(), so the pointer is dropped here and nothing is
        // destroyed through it.
        if (lib)
            lib = nullptr;
        if (desc)
            mgr().TDestroyWindow(desc);
        ModelFixture::TearDown();
    }
    // Loads the tables, logs the ids and makes the windows.
    void Make(const std::vector<int>& logged) {
        Load();
        ASSERT_EQ(1, log.Init(&tables, &tooltip));
        // The order of the ids is the order of logging, which lets a test tell sorting by the
        // order key from plain insertion.
        for (int id : logged) log.AddTask(id);
        Connect();
        desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", 0, 0, 0, 10, 10);
        ASSERT_NE(nullptr, desc);
        // The tooltip window is ready and hidden before the task dialog's Init receives it, so a
        // later IsVisible means that a tip was shown.
        desc->Init();
        mgr().ShowWindow(desc, 0);
        dlg = mgr().TCreateWindow<UITaskDlg>("UITaskDlg2", 0, 133, 100, 533, 400);
        ASSERT_NE(nullptr, dlg);
        // Set before Init, so the manager already knows the window while it is being set up.
        manager.dlg = dlg;
        dlg->m_pListener = &manager;  // as the scene's factory sets it
        ASSERT_EQ(1, dlg->Init(&log, &client, &mgr(), &manager, desc, &player))
            << ::testing::PrintToString(report().lines());
        lib = dlg->Library();
        ASSERT_NE(nullptr, lib);
    }
    void Tab(int tab) {
        // Moves the tab control and then hands the window its notification directly. This call
        // bypasses the manager and leaves no entry in reports.
        dlg->m_pTab->SelectTab(tab);
        dlg->OnCtrlNotify(wsTabCtrl::kNotifySelect, UITaskDlg::kTabId, dlg->m_pTab);
    }
    void LibTab(int tab) {
        lib->m_pTab->SelectTab(tab);
        lib->OnCtrlNotify(wsTabCtrl::kNotifySelect, UITaskLibDlg::kTabId, lib->m_pTab);
    }
    // Each line of a pane: its characters, "{colour}" where the colour
    // changes and "[k]" for an image cell holding index k.
    static std::vector<std::string> Lines(const wsRtfWnd* pane) {
        std::vector<std::string> out;
        for (int r = 0; r < pane->GetRowCount(); ++r)
            for (const SRtfLine& line : pane->GetRow(r)->lines) {
                std::string text;
                // No colour is -1, so the first character of a line always gets its colour code.
                int colour = -1;
                for (const SRtfCell& c : line.cells) {
                    if (c.IsImage()) {
                        // Stays -1 unless the cell carries exactly four bytes, so a cell without
                        // an index reads "[-1]".
                        int32_t k = -1;
                        if (c.data && c.data->length == 4)
                            std::memcpy(&k, c.data->bytes.get(), 4);
                        text += "[" + std::to_string(k) + "]";
                        // Forgetting the colour makes the text after an image name it again, as in
                        // "[0]{FFE0} x 1".
                        colour = -1;
                        continue;
                    }
                    if (c.colour != colour) {
                        char code[16];
                        std::snprintf(code, sizeof code, "{%04X}", c.colour);
                        text += code;
                        colour = c.colour;
                    }
                    // A cell holds one character of one or two bytes; a zero second byte marks the
                    // single-byte kind.
                    text += std::string(c.text, c.text[1] ? 2 : 1);
                }
                out.push_back(text);
            }
        return out;
    }
    static std::vector<std::string> Rows(const wsListBox* list) {
        std::vector<std::string> rows;
        for (const std::string& item : list->m_vecItems) rows.push_back(item);
        return rows;
    }
    // "folder:task,task" per folder.
    static std::vector<std::string> Tree(TaskTreeCtrl* tree) {
        // Reads two levels, the folders and their direct children. A folder without tasks gives
        // "R1:", so one left behind would be seen.
        std::vector<std::string> out;
        for (TreeNode* f = tree->GetRoot()->firstChild; f; f = f->next) {
            std::string s = f->text + ":";
            for (TreeNode* n = f->firstChild; n; n = n->next) s += (n == f->firstChild ? "" : ",") + n->text;
            out.push_back(s);
        }
        return out;
    }
    std::vector<testserver::Record> Sent(uint16_t type) {
        std::vector<testserver::Record> out;
        // Requests() hands over what arrived since it was last called, so records of other types
        // are lost to later calls.
        for (const testserver::Record& r : Requests())
            if (r.type == type)
                out.push_back(r);
        return out;
    }

    TaskLog log;
    Manager manager;
    uitest::RecordingSound sound;
    ItemDescDlg* desc = nullptr;
    UITaskDlg* dlg = nullptr;
    UITaskLibDlg* lib = nullptr;
};

}  // namespace tasktest
