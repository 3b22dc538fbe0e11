// What the server's packets do to the session: the login result, the
// contacts and their lists, status echoes, messages of every kind, add
// requests and search results, remarks for the inspect window, and
// records too short for their fields.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/messenger/MessengerRecords.h"
#include "tests/client/messenger/MessengerFixture.h"
#include "tools/testserver/MessengerScript.h"

namespace {

using messengertest::MessengerFixture;
using messengertest::Name17;
using testserver::MessengerContactEntry;

// The tests play the server: each feeds packets to a logged-in session and checks the contacts,
// windows, notices, posted lines or log that come of it. Sent gives the types of the records the
// session sent in answer, leaving out those of the login.
class MessengerHandlersTest : public MessengerFixture {
protected:
    void SetUp() override {
        MessengerFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartServer());
        ASSERT_EQ(1, session->Init(&mgr(), nullptr));
        LogIn();
        Packet(0xE001, std::string("\x01\x03", 2));
        // The login record and the two requests that follow an accepted login are awaited here, so
        // that later counts start after them.
        first = Received(3).size();
    }
    // Sends a whole contact list under 0xE004. An entry gives the name, the kind of relation and
    // the status first, and the character id last.
    void Contacts(const std::vector<MessengerContactEntry>& entries) {
        Packet(0xE004, testserver::MessengerContactListRecord(entries).bytes);
    }
    // Keeps the order of the list, so the tests can check the sorting along with the members.
    std::vector<std::string> Names(const ContactList& list) {
        std::vector<std::string> names;
        for (const MessengerContact* c : list) names.push_back(c->name);
        return names;
    }
    // The types the server received since the set-up, once there are n.
    std::vector<uint16_t> Sent(size_t n) {
        std::vector<uint16_t> types;
        const auto records = Received(first + n);
        for (size_t i = first; i < records.size(); ++i) types.push_back(records[i].type);
        return types;
    }
    size_t first = 0;
};

TEST_F(MessengerHandlersTest, ARefusedLoginForgetsTheAccount) {
    // The session of the set-up is already logged in, so a new one takes its place. It is not
    // initialised, as the refusal needs none of the messenger's windows.
    session = std::make_unique<CMessengerSession>();
    session->SetLoginInfo("acct", "pw", 0);
    session->Connect("Hero", 1);
    // The first byte 0 refuses the login. The length has to be given, because a plain literal
    // would end at that zero and make an empty string.
    Packet(0xE001, std::string("\x00\x05", 2));
    EXPECT_EQ(0, session->GetStatus());
    EXPECT_EQ("", session->GetAccount());
    EXPECT_EQ("", session->GetName());
    EXPECT_FALSE(session->HoldsPassword());
    // The 5 in the second byte is not taken as a head image: after a refusal the index stays
    // 0xFFFF.
    EXPECT_EQ(0xFFFF, session->GetHeadImageIndex());
    EXPECT_EQ(std::vector<std::string>{"STR_Q_LOGIN_FAILED"}, Notices());
}

TEST_F(MessengerHandlersTest, AnAcceptedLoginAsksForTheOwnRemarkAndTheFriendList) {
    EXPECT_EQ(5, session->GetStatus());
    EXPECT_EQ(3, session->GetHeadImageIndex());
    // No wait is needed, as SetUp already waited for these three records.
    const auto records = server->Received();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(0xF041, records[1].type);
    // The request for the remark holds the 17-byte name field and seven zero bytes, 24 in all. It
    // asks for the player's own remark by his own name.
    EXPECT_EQ(Name17("Hero") + std::string(7, '\0'), records[1].bytes);
    EXPECT_EQ(0xF003, records[2].type);
    EXPECT_EQ(std::string(8, '\0'), records[2].bytes);
}

