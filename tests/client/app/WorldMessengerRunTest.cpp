// The messenger from the log-in into the world on loopback: the real game
// steps and scenes against the test server's role and world scripts, the
// messenger session installed as the program installs it and talking to
// the test server's messenger script on a server of its own. The role
// selection connects it, the login goes out with the role, the list of
// three contacts is sorted into its lists, a text goes to a friend, the
// friend's answer opens his chat and the end of the connection puts every
// contact offline.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "client/app/ClientStartup.h"
#include "client/messenger/CMessengerSession.h"
#include "client/messenger/MessengerControls.h"
#include "client/messenger/MessengerWindows.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "base/ekFormat.h"
#include "tests/client/app/WorldRunFixture.h"
#include "tools/testserver/MessengerScript.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

testserver::MessengerSettings Messenger() {
    testserver::MessengerSettings s;
    s.contacts = testserver::SampleMessengerContacts();
    s.pushSender = "Ann";
    s.pushText = "hi there";
    return s;
}

class WorldMessengerRunTest : public worldrun::WorldRunFixture {
protected:
    WorldMessengerRunTest() : WorldRunFixture(testserver::WorldSettings{}), messenger(Messenger()) {
        messenger.Install(&messengerScript);
    }
    void SetUp() override {
        messengerServer = std::make_unique<testserver::TestGameServer>(messengerScript, 30000);
        ASSERT_TRUE(messengerServer->Start());
        InstallMessengerSession();
        WorldRunFixture::SetUp();
    }
    void TearDown() override {
        // Before the game's windows go: the session's windows are theirs.
        DestroyMessenger();
        WorldRunFixture::TearDown();
        messengerServer->Stop();
    }
    std::string ExtraConfig() const override {
        return WorldRunFixture::ExtraConfig() + "[QQ]\r\nIP = 127.0.0.1\r\nPORT = " +
               std::to_string(messengerServer->Port()) + "\r\n";
    }
    std::vector<testserver::Record> Sent() const { return messengerServer->Received(); }

    testserver::Script messengerScript;
    testserver::MessengerScript messenger;
    std::unique_ptr<testserver::TestGameServer> messengerServer;
};

TEST_F(WorldMessengerRunTest, LogsInSortsContactsChatsAndGoesOfflineWhenTheServerCloses) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    CMessengerSession* session = CMessengerSession::GetInstance();
    ASSERT_EQ(session, static_cast<CMessengerSession*>(GetMessengerInterface()));
    ASSERT_TRUE(TurnUntil([&] { return session->AllContacts().size() == 3; }));
    EXPECT_EQ(5, session->GetStatus());
    EXPECT_EQ(3, session->GetHeadImageIndex());
    EXPECT_FALSE(session->HoldsPassword());

    // The login with the role's id and name, the account and the password
    // of the log-in; then the own remark and the contact list.
    const std::vector<testserver::Record> sent = Sent();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(0xF001, sent[0].type);
    ASSERT_EQ(80u, sent[0].bytes.size());
    EXPECT_EQ(testserver::kSampleRoleId, uint32_t(uint8_t(sent[0].bytes[0]) | uint8_t(sent[0].bytes[1]) << 8 |
                                                   uint8_t(sent[0].bytes[2]) << 16 | uint32_t(uint8_t(sent[0].bytes[3])) << 24));
    const std::string role = sent[0].bytes.substr(4, 17);
    EXPECT_EQ(session->GetName(), role.substr(0, role.find('\0')));
    EXPECT_EQ("hero", sent[0].bytes.substr(21, 4));
    EXPECT_EQ("pw12", sent[0].bytes.substr(38, 4));
    EXPECT_EQ(3, sent[0].bytes[72]);
    EXPECT_EQ(0xF041, sent[1].type);
    EXPECT_EQ(role, sent[1].bytes.substr(0, 17));
    EXPECT_EQ(0xF003, sent[2].type);
    EXPECT_EQ(std::string(8, '\0'), sent[2].bytes);

    // Ann online before Bob offline; Cid on the black list.
    ASSERT_EQ(2u, session->Friends().size());
    EXPECT_EQ("Ann", session->Friends()[0]->name);
    EXPECT_EQ("Bob", session->Friends()[1]->name);
    ASSERT_EQ(1u, session->Black().size());
    EXPECT_EQ("Cid", session->Black()[0]->name);

    // Server information reaches the map's bulletin.
    const int bulletinLines = res->m_GameBulletin.GetLineCount();
    const std::string info = testserver::MessengerMessageRecord("Sys", "Hero", 3, "news").bytes;
    session->OnPacket(0xF020, reinterpret_cast<const unsigned char*>(info.data()), info.size());
    EXPECT_EQ(bulletinLines + 1, res->m_GameBulletin.GetLineCount());

    // A text to Ann; her answer comes back pushed, and then the end.
    ASSERT_EQ(1, session->SendText("hello", "Ann"));
    ASSERT_TRUE(messengerServer->WaitForRecords(4, 3000));
    const testserver::Record text = Sent()[3];
    EXPECT_EQ(0xF020, text.type);
    ASSERT_EQ(61u, text.bytes.size());
    EXPECT_EQ("Ann", text.bytes.substr(25, 3));
    EXPECT_EQ("hello", text.bytes.substr(52, 5));
    ASSERT_TRUE(TurnUntil([&] { return !session->ChatDialogs().empty(); }));
    UIQChatDialog* chat = session->ChatDialogs()[0];
    EXPECT_EQ("Ann", chat->Contact()->name);
    EXPECT_EQ(1, chat->m_nUnread);
    ASSERT_EQ(1u, chat->Lines().size());
    EXPECT_EQ(ekFormat(GAME_TEXT("FMT_Q_FRIEND_MSG_SS"), "Ann", "hi there"), chat->Lines()[0].second);

    wsMessageBoxDlg* notices = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox);
    ASSERT_TRUE(TurnUntil([&] { return session->GetStatus() == 0; }));
    ASSERT_NE(nullptr, notices);
    ASSERT_FALSE(notices->GetNotices().empty());
    EXPECT_EQ(std::string(GAME_TEXT("STR_Q_DISCONN")), notices->GetNotices().back().text);
    EXPECT_LE(notices->GetNotices().back().remainingMs, 1000);
    for (const auto& contact : session->AllContacts())
        EXPECT_EQ(0, contact->status) << contact->name;
    EXPECT_EQ((std::vector<std::string>{"login " + session->GetName(), "friend list", "message to Ann: hello", "pushed",
                                        "closed"}),
              messenger.Lines());
}

}  // namespace

