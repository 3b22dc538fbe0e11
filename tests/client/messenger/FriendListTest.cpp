// The messenger's friend list as the player uses it: its tabs and rows,
// what each row draws, the contact menus with their confirmations and the
// records they send.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/raster/ekPixelBufferOps.h"
#include "platform/window/Clipboard.h"
#include "platform/window/HeldKeys.h"
#include "tests/client/messenger/MessengerFixture.h"
#include "tests/support/FrameDump.h"
#include "tools/samplefolder/SampleImages.h"
#include "tools/testserver/MessengerScript.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"

namespace {

using messengertest::MessengerFixture;
using testserver::MessengerContactEntry;
using testserver::Record;

// Stands in for the physical Ctrl key. It is global because the hook is a plain function with
// nowhere else to keep state.
bool g_bCtrl = false;
// Answers yes for either Ctrl key while the flag is set. Any other scan code reads as not held, so
// no other modifier can leak into a click.
bool HeldCtrl(uint8_t scan) { return g_bCtrl && (scan == kScanLeftCtrl || scan == kScanRightCtrl); }

// 16-bit colours with five bits of red, six of green and five of blue, distinct so that one
// sampled pixel names the picture drawn. The mask clears the lowest bit of each channel: 0xF81F
// becomes 0xF01E.
constexpr uint16_t kHead0 = 0x001F, kHead3 = 0x07E0, kPassHead = 0xFFE0, kLeave = 0xF81F & 0xF7DE;

// Leaves each test with a logged-in session and the friend panel open. Contacts feeds it a list,
// the click helpers turn rows, tabs and menu items into screen points, and Sent reads back what
// reached the server.
class FriendListTest : public MessengerFixture {
protected:
    void SetUp() override {
        MessengerFixture::SetUp();
        // Heads 0 to 24 get pictures, so a contact may name a head that has none. Only head 3 has
        // its own normal colour; the rest share that of head 0.
        for (int i = 0; i < 25; ++i) {
            char stem[80];
            std::snprintf(stem, sizeof stem, "UIGame/UIHeadImage/menheadimage/%02d", i);
            const uint16_t colour = i == 3 ? kHead3 : kHead0;
            if (i == 3) {
                // A palette picture, which the offline look turns grey.
                ekPixelBuffer* picture = ekCreatePixelBuffer(20, 40, 20);
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 20; ++x) picture->rows[y][x] = colour;
                dir().write(std::string(stem) + "(normal).mgff", samplefolder::MgffOf({{picture, 0, 0}}, true));
                ekFreePixelBuffer(&picture);
            } else {
                ImageAt(std::string(stem) + "(normal).mgff", "n" + std::to_string(i), 20, 20, colour);
            }
            // The picture for a row under the cursor has one colour for all heads, so the
            // highlight can be recognised whichever head the contact uses.
            ImageAt(std::string(stem) + "(pass).mgff", "p" + std::to_string(i), 20, 20, kPassHead);
        }
        ImageAt("UIGame/UIQQ/leavenormal.mgff", "leave", 20, 20, kLeave);
        // The hook outlives a single test, so TearDown takes it out again. The flag is cleared
        // here too, since a test that stops at a failed ASSERT may leave it set.
        platform::SetHeldKeyHook(&HeldCtrl);
        g_bCtrl = false;
        // A fatal failure inside a helper only leaves that helper; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(StartServer());
        ASSERT_EQ(1, session->Init(&mgr(), nullptr)) << ::testing::PrintToString(report().lines());
        LogIn();
        Packet(0xE001, std::string("\x01\x03", 2));
        // Waits for the three records of the log-in and remembers how many have arrived, so that
        // Sent can skip them.
        first = Received(3).size();
        panel = session->m_pFriendList;
        ASSERT_NE(nullptr, panel);
        session->SetInGame(1);
        mgr().ShowWindow(panel, 1);
    }
    void TearDown() override {
        // This runs even when SetUp failed fatally, so it must not rely on panel being set.
        platform::SetHeldKeyHook(nullptr);
        MessengerFixture::TearDown();
    }
    // Sends a whole contact list as one record. An entry whose second field is 2 lands on the
    // black list; with that field left out, the contact shows among the friends.
    void Contacts(const std::vector<MessengerContactEntry>& entries) {
        Packet(0xE004, testserver::MessengerContactListRecord(entries).bytes);
    }
    // The types the server received since the set-up, once there are n.
    std::vector<uint16_t> Sent(size_t n) {
        std::vector<uint16_t> types;
        // The wait is for the total since log-in, hence first + n. Everything past first is
        // returned, not just n types, so a surplus record that has already arrived shows up in the
        // comparison. Repeated calls are cumulative: a later call returns the earlier records
        // again.
        const auto records = Received(first + n);
        for (size_t i = first; i < records.size(); ++i) types.push_back(records[i].type);
        return types;
    }
    // Tab 0 holds the friends, 1 the temporary contacts and 2 the black list.
    UIQFriendList* List(int tab) { return panel->List(tab); }
    // A frame once the windows just shown have faded in.
    void Draw() {
        Advance(1000);
        Render();
    }
    // A point on row r of a list, as the window manager hands it on.
    int RowX(const UIQFriendList* list) const { return list->m_tWndRect.left + 30; }
    // Rows are 25 pixels high and 12 aims at the middle: row 3 gives top + 87. The row is counted
    // from the top of the window, whatever the scroll position.
    int RowY(const UIQFriendList* list, int r) const { return list->m_tWndRect.top + r * 25 + 12; }
    void RightClickRow(int tab, int r) {
        UIQFriendList* list = List(tab);
        Mouse(kRButtonDown, RowX(list), RowY(list, r));
        Mouse(kRButtonUp, RowX(list), RowY(list, r));
    }
    void ClickRow(int tab, int r) {
        UIQFriendList* list = List(tab);
        Move(RowX(list), RowY(list, r));
        Click(RowX(list), RowY(list, r));
    }
    // The tabs are stacked downwards, 58 pixels apart, so tab 2 is clicked at top + 136.
    void SelectTab(int tab) {
        const ekRect& r = panel->m_pGroup->m_tWndRect;
        Click(r.left + 10, r.top + 58 * tab + 20);
    }
    // A click on the item, as the player picks it.
    void PickMenuItem(QQPopupMenu* menu, int item) {
        const int x = menu->m_tWndRect.left + QQPopupMenu::kItemX + 10;
        // Items count from zero below m_nItemTop; 13 pixels further down lands inside the chosen
        // one.
        const int y = menu->m_tWndRect.top + menu->m_nItemTop + QQPopupMenu::kItemH * item + 13;
        Move(x, y);
        Click(x, y);
    }

