// The account server dialog against the test server: the three requests
// byte for byte, the pages the server's records open, the checks before
// anything is sent, the cancel forms of every other way out, and the
// passwords forgotten once used.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/dialogs/trade/UIAccountServer.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameStringSlots.h"
#include "client/shell/text/GameString.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

namespace {

using testserver::Record;

// Copies the value as it lies in memory, which gives the low byte first on a little-endian
// machine.
std::string U32(uint32_t v) {
    std::string b(4, '\0');
    std::memcpy(&b[0], &v, 4);
    return b;
}
// A password field is 17 bytes: at most 16 characters and at least one closing zero. "1234" gives
// four characters and thirteen zeros, and a 17th character is cut off. The replaced stretch and
// the new text have the same length, so the size stays 17.
std::string Field(const std::string& text) {
    std::string b(17, '\0');
    b.replace(0, std::min<size_t>(16, text.size()), text.substr(0, 16));
    return b;
}
// The requests as they should go out.
std::string Query(uint32_t id, const std::string& pwd, char cancel) {
    // 4 + 4 + 17 + 1 bytes, 26 in all, with the cancel byte last.
    return U32(0) + U32(id) + Field(pwd) + std::string(1, cancel);
}
// Like the query but with the amount between id and password, which makes 30 bytes.
std::string GetMoney(uint32_t id, int32_t amount, const std::string& pwd, char cancel) {
    return U32(0) + U32(id) + U32(uint32_t(amount)) + Field(pwd) + std::string(1, cancel);
}
// Here the cancel byte stands before the two passwords, not at the end as in the other requests: 4
// + 4 + 1 + 17 + 17 makes 43 bytes.
std::string SetPassword(uint32_t id, char cancel, const std::string& old, const std::string& fresh) {
    return U32(0) + U32(id) + std::string(1, cancel) + Field(old) + Field(fresh);
}

// Plays both sides of the dialog. Server records are built as bytes and handed straight to its
// handlers, the user's part is done with clicks on its controls, and what goes out is read back
// through Requests.
class AccountServerTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Connect();
        dlg = mgr().TCreateWindow<UIAccountServer>("AS", 0, 163, 171, 314, 258);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Init(&client, &bag));
        // The dialog writes the second-password flag into this very record, which is how a test
        // can read the change from player.m_Info.
        dlg->SetPlayerInfo(&player.m_Info);
        // Each test begins with the dialog closed, so a page found open was opened by a record.
        mgr().ShowWindow(dlg, 0);
    }

    // Server records.
    void Open(uint32_t id) {
        const std::string r = U32(0) + U32(id);
        dlg->OnRefresh(reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }
    // The same eight bytes as in Open; only the handler they go to decides which page comes up.
    void OpenSet(uint32_t id) {
        const std::string r = U32(0) + U32(id);
        dlg->OnAccountInfo(reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }
    // The id lies at byte 4, the points at 12 and the result at 16, so the record is 17 bytes
    // long. A result of 0 opens the withdraw page.
    void Points(uint32_t id, int32_t points, uint8_t result) {
        const std::string r = U32(0) + U32(id) + U32(0) + U32(uint32_t(points)) + std::string(1, char(result));
        dlg->OnQueryPointsResult(reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }
    // Nine bytes: a zero, the amount, and the result at byte 8.
    void Money(int32_t amount, uint8_t result) {
        const std::string r = U32(0) + U32(uint32_t(amount)) + std::string(1, char(result));
        dlg->OnGetMoneyResult(reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }
    // Six bytes. The result comes first, then whether a second password is now set.
    void PasswordSet(uint8_t result, uint8_t set) {
        const std::string r = U32(0) + std::string(1, char(result)) + std::string(1, char(set));
        dlg->OnSetPasswordResult(reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }

    void Key(int id) { ClickControl(dlg->GetControl(id)); }
    // Presses the keypad key by key, which relies on the digit keys having consecutive ids
    // starting at the one for 0. The text may hold digits only; an empty one presses nothing.
    void Digits(const char* digits) {
        for (const char* p = digits; *p; ++p)
            Key(NumericSoftKeyboard::kFirstDigitId + (*p - '0'));
    }
    // Page 0 answered: page 1 open with the points, "1234" stored.
    void ToWithdraw(int32_t points) {
        Open(7);
        Digits("1234");
        Key(UIAccountServer::kOkId);
        // The answer carries id 8 although the page was opened with 7, so later requests show
        // which of the two the dialog kept.
        Points(8, points, 0);
        // Takes the query out of the list, leaving a test with only what the withdraw page sends.
        Requests();
    }
    // A missing edit and one without text both read as empty, so the comparisons need no null
    // checks.
    static std::string Text(const wsEdit* e) { return e && e->GetText() ? e->GetText() : ""; }
    bool Shown() { return dlg->IsVisible() != 0; }

    CPlayerBag bag;
    UIAccountServer* dlg = nullptr;
};

TEST_F(AccountServerTest, EachPageSendsItsRequestByteForByte) {
    Open(0x01020304);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(UIAccountServer::kQueryPage, dlg->GetPage());
    Digits("12345678901234567");  // the keypad's text is cut at 17, the record takes 16
    Key(UIAccountServer::kOkId);
    std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_QUERYPOINTS, sent[0].type);
    EXPECT_EQ(26u, sent[0].bytes.size());
    EXPECT_EQ(Query(0x01020304, "1234567890123456", 0), sent[0].bytes);
    // The dialog closes once the query is sent and stays closed until the points arrive.
    EXPECT_FALSE(Shown());

    // 0x42C1 read at +4, +12, +16.
    Points(0x0A0B0C0D, 500, 0);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(UIAccountServer::kWithdrawPage, dlg->GetPage());
    EXPECT_EQ(0x0A0B0C0Du, dlg->GetServiceId());
    EXPECT_EQ(500, dlg->GetPoints());
    EXPECT_EQ(std::string("500"), dlg->m_pPoints->m_vecLines.empty() ? "" : dlg->m_pPoints->m_vecLines[0]);
    Digits("500");  // equal to the points: sent
    Key(UIAccountServer::kOkId);
    sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_GETMONEY, sent[0].type);
    // The withdraw page has no password entry in this run: the 16 characters typed for the query
    // are sent a second time, with the id from the points record.
    EXPECT_EQ(GetMoney(0x0A0B0C0D, 500, "1234567890123456", 0), sent[0].bytes);
    EXPECT_FALSE(dlg->HasStoredPassword()) << "each withdrawal needs a new query";

    OpenSet(0x11);
    EXPECT_EQ(UIAccountServer::kSetPage, dlg->GetPage());
    // The three fields are filled in turn: old password, new password and the new one repeated.
    // Each confirm moves on to the next field, and the third sends the request because both new
    // entries are "345".
    Digits("12");
    Key(NumericSoftKeyboard::kConfirmId);
    Digits("345");
    Key(NumericSoftKeyboard::kConfirmId);
    Digits("345");
    Key(NumericSoftKeyboard::kConfirmId);
    sent = Requests();
    ASSERT_EQ(1u, sent.size()) << "a confirmed request is never followed by its cancel form";
    EXPECT_EQ(PacketType::KELGP_C_TYPE_SETPASSWORD, sent[0].type);
    EXPECT_EQ(43u, sent[0].bytes.size());
    EXPECT_EQ(SetPassword(0x11, 0, "12", "345"), sent[0].bytes);
}

// A page left without a request tells the server so with the same record type and the cancel byte
// set to 1. Fields that were never filled go out as zeros.
TEST_F(AccountServerTest, EveryOtherWayOutOfAnOpenPageSendsItsCancelForm) {
    ToWithdraw(300);
    Key(UIAccountServer::kExitId);
    std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(GetMoney(8, 0, "1234", 1), sent[0].bytes) << "the stored password, amount 0";
    EXPECT_FALSE(dlg->HasStoredPassword());

    // The second record arrives while the first page is still open, so the cancel form has to be
    // sent before id 21 is overwritten by 22.
    OpenSet(21);
    Open(22);  // the set-password page is cancelled with the id it had
    EXPECT_EQ(UIAccountServer::kQueryPage, dlg->GetPage());
    EXPECT_EQ(22u, dlg->GetServiceId());
    Key(UIAccountServer::kCloseId);
    sent = Requests();
    // The order matters too: first the set-password page that was replaced, then the query page
    // that was closed.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(SetPassword(21, 1, "", ""), sent[0].bytes);
    EXPECT_EQ(Query(22, "", 1), sent[1].bytes);

    Open(23);
    dlg->ClearInput();  // the scene reset: nothing open, nothing sent
    mgr().ShowWindow(dlg, 0);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AccountServerTest, AWithdrawalIsCheckedAgainstThePointsBeforeItIsSent) {
    // The amount is typed after a query answered with these points. With 0 points even an empty
    // amount gets the notice about missing money, so the points are looked at before the amount.
    struct Case {
        int32_t points;
        const char* amount;
        const char* notice;  // null: sent
    } cases[] = {
        {300, "0", "STR_INPUT_MONEY"},
        {300, "", "STR_INPUT_MONEY"},
        {300, "301", "STR_NO_MONEY_TIP2"},
        {0, "1", "STR_NO_MONEY_TIP2"},
        {0, "", "STR_NO_MONEY_TIP2"},
        {300, "300", nullptr},
        {300, "1", nullptr},
    };
    for (const Case& c : cases) {
        ToWithdraw(c.points);
        // Empties the notices so that the comparison below sees only those of this OK.
        Notices();
        Digits(c.amount);
        Key(UIAccountServer::kOkId);
        const std::vector<Record> sent = Requests();
        if (c.notice) {
            EXPECT_EQ(std::vector<std::string>{GetGameStringByKey(c.notice)}, Notices()) << c.points << c.amount;
            EXPECT_TRUE(sent.empty()) << c.amount;
            EXPECT_TRUE(Shown()) << "the dialog stays with its fields";
            EXPECT_EQ(c.amount, Text(dlg->m_pAmount));
            // A refused amount leaves the page open. It is closed here and whatever that sends is
            // thrown away, so the next case starts with nothing pending.
            mgr().ShowWindow(dlg, 0);
            Requests();
        } else {
            ASSERT_EQ(1u, sent.size()) << c.amount;
            EXPECT_EQ(GetMoney(8, std::atoi(c.amount), "1234", 0), sent[0].bytes);
        }
    }
}

TEST_F(AccountServerTest, OnTheSetPageTheKeypadsConfirmMovesTheDigitsNotTheFocus) {
    OpenSet(5);
    // The cast gives both sides the same pointer type for the comparison.
    EXPECT_EQ(static_cast<wsControl*>(dlg->m_pOld), dlg->m_pLastFocus);
    // An empty old password is accepted, and the digits that follow go to the new one.
    Key(NumericSoftKeyboard::kConfirmId);
    EXPECT_EQ(1, dlg->GetPasswordIndex());
    EXPECT_EQ(dlg->m_pNew, dlg->GetInputEdit());
    Digits("9");
    EXPECT_EQ("9", Text(dlg->m_pNew));
    EXPECT_EQ("", Text(dlg->m_pOld));
    Digits("8");
    // Delete works on the field the keypad is writing to: "98" becomes "9", and the old password
    // stays empty.
    Key(NumericSoftKeyboard::kDeleteId);
    EXPECT_EQ("9", Text(dlg->m_pNew));
    Key(NumericSoftKeyboard::kConfirmId);
    Digits("7");
    Notices();
    // "9" against "7": the third confirm finds the two new passwords different, so it gives a
    // notice in place of the request and leaves the page open for another try.
    Key(NumericSoftKeyboard::kConfirmId);
    EXPECT_EQ(std::vector<std::string>{GAME_TEXT("STR_NEWPWD_NOMATCH")}, Notices());
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Shown());
}

TEST_F(AccountServerTest, ResultsAreNoticedAndChangeGoldAndTheSecondPasswordFlag) {
    bag.SetGold(100);
    // A result of 0 adds the amount to the gold in the bag, so 100 becomes 350.
    Money(250, 0);
    EXPECT_EQ(350, bag.GetGold());
    struct Case {
        uint8_t result;
        const char* notice;
    } money[] = {{0, "STR_GETMONEY_OK"}, {1, "STR_PWD_ERR"}, {2, "STR_SYS_ERR"}, {3, "STR_GETMONEY_OVER"}, {4, nullptr}};
    // Drops the notice of the withdrawal just made, which would otherwise be counted with the
    // first case.
    Notices();
    for (const Case& c : money) {
        // Results 0 to 3 each have their own text, and 4 stands for a code without one, which
        // gives no notice at all.
        Money(1, c.result);
        EXPECT_EQ(c.notice ? std::vector<std::string>{GetGameStringByKey(c.notice)} : std::vector<std::string>{},
                  Notices())
            << int(c.result);
    }
    EXPECT_FALSE(Shown());

    // Starts at 1, so that the first result, which clears the flag, makes a change that can be
    // seen.
    player.m_Info.m_bProtected = 1;
    PasswordSet(0, 0);
    EXPECT_EQ(0, player.m_Info.m_bProtected);
    PasswordSet(0, 1);
    EXPECT_EQ(1, player.m_Info.m_bProtected);
    PasswordSet(1, 0);
    EXPECT_EQ(1, player.m_Info.m_bProtected) << "a wrong old password changes nothing";
    // Setting and clearing the password give the same notice. The extra parentheses keep the
    // commas in the braces from being taken as macro arguments.
    EXPECT_EQ((std::vector<std::string>{GAME_TEXT("STR_SETPWD_OK"), GAME_TEXT("STR_SETPWD_OK"),
                                        GAME_TEXT("STR_OLDPWD_ERR")}),
              Notices());

    // A failed query leaves the dialog closed and forgets the password.
    Open(3);
    Digits("42");
    Key(UIAccountServer::kOkId);
    // The password outlives the closing of the query page because the withdrawal needs it again;
    // the answer to the query decides whether it is kept.
    EXPECT_TRUE(dlg->HasStoredPassword());
    Points(3, 10, 1);
    EXPECT_FALSE(dlg->HasStoredPassword());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(std::vector<std::string>{GAME_TEXT("STR_PWD_ERR")}, Notices());
}

TEST_F(AccountServerTest, PasswordsAreEmptiedWhenTheWindowHidesAndShortRecordsChangeNothing) {
    OpenSet(4);
    Digits("11");
    Key(NumericSoftKeyboard::kConfirmId);
    Digits("22");
    // Leaves in the middle of the set page with both fields filled, so emptying only the field in
    // use would show.
    Key(UIAccountServer::kExitId);
    EXPECT_EQ("", Text(dlg->m_pOld));
    EXPECT_EQ("", Text(dlg->m_pNew));
    Open(5);
    Digits("33");
    dlg->ClearInput();
    mgr().ShowWindow(dlg, 0);
    EXPECT_EQ("", Text(dlg->m_pPassword));
    Requests();

    // Six bytes, too few for the page, points and money records. Each handler has to return before
    // it opens a page, gives a notice or touches the gold.
    const std::string shortRecord = U32(0) + "\x01\x02";
    const uint8_t* r = reinterpret_cast<const uint8_t*>(shortRecord.data());
    dlg->OnRefresh(r, shortRecord.size());
    dlg->OnAccountInfo(r, shortRecord.size());
    dlg->OnQueryPointsResult(r, shortRecord.size());
    dlg->OnGetMoneyResult(r, shortRecord.size());
    // A known amount, so that a cut money record which was applied after all would show in the
    // gold.
    bag.SetGold(9);
    dlg->OnGetMoneyResult(r, 8);
    // The whole record is six bytes, so five is one short and leaves out the last flag.
    dlg->OnSetPasswordResult(r, 5);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(9, bag.GetGold());
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AccountServerTest, TheWithdrawPageIsDrawn) {
    ToWithdraw(12345);
    // Gives the amount field some text, so the dumped frame shows the points and a typed amount
    // together.
    Digits("99");
    Render();
    ektest::DumpFrame(*frame(), "AccountServer");
    EXPECT_TRUE(Shown());
}

}  // namespace
