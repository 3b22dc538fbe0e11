// The bank against the test server: its requests byte for byte, the two
// server records read in bounds, the packed places, the money limits on
// both sides, and a stack picked up, counted and held through a refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/StatusEffectList.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/CursorPickState.h"
#include "tests/client/dialogs/trade/MallFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

using testserver::Record;


// Low byte first; the record builders below put all their wider numbers together from this.
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string U32(uint32_t v) { return U16(uint16_t(v & 0xFFFF)) + U16(uint16_t(v >> 16)); }

// One stack in the contents record. Entries written with three values have no properties.
struct Entry {
    uint32_t item;
    uint16_t slot, count;
    int props = 0;
};
// One step of a move result. For items, a is the count, b the slot it comes from and c the place
// changed. Side 1 is the bag and 2 the bank; kind 2 adds pieces and kind 3 removes the place.
// Kinds 4 and 5 move money to the bank and to the player.
struct Op {
    int16_t a, b, c;
    uint8_t side, kind;
};

// 0x40C5: {0, money, n, 3 bytes, entries of 16 bytes and 16 per property}.
std::string Contents(int32_t money, const std::vector<Entry>& entries) {
    // A header of 12 bytes, then 16 for each entry and 16 more for each property. The entry count
    // and the property counts are single bytes. The fixed 7 is read back in the tests as the
    // stack's instance.
    std::string r = U32(0) + U32(uint32_t(money)) + std::string(1, char(entries.size())) + std::string(3, '\0');
    for (const Entry& e : entries) {
        r += U32(e.item) + U32(7) + U16(e.slot) + U16(e.count) + std::string(1, char(e.props)) + std::string(3, '\0');
        for (int p = 0; p < e.props; ++p) r += U32(1) + U32(2) + U32(3) + std::string({1, 0, 0, 0});
    }
    return r;
}
// 0x40C6: {0, fee, result, n, 2 bytes, operations of 8 bytes}.
std::string Result(int32_t fee, uint8_t result, const std::vector<Op>& ops) {
    // Also 12 bytes before the operations, so a refusal without any is a whole record of that
    // size.
    std::string r = U32(0) + U32(uint32_t(fee)) + std::string({char(result), char(ops.size()), 0, 0});
    for (const Op& o : ops)
        r += U16(uint16_t(o.a)) + U16(uint16_t(o.b)) + U16(uint16_t(o.c)) + std::string({char(o.side), char(o.kind)});
    return r;
}
// A money operation: its amount in A and B.
Op Money(int32_t amount, uint8_t kind) {
    // The low half goes into a and the high half into b. 2000000000 is 0x77359400, so a holds
    // 0x9400, which is negative as an int16_t, and b holds 0x7735. The bits survive, and U16
    // writes them out unchanged.
    return {int16_t(uint32_t(amount) & 0xFFFF), int16_t(uint32_t(amount) >> 16), 0, 2, kind};
}

// Keeps each talk mode the bank sets, in order, so a test sees both the value and how often it was
// set.
struct Scene final : IBankScene {
    void SetTalkMode(int mode) override { modes.push_back(mode); }
    std::vector<int> modes;
};