    UIQMainPanel* panel = nullptr;
    size_t first = 0;
};

TEST_F(FriendListTest, TheTabsShowTheirListAndTheScrollBarFollowsTheSelectedOne) {
    EXPECT_EQ(167, panel->Width());
    EXPECT_EQ(450, panel->Height());
    // The names are compared as text, and the trailing space is part of them.
    EXPECT_STREQ("FriendList ", List(0)->Name());
    EXPECT_STREQ("TempList ", List(1)->Name());
    EXPECT_STREQ("BlackList ", List(2)->Name());
    EXPECT_EQ(0, panel->CurrentTab());
    EXPECT_EQ(List(0), panel->m_pScroll->GetTarget());
    Contacts({{"Ann"}, {"Bad", 2}});
    Draw();
    ektest::DumpFrame(*frame(), "FriendList-friends");
    SelectTab(2);
    EXPECT_EQ(2, panel->CurrentTab());
    EXPECT_EQ(List(2), panel->m_pScroll->GetTarget());
    EXPECT_TRUE(List(2)->IsVisible());
    EXPECT_FALSE(List(0)->IsVisible());
    Draw();
    ektest::DumpFrame(*frame(), "FriendList-black");
    SelectTab(1);
    Draw();
    ektest::DumpFrame(*frame(), "FriendList-temporary");

    Key(wsKeyDown(kScanEscape));
    EXPECT_FALSE(wsIsWindowVisible(panel)) << "Escape closes it";
}

TEST_F(FriendListTest, RowsScrollFifteenAtATime) {
    std::vector<MessengerContactEntry> many;
    for (int i = 0; i < 20; ++i) many.push_back({"F" + std::to_string(10 + i)});
    Contacts(many);
    UIQFriendList* list = List(0);
    // Twenty contacts less the fifteen rows in view leave five steps.
    EXPECT_EQ(5, list->GetMaxScrollPos());
    list->SetScrollPos(-1);
    // Position 21 is refused rather than clamped; clamping would leave the list at 5.
    list->SetScrollPos(21);
    EXPECT_EQ(0, list->GetScrollPos()) << "out of the contacts: ignored";
    Mouse(kInputWheelDown, RowX(list), RowY(list, 0));
    EXPECT_EQ(1, list->GetScrollPos());
    Mouse(kInputWheelUp, RowX(list), RowY(list, 0));
    // One step down is followed by two up, so the second has to stop at the top instead of going
    // to -1.
    Mouse(kInputWheelUp, RowX(list), RowY(list, 0));
    EXPECT_EQ(0, list->GetScrollPos());
}

