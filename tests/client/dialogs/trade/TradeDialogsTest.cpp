// The trade and economy dialogs as the UI managers find them: the bank's
// places, the order in which each dialog with sub-windows goes, the stall
// windows the stall manager makes, the account lock boxes and the NPC
// dialog's answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/data/CGameDataSet.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/core/wsInput.h"

namespace {

using dialogtest::Rect;
using Steps = std::vector<std::string>;

// Builds the trade dialogs on a real window manager and a shared game data set, and checks how
// they start, where they stand, whom they notify and how they are taken down. The destroy test
// plants sub-windows, destroys each dialog and compares the recorded steps with the expected
// order. The stall test creates a whole StallManager and compares its windows with a table. The
// lock boxes are driven by key input and a listener that logs notifications, while the NPC answer
// has its own fixture, where requests are read back as bytes.
class TradeDialogsTest : public uitest::UiFixture {
public:
    // The cases make their windows through these.
    wsWndMgr& manager() { return mgr(); }
    // A plain window without a parent, planted in a dialog's quantity or money box so that there
    // is a sub-window to take down.
    wsDialogBase* Box() { return mgr().TCreateWindow<wsDialogBase>("box", 0, 0, 0, 10, 10); }

    CGameDataSet data;  // outlives the windows: they listen to its bag
};

TEST_F(TradeDialogsTest, TheBankStartsWithSixtyFreePlaces) {
    UIBank* bank = mgr().TCreateWindow<UIBank>("UIBank", 0, 0, 0, 473, 262);
    for (int i = 0; i < UIBank::kSlots; ++i)
        EXPECT_FALSE(bank->GetSlot(i)->IsUsed()) << i;
    // Valid places run from 0 to kSlots - 1; the index just outside either end gives null instead
    // of a slot.
    EXPECT_EQ(nullptr, bank->GetSlot(UIBank::kSlots));
    EXPECT_EQ(nullptr, bank->GetSlot(-1));
    EXPECT_EQ(0, bank->UsedSlots());
    EXPECT_EQ(0, bank->OnPacket(PacketType::KELGP_G_TYPE_PETLEARNEXP, nullptr, 0))
        << "another type is left to the next handler";
}

TEST_F(TradeDialogsTest, EachDialogCleansUpThenItsAdapterHoldersAndPartsThenItsBase) {
    // Each make function builds one dialog with its sub-windows and returns it ready to destroy.
    // The functions capture nothing and reach the manager and the data through the fixture they
    // are passed.
    struct Case {
        const char* name;
        std::function<wsDialogBase*(TradeDialogsTest&)> make;
        Steps steps;
    } cases[] = {
        {"UIBank",
         [](TradeDialogsTest& t) {
             UIBank* d = t.manager().TCreateWindow<UIBank>("UIBank", 0, 0, 0, 10, 10);
             d->Create(&t.data, nullptr, nullptr, nullptr, nullptr);
             // Without a window here, the check for leftover windows would say nothing about the
             // money box.
             d->m_MoneyBox.m_pWindow = t.Box();
             return d;
         },
         {"UIBank::Destroy", "UIBank adapter", "UIBank slots", "UIBank money box", "base"}},
        {"UITrade",
         [](TradeDialogsTest& t) {
             UITrade* d = t.manager().TCreateWindow<UITrade>("TradeDlg", 0, 0, 0, 10, 10);
             d->Init(&t.data.m_Trade, nullptr, nullptr, nullptr);
             return d;
         },
         {"UITrade::Destroy", "UITrade adapter", "UITrade money box", "UITrade quantity box", "base"}},
        {"UINPCTradeSale",
         [](TradeDialogsTest& t) {
             UINPCTradeSale* d = t.manager().TCreateWindow<UINPCTradeSale>("NPCTradeSale", 0, 0, 0, 10, 10);
             d->Create(nullptr, &t.data.m_Bag);
             d->m_QuantityBox.m_pWindow = t.Box();
             return d;
         },
         {"UINPCTradeSale adapter", "UINPCTradeSale quantity box", "base"}},
        {"UINPCTrade",
         [](TradeDialogsTest& t) {
             UINPCTrade* d = t.manager().TCreateWindow<UINPCTrade>("NPCTrade", 0, 0, 0, 10, 10);
             // This dialog is given no bag, and its expected steps name no adapter, unlike those
             // of the sale dialog above.
             d->Create(nullptr, nullptr, nullptr, nullptr);
             d->m_QuantityBox.m_pWindow = t.Box();
             return d;
         },
         {"UINPCTrade quantity box", "base"}},
    };
    for (const Case& c : cases) {
        wsDialogBase* d = c.make(*this);
        ASSERT_NE(nullptr, d) << c.name;
        // Added before the destroy, so that the journal can show when the base part of the dialog
        // goes.
        d->TCreateControl<dialogtest::BaseMark>("mark", 0, 0, 1, 1);
        // A new journal for each case, made after the dialog is built, so it starts empty and
        // holds the steps of this destroy.
        dialogtest::Journal journal;
        mgr().TDestroyWindow(d);
        EXPECT_EQ(c.steps, journal.steps) << c.name;
        EXPECT_EQ(0u, mgr().GetNormalList().size()) << c.name << ": its sub-windows went with it";
        // The data set lives on through all the cases, so a listener left in the bag would point
        // to a destroyed window.
        EXPECT_EQ(0u, data.m_Bag.ItemListeners().Size()) << c.name;
    }
}

TEST_F(TradeDialogsTest, TheStallManagerMakesItsEightWindowsAndListensToThem) {
    // Set before Create, because the expected places are worked out from the desktop size.
    mgr().SetDesktopSize(1024, 768);
    const int W = 1024, H = 768;
    StallManager stall;
    // The first and third arguments may be null; the bag and the window manager are given. With
    // all four null, Create returns 0, as the last check shows.
    ASSERT_EQ(1, stall.Create(nullptr, &data.m_Bag, nullptr, &mgr()));
    // One row per window. The put-on window starts at x = 1024 - 247 = 777 and y = 141, as 283 / 2
    // rounds down. The four boxes at W - 442 = 582 are 193 wide and end at 775, just left of their
    // parent windows at 777 and 782.
    struct Case {
        wsDialogBase* window;
        const char* name;
        std::string place;
        wsDialogBase* parent;
        int anchor;
    } cases[] = {
        {stall.m_pInputNameDlg, "StallInputName", Rect((W - 164) / 2, (H - 125) / 2, 164, 90), nullptr, 9},
        {stall.m_pPutOnDlg, "StallPutOn", Rect(W - 247, (H - 485) / 2, 242, 485), nullptr, 13},
        {stall.m_pGetStallDlg, "GetStall", Rect(W - 242, (H - 286) / 2, 240, 286), nullptr, 13},
        {stall.m_pQtyPriceDlg, "InputQtyPrice", Rect(W - 442, (H - 125) / 2, 193, 125), stall.m_pPutOnDlg, 9},
        {stall.m_pBuyQtyDlg, "InputQty", Rect(W - 442, (H - 125) / 2, 193, 125), stall.m_pGetStallDlg, 9},
        {stall.m_pGetConfirmDlg, "GetConfirm", Rect(W - 442, (H - 125) / 2, 193, 125), stall.m_pGetStallDlg, 9},
        {stall.m_pStallNameDlg, "StallName", Rect(W - 442, (H - 125) / 2, 193, 125), stall.m_pPutOnDlg, 9},
        {stall.m_pMinButtonDlg, "MinButton", Rect(15, 188, 48, 49), nullptr, 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, c.window) << c.name;
        EXPECT_STREQ(c.name, c.window->Name());
        EXPECT_EQ(c.place, Rect(c.window->m_tWndRect)) << c.name;
        EXPECT_EQ(c.parent, c.window->m_pParent) << c.name;
        EXPECT_EQ(c.anchor, c.window->m_nAnchor) << c.name;
        // The manager itself is the listener of every window, so their notifications all arrive in
        // one place.
        EXPECT_EQ(&stall, c.window->m_pListener) << c.name;
        EXPECT_FALSE(c.window->IsVisible()) << c.name;
    }
    // Agrees with the parent column: the price and name boxes belong to the put-on window, the
    // quantity and confirmation boxes to the viewed stall.
    EXPECT_EQ(2, stall.m_pPutOnDlg->GetChildWindowCount());
    EXPECT_EQ(2, stall.m_pGetStallDlg->GetChildWindowCount());
    EXPECT_EQ(0, stall.OnPacket(PacketType::KELGP_G_TYPE_TRADEREQUEST, nullptr, 0)) << "not a stall packet";
    stall.Destroy();
    EXPECT_EQ(0u, mgr().GetNormalList().size());
    EXPECT_EQ(0, StallManager().Create(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(TradeDialogsTest, TheLockBoxesOnlyReportTheirControls) {
    uitest::NotifyLog listener;
    UIQuitLock* quit = OpenDialog<UIQuitLock>(200, 200, UIQuitLock::kWidth, UIQuitLock::kHeight, "QuitLock");
    ASSERT_NE(nullptr, quit);
    quit->m_pListener = &listener;
    ASSERT_NE(nullptr, quit->m_pHasLock);
    EXPECT_EQ(2, quit->m_pHasLock->GetStateCount());
    EXPECT_FALSE(quit->WantsLock()) << "clear at first";
    quit->m_pHasLock->SetState(1);
    EXPECT_TRUE(quit->WantsLock());
    // The key goes in as input and not as a direct call, so this also covers the way from Enter to
    // the quit button.
    EXPECT_EQ(1, Key(wsKeyDown(kScanEnter)));
    ASSERT_EQ(1u, listener.notes.size()) << "Enter is a click of the quit button";
    EXPECT_EQ(1, listener.notes[0].code);
    EXPECT_EQ(UIQuitLock::kQuitId, listener.notes[0].id);
    EXPECT_EQ(quit->m_pQuit, listener.notes[0].ctrl);

    UILockSuccess* done = mgr().TCreateWindow<UILockSuccess>("LockSuccess", 0, 0, 0, 400, 163);
    ASSERT_NE(nullptr, done);
    // GetControl gives a base pointer, so the button is cast to compare the two as the same type.
    EXPECT_EQ(static_cast<wsControl*>(done->m_pOk), done->GetControl(UILockSuccess::kOkId));
}

// Adds five scroll bar pictures to the model fixture, the bar itself and two states for each of
// its arrow buttons, before a test makes the dialog.
class NpcAnswerTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The talk box's scroll bar, without which it cannot be made.
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
    }
};

TEST_F(NpcAnswerTest, TheAnswerCarriesTheChosenLineAfterFourZeroBytes) {
    Connect();
    UISysModalNPCDialog npc;
    EXPECT_EQ(0, npc.SendAnswer(2)) << "no client yet";
    ASSERT_EQ(1, npc.Create(&client, &mgr(), nullptr));
    EXPECT_EQ(1, npc.SendAnswer(0));
    // Four different bytes make the byte order visible: the record carries 04 03 02 01, lowest
    // byte first.
    EXPECT_EQ(1, npc.SendAnswer(0x01020304));
    const std::vector<testserver::Record> sent = Requests();
    // Only the two answers after Create arrive; the one refused before it left no record.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_ANSWER, sent[0].type);
    EXPECT_EQ(std::string(8, '\0'), sent[0].bytes) << "0 closes the dialog";
    // The length of 8 is needed, as the text starts with a zero and would otherwise be taken as
    // empty.
    EXPECT_EQ(std::string("\0\0\0\0\x04\x03\x02\x01", 8), sent[1].bytes);
}

}  // namespace