namespace {

// The windows on loopback: ALT+Z shows the friend list, a click on a
// friend opens the chat, its send button sends, and the answer waiting in
// an inactive chat blinks in the chat list.
TEST_F(WorldMessengerRunTest, TheFriendListOpensAChatWhoseAnswerBlinksInTheChatList) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    CMessengerSession* session = CMessengerSession::GetInstance();
    ASSERT_TRUE(TurnUntil([&] { return session->AllContacts().size() == 3; }));
    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x2C, kInputKeyDown | 0x2C, kModifierAlt, nullptr);
    ASSERT_TRUE(TurnUntil([&] { return wsIsWindowVisible(session->m_pFriendList) != 0; }));
    for (int i = 0; i < 20; ++i) Turn();  // faded in
    Dump("FriendList");
    UIQFriendList* friends = session->m_pFriendList->List(UIQMainPanel::kFriendsTab);
    ASSERT_NE(nullptr, friends);
    ClickAt(friends->m_tWndRect.left + 30, friends->m_tWndRect.top + 12);
    ASSERT_TRUE(TurnUntil([&] { return session->FindChatDialog("Ann") != nullptr; }));
    UIQChatDialog* chat = session->FindChatDialog("Ann");
    EXPECT_TRUE(wsIsWindowVisible(chat));
    chat->m_pInput->AppendString("hello");
    // The friend list in front: the answer finds the chat inactive.
    ClickAt(session->m_pFriendList->m_tWndRect.left + 60, session->m_pFriendList->m_tWndRect.top + 12);
    chat->Notify(wsButton::kNotifyClick, UIQChatDialog::kSendId, nullptr);
    const auto textSent = [&] {
        for (const testserver::Record& r : Sent())
            if (r.type == 0xF020 && r.bytes.size() >= 57 && r.bytes.substr(52, 5) == "hello")
                return true;
        return false;
    };
    ASSERT_TRUE(TurnUntil(textSent));
    ASSERT_TRUE(TurnUntil([&] { return chat->m_nUnread == 1; }));
    session->ToggleMessengerPanel();
    wsQQChatList* bars = session->m_pMessageTip->m_pList;
    std::set<int> shown;
    for (int i = 0; i < 40; ++i) {
        Turn();
        shown.insert(bars->ImageOfRow(0));
    }
    EXPECT_EQ((std::set<int>{bars->Image(wsQQChatList::kNormal), bars->Image(wsQQChatList::kEffect)}), shown);
    Dump("MessageTip");
}

}  // namespace