// Runs the bank on a real bag, data set and cursor state, so a test can follow a stack from the
// click through the request to the server's answer and the bag's new contents.
class BankTest : public malltest::MallFixture {
protected:
    void SetUp() override {
        MallFixture::SetUp();
        ASSERT_EQ(1, data.Init(&player, &tables, &context));
        // 40 slots fill two pages of the bag, which the test of the tabs counts on.
        data.m_Bag.SetCapacity(40);
        // Marks the bag as loaded before the bank is created, so that it works with the contents
        // the tests put there.
        state.m_bFlags[CPlayerDataState::kBagLoaded] = 1;
        dlg = mgr().TCreateWindow<UIBank>("UIBank", 0, 163, 169, 473, 262);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Create(&data, &client, &state, nullptr, nullptr));
        dlg->SetScene(nullptr, &pick, nullptr, &scene);
        UIBank::Show(dlg, 0);
    }
    void TearDown() override {
        // The bank goes first, while the window manager and the client it was created with are
        // still there.
        dlg->Destroy();
        MallFixture::TearDown();
    }

    void Packet(uint16_t type, const std::string& r) {
        // A return of 1 means the bank took the packet as its own, which it also does for records
        // it then drops as cut.
        EXPECT_EQ(1, dlg->OnPacket(type, reinterpret_cast<const uint8_t*>(r.data()), r.size()));
    }
    void Open(int32_t money, const std::vector<Entry>& entries, int32_t carried = 0) {
        // The carried money has to be in the bag before the contents arrive, since opening the
        // bank is when the player's side is read from it.
        data.m_Bag.SetMoney(carried);
        Packet(PacketType::KELGP_G_TYPE_BANKCONTENTS, Contents(money, entries));
    }
    // The money box opened by a button, the amount typed and OK.
    void MoveMoney(int buttonId, const char* amount) {
        dlg->OnCtrlNotify(1, buttonId, dlg->GetControl(buttonId));
        // The box must be up before its edit is filled. A failed ASSERT leaves only this helper,
        // and the test itself goes on.
        ASSERT_TRUE(dlg->m_MoneyBox.m_pWindow->IsVisible());
        dlg->m_MoneyBox.m_pEdit->SetText(amount);
        dlg->OnDlgCommand(dlg->m_MoneyBox.m_pWindow, 0, UISysModalQuantity::kOkId, nullptr);
    }
    static std::string Text(wsLabel* label) {
        return label->m_vecLines.empty() ? std::string() : label->m_vecLines[0];
    }
    // A click in the middle of a cell of the bank list.
    void ClickBankCell(int cell) {
        const ekRect& r = dlg->m_pBank->m_tWndRect;
        // Cells are 40 pixels wide and high, five to a row. Cell 6 is in column 1 of row 1, so the
        // click lands 60 pixels right of and 60 below the list's corner.
        Click(r.left + 40 * (cell % 5) + 20, r.top + 40 * (cell / 5) + 20);
    }
    void ClickBagCell(int cell) {
        // Only the first bag page is used, so the cell number here is also the bag slot.
        const ekRect& r = dlg->m_pPages[0]->m_tWndRect;
        Click(r.left + 40 * (cell % 5) + 20, r.top + 40 * (cell / 5) + 20);
    }
    // Keeps just the text of each notice and clears the list, so every call tells of what happened
    // since the last one.
    std::vector<std::string> NoticeTexts() {
        std::vector<std::string> texts;
        for (const auto& n : ShellUiFixture::Notices()) texts.push_back(n.first);
        ClearNotices();
        return texts;
    }

    SEffectContext context;
    CGameDataSet data;
    CPlayerDataState state;
    CursorPickState pick;
    Scene scene;
    UIBank* dlg = nullptr;
};

