// The messenger's small boxes as the player uses them: the add box, the
// answers to add requests, the send box, the search and its result pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/messenger/MessengerFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsListBox.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsInput.h"

namespace {

using messengertest::MessengerFixture;
using testserver::Record;

// Each test starts logged in, with the server holding the records of the login. The tests act as
// the player by passing notifications straight to a box, act as the server through Packet, and
// then check the box and the records that reached the server. The member first holds the record
// count at the end of the set-up, so Sent returns only what the test itself caused.
class MessengerBoxesTest : public MessengerFixture {
protected:
    void SetUp() override {
        MessengerFixture::SetUp();
        // A failed ASSERT in a helper only leaves the helper. The macro makes SetUp stop too, so
        // nothing goes on without a server.
        ASSERT_NO_FATAL_FAILURE(StartServer());
        ASSERT_EQ(1, session->Init(&mgr(), nullptr));
        LogIn();
        // The first byte 1 accepts the login, the second is the head image index, here 3.
        Packet(0xE001, std::string("\x01\x03", 2));
        // An accepted login makes the session send 0xF041 and 0xF003 after its first record.
        // Waiting for all three here keeps a late one from being counted as the test's own.
        first = Received(3).size();
    }
    // The records the server received since the set-up, once there are n.
    std::vector<Record> Sent(size_t n) {
        // When the wait times out, the expectation fails but the records are still returned. The
        // first ones had already arrived in SetUp, so the copy below starts inside the vector.
        const auto records = Received(first + n);
        return std::vector<Record>(records.begin() + long(first), records.end());
    }
    static int Click(wsDialogBase* box, int id) { return box->Notify(1, id, nullptr); }
    static bool Visible(wsDialogBase* box) { return wsIsWindowVisible(box) != 0; }
    void Show(wsDialogBase* box) { mgr().ShowWindow(box, 1); }
    size_t first = 0;
};

TEST_F(MessengerBoxesTest, AddSendsATrimmedNameAndBlanksSendNothing) {
    UIAddFriendDlg* box = session->m_pAddFriend;
    Show(box);
    // A name of blanks only counts as empty: nothing is sent and the box stays open.
    box->m_pFriendName->SetText("   ");
    Click(box, UIAddFriendDlg::kAddId);
    EXPECT_TRUE(Visible(box));
    box->m_pFriendName->SetText("Ann  ");
    // Enter in the name field takes the same way as the add button.
    box->Notify(wsEdit::kNotifyEnter, UIAddFriendDlg::kNameId, nullptr);
    EXPECT_FALSE(Visible(box));
    EXPECT_EQ("", box->EnteredName());
    const auto sent = Sent(1);
    // A record sent for the blanks would arrive first, and the name check below would then fail on
    // it.
    ASSERT_EQ(1u, sent.size()) << "the blanks sent nothing";
    EXPECT_EQ(0xF013, sent[0].type);
    // The explicit length keeps the zero in the expected bytes. A zero right after "Ann" shows
    // that the two trailing blanks were cut before sending.
    EXPECT_EQ(std::string("Ann\0", 4), sent[0].bytes.substr(0, 4));
}

TEST_F(MessengerBoxesTest, RequestsQueueOnceAndAreAnsweredInTurn) {
    uiqconfirm* box = session->m_pAddConfirm;
    // A request is 43 bytes: the name starts at byte 8 and the last byte holds the kind, where 1
    // asks to be added.
    auto request = [&](const std::string& name) {
        std::string r(43, '\0');
        r.replace(8, name.size(), name);
        r[42] = 1;
        Packet(0xF015, r);
    };
    request("Bob");
    // Bob is already waiting, so his second request is dropped and two of the three remain.
    request("Bob");
    request("Cid");
    ASSERT_EQ(2u, box->m_Requests.size());
    EXPECT_EQ(std::vector<std::string>{"STR_Q_REQ_ADD Bob"}, box->m_pMessage->m_vecLines);
    Render();
    ektest::DumpFrame(*frame(), "MessengerBoxes-AddConfirm");
    // An answer takes the front request off the queue. The box stays open and shows the next one
    // until the queue is empty.
    Click(box, uiqconfirm::kAcceptId);
    EXPECT_TRUE(Visible(box));
    EXPECT_EQ(std::vector<std::string>{"STR_Q_REQ_ADD Cid"}, box->m_pMessage->m_vecLines);
    Click(box, uiqconfirm::kRejectId);
    EXPECT_FALSE(Visible(box));
    const auto sent = Sent(2);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(0xF015, sent[0].type);
    // The answer goes back under the request's own type, with 2 for accepted and 3 for rejected in
    // byte 42. The asking player's name now starts at byte 25, 17 bytes after its place in the
    // request.
    EXPECT_EQ(2, sent[0].bytes[42]);
    EXPECT_EQ("Bob", sent[0].bytes.substr(25, 3));
    EXPECT_EQ(3, sent[1].bytes[42]);
    EXPECT_EQ("Cid", sent[1].bytes.substr(25, 3));
}

TEST_F(MessengerBoxesTest, TheSendBoxNeedsANameAndAText) {
    UIQSendMsgBox* box = session->m_pSendMsg;
    Show(box);
    box->m_pName->SetText("Ann");
    Click(box, UIQSendMsgBox::kSendId);
    EXPECT_TRUE(Visible(box)) << "no text";
    // This packet fills in the text of the box. The sixth byte is the terminating zero and does
    // not become part of the text.
    Packet(0xE061, std::string("hello\0", 6));
    EXPECT_EQ("hello", box->Text());
    Render();
    ektest::DumpFrame(*frame(), "MessengerBoxes-SendMsg");
    Click(box, UIQSendMsgBox::kSendId);
    EXPECT_FALSE(Visible(box));
    // Sending clears both fields, so the next use of the box does not start with the old message.
    EXPECT_EQ("", box->Name());
    EXPECT_EQ("", box->Text());
    const auto sent = Sent(1);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0xF020, sent[0].type);
}