TEST_F(MessengerHandlersTest, TheListSortsContactsIntoTheirListsAndOrder) {
    // Kind 2 goes to the black list and kind 4 to the service list. The others here, the unknown
    // 99 among them, count as friends.
    Contacts({{"Zed", 0, 5, 1, 0, 1}, {"Amy", 0, 0, 1, 0, 2}, {"Gm", 3, 0, 1, 0, 3}, {"Bad", 2, 5, 1, 0, 4},
              {"Help", 4, 5, 1, 0, 5}, {"Odd", 99, 5, 1, 0, 6}, {"Bob", 0, 5, 1, 0, 7}});
    // The higher kind comes first, so 99 is followed by 3. Of those with kind 0, Bob and Zed have
    // status 5 and go by name, and Amy with status 0 is last.
    EXPECT_EQ((std::vector<std::string>{"Odd", "Gm", "Bob", "Zed", "Amy"}), Names(session->Friends()));
    EXPECT_EQ(std::vector<std::string>{"Bad"}, Names(session->Black()));
    EXPECT_EQ(std::vector<std::string>{"Help"}, Names(session->Service()));
    EXPECT_EQ("Help", session->GetServiceName());
    EXPECT_EQ(7u, session->AllContacts().size());
    // The same names again: the contacts move, none is added.
    Contacts({{"Zed", 2, 5, 1, 0, 1}});
    // Zed now has kind 2, so he leaves the friends for the black list, where the name puts him
    // after "Bad".
    EXPECT_EQ((std::vector<std::string>{"Bad", "Zed"}), Names(session->Black()));
    EXPECT_EQ(7u, session->AllContacts().size());
}

TEST_F(MessengerHandlersTest, ListEntriesStopAtTheRecord) {
    std::string list = testserver::MessengerContactListRecord({{"Ann"}, {"Bob"}}).bytes;
    list[0] = 9;  // nine announced, two there
    list.resize(list.size() - 1);  // and the second cut short
    ektest::ReportCapture log;
    Packet(0xE004, list);
    // Ann's entry is complete and is kept. Bob's lacks its last byte, so reading stops before it,
    // whatever count the record announces.
    EXPECT_EQ(std::vector<std::string>{"Ann"}, Names(session->Friends()));
    EXPECT_TRUE(log.has("OnContactList"));
}

TEST_F(MessengerHandlersTest, EveryContactRecordAsksForDetailsAndAnUnknownNameIsTemporary) {
    // A single contact record for a name the session does not know puts the player among the
    // strangers, even with kind 0.
    Packet(0xE003, testserver::MessengerContactBytes({"Ann", 0, 5, 1, 0, 9}));
    EXPECT_EQ(std::vector<std::string>{"Ann"}, Names(session->Strangers()));
    // Ann is known by now, so the record with kind 1 moves her to the friends instead of adding a
    // second contact.
    Packet(0xE003, testserver::MessengerContactBytes({"Ann", 1, 5, 1, 0, 9}));
    EXPECT_TRUE(session->Strangers().empty());
    EXPECT_EQ(std::vector<std::string>{"Ann"}, Names(session->Friends()));
    // Each of the two records was answered with a request for details.
    EXPECT_EQ((std::vector<uint16_t>{0xF060, 0xF060}), Sent(2));
}

TEST_F(MessengerHandlersTest, StatusEchoesPostOnlyChangesOfFriends) {
    Contacts({{"Ann", 0, 5}, {"Bad", 2, 5}});
    // A status echo is the 17-byte name field followed by one status byte.
    auto echo = [&](const std::string& name, int status) { Packet(0xF005, Name17(name) + std::string(1, char(status))); };
    echo("Nobody", 0);
    // Ann already has status 5, so there is no change to post.
    echo("Ann", 5);
    EXPECT_TRUE(chat.lines.empty());
    echo("Ann", 3);
    echo("Bad", 0);  // no friend
    echo("Ann", 6);  // no text for 6
    // Five echoes give two lines, those of Ann changing to 3 and to 6. The second has nothing
    // after the bar, as status 6 has no text here.
    ASSERT_EQ(2u, chat.lines.size());
    EXPECT_EQ(std::make_pair(7, std::string("STR_Q_STAT Ann|STR_Q_STAT_3")), chat.lines[0]);
    EXPECT_EQ(std::make_pair(7, std::string("STR_Q_STAT Ann|")), chat.lines[1]);
    // Bad's change is not posted, but his status is still updated.
    EXPECT_EQ(0, session->Black()[0]->status);
}