TEST_F(BankTest, TheContentsOpenTheBankAndAreReadInBounds) {
    // Two properties on the first entry; slot 2 twice; an unknown item and
    // a slot past the bank are skipped.
    Open(700, {{kItem, 0, 1, 2}, {kItem, 2, 4}, {kItem, 2, 5}, {4242, 3, 1}, {kItem, 60, 1}}, 90);
    EXPECT_TRUE(dlg->IsVisible());
    EXPECT_EQ(std::vector<int>{UIBank::kTalkMode}, scene.modes);
    EXPECT_EQ(2, dlg->UsedSlots()) << "a place written twice counts once";
    EXPECT_EQ("58/60", Text(dlg->m_pContent));
    EXPECT_EQ("700", Text(dlg->m_pBankMoney));
    EXPECT_EQ("90", Text(dlg->m_pPlayerMoney));
    EXPECT_EQ(2u, dlg->GetSlot(0)->m_Props.size());
    EXPECT_EQ(7, dlg->GetSlot(0)->m_nInstance);
    EXPECT_EQ(5, dlg->GetSlot(2)->m_nCount);
    EXPECT_FALSE(dlg->GetSlot(3)->IsUsed());
    // A 40-slot bag: its two pages only.
    for (int i = 0; i < UIBank::kBagPages; ++i) EXPECT_EQ(i < 2 ? 0 : 1, dlg->m_pTab->m_tabs[size_t(i)].hidden) << i;

    // Cut records change nothing and never read past their end.
    const std::string cut = Contents(5, {{kItem, 7, 1, 1}});
    for (size_t n : {size_t(0), size_t(8), size_t(12), size_t(28), cut.size() - 1})
        Packet(PacketType::KELGP_G_TYPE_BANKCONTENTS, cut.substr(0, n));
    // The header alone is 12 bytes, so 11 is the longest cut that still has to be dropped.
    for (size_t n : {size_t(0), size_t(11)}) Packet(PacketType::KELGP_G_TYPE_BANKMOVERESULT, Result(0, 0, {}).substr(0, n));
    EXPECT_FALSE(dlg->GetSlot(7)->IsUsed());
    EXPECT_EQ(2, dlg->UsedSlots());
    EXPECT_EQ(0, dlg->OnPacket(PacketType::KELGP_G_TYPE_MALLPAGE, nullptr, 0)) << "left to the next handler";
    EXPECT_TRUE(Requests().empty());
}

TEST_F(BankTest, TheFreePlacesAreCountedFromTheUsedOnes) {
    // The label shows the free places out of 60, not the used ones.
    Open(0, {});
    EXPECT_EQ("60/60", Text(dlg->m_pContent));
    std::vector<Entry> full;
    for (uint16_t s = 0; s < 60; ++s) full.push_back({kItem, s, 1});
    Packet(PacketType::KELGP_G_TYPE_BANKCONTENTS, Contents(0, full));
    EXPECT_EQ("0/60", Text(dlg->m_pContent));
    // A move into a place already used, and one whose bag slot is free,
    // add nothing.
    data.m_Bag.SetSlot(3, int(kItem), 2, 0);
    // Both operations would put one piece into the bank: from bag slot 3 into place 59, which is
    // already in use, and from bag slot 9, which holds nothing, into 58. Counting operations in
    // place of used slots would take the free number below 0.
    Packet(PacketType::KELGP_G_TYPE_BANKMOVERESULT, Result(0, 0, {{1, 3, 59, 2, 2}, {1, 9, 58, 2, 2}}));
    EXPECT_EQ(60, dlg->UsedSlots());
    EXPECT_EQ("0/60", Text(dlg->m_pContent));
}

TEST_F(BankTest, RemovingAPlaceMovesTheLaterOnesDown) {
    std::vector<Entry> ten;
    // Each count is the slot number plus one, so a stack can be recognised after it has moved.
    for (uint16_t s = 0; s < 10; ++s) ten.push_back({kItem, s, uint16_t(s + 1)});
    Open(0, ten);
    Packet(PacketType::KELGP_G_TYPE_BANKMOVERESULT, Result(0, 0, {{0, 0, 3, 2, 3}}));
    // With place 3 removed, places 0 to 2 still hold 1 to 3, place 3 holds the 5 that was in place
    // 4, and place 8 holds the 10.
    for (int s = 0; s < 9; ++s) EXPECT_EQ(s < 3 ? s + 1 : s + 2, dlg->GetSlot(s)->m_nCount) << s;
    EXPECT_FALSE(dlg->GetSlot(9)->IsUsed());
    EXPECT_EQ(9, dlg->UsedSlots());
    // Place 59 is empty and 60 lies past the bank; neither may change the number of used places.
    dlg->RemoveBankSlot(59);
    dlg->RemoveBankSlot(60);
    EXPECT_EQ(9, dlg->UsedSlots());
}

