// The login soft keyboard typing into a password field: clicks, the case
// switched by Shift on the real keyboard, held keys clicking their key,
// and its Enter filling the account block and posting the log-in.
#include <gtest/gtest.h>

#include <string>

#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/login/LoginAccountBlock.h"
#include "client/login/LoginSoftKeyboard.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"

namespace {

// The modifier state handed over with a key. It decides which character a held key stands for,
// separately from the case the keyboard is showing.
constexpr uint32_t kShift = 0x100;

// Sets up a stand-alone pair of fields and a keyboard pointed at them, without the login scene, so
// that what the keyboard writes and posts can be read directly.
class LoginSoftKeyboardTest : public shelltest::ShellUiFixture {
protected:
    void SetUp() override {
        ShellUiFixture::SetUp();
        fields = OpenDialog(200, 100, 285, 172, "fields");
        account = fields->TCreateControl<wsMultiEdit>("Account", 80, 32, 130, 21, 640);
        password = fields->TCreateControl<wsEdit>("Password", 80, 71, 130, 21, 641);
        // A limit of 16 leaves room for 15 characters, as the first test shows.
        password->SetMaxLength(16);
        password->SetPassword(1);
        keyboard = OpenDialog<LoginSoftKeyboard>(227, 374, 345, 141, "LoginSoftKeyboard", kWndTopMost);
        ASSERT_NE(nullptr, keyboard);
        keyboard->SetTargets(password, account, &block, &tasks);
        // The messenger is shared beyond this fixture, so its counts are reset before each test.
        GetRecordingMessenger().Clear();
    }
    // Finds the key by id and clicks just inside its corner, so the press takes the normal mouse
    // path. A missing key fails the test and ends only this helper.
    void Press(int id) {
        wsControl* key = keyboard->GetControl(id);
        ASSERT_NE(nullptr, key) << "no key " << id;
        Click(key->m_tWndRect.left + 5, key->m_tWndRect.top + 5);
    }
    std::string Password() const { return password->GetText() ? password->GetText() : ""; }