// In these entries the second field is the relation, the third the state and the last the head.
// State 5 draws the normal head, 0 the grey one and 3 the away picture.
TEST_F(FriendListTest, EachRowDrawsItsHeadByStateAndItsNameByRelation) {
    // Head 30 is past the table: head 0. Offline: the grey picture.
    Contacts({{"Ann", 0, 5, 1, 30}, {"Bob", 0, 0, 1, 3}, {"Cat", 0, 3, 1, 3}, {"Gm", 3, 5, 1, 3},
              {"Gre", 1, 5, 1, 3}});
    const UIQFriendList* list = List(0);
    ASSERT_EQ(5u, session->Friends().size());
    std::vector<std::string> order;
    // Rows are looked up in the session's own order, so the test does not depend on the order in
    // which the contacts were sent.
    for (const MessengerContact* c : session->Friends()) order.push_back(c->name);
    auto row = [&](const std::string& name) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == name)
                return int(i);
        return -1;
    };
    // Parks the cursor away from the list, otherwise a row could be drawn highlighted and its head
    // would have the wrong colour.
    Move(0, 0);
    Draw();
    ektest::DumpFrame(*frame(), "FriendList-rows");
    // Five pixels in from the corner of a row falls inside its 20-pixel head.
    const int x = list->m_tWndRect.left + 5, top = list->m_tWndRect.top + 5;
    EXPECT_EQ(kHead0, Pixel(x, top + 25 * row("Ann")));
    const uint16_t grey = Pixel(x, top + 25 * row("Bob"));
    EXPECT_NE(kHead3, grey);
    // Red and blue have five bits against six for green, so they are doubled before comparing. A
    // grey of 0x7BEF gives 30, 31 and 30, within the tolerance of 2, while the untouched green
    // head gives 0, 63 and 0.
    const int red = (grey >> 11) * 2, green = grey >> 5 & 0x3F, blue = (grey & 0x1F) * 2;
    EXPECT_LE(std::abs(red - green), 2) << "no colour left";
    EXPECT_LE(std::abs(blue - green), 2) << "no colour left";
    EXPECT_EQ(kLeave, Pixel(x, top + 25 * row("Cat"))) << "away";
    EXPECT_EQ(kHead3, Pixel(x, top + 25 * row("Gre")));
    // Tells which of the master, green and plain name colours occur in row r, in that order.
    // Expecting the whole triple also proves that the other two colours are absent.
    auto nameColours = [&](int r) {
        const ekRect area{list->m_tWndRect.left + 20, list->m_tWndRect.top + 25 * r,
                          list->m_tWndRect.right, list->m_tWndRect.top + 25 * r + 25};
        return std::vector<bool>{Bounds(area, UIQFriendList::kMasterColour).right > 0,
                                 Bounds(area, UIQFriendList::kGreenColour).right > 0,
                                 Bounds(area, UIQFriendList::kNameColour).right > 0};
    };
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<bool>{true, false, false}), nameColours(row("Gm")));
    EXPECT_EQ((std::vector<bool>{false, true, false}), nameColours(row("Gre")));
    EXPECT_EQ((std::vector<bool>{false, false, true}), nameColours(row("Ann")));

    // The row under the cursor lights.
    Move(RowX(list), RowY(list, row("Gre")));
    Draw();
    EXPECT_EQ(kPassHead, Pixel(x, top + 25 * row("Gre")));
}

TEST_F(FriendListTest, AClickChatsACtrlClickCopiesAndARightClickOpensTheContactsMenu) {
    Contacts({{"Ann"}, {"Bad", 2}});
    ClickRow(0, 0);
    EXPECT_NE(nullptr, session->FindChatDialog("Ann"));
    g_bCtrl = true;
    // Emptied first, so that the name found afterwards must come from the click.
    platform::SetClipboardText("");
    ClickRow(0, 0);
    EXPECT_EQ("Ann", platform::GetClipboardText());
    g_bCtrl = false;

    RightClickRow(0, 3);
    EXPECT_FALSE(wsIsWindowVisible(session->m_pFriendPop)) << "below the last contact";
    RightClickRow(0, 0);
    ASSERT_TRUE(wsIsWindowVisible(session->m_pFriendPop));
    // The menu is placed by the row, not the cursor: the click was at left + 30 and top + 12.
    EXPECT_EQ(List(0)->m_tWndRect.left + 20, session->m_pFriendPop->m_tWndRect.left);
    EXPECT_EQ(List(0)->m_tWndRect.top, session->m_pFriendPop->m_tWndRect.top);
    Draw();
    ektest::DumpFrame(*frame(), "FriendList-menu");
}