TEST_F(MessengerHandlersTest, AMessageOpensTheSendersChatWithOneUnreadLine) {
    // Ann starts with status 0, so that the change made by her message can be seen below.
    Contacts({{"Ann", 0, 0}});
    Packet(0xF020, testserver::MessengerMessageRecord("Ann", "Hero", 0, "hi bad").bytes);
    ASSERT_EQ(1u, session->ChatDialogs().size());
    // This local name hides the fixture's chat, which holds the lines posted to the channels.
    UIQChatDialog* chat = session->ChatDialogs()[0];
    EXPECT_EQ("Ann", chat->Contact()->name);
    ASSERT_EQ(1u, chat->Lines().size());
    // The format shows the sender and the text. The word filter has replaced "bad" with three
    // asterisks.
    EXPECT_EQ("FMT_Q_FRIEND_MSG_SS Ann|hi ***", chat->Lines()[0].second);
    EXPECT_EQ(1, session->GetUnreadCount());
    // A message from Ann also raises her status from 0 to 5.
    EXPECT_EQ(5, chat->Contact()->status);
    EXPECT_EQ("Ann", session->GetCurrentPartner());
}

TEST_F(MessengerHandlersTest, ADisabledSenderIsOnlyLogged) {
    Contacts({{"Ann", 0, 5}});
    // This has to come after the contact list, since the setting belongs to a contact that must be
    // known by name.
    session->SetMessagesDisabled("Ann", 1);
    ektest::ReportCapture log;
    Packet(0xF020, testserver::MessengerMessageRecord("Ann", "Hero", 0, "hi").bytes);
    EXPECT_TRUE(log.has("Recv Disabled User [Hero] Message [hi]"));
    // The message neither opens a dialog nor counts as unread. The log line is its only trace.
    EXPECT_TRUE(session->ChatDialogs().empty());
    EXPECT_EQ(0, session->GetUnreadCount());
}

TEST_F(MessengerHandlersTest, ServerInformationGoesToTheSystemChannelAndBoardsToChannelSix) {
    // The third argument is the kind of message. Kind 3 goes to channel 7 without its sender, kind
    // 6 to channel 6 with the sender and the filtered text, and kind 9 is dropped.
    Packet(0xF020, testserver::MessengerMessageRecord("Sys", "Hero", 3, "news").bytes);
    Packet(0xF020, testserver::MessengerMessageRecord("Gm", "Hero", 6, "bad board").bytes);
    Packet(0xF020, testserver::MessengerMessageRecord("Gm", "Hero", 9, "dropped").bytes);
    ASSERT_EQ(2u, chat.lines.size());
    EXPECT_EQ(std::make_pair(7, std::string("STR_Q_SERVERINFO news")), chat.lines[0]);
    EXPECT_EQ(std::make_pair(6, std::string("STR_Q_BOARDINFO Gm|*** board")), chat.lines[1]);
    // None of these kinds opens a chat with the sender.
    EXPECT_TRUE(session->ChatDialogs().empty());
}

TEST_F(MessengerHandlersTest, AnAcceptedRequestOfALongNameIsIgnored) {
    // The answer has the layout of a request: the name from byte 8 and the kind in byte 42, where
    // 2 means accepted and 1 is a new request.
    auto answer = [&](const std::string& name, int kind) {
        std::string r(43, '\0');
        r.replace(8, name.size(), name);
        r[42] = char(kind);
        Packet(0xF015, r);
    };
    // 17 characters fill the name field and leave no room for a terminating zero. Such an answer
    // adds no friend and posts no notice.
    answer(std::string(17, 'n'), 2);
    EXPECT_TRUE(session->Friends().empty());
    EXPECT_TRUE(Notices().empty());
    answer("Ann", 2);
    EXPECT_EQ(std::vector<std::string>{"Ann"}, Names(session->Friends()));
    // A friend added by an accepted request is marked with origin 1. The session also posts a
    // notice and sends one 0xF004.
    EXPECT_EQ(1, session->Friends()[0]->origin);
    EXPECT_EQ(std::vector<std::string>{"STR_Q_ADD_TIP Ann"}, Notices());
    EXPECT_EQ(std::vector<uint16_t>{0xF004}, Sent(1));
    // Kind 1 adds no contact. It is put into the queue of the confirm box, which then opens.
    answer("Bob", 1);
    ASSERT_EQ(1u, session->m_pAddConfirm->m_Requests.size());
    EXPECT_EQ("Bob", session->m_pAddConfirm->m_Requests[0].name);
    EXPECT_EQ(1, wsIsWindowVisible(session->m_pAddConfirm));
}

