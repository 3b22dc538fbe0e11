// The NPC windows as the map UI drives them from the server's records: the
// talk box and its answers, the shop's buying page and basket, the sale
// page and its sell slots, and the special repair with its result; each
// window's frame goes through DumpFrame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerDataState.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/world/CursorPickState.h"
#include "tools/tabledata/TableWriter.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

std::string U16(int v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string U32(uint32_t v) { return U16(int(v & 0xFFFF)) + U16(int(v >> 16)); }

// A talk page: kind, then each entry {u16 length with its zero, text}
// padded so the next starts (length + 5) & ~3 bytes on.
std::string TalkPage(int kind, const std::vector<std::string>& entries) {
    std::string r(4, '\0');
    r += char(kind);
    r += char(entries.size());
    r += std::string(2, '\0');
    for (const std::string& e : entries) {
        const size_t start = r.size(), length = e.size() + 1;
        r += U16(int(length)) + e + '\0';
        r.resize(start + ((length + 5) & ~size_t(3)), '\0');
    }
    return r;
}

class NpcWindowsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16,
                std::vector<uint16_t>(ItemDescDlg::kFrameCount, uitest::kGrey));
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        boxtest::WriteBoxImages(dir());
        bartest::WriteBarImages(dir());
        // Shop list 2: 23 goods of item 1001 at 500 money; list 3: 7 goods.
        std::vector<tablestest::Columns> goods;
        for (int i = 0; i < 23; ++i) goods.push_back({"2", std::to_string(i), "1001", "500", "1", "0"});
        for (int i = 0; i < 7; ++i) goods.push_back({"3", std::to_string(i), "1001", "40", "1", "0"});
        WriteRows("TradeItemLib.csv", goods);
        MoreTables();
        IICF* registry = ekGetRegistry();
        registry->RegisterObject(&sound, "I3DAudio");
        registry->RegisterObject(&tasks, "ITaskMgr");
        Connect();
        Load();
        ASSERT_EQ(1, data.Init(&player, &tables, &effects));
        init.client = &client;
        init.windows = &mgr();
        init.data = &data;
        init.player = &player;
        init.playerState = &state;
        init.pick = &pick;
        ASSERT_EQ(1, ui.Init(init));
        ASSERT_EQ(1, ui.GetSceneDialogs()->OpenNpcTalk(20001, "村长"));
        Requests();
    }
    void TearDown() override {
        ui.Release();
        ModelFixture::TearDown();
    }

    // Tables a test writes before they load.
    virtual void MoreTables() {}
    int Packet(uint16_t type, const std::string& record) {
        return ui.Dispatch(type, reinterpret_cast<const unsigned char*>(record.data()), record.size());
    }
    bool Shown(wsDialogBase* w) { return w && mgr().IsWindow(w) && w->IsVisible(); }
    // A grid's report as if the mouse were on cell c.
    void Grid(wsDialogBase* dialog, wsIconSlotList* grid, int cell, int code) {
        grid->SetCurrentCell(cell);
        dialog->OnCtrlNotify(code, grid->m_nCtrlId, grid);
    }
    void Quantity(UISysModalQuantity& box, const char* text, int id = UISysModalQuantity::kOkId) {
        box.m_pEdit->SetText(text);
        box.m_pWindow->Notify(1, id, box.m_pWindow->GetControl(id));
    }
    std::string Bytes(const std::vector<int>& values) {
        std::string s;
        for (int v : values) s += char(v);
        return s;
    }

    maintest::SilentSound sound;
    maintest::SceneTasks tasks;
    SEffectContext effects;
    CGameDataSet data;
    CPlayerDataState state;
    CursorPickState pick;
    SMapUIInit init;
    clMapUIMgr ui;
};