TEST_F(FriendListTest, MenuItemsConfirmFirstAndSendWhatTheyChange) {
    Contacts({{"Ann"}, {"Bad", 2}});
    RightClickRow(0, 0);
    PickMenuItem(session->m_pFriendPop, 3);
    EXPECT_FALSE(wsIsWindowVisible(session->m_pFriendPop)) << "a pick closes the menu";
    UIAffirmBox* box = session->m_pAffirmBox;
    ASSERT_TRUE(wsIsWindowVisible(box));
    // Only the first 21 characters, the length of the message key, are compared; whatever follows
    // the key is ignored.
    EXPECT_EQ("FMT_Q_REMOVE_FRIEND_S", std::string(box->m_pMessage->Name()).substr(0, 21));
    Draw();
    ektest::DumpFrame(*frame(), "FriendList-AffirmBox");
    box->Notify(wsButton::kNotifyClick, UIAffirmBox::kRejectId, nullptr);
    EXPECT_FALSE(wsIsWindowVisible(box));
    RightClickRow(0, 0);
    PickMenuItem(session->m_pFriendPop, 3);
    box->Notify(wsButton::kNotifyClick, UIAffirmBox::kAcceptId, nullptr);
    // Had the rejected round sent anything, a second type would stand in this list.
    EXPECT_EQ(std::vector<uint16_t>{0xF014}, Sent(1)) << "only the accepted removal";

    // Messages off, then the same row offers them on again.
    RightClickRow(0, 0);
    // Ann still has row 0 although her removal was sent, as no new contact list has come in since.
    PickMenuItem(session->m_pFriendPop, 2);
    EXPECT_EQ(4, box->m_nAction);
    box->Notify(wsButton::kNotifyClick, UIAffirmBox::kAcceptId, nullptr);
    EXPECT_EQ(1, session->IsMessagesDisabled("Ann"));
    RightClickRow(0, 0);
    PickMenuItem(session->m_pFriendPop, 2);
    EXPECT_EQ(5, box->m_nAction);

    // Off the black list and asked to be a friend, in that order.
    box->Notify(wsButton::kNotifyClick, UIAffirmBox::kRejectId, nullptr);
    SelectTab(2);
    RightClickRow(2, 0);
    ASSERT_TRUE(wsIsWindowVisible(session->m_pBlackPop));
    PickMenuItem(session->m_pBlackPop, 0);
    // The leading 0xF014 is the removal from earlier in the test. Switching messages off added no
    // record, and this black list item sends its two without an accepted confirmation.
    EXPECT_EQ((std::vector<uint16_t>{0xF014, 0xF032, 0xF013}), Sent(3));
}

TEST_F(FriendListTest, AConfirmedActionDoesWhatItsCodeSays) {
    Contacts({{"Ann"}, {"Bad", 2}});
    // The cases share one session and run in order, so each starts from the state the last one
    // left. Ann's messages are switched off again just before action 1 to show that removing her
    // also clears that setting.
    const struct {
        const char* name;
        int action;
        std::vector<uint16_t> sent;
        int disabled;
    } cases[] = {
        {"Ann", 4, {}, 1}, {"Ann", 5, {}, 0}, {"Ann", 4, {}, 1}, {"Ann", 1, {0xF014}, 0},
        {"Ann", 2, {0xF031}, 0}, {"Ann", 7, {0xF031}, 0}, {"Bad", 3, {0xF032}, 0},
        {"Bad", 6, {0xF032, 0xF013}, 0},
    };
    size_t total = 0;
    std::vector<uint16_t> want;
    for (const auto& c : cases) {
        EXPECT_EQ(1, session->ConfirmAction(c.name, c.action)) << c.action;
        EXPECT_EQ(c.disabled, session->IsMessagesDisabled(c.name)) << c.action;
        // The expected types are gathered across the cases and compared once at the end, which
        // checks their order as well as their number.
        want.insert(want.end(), c.sent.begin(), c.sent.end());
        total += c.sent.size();
    }
    EXPECT_EQ(want, Sent(total));
    // An empty name is turned down with 0.
    EXPECT_EQ(0, session->ConfirmAction("", 1));
}

TEST_F(FriendListTest, TheButtonsOpenTheFindSendAndAddWindows) {
    // The find window comes last on purpose: the focus check after the loop needs it to be the
    // latest one opened.
    const struct {
        int id;
        wsDialogBase* window;
    } cases[] = {{UIQMainPanel::kAddId, session->m_pAddFriend},
                 {UIQMainPanel::kSendId, session->m_pSendMsg},
                 {UIQMainPanel::kFindId, session->m_pFindDialog}};
    for (const auto& c : cases) {
        panel->Notify(wsButton::kNotifyClick, c.id, nullptr);
        EXPECT_TRUE(wsIsWindowVisible(c.window)) << c.id;
    }
    EXPECT_EQ(session->m_pFindDialog->m_pInput, g_pFocusCtrl);
    panel->Notify(wsButton::kNotifyClick, UIQMainPanel::kCloseId, nullptr);
    EXPECT_FALSE(wsIsWindowVisible(panel));
}

}  // namespace
