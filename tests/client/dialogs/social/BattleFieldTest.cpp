// The resource battlefield panel: its five windows, the room list and the
// requests its buttons send, the queue and its call with the countdown,
// the states inside the battlefield with their countdowns and expiry, the
// escape, and the records that are malformed or out of range.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/social/BattleFieldDialogs.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"

namespace {

using dialogtest::Rect;
using testserver::Record;
using Strings = std::vector<std::string>;

// The tests drive one UIBattleField with hand-built server records, button commands and rendered
// time, and read the result from its windows, m_nState, the notices, the report and the requests
// sent. Records go straight to OnPacket with their payload from byte 4 on, commands go to
// OnDlgCommand, and Render supplies the milliseconds that run the countdowns. Requests and Notices
// hand out what has gathered since their last call, so the place of each call matters. Connect
// comes before the steps whose requests are compared. MarkLog takes the place of the players and
// keeps each state bit it is told to set or clear.
struct MarkLog : IPlayerStateBits {
    void SetPlayerStateBits(uint64_t id, uint32_t bits, int set) override { marks.emplace_back(int64_t(id), bits, set); }
    // Own bits are stored under id -1, so one list keeps them in order with the marks of other
    // players.
    void SetOwnStateBits(uint32_t bits, int set) override { marks.emplace_back(-1, bits, set); }
    std::vector<std::tuple<int64_t, uint32_t, int>> marks;
};

// Builds the string byte by byte because a literal would end at its first zero. Bytes({2, 3, 0,
// 0}) has length 4.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += char(b);
    return s;
}

class BattleFieldTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The empty part yields the plain scrollbar image, the others its buttons in both
        // positions.
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        // Each piece has its own colour so that a pixel tells which one was drawn. The heights 34,
        // 46 and 11 explain the sizes expected later: 34 + 11 = 45 without a row, 34 + 46 + 11 =
        // 91 with one.
        ImageAt("UIGame/UIBattle/Vantor2资源战场队列拼接上.mgff", "top", 181, 34, uitest::kMagenta);
        ImageAt("UIGame/UIBattle/Vantor2资源战场队列拼接中.mgff", "middle", 181, 46, uitest::kOrange);
        ImageAt("UIGame/UIBattle/Vantor2资源战场队列拼接下.mgff", "bottom", 181, 11, uitest::kGreen);
        // Made once the string table is there, as the map UI manager makes it.
        panel = std::make_unique<UIBattleField>();
        ASSERT_EQ(1, panel->Create(&mgr(), &players));
    }
    void TearDown() override {
        // The panel goes before the base fixture, in the reverse order of SetUp, since it was
        // created on that fixture's manager.
        panel->Destroy();
        panel.reset();
        ModelFixture::TearDown();
    }
    // Passes on the result of OnPacket: 0 for a type the panel does not handle, 1 for one of its
    // own even when the record is dropped as too short.
    int Packet(uint16_t type, const scenetest::Record& r) { return panel->OnPacket(type, r.data(), r.size()); }
    // Rooms {id, byte 9, byte 10, state}.
    void Rooms(const std::vector<std::vector<int>>& rooms) {
        scenetest::Record r(8);
        // The count is at byte 4 and the rooms follow from byte 8, four bytes each, so the second
        // room has its id at byte 12.
        r.U8(4, uint32_t(rooms.size()));
        for (size_t k = 0; k < rooms.size(); ++k)
            for (size_t b = 0; b < 4; ++b)
                r.U8(8 + 4 * k + b, uint32_t(rooms[k][b]));
        Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS, r);
    }
    // The duration is 32 bits at byte 4, in milliseconds, and the state is byte 8. The record
    // carries no room number.
    void QueueState(uint32_t duration, int state) {
        Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDQUEUE, scenetest::Record(9).U32(4, duration).U8(8, state));
    }
    // Same layout as the queue record, but the type makes it set the state inside the battlefield.
    void FieldState(uint32_t duration, int state) {
        Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDSTATE, scenetest::Record(9).U32(4, duration).U8(8, state));
    }
    std::string StateTip() { return panel->m_pBattleInfo->m_pState->GetTipText(); }
    ScrollListBox* RoomList() { return panel->m_pBattleQueue->m_pRoomList; }
    // Picks a room line as a click does and presses join.
    void Join(int line) {
        RoomList()->SetCurSel(line);
        panel->OnDlgCommand(panel->m_pBattleQueue, 1, kBattleQueueJoin, nullptr);
    }
    // Sends a button's command with no dialog, so the panel has the id alone to go by.
    void Command(int id) { panel->OnDlgCommand(nullptr, 1, id, nullptr); }

    // Declared before the panel and therefore destroyed after it, since Create hands the panel a
    // pointer to this object.
    MarkLog players;
    std::unique_ptr<UIBattleField> panel;
};