TEST_F(MessengerHandlersTest, SearchResultsTakeSixteenNameBytesAndStopAtTheRecord) {
    // The announced count and the number of entries are separate, so that a record can promise
    // more than it holds.
    auto results = [&](uint32_t count, size_t entries, const std::string& name) {
        std::string r(4 + entries * 40, '\0');
        // The count is written with its lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
        for (int i = 0; i < 4; ++i) r[i] = char(count >> (8 * i));
        for (size_t e = 0; e < entries; ++e) {
            r.replace(4 + e * 40, std::min<size_t>(name.size(), 33), name.substr(0, 33));
            // Byte 33 of an entry, right after the name field, is the sex. It comes back as
            // "STR_Q_SEX_1" in the line.
            r[4 + e * 40 + 33] = 1;
        }
        Packet(0xE00A, r);
    };
    results(7, 7, "Ann");
    // Seven entries do not fill a page of eight, so there is no next one.
    EXPECT_EQ(0, session->m_pFindList->m_bNextEnabled);
    ASSERT_EQ(7u, session->m_pFindList->m_Lines.size());
    // Each line is a row of fixed columns, 64 characters in all. The name takes the first 21 and
    // the sex starts right after it.
    EXPECT_EQ(64u, session->m_pFindList->m_Lines[0].size());
    EXPECT_EQ("Ann", session->m_pFindList->m_Lines[0].substr(0, 3));
    EXPECT_EQ("STR_Q_SEX_1", session->m_pFindList->m_Lines[0].substr(21, 11));
    // Reading stops after the eight entries the record really holds. They fill the page, so Next
    // is enabled.
    results(1000, 8, std::string(30, 'x'));
    EXPECT_EQ(1, session->m_pFindList->m_bNextEnabled);
    ASSERT_EQ(8u, session->m_pFindList->m_Lines.size());
    // The 30 characters are cut to 16, and five blanks fill the name column up to 21.
    EXPECT_EQ(std::string(16, 'x') + std::string(5, ' '), session->m_pFindList->m_Lines[0].substr(0, 21));
}

TEST_F(MessengerHandlersTest, TheRemarkDialogStaysOnTheScreenAndGetsTheOwnRemark) {
    // At 700, 500 the dialog would reach beyond the screen, so it is moved 114 to the left and 48
    // up.
    session->ShowMyRemarkAt(700, 500);
    EXPECT_EQ(586, session->m_pMyRemark->m_tWndRect.left);
    EXPECT_EQ(452, session->m_pMyRemark->m_tWndRect.top);
    EXPECT_EQ(1, wsIsWindowVisible(session->m_pMyRemark));
    // A remark record has the name in its first 33 bytes and the text after them. The two zeros
    // left over at the end are not part of the text.
    std::string remark(40, '\0');
    remark.replace(0, 4, "Hero");
    remark.replace(33, 5, "mine!");
    Packet(0xE014, remark);
    EXPECT_EQ("mine!", session->m_pMyRemark->Text());
    // OK sends the edited remark, Cancel asks for the kept one back.
    session->m_pMyRemark->SetText("new words");
    session->m_pMyRemark->Notify(1, UIMyRemarkDlg::kOkId, nullptr);
    EXPECT_EQ(0, wsIsWindowVisible(session->m_pMyRemark));
    // The notification reaches the dialog although OK has just hidden it, so it need not be shown
    // again first.
    session->m_pMyRemark->Notify(1, UIMyRemarkDlg::kCancelId, nullptr);
    EXPECT_EQ((std::vector<uint16_t>{0xF040, 0xF041}), Sent(2));
    // The first record after the set-up is the one sent by OK, and it begins with the text itself.
    EXPECT_EQ(0u, Received(first + 2)[first].bytes.find("new words"));
}

