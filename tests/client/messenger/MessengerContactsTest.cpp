// The contacts: their display names, history, tips and order, and the
// files kept per account: the "PopMsg" settings and the chat logs, whose
// names come from the server and stand for one path component or none.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "client/messenger/MessengerContact.h"
#include "client/messenger/MessengerFiles.h"
#include "tests/client/messenger/MessengerFixture.h"

namespace {

using messengertest::MessengerFixture;

// A name of up to ten bytes is shown whole. A longer one keeps at most nine bytes and gets the
// two-byte ellipsis: twelve letters become nine and the ellipsis. If a double-byte character
// starts at the ninth byte, keeping nine would split it, so only the eight bytes before it stay.
TEST(MessengerContactTest, DisplayNamesKeepTenBytesOrCutToWholeCharactersAndTheEllipsis) {
    const struct {
        std::string name, shown;
    } cases[] = {
        {"abcdefghijkl", "abcdefghi\xA1\xAD"},
        {"abcdefghij", "abcdefghij"},
        // A double-byte character from the ninth byte on does not fit.
        {"abcdefgh\xD6\xD0xyz", "abcdefgh\xA1\xAD"},
        {"", ""},
    };
    for (const auto& c : cases) {
        MessengerContact contact;
        contact.SetName(c.name);
        EXPECT_EQ(c.shown, std::string(contact.displayName)) << c.name;
        // Only the display name is cut. The full name stays as it was given.
        EXPECT_EQ(c.name, contact.name);
    }
}

TEST(MessengerContactTest, TheTwentyFirstHistoryLineDropsTheFirst) {
    MessengerContact c;
    for (int i = 1; i <= 21; ++i) c.AddHistoryLine("line " + std::to_string(i));
    ASSERT_EQ(20u, c.history.size());
    EXPECT_EQ("line 2", c.history.front());
    EXPECT_EQ("line 21", c.history.back());
}

// The higher relation comes first, then the higher status, then the name in ascending order. So c
// leads by its relation in spite of status 0, b and a share status 5 and follow by name, and d
// with status 0 is last.
TEST(MessengerContactTest, ListsOrderByKindThenStatusThenName) {
    MessengerContact a, b, c, d;
    a.name = "b", a.relation = 0, a.status = 5;
    b.name = "a", b.relation = 0, b.status = 5;
    c.name = "z", c.relation = 1, c.status = 0;
    d.name = "c", d.relation = 0, d.status = 0;
    ContactList list{&d, &a, &c, &b};
    SortContacts(&list);
    EXPECT_EQ((ContactList{&c, &b, &a, &d}), list);
}

// The tips are built from texts of the string table, which the fixture writes.
class MessengerTipTest : public MessengerFixture {};

// Statuses 0 to 6 use the first wording with their own text. Values on either side, such as 7 and
// -1, use the second wording with the text of status 6.
TEST_F(MessengerTipTest, TipsReadStatusesZeroToSixAndShowStatusSixForAnyOther) {
    const struct {
        int status;
        std::string line;
    } cases[] = {
        {0, "STR_Q_CURR_STAT1_TIPSTR_Q_STAT_0"},
        {6, "STR_Q_CURR_STAT1_TIPSTR_Q_STAT_6"},
        {7, "STR_Q_CURR_STAT2_TIPSTR_Q_STAT_6"},
        {-1, "STR_Q_CURR_STAT2_TIPSTR_Q_STAT_6"},
    };
    for (const auto& c : cases) {
        MessengerContact contact;
        contact.name = "Ann";
        contact.status = c.status;
        // A sex other than 0 or 1 is shown with the text of 2.
        contact.sex = 9;
        // Each of these texts is its own key in the table, so the expected tip is simply the keys
        // in a row.
        EXPECT_EQ("Ann\r\n" + c.line + "STR_Q_SEX_TIPSTR_Q_SEX_2", BuildContactTip(&contact)) << c.status;
        // Building a tip also stores it in the contact. The call above has already done so, so it
        // does not matter which argument is evaluated first.
        EXPECT_EQ(contact.tip, BuildContactTip(&contact));
    }
    EXPECT_STREQ("STR_Q_SEX_0", GetSexText(0));
    EXPECT_STREQ("STR_Q_SEX_1", GetSexText(1));
}

// A name must not be empty, "." or "..", and must hold neither a separator nor a control
// character. Bytes are read as characters: after the lead byte 0xD6, 0x5C belongs to the
// character, while 0x2F cannot and counts as a slash. Three dots are an ordinary name. One literal
// is split because a hex escape would otherwise take in the letter "a" after it.
TEST(MessengerFilesTest, OnlyOneWholeComponentMakesAPath) {
    const struct {
        std::string name;
        bool component;
    } cases[] = {
        {"Ann", true},
        {"\xD6\x5C", true},  // its second byte is no separator
        {"\xD6\x2F" "a", false},  // 0x2F is no second byte: a separator
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"\\", false},
        {"\xD6", true},
        {"a\tb", false},
        {std::string("a\x01", 2), false},
        {"...", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.component, messengerfiles::IsComponentName(c.name)) << c.name;
    EXPECT_EQ(".\\save\\Hero\\Config.ini", messengerfiles::AccountPath("Hero", "Config.ini"));
    // A part that is no component gives an empty path instead of one that leads out of the folder.
    EXPECT_EQ("", messengerfiles::AccountPath("..", "Config.ini"));
    // ".\save\Hero\" takes 12 characters: a path of 259 fits, 260 does not.
    EXPECT_EQ(259u, messengerfiles::AccountPath("Hero", std::string(243, 'x') + ".log").size());
    // 12 characters of folder, 244 of name and 4 of ending make 260, one too many. With 243 the
    // sum is 259.
    EXPECT_EQ("", messengerfiles::AccountPath("Hero", std::string(244, 'x') + ".log"));
}

// Returns the nine permission bits. If the file is missing, the expectation fails and the zeroed
// structure gives 0.
unsigned Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(0, stat(path.c_str(), &st)) << path;
    return unsigned(st.st_mode & 0777);
}