TEST_F(BattleFieldTest, FiveHiddenWindowsAtTheirPlacesAndASecondCreateIsRefused) {
    // Both confirm windows share one place. The wait queue starts 81 high and takes its computed
    // height once rows come and go.
    const struct {
        wsDialogBase* w;
        const char* name;
        int x, y, width, height, anchor;
    } windows[] = {
        {panel->m_pBattleQueue, "BattleQueue", 259, 138, 282, 323, 15},
        {panel->m_pWaitQueue, "WaitQueue", 589, 73, 181, 81, 4},
        {panel->m_pEnterConfirm, "EnterConfirm", 585, 425, 211, 95, 12},
        {panel->m_pExitConfirm, "ExitConfirm", 585, 425, 211, 95, 12},
        {panel->m_pBattleInfo, "battleinfo", 770, 75, 25, 29, 4},
    };
    for (const auto& w : windows) {
        ASSERT_NE(nullptr, w.w) << w.name;
        EXPECT_STREQ(w.name, w.w->Name());
        EXPECT_EQ(Rect(w.x, w.y, w.width, w.height), Rect(w.w->m_tWndRect)) << w.name;
        EXPECT_EQ(w.anchor, w.w->m_nAnchor) << w.name;
        EXPECT_EQ(static_cast<IDlgListener*>(panel.get()), w.w->m_pListener) << w.name;
        EXPECT_FALSE(w.w->IsVisible()) << w.name;
    }
    EXPECT_EQ(panel.get(), panel->m_pEnterConfirm->m_pOwner);
    EXPECT_EQ("确定退出战场!", panel->m_pExitConfirm->m_pTime->m_vecLines.at(0));
    EXPECT_FALSE(panel->m_pBattleInfo->m_pHint->IsVisible());

    // A second Create returns 0 and must keep the existing windows, which the pointer comparison
    // below shows.
    EXPECT_EQ(0, panel->Create(&mgr(), &players));
    EXPECT_TRUE(report().has("战场界面复重初始化"));
    EXPECT_EQ(windows[0].w, panel->m_pBattleQueue) << "the first panel stays";
    EXPECT_EQ(0, panel->OnPacket(0x4422, nullptr, 0)) << "not a battlefield record";
}

TEST_F(BattleFieldTest, TheRoomListSkipsBadRoomsStopsAtTheRecordAndJoinsTheLinePicked) {
    Connect();
    // Room 2 has state 3, which is refused, while 0 and 2 are listed. A line shows byte 10 before
    // byte 9, so {1, 20, 3, 0} reads 3/20.
    Rooms({{1, 20, 3, 0}, {2, 20, 5, 3}, {7, 30, 9, 2}});
    EXPECT_TRUE(report().has("无效的房间状态2状态3"));
    ASSERT_EQ(2, RoomList()->GetCount());
    EXPECT_EQ("资源战场 1         3/20       STR_BATTLE_STAT_0", RoomList()->m_vecItems[0]);
    EXPECT_EQ("资源战场 7         9/30       STR_BATTLE_STAT_2", RoomList()->m_vecItems[1]);
    EXPECT_TRUE(panel->m_pBattleQueue->IsVisible());

    panel->OnDlgCommand(panel->m_pBattleQueue, 1, kBattleQueueJoin, nullptr);
    EXPECT_TRUE(panel->m_pBattleQueue->IsVisible()) << "no line picked: nothing sent";
    Join(1);
    EXPECT_FALSE(panel->m_pBattleQueue->IsVisible());
    EXPECT_EQ(7, panel->m_nRequestedRoom);
    Command(kBattleQueueRefresh);
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_BATTLEFIELDSIGNUP, sent[0].type);
    // The room number is the second 32-bit value, low byte first.
    EXPECT_EQ(Bytes({0, 0, 0, 0, 7, 0, 0, 0}), sent[0].bytes);
    EXPECT_EQ(PacketType::KELGP_C_TYPE_BATTLEFIELDROOMS, sent[1].type);
    // Low byte first again: 2 + 3 * 256 = 770.
    EXPECT_EQ(Bytes({2, 3, 0, 0}), sent[1].bytes) << "770";

    // A count beyond the record: only the rooms it holds.
    scenetest::Record cut(8);
    // The count claims 200 rooms, but 14 bytes leave 6 after the head: one whole room in bytes 8
    // to 11 and half of a second. Only the whole one may be read.
    cut.U8(4, 200).U8(8, 3).U8(9, 10).U8(10, 1).U8(11, 1).U8(12, 4);
    cut.Resize(14);
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS, cut);
    ASSERT_EQ(1, RoomList()->GetCount());
    EXPECT_EQ(1u, panel->m_Rooms.size());
    EXPECT_TRUE(report().has("the room list of 200 rooms holds only 1"));
    // The list keeps the room of the record before, as the length is checked ahead of any change.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS, scenetest::Record(4)));
    EXPECT_TRUE(report().has("UIBattleField::OnPacket(0x4420): a record of 4 bytes is too short; dropped"));
    EXPECT_EQ(1, RoomList()->GetCount()) << "a record too short changes nothing";
}