TEST_F(MessengerHandlersTest, ARemarkReachesTheInspectWindowOfThatPlayerOnly) {
    // The inspect window is not the messenger's own. The session has to find it through the window
    // manager, so it is created there under this name.
    auto* inspect = mgr().TCreateWindow<CUIPlayerDescry>("PlayerDescry", 0, 0, 0, 240, 430);
    ASSERT_NE(nullptr, inspect);
    inspect->m_Info.m_strName = "Bob";
    // The text runs to the end of the record without a terminating zero.
    auto remarkOf = [](const std::string& name, const std::string& text) {
        std::string r(33, '\0');
        r.replace(0, name.size(), name);
        return r + text;
    };
    // The window shows Bob, so a remark of Ann must leave it empty.
    Packet(0xE014, remarkOf("Ann", "hers"));
    EXPECT_EQ("", inspect->m_strText);
    Packet(0xE014, remarkOf("Bob", "his words"));
    EXPECT_EQ("his words", inspect->m_strText);
}

TEST(MessengerRecordsTest, TextsEndAtTheirFieldOrTheRecord) {
    // The length 6 keeps the zero inside the literal. With the 26 letters the record has 32 bytes
    // and no further zero after the fourth byte.
    const std::string r = std::string("Ann\0xx", 6) + "abcdefghijklmnopqrstuvwxyz";
    const auto* bytes = reinterpret_cast<const unsigned char*>(r.data());
    // The text ends at the zero, so the "xx" behind it is not read.
    EXPECT_EQ("Ann", messengerrecords::TextAt(bytes, r.size(), 0));
    EXPECT_EQ("abcdefghijklmnopqrstuvwxyz", messengerrecords::TextAt(bytes, r.size(), 6));
    // The last argument limits the field to three bytes, although more letters follow.
    EXPECT_EQ("abc", messengerrecords::TextAt(bytes, r.size(), 6, 3));
    // A name ends after 16 bytes at the latest, here at "p", the sixteenth letter.
    EXPECT_EQ("abcdefghijklmnop", messengerrecords::NameAt(bytes, r.size(), 6));
    // Only three bytes are left in the record, so the name ends there and not at its limit.
    EXPECT_EQ("xyz", messengerrecords::NameAt(bytes, r.size(), r.size() - 3));
    // An offset at the very end gives an empty text, and so does a null record, whatever size is
    // passed with it.
    EXPECT_EQ("", messengerrecords::TextAt(bytes, r.size(), r.size()));
    EXPECT_EQ("", messengerrecords::TextAt(nullptr, 10, 0));
}

TEST_F(MessengerHandlersTest, ShortRecordsAndUnknownTypesChangeNothing) {
    Contacts({{"Ann", 0, 5}});
    ektest::ReportCapture log;
    // The three bytes spell the name of a known contact, so a handler that acted on such a record
    // could find Ann and change something.
    for (uint16_t type : {0xE003, 0xE009, 0xE00B, 0xE014, 0xE060, 0xEFFD, 0xF005, 0xF015, 0xF020})
        Packet(type, std::string("Ann", 3));
    // This one is long enough but of a type the session does not know, so length is not what makes
    // it ignored.
    Packet(0xE050, std::string(64, 'x'));
    // Status, contacts, chats, posted lines and notices are all as they were after the contact
    // list.
    EXPECT_EQ(5, session->GetStatus());
    EXPECT_EQ(1u, session->AllContacts().size());
    EXPECT_TRUE(session->ChatDialogs().empty());
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(log.has("a record of 3 bytes is too short; dropped"));
}

}  // namespace