    wsDialogBase* fields = nullptr;
    wsMultiEdit* account = nullptr;
    wsEdit* password = nullptr;
    LoginSoftKeyboard* keyboard = nullptr;
    LoginAccountBlock block{};
    shelltest::FakeTaskMgr tasks;
};

TEST_F(LoginSoftKeyboardTest, ClicksTypeUpToFifteenCharacters) {
    EXPECT_EQ(4 + 68 + 1, keyboard->GetControlCount());  // special keys, character keys, the label
    // The keys alternate from '7', so the sixteenth press is an 'x'. It is dropped and the text
    // ends with the fifteenth, a '7'.
    for (int i = 0; i < 16; ++i)
        Press(i % 2 ? 'x' : '7');
    EXPECT_EQ("7x7x7x7x7x7x7x7", Password());
    Press('~');
    Press('{');
    EXPECT_EQ(15u, Password().size()) << "'{' to '~' type nothing";
    // Twenty presses for fifteen characters: the last five meet an empty field and must do
    // nothing.
    for (int i = 0; i < 20; ++i)
        Press(LoginSoftKeyboard::kBackspaceId);
    EXPECT_EQ("", Password());
    // Repeated on the empty field, because in a full one any key would have typed nothing.
    Press('~');
    EXPECT_EQ("", Password());
    Press('!');
    Press('/');
    Press(':');
    EXPECT_EQ("!/:", Password());
    Press(LoginSoftKeyboard::kCloseId);
    EXPECT_FALSE(keyboard->IsVisible());
}

TEST_F(LoginSoftKeyboardTest, ShiftSwitchesTheCaseWhileHeld) {
    ASSERT_NE(nullptr, keyboard->GetControl('a'));
    Key(wsKeyDown(0x2A), kShift);
    EXPECT_EQ(1, keyboard->IsUpperCase());
    // Changing the case changes the ids as well, 'a' giving way to 'A', so a key has to be looked
    // up again after each switch.
    EXPECT_EQ(nullptr, keyboard->GetControl('a'));
    EXPECT_NE(nullptr, keyboard->GetControl('A'));
    EXPECT_EQ("STR_CAPS_TIP2", keyboard->m_pCapsLabel->m_vecLines.at(0));
    Press('Q');
    Key(wsKeyUp(0x2A));
    EXPECT_EQ(0, keyboard->IsUpperCase());
    EXPECT_EQ("STR_CAPS_TIP1", keyboard->m_pCapsLabel->m_vecLines.at(0));
    Press('q');
    EXPECT_EQ("Qq", Password());
    Press(LoginSoftKeyboard::kCapsId);
    EXPECT_EQ(1, keyboard->IsUpperCase());
    Key(wsKeyPress(0x3A));  // a held Caps Lock acts as the Caps key
    EXPECT_EQ(0, keyboard->IsUpperCase());
}

TEST_F(LoginSoftKeyboardTest, HeldKeysClickTheKeyOfTheirCharacter) {
    const uint32_t heldA = wsKeyPress(0x1E);
    // The character is worked out from the scan code and Shift, then its key is looked up by id.
    // With no such key showing, nothing is typed.
    Key(heldA, kShift);  // 'A' is not on the keyboard while it shows lower case
    EXPECT_EQ("", Password());
    Key(heldA);
    EXPECT_EQ("a", Password());
    Key(wsKeyDown(0x36), kShift);  // right Shift: upper case now
    Key(heldA, kShift);
    EXPECT_EQ("aA", Password());
    // The '!' makes the text "aA!", the grave accent adds nothing, and Backspace takes the '!' off
    // again, which leaves "aA".
    Key(wsKeyPress(0x02), kShift);  // Shift+1 is '!'
    Key(wsKeyPress(0x29));          // the grave accent has no row
    Key(wsKeyPress(0x0E));          // a held Backspace
    EXPECT_EQ("aA", Password());
    Key(wsKeyPress(0x0E));
    EXPECT_EQ("a", Password());
}

TEST_F(LoginSoftKeyboardTest, EnterFillsTheBlockAndPostsTheLogIn) {
    account->AppendString("hero");
    Press('s');
    Press('3');
    Press(LoginSoftKeyboard::kEnterId);
    EXPECT_FALSE(keyboard->IsVisible());
    EXPECT_STREQ("hero", block.account);
    EXPECT_STREQ("s3", block.password);
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{6, 100}}), tasks.logic.Codes());
    // The message names no target, unlike the one posted by the scene's own Enter, which names the
    // scene.
    EXPECT_EQ(nullptr, tasks.logic.posted[0].target);
    const RecordingMessenger& messenger = GetRecordingMessenger();
    EXPECT_EQ(1, messenger.loginInfos);
    EXPECT_EQ("hero", messenger.account);
    EXPECT_EQ(2u, messenger.passwordLength);

    // Without an event manager Enter does nothing at all.
    tasks.events = nullptr;
    // The first Enter hid the keyboard, so it must be shown again. That it then stays open shows
    // that Enter gives up before hiding.
    mgr().ShowWindow(keyboard, 1);
    Press(LoginSoftKeyboard::kEnterId);
    EXPECT_TRUE(keyboard->IsVisible());
    EXPECT_EQ(1u, tasks.logic.posted.size());
}

// Looks up characters by scan code and Shift state. A result of 0 means that no key is to be
// clicked: Space has a character only without Shift, and 0x29 has none at all.
TEST(SoftKeyScanTable, UsKeyboardRows) {
    EXPECT_EQ(47, kSoftKeyScanRows);
    EXPECT_EQ('1', SoftKeyCharacter(0x02, false));
    EXPECT_EQ('+', SoftKeyCharacter(0x0D, true));
    EXPECT_EQ('"', SoftKeyCharacter(0x28, true));
    EXPECT_EQ('|', SoftKeyCharacter(0x2B, true));
    EXPECT_EQ('?', SoftKeyCharacter(0x35, true));
    EXPECT_EQ(' ', SoftKeyCharacter(0x39, false));
    EXPECT_EQ(0, SoftKeyCharacter(0x39, true));
    EXPECT_EQ(0, SoftKeyCharacter(0x29, false));
}

}  // namespace