TEST_F(BattleFieldTest, SignUpResultsNoticeAndAnUnknownOneIsOnlyLogged) {
    // Byte 4 is the result and byte 5 the room. An unknown result must not reach the player as a
    // notice.
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP, scenetest::Record(6).U8(4, 6).U8(5, 1));
    EXPECT_TRUE(report().has("无效的战场报名结果6"));
    EXPECT_TRUE(Notices().empty());
    EXPECT_FALSE(panel->m_pBattleInfo->IsVisible());

    // A known result other than 0 gives its notice but leaves the state at 0, so the state button
    // has nothing to show.
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP, scenetest::Record(6).U8(4, 2).U8(5, 4));
    EXPECT_EQ(Strings{"战场报名:#FF0000#STR_BATTLE_SR_2"}, Notices());
    EXPECT_EQ(0, panel->m_nState);
    EXPECT_FALSE(panel->m_pBattleInfo->IsVisible()) << "nothing to show without business";

    // Result 0 is the one that enters the queue: a second notice names room 4, and the same text
    // becomes the tip.
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP, scenetest::Record(6).U8(4, 0).U8(5, 4));
    EXPECT_EQ((Strings{"战场报名:#FF0000#STR_BATTLE_SR_0", "你已加入了资源战场4的等待队列"}), Notices());
    EXPECT_EQ(1, panel->m_nState);
    EXPECT_EQ("你已加入了资源战场4的等待队列", StateTip());
    EXPECT_TRUE(panel->m_pBattleInfo->IsVisible());
    EXPECT_TRUE(panel->m_pBattleInfo->m_pHint->IsVisible());
}

