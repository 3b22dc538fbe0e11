// The protection dialogs against the test server: what "bv" and "in" send
// on every way out, what "del" reports to its owner, the digit limits, and
// the keypad shuffled at each showing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "client/shell/net/PacketTypes.h"
#include "client/world/CursorPickState.h"
#include "client/login/UIProtectDlg.h"
#include "engine/image/ekCursor.h"
#include "platform/window/WinMessage.h"
#include "tests/client/shell/NetFixture.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "tools/testserver/TestGameServer.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"

namespace {

using testserver::Record;

// Marks the end of what a test has sent. It must differ from each record type the dialogs send, or
// Sent would cut the list short.
constexpr uint16_t kSentinel = 999;

// Runs the dialogs with a real client connected to a server in the same process, so the checks are
// made on the bytes that arrive and not on calls to a substitute.
class ProtectDlgTest : public shelltest::ShellUiFixture {
protected:
    void SetUp() override {
        ShellUiFixture::SetUp();
        ASSERT_TRUE(server.Start());
        ASSERT_EQ(1, client.Connect("127.0.0.1", server.Port()));
    }

    // Creates a dialog with the connected client and no owner. It stays hidden until a test shows
    // it, and it may be null, so callers check the pointer before use.
    template <class T>
    T* Make(const char* name) {
        T* dlg = mgr().TCreateWindow<T>(name, 0, 114, 188, 164, 160);
        EXPECT_NE(nullptr, dlg);
        if (dlg)
            dlg->SetClient(&client, nullptr);
        return dlg;
    }
    void Digit(UIProtectDlg* dlg, int d) {
        // The key's place is read anew at each press, because some of the dialogs rearrange their
        // digits whenever they are shown. A remembered position could hit another digit.
        const ekRect& r = dlg->GetControl(1460 + d)->m_tWndRect;
        Click(r.left + 5, r.top + 5);
    }
    void Digits(UIProtectDlg* dlg, const char* digits) {
        for (const char* p = digits; *p; ++p)
            Digit(dlg, *p - '0');
    }
    void ClickId(UIProtectDlg* dlg, int id) {
        const ekRect& r = dlg->GetControl(id)->m_tWndRect;
        Click(r.left + 5, r.top + 5);
    }
    static std::string Text(UIProtectDlg* dlg) { return dlg->m_pEdit->GetText() ? dlg->m_pEdit->GetText() : ""; }

    // Everything the dialogs sent since the last call: a record of our own
    // goes last, and what came before it has arrived.
    std::vector<Record> Sent() {
        const std::string none;
        nettest::Send(client, Record{kSentinel, none});
        // Everything sent before the sentinel has arrived once the sentinel
        // has: one connection keeps the order.
        for (size_t want = m_nSeen + 1; server.WaitForRecords(want, 5000); ++want) {
            const std::vector<Record> all = server.Received();
            if (all[want - 1].type != kSentinel)
                continue;
            std::vector<Record> out(all.begin() + std::ptrdiff_t(m_nSeen), all.begin() + std::ptrdiff_t(want - 1));
            // The sentinel counts as seen too, so the next call starts right behind it.
            m_nSeen = want;
            return out;
        }
        ADD_FAILURE() << "the sentinel never arrived";
        return {};
    }