TEST_F(BankTest, MoneyMovesStayWithinWhatEachSideHoldsAndTheLimit) {
    // The amount sent is the smallest of what was typed, what the giving side holds and the room
    // left under 1000000000 on the taking side. A bank with 999999990 takes only 10 of the 50
    // typed. Code 2 is a deposit, 3 a withdrawal.
    const struct {
        int32_t bank, carried;
        int button;
        const char* typed;
        int32_t sent;
        uint8_t code;
    } cases[] = {
        {700, 300, UIBank::kDepositId, "999", 300, 2},        // more than he has
        {999999990, 500, UIBank::kDepositId, "50", 10, 2},    // the bank's limit
        {700, 999999950, UIBank::kWithdrawId, "100", 50, 3},  // the player's limit
        {700, 0, UIBank::kWithdrawId, "5000", 700, 3},        // more than the bank has
    };
    for (const auto& c : cases) {
        // Closes the bank of the previous case. The single request expected below means that
        // hiding it in this way sends nothing of its own.
        UIBank::Show(dlg, 0);
        Open(c.bank, {}, c.carried);
        MoveMoney(c.button, c.typed);
        const std::vector<Record> sent = Requests();
        ASSERT_EQ(1u, sent.size()) << c.typed;
        EXPECT_EQ(PacketType::KELGP_C_TYPE_BANKMOVE, sent[0].type);
        EXPECT_EQ(U32(0) + U32(uint32_t(c.sent)) + std::string(1, char(c.code)), sent[0].bytes) << c.typed;
        EXPECT_FALSE(dlg->m_MoneyBox.m_pWindow->IsVisible());
    }
}

TEST_F(BankTest, TheResultMovesTheMoneyWithinTheLimitAndTakesTheFee) {
    Open(700, {}, 999999950);
    // Taking out 100 with 999999950 in hand stops at the limit, while the bank still gives up the
    // full 100 and goes from 700 to 600.
    Packet(PacketType::KELGP_G_TYPE_BANKMOVERESULT, Result(0, 0, {Money(100, 5)}));
    EXPECT_EQ(1000000000, dlg->m_nPlayerMoney) << "never above the limit";
    EXPECT_EQ(600, dlg->m_nBankMoney);
    // The bag's own money has to follow the amount shown in the bank.
    EXPECT_EQ(1000000000, data.m_Bag.GetMoney());
    // The deposit is larger than either side can take: the bank stops at its limit, and the
    // player's money, less 2000000000 and the fee of 40, is held at 0.
    Packet(PacketType::KELGP_G_TYPE_BANKMOVERESULT, Result(40, 0, {Money(2000000000, 4)}));
    EXPECT_EQ(1000000000, dlg->m_nBankMoney);
    EXPECT_EQ(0, dlg->m_nPlayerMoney) << "never below 0";
    EXPECT_EQ("1000000000", Text(dlg->m_pBankMoney));
}

TEST_F(BankTest, ItemRequestsAndTheCloseRequest) {
    Open(0, {{kItem, 0, 1}, {kItem, 1, 3}});
    Requests();
    // A right click moves a whole bank stack.
    const ekRect& r = dlg->m_pBank->m_tWndRect;
    // 60 pixels in and 20 down is cell 1, the stack of three.
    Mouse(kRButtonDown, r.left + 60, r.top + 20);
    Mouse(kRButtonUp, r.left + 60, r.top + 20);
    // A bag stack whose details never came (never hovered): nothing.
    data.m_Bag.SetSlot(0, int(kItem), 2, 0);
    ClickBagCell(0);
    Mouse(kRButtonDown, dlg->m_pPages[0]->m_tWndRect.left + 20, dlg->m_pPages[0]->m_tWndRect.top + 20);
    Mouse(kRButtonUp, dlg->m_pPages[0]->m_tWndRect.left + 20, dlg->m_pPages[0]->m_tWndRect.top + 20);
    // Clears anything the click on the bag may have left on the cursor, so the cancel that follows
    // is not affected by a held stack.
    pick.Reset();
    dlg->OnCtrlNotify(1, UIBank::kCancelId, dlg->m_pCancel);
    EXPECT_FALSE(dlg->IsVisible());
    const std::vector<Record> sent = Requests();
    // Just the bank stack and the close: neither click on the bag stack sent a request.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_BANKMOVE, sent[0].type);
    // The slot, the count and the direction, 1 for out of the bank. The place in the bag is not
    // part of it.
    EXPECT_EQ(U32(0) + U16(1) + U16(3) + std::string(1, '\1'), sent[0].bytes);
    EXPECT_EQ(PacketType::KELGP_C_TYPE_BANKCLOSE, sent[1].type);
    EXPECT_EQ(U32(0), sent[1].bytes);
}