TEST_F(NpcWindowsTest, TheTalkBoxNumbersItsLinksAndAnswersOnceForEachWayOut) {
    UISysModalNPCDialog& npc = *ui.m_pNpcDialog;
    EXPECT_EQ(1, Packet(0x4019, TalkPage(1, {"你好", "买东西", "再见"})));
    ASSERT_TRUE(Shown(npc.m_pWindow));
    EXPECT_EQ("#FFFFFF#你好\n#ABB5FC#[URL]买东西[/URL]\n#ABB5FC#[URL]再见[/URL]\n", npc.m_pTextOutput->GetText());
    Render();
    ektest::DumpFrame(*frame(), "NpcDialog");

    // Clicking down the text: the words send nothing, each link its number.
    const ekRect text = npc.m_pTextOutput->m_tWndRect;
    std::vector<std::string> answers;
    for (int y = text.top; y < text.bottom; y += 2) {
        Click(text.left + 4, y);
        if (!Shown(npc.m_pWindow)) {
            const std::vector<testserver::Record> sent = Requests();
            ASSERT_EQ(1u, sent.size());
            if (answers.empty() || answers.back() != sent[0].bytes)
                answers.push_back(sent[0].bytes);
            mgr().ShowWindow(npc.m_pWindow, 1);
        }
    }
    EXPECT_EQ((std::vector<std::string>{U32(0) + U32(1), U32(0) + U32(2)}), answers);

    // A page without words: its first link is 1 as well; the scroll bar
    // sends nothing.
    EXPECT_EQ(1, Packet(0x4019, TalkPage(0, {"是", "否"})));
    Click(npc.m_pScroll->m_tWndRect.left + 7, npc.m_pScroll->m_tWndRect.top + 60);
    EXPECT_TRUE(Shown(npc.m_pWindow));
    EXPECT_TRUE(Requests().empty());
    for (int y = text.top; y < text.bottom && Shown(npc.m_pWindow); y += 2) Click(text.left + 4, y);
    std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(U32(0) + U32(1), sent[0].bytes);

    // Close and Escape send 0 and hide; closing from outside only while shown.
    mgr().ShowWindow(npc.m_pWindow, 1);
    Click(npc.m_pClose->m_tWndRect.left + 5, npc.m_pClose->m_tWndRect.top + 5);
    mgr().ShowWindow(npc.m_pWindow, 1);
    Key(wsKeyDown(kScanEscape));
    EXPECT_FALSE(Shown(npc.m_pWindow));
    ui.CloseNpcDialog();
    sent = Requests();
    ASSERT_EQ(2u, sent.size());
    for (const testserver::Record& r : sent) {
        EXPECT_EQ(UISysModalNPCDialog::kAnswerType, r.type);
        EXPECT_EQ(std::string(8, '\0'), r.bytes);
    }
}

TEST_F(NpcWindowsTest, TheShopPagesItsGoodsByRowsAndScrollsWithTheWheel) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    struct Case {
        int list, last, items;
    } cases[] = {{3, 0, 20}, {2, 1, 23}};
    for (const Case& c : cases) {
        EXPECT_EQ(1, Packet(0x40C0, std::string(4, '\0') + char(0) + char(c.list)));
        EXPECT_TRUE(Shown(&shop));
        EXPECT_EQ(c.items, shop.m_pGoods->GetItemCount()) << c.list;
        EXPECT_EQ(c.last, shop.m_pGoods->GetPaging()->last) << c.list;
        wsSliderInfo info;
        ASSERT_TRUE(shop.m_pScroll->GetScrollInfo(&info));
        EXPECT_EQ(c.last, info.max) << c.list;
        EXPECT_EQ(0, shop.GetPage());
    }
    shop.m_pGoods->m_bMouseOver = 1;
    shop.OnEvent(0xFF3200FCu, 0, 0);
    EXPECT_EQ(1, shop.GetPage()) << "rows 1 to 4";
    EXPECT_EQ(5, shop.m_pGoods->GetCell(0)->item);
    shop.OnEvent(0xFF3200FCu, 0, 0);
    EXPECT_EQ(1, shop.GetPage()) << "the last page";
    shop.OnCtrlNotify(wsSlider::kTop, UINPCTrade::kScrollId, shop.m_pScroll);
    EXPECT_EQ(0, shop.GetPage());
}