TEST_F(MessengerBoxesTest, TheSearchPagesThroughItsResults) {
    UIQFindDlg* find = session->m_pFindDialog;
    UIQFindList* list = session->m_pFindList;
    // The kind starts as 2 and the mark of the same index shows it. The query below carries this
    // value in byte 18.
    EXPECT_EQ(2, find->m_nKind);
    EXPECT_TRUE(find->m_pMarks[2]->IsVisible());
    EXPECT_FALSE(find->m_pMarks[0]->IsVisible());
    Show(find);
    find->m_pInput->SetText("An");
    Click(find, UIQFindDlg::kFindId);
    EXPECT_FALSE(Visible(find));
    EXPECT_TRUE(Visible(list));
    EXPECT_EQ(0, list->m_pPrev->m_bEnabled);

    // A result record has the count in front, then 40 bytes for each entry from byte 4 on, each
    // beginning with the name.
    auto results = [&](int count) {
        std::string r(4 + count * 40, '\0');
        r[0] = char(count);
        for (int e = 0; e < count; ++e) {
            // The first name has 20 characters, more than the 16 that the list gives back as the
            // selected name.
            const std::string name = e == 0 ? std::string(20, 'x') : "P" + std::to_string(e);
            r.replace(4 + e * 40, std::min<size_t>(name.size(), 33), name.substr(0, 33));
        }
        Packet(0xE00A, r);
    };
    // Without a selected line both buttons only post the notice, which makes two of them.
    Click(list, UIQFindList::kSendId);
    Click(list, UIQFindList::kAddId);
    EXPECT_EQ(std::vector<std::string>(2, "STR_Q_SEL_USER"), Notices()) << "no line to pick";
    // Eight entries are a full page, after which another may follow. Seven mean that the results
    // have ended, so Next stays off.
    results(7);
    EXPECT_EQ(0, list->m_pNext->m_bEnabled);
    results(8);
    EXPECT_EQ(1, list->m_pNext->m_bEnabled);
    EXPECT_EQ(8, list->m_pList->GetCount());
    Render();
    ektest::DumpFrame(*frame(), "MessengerBoxes-FindList");

    list->m_pList->SetCurSel(0);
    EXPECT_EQ(std::string(16, 'x'), list->GetSelectedName());
    list->m_pList->SetCurSel(1);
    EXPECT_EQ("P1", list->GetSelectedName());

    // Previous is off on page 0. It is switched on by hand to show that the click neither goes
    // below page 0 nor sends a query, and switches the button off again.
    list->m_pPrev->Enable(1);
    Click(list, UIQFindList::kPrevId);
    EXPECT_EQ(0, list->m_pPrev->m_bEnabled);
    EXPECT_EQ(0, list->m_nPage);
    Click(list, UIQFindList::kNextId);
    EXPECT_EQ(0, list->m_pNext->m_bEnabled);
    EXPECT_EQ(1, list->m_nPage);
    // The two records are the query of the find button for page 0 and that of Next for page 1.
    // Byte 19 carries the page.
    const auto sent = Sent(2);
    ASSERT_EQ(2u, sent.size()) << "the previous page of page 0 is not asked for";
    for (const Record& r : sent)
        EXPECT_EQ(0xF018, r.type);
    EXPECT_EQ("An", sent[0].bytes.substr(1, 2));
    EXPECT_EQ(2, sent[0].bytes[18]);
    EXPECT_EQ(0, sent[0].bytes[19]);
    EXPECT_EQ(1, sent[1].bytes[19]);
}

// The request box stays open on Escape, so its queue still waits for an accept or a reject.
TEST_F(MessengerBoxesTest, EscapeCancelsEveryBoxButTheRequests) {
    const struct {
        const char* name;
        wsDialogBase* box;
        bool hides;
    } cases[] = {
        {"add", session->m_pAddFriend, true},
        {"send", session->m_pSendMsg, true},
        {"find", session->m_pFindDialog, true},
        {"results", session->m_pFindList, true},
        {"requests", session->m_pAddConfirm, false},
    };
    for (const auto& c : cases) {
        // Each box is shown first, since a box that was hidden all along would pass as cancelled.
        Show(c.box);
        c.box->OnEvent(wsKeyDown(kScanEscape), 0, 0);
        EXPECT_EQ(!c.hides, Visible(c.box)) << c.name;
    }
}

// The buffer size includes the terminating zero, so 4 bytes hold "abc". With 5 bytes there is room
// for four, but the two whole characters of "a" and the first pair take three and the next pair
// needs two more. A size of 0 gives an empty text.
TEST(MessengerFitTextTest, TextsAreCutToTheBufferOnACharacterBoundary) {
    const struct {
        std::string text;
        size_t buffer;
        std::string fitted;
    } cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"a\xC4\xE3\xBA\xC3", 5, "a\xC4\xE3"},  // the second character would be cut
        {"a\xC4\xE3\xBA\xC3", 6, "a\xC4\xE3\xBA\xC3"},
        {"abc", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fitted, FitText(c.text, c.buffer)) << c.text << " in " << c.buffer;
}

}  // namespace