    // Builds the expected record of 22 bytes: four zeros, the action at 4, the digits from 5 and
    // zeros to the end. "4321" fills bytes 5 to 8. At most 17 digits fit.
    static Record Password(uint8_t action, const std::string& digits) {
        std::string bytes(22, '\0');
        bytes[4] = char(action);
        std::memcpy(&bytes[5], digits.data(), digits.size());
        return {PacketType::KELGP_C_TYPE_PROTECTPASSWORD, bytes};
    }
    // Builds the expected record of 8 bytes: four zeros, then the number with its lowest byte
    // first. 12345 is 0x3039, so bytes 4 and 5 are 0x39 and 0x30.
    static Record Number(uint32_t n) {
        std::string bytes(8, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[size_t(4 + i)] = char(n >> (8 * i));
        return {PacketType::KELGP_C_TYPE_ANSWER, bytes};
    }

    // Declared before the client, so it is destroyed after it and the client never outlives the
    // server it is connected to.
    testserver::TestGameServer server{testserver::Script{}, 10000};
    CKelGameClient client{64, 5, 4096, 4096};
    // How many of the server's records earlier calls of Sent have used up, sentinels included.
    size_t m_nSeen = 0;
};

// One dialog is shown and left in five ways in turn, so each round also checks that the one before
// left nothing behind. Action 0 means confirmed, 1 means cancelled.
TEST_F(ProtectDlgTest, EveryWayOutOfTheProtectionPasswordSendsOneRecord) {
    auto* bv = Make<UIProtectPasswordDlg>("bv");
    ASSERT_NE(nullptr, bv);
    struct Way {
        const char* name;
        std::function<void()> leave;
        uint8_t action;
    } ways[] = {
        {"keypad confirm", [&] { ClickId(bv, 1455); }, 0},
        {"Enter in the edit",
         [&] {
             bv->SetFocusCtrl(bv->m_pEdit);  // the keys took the focus
             Message(platform::kWmChar, 13, 1);
         },
         0},
        {"close button", [&] { ClickId(bv, 1472); }, 1},
        {"Esc", [&] { Key(wsKeyDown(0x01)); }, 1},
        {"hidden from outside", [&] { mgr().ShowWindow(bv, 0); }, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        mgr().ShowWindow(bv, 1);
        EXPECT_EQ(bv->m_pEdit, g_pFocusCtrl);
        Digits(bv, "4321");
        EXPECT_EQ("4321", Text(bv));
        way.leave();
        EXPECT_FALSE(bv->IsVisible());
        EXPECT_EQ(0, bv->m_bOpen);
        EXPECT_EQ("", Text(bv)) << "the password is wiped once used";
        mgr().ShowWindow(bv, 0);  // hiding a closed dialog sends nothing more
        // Comparing the whole list proves that exactly one record went out, despite the second
        // hide. On a cancel the digits are left out, although "4321" had been typed.
        EXPECT_EQ(std::vector<Record>{Password(way.action, way.action ? "" : "4321")}, Sent());
    }
}

TEST_F(ProtectDlgTest, DigitLimitsAndDelete) {
    auto* del = Make<UIDeleteRoleProtectDlg>("del");
    auto* in = Make<UINumberInputDlg>("in");
    auto* bv = Make<UIProtectPasswordDlg>("bv");
    ASSERT_TRUE(del && in && bv);
    const std::string eighteen = "123456789012345678";
    // Eighteen digits are more than any of the three accepts, so each edit must stop at its own
    // limit: 17, 11 and 16.
    for (auto [dlg, kept] : {std::pair<UIProtectDlg*, size_t>{del, 17}, {in, 11}, {bv, 16}}) {
        SCOPED_TRACE(dlg->Name());
        mgr().ShowWindow(dlg, 1);
        Digits(dlg, eighteen.c_str());
        EXPECT_EQ(eighteen.substr(0, kept), Text(dlg));
        ClickId(dlg, 1456);
        EXPECT_EQ(eighteen.substr(0, kept - 1), Text(dlg));
        // Goes from one digit to none and then deletes once more, to show that deleting in an
        // empty edit is harmless.
        dlg->m_pEdit->SetText("7");
        ClickId(dlg, 1456);
        EXPECT_EQ("", Text(dlg));
        ClickId(dlg, 1456);
        EXPECT_EQ("", Text(dlg));
        mgr().ShowWindow(dlg, 0);
    }
    EXPECT_EQ(1, del->m_pEdit->m_bPassword);
    EXPECT_EQ(0, in->m_pEdit->m_bPassword);
    // Hiding the dialogs has sent records that this test does not look at. They are taken off here
    // and the result is dropped.
    Sent();
}

// Covers the edges of a 32-bit number: 4294967295 is the largest that fits and goes out unchanged,
// while ten times 4294967296 still fits the edit with its 11 digits but is sent as 0, just like an
// empty edit or a cancel.
TEST_F(ProtectDlgTest, NumberInputSendsTheNumberOrZero) {
    auto* in = Make<UINumberInputDlg>("in");
    ASSERT_NE(nullptr, in);
    struct Case {
        const char* digits;
        bool confirm;
        uint32_t sent;
    } cases[] = {
        {"12345", true, 12345},
        {"4294967295", true, 4294967295u},
        {"42949672960", true, 0},  // above 32 bits
        {"", true, 0},
        {"555", false, 0},  // Esc cancels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        mgr().ShowWindow(in, 1);
        // Each case starts from an empty edit, whatever the one before left in it.
        in->m_pEdit->SetText("");
        Digits(in, c.digits);
        if (c.confirm)
            ClickId(in, 1455);
        else
            Key(wsKeyDown(0x01));
        EXPECT_EQ(std::vector<Record>{Number(c.sent)}, Sent());
    }
    // The keypad has no minus sign, so this form is tested directly: "-1" wraps round to the
    // largest 32-bit value and is not refused. Null counts as no number.
    EXPECT_EQ(0xFFFFFFFFu, UINumberInputDlg::NumberOf("-1"));
    EXPECT_EQ(0u, UINumberInputDlg::NumberOf(nullptr));
}

TEST_F(ProtectDlgTest, DeleteRoleDialogReportsToItsOwner) {
    auto* del = Make<UIDeleteRoleProtectDlg>("del");
    ASSERT_NE(nullptr, del);
    struct Owner : IDlgListener {
        // Copies the typed text during the call, because the dialog wipes its edit afterwards and
        // a later look would find it empty.
        int OnDlgCommand(wsDialogBase* d, int code, int id, wsControl* ctrl) override {
            auto* dlg = static_cast<UIProtectDlg*>(d);
            notes.push_back({code, id, ctrl == nullptr, dlg->m_pEdit->GetText() ? dlg->m_pEdit->GetText() : ""});
            return 0;
        }
        struct Note {
            int code, id;
            bool noControl;
            std::string typed;
        };
        std::vector<Note> notes;
    } owner;
    // Replaces the null owner that Make had set, and must come before the dialog is shown for the
    // reports to arrive here.
    del->SetClient(&client, &owner);
    mgr().ShowWindow(del, 1);
    Digits(del, "987");
    ClickId(del, 1455);
    mgr().ShowWindow(del, 1);
    Digits(del, "55");
    // Hiding the dialog counts as a cancel: the owner is told 1449, where a confirm gives 1448.
    mgr().ShowWindow(del, 0);
    ASSERT_EQ(2u, owner.notes.size());
    EXPECT_EQ(0, owner.notes[0].code);
    EXPECT_EQ(1448, owner.notes[0].id);
    EXPECT_TRUE(owner.notes[0].noControl);
    EXPECT_EQ("987", owner.notes[0].typed) << "the owner reads the password while it is told";
    EXPECT_EQ(1449, owner.notes[1].id);
    EXPECT_EQ("", Text(del));
    EXPECT_TRUE(Sent().empty()) << "the role dialog sends nothing itself";
}

TEST_F(ProtectDlgTest, EachShowingReordersTheDigitKeys) {
    auto* del = Make<UIDeleteRoleProtectDlg>("del");
    auto* bv = Make<UIProtectPasswordDlg>("bv");
    auto* in = Make<UINumberInputDlg>("in");
    ASSERT_TRUE(del && bv && in);
    // Packs each key's position into one number, left * 1000 + top, so that a key at 130, 200
    // gives 130200. The list is in digit order, so swapping two keys changes it.
    auto places = [](UIProtectDlg* dlg) {
        std::vector<int> out;
        for (int d = 0; d < 10; ++d)
            out.push_back(dlg->GetControl(1460 + d)->m_tWndRect.left * 1000 + dlg->GetControl(1460 + d)->m_tWndRect.top);
        return out;
    };
    for (UIProtectDlg* dlg : {static_cast<UIProtectDlg*>(del), static_cast<UIProtectDlg*>(bv)}) {
        SCOPED_TRACE(dlg->Name());
        std::vector<int> before = places(dlg);
        for (int showing = 0; showing < 3; ++showing) {
            // The clock moves on before each showing, so the test does not depend on two showings
            // at the same moment giving different orders.
            Advance(7);
            mgr().ShowWindow(dlg, 1);
            const std::vector<int> now = places(dlg);
            EXPECT_NE(before, now) << "showing " << showing;
            before = now;
            mgr().ShowWindow(dlg, 0);
        }
    }
    // The number input is the exception: its keys must stay where they were when it was created.
    const std::vector<int> unshuffled = places(in);
    Advance(7);
    mgr().ShowWindow(in, 1);
    EXPECT_EQ(unshuffled, places(in));
    mgr().ShowWindow(in, 0);
    Sent();
}

TEST_F(ProtectDlgTest, ServerDialogsResetTheCursorWhenShown) {
    auto* bv = Make<UIProtectPasswordDlg>("bv");
    auto* in = Make<UINumberInputDlg>("in");
    auto* del = Make<UIDeleteRoleProtectDlg>("del");
    ASSERT_TRUE(bv && in && del);
    ekCursor* cursor = new ekCursor;
    CursorPickState pick;
    for (UIProtectDlg* dlg : {static_cast<UIProtectDlg*>(bv), static_cast<UIProtectDlg*>(in),
                              static_cast<UIProtectDlg*>(del)}) {
        SCOPED_TRACE(dlg->Name());
        dlg->SetCursor(cursor, &pick);
        // Three slots and the apply mode are set up anew for each dialog, since the one before may
        // have reset both.
        cursor->CreateDragSlots(3);
        pick.m_nMode = CursorPickState::kModeApply;
        mgr().ShowWindow(dlg, 1);
        // Only the two dialogs that send to the server put the cursor back, to one frame and no
        // mode. The role dialog leaves both as they are.
        const bool resets = dlg != del;
        EXPECT_EQ(resets ? 1 : 3, cursor->GetDragFrameCount());
        EXPECT_EQ(resets ? int(CursorPickState::kModeNone) : int(CursorPickState::kModeApply), pick.m_nMode);
        mgr().ShowWindow(dlg, 0);
    }
    cursor->Release();
    Sent();
}

TEST_F(ProtectDlgTest, NothingIsSentWithoutAClient) {
    // Created through the manager and not by Make, which would hand it the client.
    auto* bv = mgr().TCreateWindow<UIProtectPasswordDlg>("bv", 0, 114, 188, 164, 160);
    ASSERT_NE(nullptr, bv);
    mgr().ShowWindow(bv, 1);
    Digits(bv, "12");
    ClickId(bv, 1455);
    mgr().ShowWindow(bv, 1);
    mgr().ShowWindow(bv, 0);
    // Sent puts its sentinel through the test's own client, so an empty list shows that the dialog
    // was silent, not that the connection was down.
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