TEST_F(BattleFieldTest, TheCallCountsWholeSecondsDownAndEveryWayOutEmptiesTheQueue) {
    Connect();
    Rooms({{6, 20, 3, 1}});
    // Joining fixes the room for what follows. Queue records hold no room number, so the 6 in
    // their texts comes from this request.
    Join(0);
    QueueState(0, 0);
    ASSERT_EQ(1, panel->m_pWaitQueue->GetRowCount());
    // The reference is used across the next queue record, which works because that record reuses
    // the row. It is not read once the loop below empties the rows.
    BattleQueueRow& row = panel->m_pWaitQueue->m_Rows[0];
    EXPECT_EQ("资源战场6(等待中)", row.m_pText->GetText());
    EXPECT_FALSE(row.m_pEnter->m_bEnabled);
    EXPECT_EQ(kWaitQueueEnter, row.m_pEnter->m_nCtrlId);
    // One row makes the height 34 + 46 + 11 = 91, and the bottom piece starts at 34 + 46 = 80.
    EXPECT_EQ(Rect(589, 73, 181, 91), Rect(panel->m_pWaitQueue->m_tWndRect));
    EXPECT_EQ(73 + 80, panel->m_pWaitQueue->m_pBottom->m_tWndRect.top);
    EXPECT_EQ(2, panel->m_nState);
    EXPECT_EQ("战场排队中", StateTip());
    mgr().ShowWindow(panel->m_pWaitQueue, 1);
    Render(300);
    // Each probe lies a few pixels inside its piece, so a piece drawn at the wrong height shows
    // the wrong colour.
    EXPECT_EQ(uitest::kMagenta, Pixel(589 + 5, 73 + 5)) << "the top";
    EXPECT_EQ(uitest::kOrange, Pixel(589 + 5, 73 + 34 + 2)) << "the row";
    EXPECT_EQ(uitest::kGreen, Pixel(589 + 5, 73 + 80 + 2)) << "the bottom below the row";
    mgr().ShowWindow(panel->m_pWaitQueue, 0);

    // State 1 turns waiting into the call: the row's enter button becomes usable and the confirm
    // window opens with 15000 ms to run.
    QueueState(15000, 1);
    EXPECT_EQ(1, panel->m_pWaitQueue->GetRowCount()) << "one queue entry, reused";
    EXPECT_EQ("资源战场6(进入中)", row.m_pText->GetText());
    EXPECT_TRUE(row.m_pEnter->m_bEnabled);
    EnterConfirmDlg* call = panel->m_pEnterConfirm;
    EXPECT_EQ("进入#F4E292#资源战场6", call->m_pInfo->GetText());
    ASSERT_TRUE(call->IsVisible());
    EXPECT_EQ(3, panel->m_nState);
    // Whole seconds are cut, not rounded: 15000 - 16 = 14984 gives 14, and another 1000 leaves
    // 13984, which gives 13.
    Render(16);
    EXPECT_EQ("(剩余时间14秒)", call->m_pTime->m_vecLines.at(0));
    Render(1000);
    EXPECT_EQ("(剩余时间13秒)", call->m_pTime->m_vecLines.at(0));
    // Exactly 1000 ms remain, which still counts as one second. One more millisecond leaves 999,
    // and the call closes.
    Render(12984);
    EXPECT_EQ("(剩余时间1秒)", call->m_pTime->m_vecLines.at(0));
    EXPECT_TRUE(call->IsVisible());
    Render(1);
    EXPECT_FALSE(call->IsVisible()) << "under one second left";

    // Each way out: the enter buttons, the leave buttons and the leave record.
    const struct {
        const char* how;
        int command;
        uint16_t request;
        int state;
    } ways[] = {
        {"row enter", kWaitQueueEnter, 514, 3},   {"call OK", kEnterConfirmOk, 514, 3},
        {"row leave", kWaitQueueLeave, 515, 0},   {"0x4426", 0, 0, 0},
    };
    // Takes away the sign-up request so that each pass counts just its own.
    Requests();
    for (const auto& w : ways) {
        // Each pass needs a new queue entry, since the one before it emptied the queue.
        QueueState(15000, 1);
        ASSERT_EQ(1, panel->m_pWaitQueue->GetRowCount()) << w.how;
        if (w.command)
            Command(w.command);
        else
            Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDLEFTQUEUE, scenetest::Record(5).U8(4, 6));
        EXPECT_EQ(0, panel->m_pWaitQueue->GetRowCount()) << w.how;
        EXPECT_TRUE(panel->m_Queue.empty()) << w.how;
        // Without a row the top and bottom pieces meet: 34 + 11 = 45, with the bottom moved up
        // from 80 to 34.
        EXPECT_EQ(45, panel->m_pWaitQueue->Height()) << w.how;
        EXPECT_EQ(73 + 34, panel->m_pWaitQueue->m_pBottom->m_tWndRect.top) << w.how;
        EXPECT_FALSE(panel->m_pEnterConfirm->IsVisible()) << w.how;
        EXPECT_EQ(w.state, panel->m_nState) << w.how;
        const std::vector<Record> sent = Requests();
        ASSERT_EQ(w.request ? 1u : 0u, sent.size()) << w.how;
        if (w.request) {
            EXPECT_EQ(w.request, sent[0].type) << w.how;
            EXPECT_EQ(std::string(4, '\0'), sent[0].bytes) << w.how;
        }
    }
    // Four ways out give one notice. It comes from the leave record, whose byte 4 names room 6;
    // the buttons add none.
    EXPECT_EQ(Strings{"你退出了资源战场6的等待队列"}, Notices());
    // The state is 0 and the queue empty, so the command finds no entry and must send nothing.
    Command(kWaitQueueEnter);
    EXPECT_TRUE(Requests().empty()) << "no queue entry behind the row";

    QueueState(0, 7);
    EXPECT_TRUE(report().has("无效的排队状态"));
}