TEST_F(NpcWindowsTest, TheBasketBuysInItsOrderWithinTheMoneyAndTheBytes) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    data.m_Bag.SetMoney(2000);
    EXPECT_EQ(1, Packet(0x40C0, std::string(4, '\0') + char(0) + char(2)));
    EXPECT_STREQ("2000", shop.m_pAmount->m_vecLines.empty() ? "" : shop.m_pAmount->m_vecLines[0].c_str());

    // Goods 3 picked, 2 in the box, dropped on the basket.
    Grid(&shop, shop.m_pGoods, 3, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(UINPCTrade::kPickMode, pick.m_nMode);
    EXPECT_FALSE(shop.m_QuantityBox.IsHidden());
    Render();
    ektest::DumpFrame(*frame(), "NpcShop-quantity");
    Quantity(shop.m_QuantityBox, "2");
    Grid(&shop, shop.m_pBasket, 0, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    // A right click puts the whole stack of goods 0 in the next slot.
    Grid(&shop, shop.m_pGoods, 0, wsIconSlotList::kNotifyRightRelease);
    EXPECT_EQ(1500, shop.RefreshTotal());
    EXPECT_EQ(0xFFFF, shop.m_pTotal->m_dwTextColor & 0xFFFF);
    Render();
    ektest::DumpFrame(*frame(), "NpcShop");

    // 0 in the box drops the pick; more than the money shows the notice.
    Notices();
    Grid(&shop, shop.m_pGoods, 1, wsIconSlotList::kNotifyRelease);
    Quantity(shop.m_QuantityBox, "0");
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    Grid(&shop, shop.m_pGoods, 1, wsIconSlotList::kNotifyRelease);
    Quantity(shop.m_QuantityBox, "2");
    Grid(&shop, shop.m_pBasket, 5, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(2000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_NO_MONEY_TIP"}, Notices());
    EXPECT_EQ(2, data.m_ShopBuy.CountFilled());
    data.m_Bag.SetMoney(1000);
    EXPECT_EQ(1500, shop.RefreshTotal());
    EXPECT_EQ(0xF800, shop.m_pTotal->m_dwTextColor & 0xFFFF) << "above the amount";

    // The commit sends 85: {0, NPC, n, 0, 0 0, {goods, count} in basket order}.
    shop.OnCtrlNotify(1, UINPCTrade::kCommitId, nullptr);
    EXPECT_FALSE(Shown(&shop));
    std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(kNpcShopTradeType, sent[0].type);
    EXPECT_EQ(U32(0) + U32(20001) + Bytes({2, 0, 0, 0, 3, 2, 0, 1}), sent[0].bytes);

    // A count past a byte goes in as 255; no NPC sends nothing.
    EXPECT_EQ(1, Packet(0x40C0, std::string(4, '\0') + char(0) + char(2)));
    EXPECT_EQ(0, data.m_ShopBuy.CountFilled()) << "a new shop empties the basket";
    data.m_Bag.SetMoney(2000000000);
    Grid(&shop, shop.m_pGoods, 4, wsIconSlotList::kNotifyRelease);
    Quantity(shop.m_QuantityBox, "300");
    Grid(&shop, shop.m_pBasket, 0, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(255, data.m_ShopBuy.GetBasketSlot(0)->m_nCount);
    shop.m_nNpcId = -1;
    EXPECT_EQ(0, shop.SendBuy());
    EXPECT_TRUE(Requests().empty());
}

// The mouse's way: a click on goods, OK in the box, a click on the basket.
TEST_F(NpcWindowsTest, GoodsGoIntoTheBasketByTheMouse) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    data.m_Bag.SetMoney(2000);
    EXPECT_EQ(1, Packet(0x40C0, std::string(4, '\0') + char(0) + char(2)));
    const ekRect goods = shop.m_pGoods->m_tWndRect, basket = shop.m_pBasket->m_tWndRect;
    Click(goods.left + 20, goods.top + 20);
    ASSERT_FALSE(shop.m_QuantityBox.IsHidden());
    EXPECT_EQ(UINPCTrade::kPickMode, pick.m_nMode);
    wsControl* ok = shop.m_QuantityBox.m_pWindow->GetControl(UISysModalQuantity::kOkId);
    Click((ok->m_tWndRect.left + ok->m_tWndRect.right) / 2, (ok->m_tWndRect.top + ok->m_tWndRect.bottom) / 2);
    EXPECT_TRUE(shop.m_QuantityBox.IsHidden());
    EXPECT_EQ(UINPCTrade::kPickMode, pick.m_nMode);
    Click(basket.left + 20, basket.top + 20);
    EXPECT_EQ(1, data.m_ShopBuy.CountFilled());
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
}

TEST_F(NpcWindowsTest, ACommitWithoutGoodsOrPastTheLimitClosesAsAFailure) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    EXPECT_EQ(1, Packet(0x40C0, std::string(4, '\0') + char(0) + char(2)));
    Notices();
    shop.OnCtrlNotify(1, UINPCTrade::kCommitId, nullptr);
    EXPECT_EQ(1000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_BUY_FAILED"}, Notices());
    // A total past 32 bits takes the same way.
    for (int slot = 0; slot < 20; ++slot) {
        ASSERT_EQ(1, data.m_ShopBuy.PutInBasket(slot, 0));
        data.m_ShopBuy.GetBasketSlot(slot)->m_nCount = 255;
        data.m_ShopBuy.GetBasketSlot(slot)->m_nPrice = 1000000;
    }
    EXPECT_EQ(int64_t(20) * 255 * 1000000, shop.RefreshTotal());
    shop.OnCtrlNotify(1, UINPCTrade::kCommitId, nullptr);
    EXPECT_EQ(std::vector<std::string>{"STR_BUY_FAILED"}, Notices());
    // And a full basket refuses more goods.
    Grid(&shop, shop.m_pGoods, 0, wsIconSlotList::kNotifyRightRelease);
    EXPECT_EQ(2000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_SOLT_FULL_TIP"}, Notices());
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    for (const testserver::Record& r : sent) {
        EXPECT_EQ(kNpcShopCloseType, r.type);
        EXPECT_EQ(std::string(4, '\0'), r.bytes);
    }
}

class NpcSaleTest : public NpcWindowsTest {
protected:
    void SetUp() override {
        NpcWindowsTest::SetUp();
        data.m_Bag.SetCapacity(25);
        // The sale takes items whose detail (and so tooltip) has come.
        for (int i : {0, 1, 21}) {
            ASSERT_EQ(1, data.m_Bag.SetSlot(i, 1001, 10, 0));
            data.m_Bag.GetSlot(i)->m_bDetailCached = 1;
        }
        state.m_bFlags[CPlayerDataState::kBagLoaded] = 1;
        data.m_Bag.SetMoney(100);
    }
    SShopSellSlot* Sell(int k) { return data.m_ShopSell.GetSellSlot(k); }
    int ViewCount(int i) { return data.m_ShopSell.GetView(i)->m_nCount; }
};

TEST_F(NpcSaleTest, DraggingPartOfAStackSplitsItAndTheSlotReturnsToItsOwnIndex) {
    UINPCTradeSale& sale = *ui.m_pNPCTradeSale;
    data.m_Bag.NotifyItemRefresh();
    EXPECT_EQ(1, Packet(0x40C0, std::string(4, '\0') + char(1) + char(0)));
    ASSERT_TRUE(Shown(&sale));
    EXPECT_TRUE(Requests().empty()) << "the bag is there";
    for (int tab = 0; tab < 5; ++tab) EXPECT_EQ(tab < 2 ? 0 : 1, sale.m_pTab->m_tabs[size_t(tab)].hidden) << tab;

    for (int count : {3, 2}) {
        Grid(&sale, sale.m_pPages[0], 0, wsIconSlotList::kNotifyRelease);
        Quantity(sale.m_QuantityBox, std::to_string(count).c_str());
        Grid(&sale, sale.m_pSale, 0, wsIconSlotList::kNotifyRelease);
    }
    EXPECT_EQ(5, ViewCount(0));
    ASSERT_NE(nullptr, Sell(0));
    EXPECT_EQ(5, Sell(0)->m_nCount) << "3, then 2 more";
    EXPECT_EQ(nullptr, Sell(1));
    // The bag slot on the second page by a right click, then back by a
    // drop on the first page: to its own index 21.
    Grid(&sale, sale.m_pPages[1], 1, wsIconSlotList::kNotifyRightRelease);
    ASSERT_NE(nullptr, Sell(1));
    EXPECT_EQ(21, Sell(1)->m_nBagIndex);
    EXPECT_FALSE(data.m_ShopSell.GetView(21)->IsUsed());
    Render();
    ektest::DumpFrame(*frame(), "NpcSale");
    Grid(&sale, sale.m_pSale, 1, wsIconSlotList::kNotifyRelease);
    Quantity(sale.m_QuantityBox, "10");
    Grid(&sale, sale.m_pPages[0], 7, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(10, ViewCount(21));
    EXPECT_EQ(nullptr, Sell(1));

    sale.OnCtrlNotify(1, UINPCTradeSale::kCommitId, nullptr);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(U32(0) + U32(20001) + Bytes({1, 1, 0, 0, 0, 5}), sent[0].bytes);
}

TEST_F(NpcSaleTest, PetAndTaskItemsStayAndABagChangeEmptiesTheSale) {
    UINPCTradeSale& sale = *ui.m_pNPCTradeSale;
    EXPECT_EQ(1, Packet(0x40C0, std::string(4, '\0') + char(1) + char(0)));
    Notices();
    const struct {
        int kind;
        const char* notice;
    } refused[] = {{2080, "STR_PET_NO_TRADE"}, {8192, "STR_TASK_NO_TRADE"}};
    for (const auto& r : refused) {
        data.m_ShopSell.GetView(1)->m_nKind = r.kind;
        Grid(&sale, sale.m_pPages[0], 1, wsIconSlotList::kNotifyRightRelease);
        EXPECT_EQ(5000, NoticeMs()) << r.notice;
        EXPECT_EQ(std::vector<std::string>{r.notice}, Notices());
        Grid(&sale, sale.m_pPages[0], 1, wsIconSlotList::kNotifyRelease);
        EXPECT_EQ(std::vector<std::string>{r.notice}, Notices());
        EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    }
    EXPECT_EQ(0, data.m_ShopSell.CountFilled());
    Grid(&sale, sale.m_pPages[0], 0, wsIconSlotList::kNotifyRightRelease);
    EXPECT_EQ(1, data.m_ShopSell.CountFilled());
    data.m_Bag.NotifyItemChanged();
    EXPECT_EQ(0, data.m_ShopSell.CountFilled()) << "a bag change empties the sale grid";
    EXPECT_EQ(10, ViewCount(0));

    // Money past nine nines shows as 1000000000.
    data.m_Bag.SetMoney(1500000000);
    sale.m_nMoneyAtOpen = data.m_Bag.GetMoney();
    sale.RefreshMoney();
    EXPECT_EQ("1000000000", sale.m_pPlayerMoney->m_vecLines.at(0));
    EXPECT_EQ(std::vector<std::string>{"STR_MONEY_OVERFLOW"}, Notices());
}

TEST_F(NpcSaleTest, ShownBeforeTheBagItAsksForTheBag) {
    state.m_bFlags[CPlayerDataState::kBagLoaded] = 0;
    EXPECT_EQ(1, Packet(0x40C0, std::string(4, '\0') + char(1) + char(0)));
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(kBagQueryType, sent[0].type);
    EXPECT_EQ(std::string(4, '\0'), sent[0].bytes);
}

class RepairTest : public NpcWindowsTest {
protected:
    void SetUp() override {
        NpcWindowsTest::SetUp();
        data.m_Bag.SetCapacity(25);
        data.m_Bag.SetMoney(1000);
        ASSERT_EQ(1, data.m_Bag.SetSlot(0, 1001, 1, Endurance(40, 65)));
        EXPECT_EQ(1, Packet(0x42D4, std::string(4, '\0')));
        ASSERT_TRUE(Shown(&repair()));
        Requests();
    }
    static int32_t Endurance(int current, int maximum) { return int32_t(uint32_t(maximum) << 16 | uint32_t(current)); }
    UIRepair& repair() { return *ui.m_pRepair; }
    void Choose(int slot) { Grid(&repair(), repair().m_pBar, slot, wsIconSlotList::kNotifyRightRelease); }
    void Step(int id) { repair().OnCtrlNotify(1, id, nullptr); }
    std::string Result(int code, uint32_t money, int endurance, const std::vector<int>& emptied, int materialSlot,
                       int materialCount, size_t cut = 0) {
        std::string r(4, '\0');
        r += char(code) + std::string(3, '\0') + U32(money) + U16(endurance) + U16(0);
        r += U16(int(emptied.size())) + U16(materialSlot) + U16(materialCount) + U16(0);
        for (int i : emptied) r += U16(i);
        return r.substr(0, r.size() - cut);
    }
};

TEST_F(RepairTest, TheAmountStepsBy20WithinTheMissingPointsRoundedUp) {
    Choose(0);
    EXPECT_EQ(0, repair().m_nSelected);
    const SpinValue& a = repair().m_Amount;
    EXPECT_EQ((std::vector<int>{20, 40, 20}), (std::vector<int>{a.minimum, a.maximum, a.value})) << "25 missing";
    Step(UIRepair::kAddId);
    EXPECT_EQ(40, a.value);
    Step(UIRepair::kAddId);
    EXPECT_EQ(20, a.value) << "round to the minimum";
    // Without item 32040 in the table the material shows red and the
    // button stays off.
    EXPECT_EQ(0xF800, repair().m_pCount->m_dwTextColor & 0xFFFF);
    EXPECT_EQ(0, repair().m_pOk->m_bEnabled);
    Render();
    ektest::DumpFrame(*frame(), "Repair");

    data.m_Bag.GetSlot(0)->m_nInstance = Endurance(20, 60);
    Choose(0);
    EXPECT_EQ((std::vector<int>{20, 40, 20}), (std::vector<int>{a.minimum, a.maximum, a.value})) << "40 missing";
    Step(UIRepair::kSubId);
    EXPECT_EQ(40, a.value);

    // Hiding what the server opened ends the special repair.
    Step(UIRepair::kCloseId);
    EXPECT_FALSE(Shown(&repair()));
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(341, sent[0].type);
    EXPECT_EQ(U32(0) + U16(0xFFFF) + U16(0), sent[0].bytes);
}

class RepairWithMaterialTest : public RepairTest {
protected:
    void MoreTables() override {
        std::vector<std::string> material = tabledata::SampleRow("ItemLib.csv");
        material[0] = "32040";
        WriteRows("ItemLib.csv", {tabledata::SampleRow("ItemLib.csv"), material});
    }
    void SetUp() override {
        RepairTest::SetUp();
        ASSERT_EQ(1, data.m_Bag.SetSlot(3, 32040, 5, 0));
        ASSERT_EQ(1, data.m_Bag.SetSlot(5, 1001, 1, Endurance(10, 10)));
        Choose(0);
        EXPECT_EQ(0xFFFF, repair().m_pCount->m_dwTextColor & 0xFFFF);
        EXPECT_EQ(1, repair().m_pOk->m_bEnabled);
    }
};

TEST_F(RepairWithMaterialTest, TheResultIsReadInBoundsAndAppliedToTheBag) {
    Step(UIRepair::kOkId);
    std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(U32(0) + U16(0) + U16(20), sent[0].bytes);
    EXPECT_EQ(1, repair().m_bRepairing);

    // The index list cut short: nothing changes.
    Packet(0x42D5, Result(0, 15, 60, {5}, 3, 1, 1));
    EXPECT_EQ(1000, data.m_Bag.GetMoney());
    repair().m_bRepairing = 1;
    Packet(0x42D5, Result(0, 15, 80, {5, 77}, 3, 1));
    EXPECT_EQ(985, data.m_Bag.GetMoney());
    EXPECT_EQ(Endurance(65, 65), data.m_Bag.GetSlot(0)->m_nInstance) << "no more than the maximum";
    EXPECT_EQ(4, data.m_Bag.GetSlotCount(3));
    EXPECT_EQ(nullptr, data.m_Bag.GetSlot(5));
    // A material slot outside the bag changes nothing.
    repair().m_bRepairing = 1;
    Packet(0x42D5, Result(0, 0, 65, {}, 40, 1));
    EXPECT_EQ(4, data.m_Bag.GetSlotCount(3));
}

TEST_F(RepairWithMaterialTest, FailureCodesTellThePlayerAndTheFirstTwoEndTheRepair) {
    const struct {
        int code;
        const char* notice;
        bool stays;
    } rows[] = {{3, "STR_PLAYER_BUSY", true}, {100, "STR_SYS_ERR", true}, {1, "STR_NO_MATIAL", false},
                {2, "STR_NO_MONEY2", false}};
    for (const auto& r : rows) {
        repair().m_bSpecial = 1;
        mgr().ShowWindow(&repair(), 1);
        Requests();
        Notices();
        repair().m_bRepairing = 1;
        Packet(0x42D5, Result(r.code, 0, 0, {}, 0, 0));
        EXPECT_EQ(std::vector<std::string>{r.notice}, Notices()) << r.code;
        EXPECT_EQ(r.stays, Shown(&repair())) << r.code;
        EXPECT_EQ(r.stays ? 1 : 0, repair().m_bSpecial) << r.code;
        EXPECT_TRUE(Requests().empty()) << r.code << ": no end request after a failure";
    }
}

}  // namespace