// The tests run inside the directory behind dir(), so the relative paths given to Mode and the
// names given to dir().read mean the same files.
class MessengerFileTest : public MessengerFixture {};

TEST_F(MessengerFileTest, PopMsgSettingsAreKeptPerAccountInPrivateFiles) {
    // Nothing has been written yet, and a missing setting reads as 0.
    EXPECT_EQ(0, messengerfiles::ReadPopMsg("Hero", "Ann"));
    ASSERT_TRUE(messengerfiles::WritePopMsg("Hero", "Ann", 1));
    ASSERT_TRUE(messengerfiles::WritePopMsg("Hero", "Bob", 0));
    EXPECT_EQ(1, messengerfiles::ReadPopMsg("Hero", "Ann"));
    EXPECT_EQ(0, messengerfiles::ReadPopMsg("Hero", "Bob"));
    // The account chooses the file, so Hero's setting for Ann does not show under another account.
    EXPECT_EQ(0, messengerfiles::ReadPopMsg("Other", "Ann"));
    EXPECT_NE(std::string::npos, dir().read("save/Hero/Config.ini").find("[PopMsg]"));
    // Only the owner may enter the folders or read and write the file.
    EXPECT_EQ(0700u, Mode("save"));
    EXPECT_EQ(0700u, Mode("save/Hero"));
    EXPECT_EQ(0600u, Mode("save/Hero/Config.ini"));
    // A name that is no component writes nothing and reads as the default.
    EXPECT_FALSE(messengerfiles::WritePopMsg("..", "Ann", 1));
    // The contact's name is checked just like the account's, although it is a key in the file and
    // not part of its path.
    EXPECT_FALSE(messengerfiles::WritePopMsg("Hero", "a/b", 1));
    EXPECT_EQ(0, messengerfiles::ReadPopMsg("Hero", "a/b"));
}