// Goes through a whole pick twice: once with a single piece that the server refuses, and once with
// a stack of five that it accepts.
TEST_F(BankTest, AStackIsCountedInTheBoxAndStaysHeldThroughARefusal) {
    Open(0, {{kItem, 0, 1}, {kItem, 1, 5}});
    Requests();
    // A single piece: no box; dropped on the bag it goes.
    ClickBankCell(0);
    EXPECT_EQ(UIBank::kPickHeld, pick.m_nMode);
    EXPECT_EQ(UIBank::kKindFromBank, pick.m_nKind);
    EXPECT_FALSE(dlg->m_MoneyBox.m_pWindow->IsVisible());
    ClickBagCell(4);
    std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(U32(0) + U16(0) + U16(1) + std::string(1, '\1'), sent[0].bytes);
    EXPECT_EQ(UIBank::kPickHeld, pick.m_nMode) << "held until the answer";

    // Refused: still held; a right click lets it go.
    ClearNotices();
    // A result other than 0 carries no operations here. It gives a notice and leaves the stack on
    // the cursor, so that the player can try another place.
    Packet(PacketType::KELGP_G_TYPE_BANKMOVERESULT, Result(0, 1, {}));
    EXPECT_EQ((std::vector<std::string>{"STR_ITEMSOLT_FULL"}), NoticeTexts());
    EXPECT_EQ(UIBank::kPickHeld, pick.m_nMode);
    // Pressed on the dialog near its lower edge. The press alone ends the pick, without a release.
    Mouse(kRButtonDown, dlg->m_tWndRect.left + 100, dlg->m_tWndRect.top + 250);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);

    // Five pieces: the box asks how many, at most five.
    ClickBankCell(1);
    ASSERT_TRUE(dlg->m_MoneyBox.m_pWindow->IsVisible());
    // The most that can be asked for is the stack's own count, and the 9 typed next is brought
    // down to it on OK.
    EXPECT_EQ(5, dlg->m_MoneyBox.m_pSpin->GetMax());
    dlg->m_MoneyBox.m_pEdit->SetText("9");
    dlg->OnDlgCommand(dlg->m_MoneyBox.m_pWindow, 0, UISysModalQuantity::kOkId, nullptr);
    EXPECT_EQ(5, dlg->m_MoneyBox.m_nValue) << "no more than the stack";
    ClickBagCell(6);
    sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(U32(0) + U16(1) + U16(5) + std::string(1, '\1'), sent[0].bytes);
    // Done: the pick ends and the bag takes the pieces.
    Packet(PacketType::KELGP_G_TYPE_BANKMOVERESULT, Result(0, 0, {{5, 1, 6, 1, 2}, {0, 0, 1, 2, 3}}));
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    EXPECT_EQ(5, data.m_Bag.GetSlotCount(6));
    // Only the single piece in place 0 is left; it was never moved, since its request was refused.
    EXPECT_EQ(1, dlg->UsedSlots());
}

TEST_F(BankTest, TheOpenBankIsDrawn) {
    // Puts a stack in the bag as well, so that the dumped frame has items on both sides.
    data.m_Bag.SetSlot(0, int(kItem), 2, 0);
    Open(700, {{kItem, 0, 1}, {kItem, 1, 3}}, 90);
    Render();
    ektest::DumpFrame(*frame(), "Bank");
    EXPECT_TRUE(dlg->IsVisible());
}

}  // namespace