TEST_F(BattleFieldTest, InsideTheStateButtonCountsDownShowsTheFigureAndExpires) {
    // Field states 1, 2 and 3 become 4, 5 and 6 in m_nState. The 3000 ms show as 2 seconds after
    // the first 16.
    FieldState(3000, 1);
    EXPECT_EQ(4, panel->m_nState);
    EXPECT_EQ(Strings{"欢迎进入战场,等待进入战斗"}, Notices());
    ASSERT_TRUE(panel->m_pBattleInfo->IsVisible());
    Render(16);
    EXPECT_EQ("准备开战时间剩余:2秒", StateTip());

    FieldState(0, 2);
    EXPECT_EQ(5, panel->m_nState);
    EXPECT_EQ(Strings{"可以进入战斗"}, Notices());
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDRESOURCES, scenetest::Record(8).U32(4, 42));
    // The figures come in two records, and the tip joins them: 42 from the first, 9 online and 2
    // offline from bytes 4 and 5 of this one.
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDPLAYERS, scenetest::Record(6).U8(4, 9).U8(5, 2));
    EXPECT_EQ("战场中\n#FFFFFF#获得资源数    42  \n#FFFFFF#在线人数      9  \n#FFFFFF#离线人数      2  ", StateTip());
    // A duration of 0 must not be taken as time run out in this state.
    Render(16);
    EXPECT_EQ(5, panel->m_nState) << "fighting has no time";

    // The state button asks whether to leave; OK leaves.
    Connect();
    ClickControl(panel->m_pBattleInfo->m_pState);
    ASSERT_TRUE(panel->m_pExitConfirm->IsVisible());
    // The button toggles the question: the second click closes it, and the third opens it again
    // for OK.
    ClickControl(panel->m_pBattleInfo->m_pState);
    EXPECT_FALSE(panel->m_pExitConfirm->IsVisible());
    ClickControl(panel->m_pBattleInfo->m_pState);
    Command(kExitConfirmOk);
    EXPECT_FALSE(panel->m_pExitConfirm->IsVisible());
    // The state is dropped at once on OK, without waiting for a record from the server.
    EXPECT_EQ(0, panel->m_nState);
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_BATTLEFIELDLEAVE, sent[0].type);
    panel->OnDlgCommand(nullptr, 1, kBattleStateButton, nullptr);
    EXPECT_EQ(Strings{"无战场状态,不应有此消失"}, Notices());

    // The closing countdown hides the button at its end; the state runs out
    // at the next refresh.
    FieldState(2000, 3);
    EXPECT_EQ(6, panel->m_nState);
    Render(16);
    EXPECT_EQ("关闭倒计时剩余:1秒", StateTip());
    Render(2100);
    EXPECT_FALSE(panel->m_pBattleInfo->IsVisible());
    // Rendering past the end hides the button but does not yet report the expiry or clear the
    // state.
    EXPECT_FALSE(report().has("战场时间到期"));
    // Sent for the refresh it causes, not for its figure: the refresh finds the time over and sets
    // the state to 0.
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDRESOURCES, scenetest::Record(8).U32(4, 1));
    EXPECT_TRUE(report().has("战场时间到期"));
    EXPECT_EQ(0, panel->m_nState);

    FieldState(0, 9);
    EXPECT_TRUE(report().has("无效的战场状态"));
    FieldState(0, 4);
    EXPECT_EQ(0, panel->m_nState) << "states 0 and 4 change nothing more";
}