// A chat dialog with the contact's lines, as an arriving message makes it.
class MessengerChatLogTest : public MessengerFixture {
protected:
    // No server is started, since the logs need only the dialogs and files. Each test calls
    // Connect itself, which sets the name "Hero" used for the folder.
    void SetUp() override {
        MessengerFixture::SetUp();
        ASSERT_EQ(1, session->Init(&mgr(), nullptr));
        session->SetLoginInfo("acct", "pw", 0);
    }
    // No contact list has arrived, so this also shows that a dialog opens for a name the session
    // does not know.
    UIQChatDialog* Chat(const std::string& name) {
        UIQChatDialog* dialog = session->OpenChatDialog(name);
        EXPECT_NE(nullptr, dialog);
        return dialog;
    }
};

TEST_F(MessengerChatLogTest, ALogWithoutNewLinesIsNotWrittenAgain) {
    session->Connect("Hero", 1);  // no server: the name stays
    UIQChatDialog* chat = Chat("Ann");
    chat->AppendLine("one");
    EXPECT_EQ(1, session->AppendChatLog("Ann"));
    // A second call with nothing new still reports success and leaves the file as it was.
    EXPECT_EQ(1, session->AppendChatLog("Ann"));
    EXPECT_EQ("one\r\n", dir().read("save/Hero/Ann.log"));
    EXPECT_EQ(0600u, Mode("save/Hero/Ann.log"));
    // Only the line added since the last call is appended. "one" is not written twice.
    chat->AppendLine("two");
    EXPECT_EQ(1, session->AppendChatLog("Ann"));
    EXPECT_EQ("one\r\ntwo\r\n", dir().read("save/Hero/Ann.log"));
    // Without a chat dialog of that name there is nothing to log, and the result is 0.
    EXPECT_EQ(0, session->AppendChatLog("Nobody"));
}

TEST_F(MessengerChatLogTest, ABoxThatDropsOldLinesNeitherLosesNorRepeatsAny) {
    session->Connect("Hero", 1);
    UIQChatDialog* chat = Chat("Ann");
    std::string expected;
    // This fills the box exactly to its limit, so each later line drops one. All lines so far are
    // then written to the log.
    for (int i = 0; i < UIQChatDialog::kMaxLines; ++i) {
        chat->AppendLine("a" + std::to_string(i));
        expected += "a" + std::to_string(i) + "\r\n";
    }
    ASSERT_EQ(1, session->AppendChatLog("Ann"));
    // Ten new lines push ten old ones out of the box.
    for (int i = 0; i < 10; ++i) {
        chat->AppendLine("b" + std::to_string(i));
        expected += "b" + std::to_string(i) + "\r\n";
    }
    // The box is full both before and after the ten new lines, so its line count alone cannot tell
    // how many of them are still to be written.
    ASSERT_EQ(size_t(UIQChatDialog::kMaxLines), chat->Lines().size());
    ASSERT_EQ(1, session->AppendChatLog("Ann"));
    // The file holds every "a" line once and then b0 to b9, although the box has lost a0 to a9.
    EXPECT_EQ(expected, dir().read("save/Hero/Ann.log"));
}

TEST_F(MessengerChatLogTest, NamesThatLeaveTheFolderGetNoLog) {
    session->Connect("Hero", 1);
    // The chat itself opens and takes a line under such a name. Only the log is refused.
    for (const char* name : {"..", "a/b"}) {
        Chat(name)->AppendLine("x");
        EXPECT_EQ(0, session->AppendChatLog(name)) << name;
    }
    EXPECT_FALSE(platform::fileExists("save/a"));
    EXPECT_FALSE(platform::fileExists("save/Hero/b.log"));
    // The second byte 0x5C of a double-byte name is part of the name.
    const std::string name = "\xD6\x5C";
    Chat(name)->AppendLine("y");
    EXPECT_EQ(1, session->AppendChatLog(name));
    // The byte 0x5C reaches the file name unchanged and is not turned into a folder separator.
    EXPECT_EQ("y\r\n", dir().read("save/Hero/" + name + ".log"));
}

}  // namespace
