// The messenger's chat dialogs as the player uses them: where they open,
// their title and lines, sending, saving and the pop-up flag, the remark
// windows, the face picker, and the chat list's blinking bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/common/MultiImageCtrl.h"
#include "client/messenger/MessengerControls.h"
#include "tests/client/messenger/MessengerFixture.h"
#include "tests/support/FrameDump.h"
#include "tools/testserver/MessengerScript.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/text/ChatFaceCache.h"

namespace {

using messengertest::MessengerFixture;
using testserver::MessengerContactEntry;

// The session is logged in and knows two contacts: Ann without a character id and Bob with the id
// 77. The tests open dialogs with Open, act through notifications and read the result from the
// dialog, its contact, the session's other windows and the record types that Sent returns.
class MessengerChatTest : public MessengerFixture {
protected:
    void SetUp() override {
        MessengerFixture::SetUp();
        // Each state of the bar gets an image under its own key, because the blinking test tells
        // the states apart by their images.
        for (const char* bar : {"Normal", "Active", "Pressed", "Effe", "disabled"})
            ImageAt(std::string("UIGame/UIQQ/ChatBar") + bar + ".mgff", std::string("bar") + bar, 81, 17, uitest::kGrey);
        ASSERT_NO_FATAL_FAILURE(StartServer());
        ASSERT_EQ(1, session->Init(&mgr(), nullptr));
        LogIn();
        Packet(0xE001, std::string("\x01\x03", 2));
        // The count is taken before the contacts arrive. The contact list itself makes the session
        // send nothing, so it does not disturb what Sent returns.
        first = Received(3).size();
        session->SetInGame(1);
        Packet(0xE004, testserver::MessengerContactListRecord({{"Ann", 0, 5, 1, 2, 0}, {"Bob", 0, 3, 0, 4, 77}}).bytes);
    }
    // The face cache is shared by the whole program and was made with this test's window manager,
    // so it goes before the base class tears its windows down. This also runs after tests that
    // never created the cache.
    void TearDown() override {
        ChatFaceCache::Destroy();
        MessengerFixture::TearDown();
    }
    // The types the server received since the set-up, once there are n.
    std::vector<uint16_t> Sent(size_t n) {
        std::vector<uint16_t> types;
        // The wait ends as soon as n records are there, but the loop takes in any further ones, so
        // comparing with an exact list also catches extra records.
        const auto records = Received(first + n);
        for (size_t i = first; i < records.size(); ++i) types.push_back(records[i].type);
        return types;
    }
    // ASSERT cannot be used in a function that returns a value, so a failure here does not stop
    // the test. Tests that need the dialog check the pointer themselves.
    UIQChatDialog* Open(const char* name) {
        EXPECT_EQ(1, session->OpenChat(name));
        return session->FindChatDialog(name);
    }
    static void Click(wsDialogBase* d, int id) { d->Notify(wsButton::kNotifyClick, id, nullptr); }
    size_t first = 0;
};

TEST_F(MessengerChatTest, DialogsOpenWhereTheLastOneClosedAndTheTitleShowsTheStatus) {
    UIQChatDialog* ann = Open("Ann");
    ASSERT_NE(nullptr, ann);
    EXPECT_EQ(315, ann->m_tWndRect.left);
    EXPECT_EQ(101, ann->m_tWndRect.top);
    EXPECT_EQ(266, ann->Width());
    EXPECT_EQ(353, ann->Height());
    EXPECT_EQ("#FFE292#Ann#C8C8C8#[STR_Q_STAT_5]", ann->m_pTitle->Text().GetText());
    MessengerContact* contact = ann->Contact();
    // Statuses 0 to 5 each have a title text. Status 6 does not change the title, so the last
    // round still finds the text that status 5 left there.
    for (int status = 0; status <= 6; ++status) {
        contact->status = status;
        ann->RefreshTitle();
        const int shown = status <= 5 ? status : 5;
        EXPECT_EQ("#FFE292#Ann#C8C8C8#[STR_Q_STAT_" + std::to_string(shown) + "]", ann->m_pTitle->Text().GetText())
            << "status 6 leaves the title";
    }
    // The dialog is moved before it is closed, so that Bob's dialog can be seen to open at 400,
    // 200 instead of at the default place.
    mgr().MoveWindow(ann, 400, 200, 266, 353, 0);
    Click(ann, UIQChatDialog::kCloseId);
    EXPECT_EQ(nullptr, session->FindChatDialog("Ann"));
    // The contact outlives its dialog, so its pointer has to be cleared on closing or it would
    // point to a window that is gone.
    EXPECT_EQ(nullptr, contact->chatDialog);
    UIQChatDialog* bob = Open("Bob");
    ASSERT_NE(nullptr, bob);
    EXPECT_EQ(400, bob->m_tWndRect.left);
    EXPECT_EQ(200, bob->m_tWndRect.top);
    Advance(1000);
    Render();
    ektest::DumpFrame(*frame(), "MessengerChat");
}

TEST_F(MessengerChatTest, SendingWritesTheOwnLineSendsItAndTakesBackADisabling) {
    UIQChatDialog* ann = Open("Ann");
    // Writing to a contact whose messages are disabled enables them again, as the check after the
    // sending shows.
    ann->Contact()->messagesDisabled = 1;
    Click(ann, UIQChatDialog::kSendId);
    ann->m_pInput->AppendString("hello");
    // Enter in the input sends just as the button does. The click before it found an empty input
    // and sent nothing, which leaves one record in all.
    ann->Notify(wsMultiEdit::kNotifyEnter, UIQChatDialog::kInputId, nullptr);
    EXPECT_EQ(std::vector<uint16_t>{0xF020}, Sent(1)) << "an empty input sends nothing";
    EXPECT_EQ(0, ann->Contact()->messagesDisabled);
    ASSERT_FALSE(ann->Lines().empty());
    // The string table gives this format as its own key, so the own line starts with the 18
    // characters of the key.
    EXPECT_EQ("FMT_Q_MYMESSAGE_SS", ann->Lines().back().second.substr(0, 18));
    EXPECT_EQ("", ann->InputText());
}

TEST_F(MessengerChatTest, ButtonsOfTheDialog) {
    UIQChatDialog* ann = Open("Ann");
    // The SMS button only posts a notice.
    Click(ann, UIQChatDialog::kSmsId);
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ("STR_Q_SMS_CLOSE", Notices().back());
    // Lines posted so far are dropped, so that the one left after the click is the one about
    // saving.
    chat.lines.clear();
    Click(ann, UIQChatDialog::kSaveId);
    ASSERT_EQ(1u, chat.lines.size());
    EXPECT_EQ(IChatChannels::kSystemChannel, chat.lines[0].first);
    // Only the start of the text is compared, so the check holds for whichever text beginning with
    // this key is posted.
    EXPECT_EQ(0u, chat.lines[0].second.find("STR_Q_SAVE_"));

    // Setting the state does not tell the dialog. The notification after it makes the dialog copy
    // the state to the contact.
    ann->m_pPopNewMsg->SetState(1);
    ann->Notify(wsCheckBox::kNotifyClick, UIQChatDialog::kPopId, ann->m_pPopNewMsg);
    EXPECT_EQ(1, ann->Contact()->popUp);

    mgr().MoveWindow(ann, 300, 100, 266, 353, 0);
    // The button shows the remark already kept with the contact and also asks the server for it
    // with 0xF041.
    ann->Contact()->remark = "my words";
    Click(ann, UIQChatDialog::kFriendRemarkId);
    EXPECT_EQ(std::vector<uint16_t>{0xF041}, Sent(1));
    ASSERT_NE(nullptr, ann->m_pRemark);
    EXPECT_TRUE(wsIsWindowVisible(ann->m_pRemark));
    // Both remark windows open relative to the dialog at 300, 100: the friend's 116 to the right
    // and 135 down, the own one 116 to the right and 147 down.
    EXPECT_EQ(416, ann->m_pRemark->m_tWndRect.left);
    EXPECT_EQ(235, ann->m_pRemark->m_tWndRect.top);
    EXPECT_NE(std::string::npos, ann->m_pRemark->m_pText->GetText().find("my words"));
    Click(ann, UIQChatDialog::kPlayerRemarkId);
    EXPECT_EQ(416, session->m_pMyRemark->m_tWndRect.left);
    EXPECT_EQ(247, session->m_pMyRemark->m_tWndRect.top);

    Click(ann, UIQChatDialog::kMinId);
    EXPECT_FALSE(wsIsWindowVisible(ann));
    EXPECT_NE(nullptr, session->FindChatDialog("Ann")) << "minimised, not closed";
}

TEST_F(MessengerChatTest, ADialogShownForAPlayerWithACharacterAsksForHisDetails) {
    UIQChatDialog* bob = Open("Bob");
    ASSERT_NE(nullptr, bob);
    // Bob's character id of 77 makes opening his dialog send 0xF060. Ann has the id 0, and opening
    // hers sends nothing.
    EXPECT_EQ(std::vector<uint16_t>{0xF060}, Sent(1));
}

TEST_F(MessengerChatTest, MoreUnreadFirstThenNamesDescending) {
    UIQChatDialog* ann = Open("Ann");
    UIQChatDialog* bob = Open("Bob");
    // Neither has unread messages, so the names decide and "Bob" comes before "Ann".
    EXPECT_TRUE(ChatDialogLess(bob, ann)) << "names descending";
    ann->m_nUnread = 2;
    EXPECT_TRUE(ChatDialogLess(ann, bob));
    // Two unread messages outweigh the name. The reverse comparison has to be false as well, since
    // a sort needs a strict order.
    EXPECT_FALSE(ChatDialogLess(bob, ann));
}

TEST_F(MessengerChatTest, AChatWithUnreadMessagesBlinksInTheListUntilItIsActivated) {
    UIQChatDialog* ann = Open("Ann");
    ann->m_nUnread = 3;
    wsQQChatList* list = session->m_pMessageTip->m_pList;
    ASSERT_NE(nullptr, list);
    std::vector<int> images;
    for (int i = 0; i < 3; ++i) {
        // Each step of 200 switches the image of the bar, which gives effect, normal, effect.
        list->Update(200);
        images.push_back(list->ImageOfRow(0));
    }
    EXPECT_EQ((std::vector<int>{list->Image(wsQQChatList::kEffect), list->Image(wsQQChatList::kNormal),
                                list->Image(wsQQChatList::kEffect)}),
              images);
    // Activating the dialog counts its messages as read, which takes away the reason for blinking.
    ann->OnActivate(1);
    EXPECT_EQ(0, ann->m_nUnread);
    list->Update(200);
    EXPECT_EQ(list->Image(wsQQChatList::kNormal), list->ImageOfRow(0));
}

TEST_F(MessengerChatTest, TheFacePickerPagesAndPutsTheFaceIntoTheInput) {
    // The faces come from the cache, so it has to exist before the picker opens. TearDown destroys
    // it.
    ASSERT_EQ(1, ChatFaceCache::Create(&mgr()));
    UIQChatDialog* ann = Open("Ann");
    Click(ann, UIQChatDialog::kFaceId);
    UIQFaceICO* picker = session->m_pFaceDialog;
    ASSERT_NE(nullptr, picker);
    EXPECT_TRUE(wsIsWindowVisible(picker));
    EXPECT_EQ(ann->m_tWndRect.left, picker->m_tWndRect.left);
    EXPECT_EQ(ann->m_tWndRect.top + 56, picker->m_tWndRect.top);
    // Pages count from 0 inside the grid and from 1 on the label, so page 1 reads "2".
    picker->ShowPage(1);
    EXPECT_STREQ("2", picker->m_pPage->Name());
    // Face 45 is the sixth cell of page 2; a gap between cells is no face.
    const ekRect& g = picker->m_pGrid->m_tWndRect;
    // Cells repeat every 31 pixels, so x = 5 * 31 + 10 lies in the cell of index 5. Page 1 starts
    // with face 40, four rows of ten after face 0, and 40 + 5 gives 45.
    EXPECT_EQ(45, picker->m_pGrid->FaceAt(g.left + 5 * 31 + 10, g.top + 10));
    // The last of the 31 pixels, at offset 30, is the gap.
    EXPECT_EQ(-1, picker->m_pGrid->FaceAt(g.left + 30, g.top + 10));
    picker->ShowPage(picker->m_pGrid->Pages() - 1);
    EXPECT_FALSE(picker->m_pDown->m_bEnabled) << "the last page";
    // Column 9 of row 3 is the last cell of a page. The last page is not filled that far, so the
    // cell holds no face.
    EXPECT_EQ(-1, picker->m_pGrid->FaceAt(g.left + 9 * 31 + 10, g.top + 3 * 31 + 10)) << "past the last face";
    picker->ShowPage(1);
    EXPECT_TRUE(picker->m_pDown->m_bEnabled);
    // Releasing the button over a face picks it: the picker hides and the dialog that opened it
    // gets "$" and the face number in three digits, here "$045".
    picker->m_pGrid->OnEvent(kLButtonUp, wsPackPoint(g.left + 5 * 31 + 10, g.top + 10), 0);
    EXPECT_FALSE(wsIsWindowVisible(picker));
    EXPECT_EQ("$045", ann->InputText());
}

}  // namespace