TEST_F(BattleFieldTest, AnEscapeDisablesTheButtonUntilItsTimeIsOver) {
    panel->EnterEscapeState(0, 5000);
    EXPECT_EQ(0, panel->m_nState) << "flag 0: nothing";
    // Flag 1 starts the escape with its time in milliseconds. The tip has no seconds until a frame
    // is rendered; then 2984 ms show as 2.
    panel->EnterEscapeState(1, 3000);
    EXPECT_EQ(8, panel->m_nState);
    ASSERT_TRUE(panel->m_pBattleInfo->IsVisible());
    EXPECT_FALSE(panel->m_pBattleInfo->m_pState->m_bEnabled);
    EXPECT_EQ("处于逃亡状态", StateTip());
    Render(16);
    EXPECT_EQ("逃亡状态剩余:2秒", StateTip());
    // The command goes past the disabled control straight to the panel, so it is the panel's own
    // state check that ignores it.
    panel->OnDlgCommand(nullptr, 1, kBattleStateButton, nullptr);
    EXPECT_TRUE(Notices().empty()) << "a click while escaping does nothing";
    EXPECT_FALSE(panel->m_pExitConfirm->IsVisible() || panel->m_pWaitQueue->IsVisible());
    // More than the 2984 ms left. Unlike the closing countdown, an escape ends within the render
    // itself: the button is enabled again, hidden, and its tip emptied.
    Render(3000);
    EXPECT_TRUE(report().has("逃亡结束"));
    EXPECT_TRUE(panel->m_pBattleInfo->m_pState->m_bEnabled);
    EXPECT_FALSE(panel->m_pBattleInfo->IsVisible());
    EXPECT_EQ("", StateTip());

    // The server's record carries just a time at byte 4 and starts the same state as the direct
    // call with flag 1.
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDESCAPE, scenetest::Record(8).U32(4, 1000));
    EXPECT_EQ(8, panel->m_nState) << "the server's escape";
    EXPECT_FALSE(panel->m_pBattleInfo->m_pState->m_bEnabled);
}

TEST_F(BattleFieldTest, MarksOfPlayersTheMapChangeAndTheMapUiLeaving) {
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDMARK, scenetest::Record(9).U32(4, 77).U8(8, 3));
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDMARK, scenetest::Record(9).U32(4, 78).U8(8, 0));
    // Eight bytes end before the mark at byte 8, so this record is dropped and player 79 is
    // missing from the list below.
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDMARK, scenetest::Record(8).U32(4, 79));
    using Mark = std::tuple<int64_t, uint32_t, int>;
    // The mark byte becomes a plain on or off: 3 sets the bit, 0 clears it.
    EXPECT_EQ((std::vector<Mark>{{77, 0x4000000u, 1}, {78, 0x4000000u, 0}}), players.marks);

    // Puts the panel into a state first, so that the map change has something to clear.
    FieldState(0, 2);
    panel->OnMapChange();
    // The player's own bit, logged under -1, is cleared as well, and it is the last mark made.
    EXPECT_EQ((Mark{-1, 0x4000000u, 0}), players.marks.back());
    EXPECT_TRUE(report().has("切换地图清除战场状态"));
    EXPECT_EQ(0, panel->m_nState);
    EXPECT_FALSE(panel->m_pBattleInfo->IsVisible());

    // The windows shown come back after the map UI is entered again.
    Rooms({{1, 2, 3, 0}});
    // The room record has opened the queue window, and this successful sign-up shows the state
    // button. These are the two windows to be remembered.
    Packet(PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP, scenetest::Record(6).U8(4, 0).U8(5, 1));
    // Remembering also hides the windows. Restoring brings back those that were visible, so the
    // wait queue stays hidden.
    panel->RememberVisibleDialogs();
    EXPECT_FALSE(panel->m_pBattleQueue->IsVisible() || panel->m_pBattleInfo->IsVisible());
    panel->RestoreVisibleDialogs();
    EXPECT_TRUE(panel->m_pBattleQueue->IsVisible());
    EXPECT_TRUE(panel->m_pBattleInfo->IsVisible());
    EXPECT_FALSE(panel->m_pWaitQueue->IsVisible());

    // Adds a queue row so that Reset has one to remove along with the state, the room list and the
    // windows.
    QueueState(0, 0);
    panel->Reset();
    EXPECT_EQ(0, panel->m_nState);
    EXPECT_FALSE(panel->m_pBattleQueue->IsVisible() || panel->m_pBattleInfo->IsVisible());
    EXPECT_EQ(0, RoomList()->GetCount());
    EXPECT_EQ(0, panel->m_pWaitQueue->GetRowCount()) << "no row is left without its entry";
}

}  // namespace
