// The NPC windows as the map UI drives them from the server's records: the
// talk box and its answers, the shop's buying page and basket; each
// window's frame goes through DumpFrame.
#include <gtest/gtest.h>

#include "client/shell/net/PacketTypes.h"
#include "tests/client/mainscene/ui/NpcWindowsFixture.h"

namespace {

using namespace npcwindows;

// Plays the server's side of a talk and a purchase against the map UI and checks text, windows,
// notices and the exact bytes sent back. A talk record fills the box, and a way out of it, be it a
// link, Close or Escape, hides it and sends one answer. A shop record loads a goods list; goods
// then go from the grid through the cursor's pick and the quantity box, or straight by a right
// click, into the basket, and the commit sends the basket or closes the shop. Reading requests or
// notices empties them, so each check sees what came since the last.
TEST_F(NpcWindowsTest, TheTalkBoxNumbersItsLinksAndAnswersOnceForEachWayOut) {
    UISysModalNPCDialog& npc = *ui.NpcDialog();
    // Kind 1 makes the first entry plain words and the rest links; kind 0, further down, makes
    // them all links.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCTEXT, TalkPage(1, {"你好", "买东西", "再见"})));
    ASSERT_TRUE(Shown(npc.m_pWindow));
    EXPECT_EQ("#FFFFFF#你好\n#ABB5FC#[URL]买东西[/URL]\n#ABB5FC#[URL]再见[/URL]\n", npc.m_pTextOutput->GetText());
    Render();
    ektest::DumpFrame(*frame(), "NpcDialog");

    // Clicking down the text: the words send nothing, each link its number.
    const ekRect text = npc.m_pTextOutput->m_tWndRect;
    std::vector<std::string> answers;
    // Steps of 2 pixels are finer than a line of text, so each link is hit without knowing the
    // font's line height.
    for (int y = text.top; y < text.bottom; y += 2) {
        Click(text.left + 4, y);
        if (!Shown(npc.m_pWindow)) {
            const std::vector<testserver::Record> sent = Requests();
            ASSERT_EQ(1u, sent.size());
            // One link is hit by several neighbouring clicks, so an answer equal to the last is
            // not added again. The list then holds one entry for each link, in the order down the
            // box.
            if (answers.empty() || answers.back() != sent[0].bytes)
                answers.push_back(sent[0].bytes);
            // An answer hides the box, so it is shown again for the rest of the scan.
            mgr().ShowWindow(npc.m_pWindow, 1);
        }
    }
    // Links count from 1 and the words take no number: the second and third entries answer 1 and
    // 2.
    EXPECT_EQ((std::vector<std::string>{U32(0) + U32(1), U32(0) + U32(2)}), answers);

    // A page without words: its first link is 1 as well; the scroll bar
    // sends nothing.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCTEXT, TalkPage(0, {"是", "否"})));
    Click(npc.m_pScroll->m_tWndRect.left + 7, npc.m_pScroll->m_tWndRect.top + 60);
    EXPECT_TRUE(Shown(npc.m_pWindow));
    EXPECT_TRUE(Requests().empty());
    // Stops at the first link that answers, as that hides the box; going on would click where no
    // box is shown.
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
    // Escape has already hidden the box, so this call adds no third answer.
    ui.CloseNpcDialog();
    sent = Requests();
    ASSERT_EQ(2u, sent.size());
    for (const testserver::Record& r : sent) {
        EXPECT_EQ(PacketType::KELGP_C_TYPE_ANSWER, r.type);
        EXPECT_EQ(std::string(8, '\0'), r.bytes);
    }
}

// The grid shows four rows of five and scrolls by one row. 7 goods still give 20 cells and one
// page; 23 goods fill five rows, so the last page is 5 - 4 = 1. The longer list is opened second,
// which leaves the wheel something to scroll.
TEST_F(NpcWindowsTest, TheShopPagesItsGoodsByRowsAndScrollsWithTheWheel) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    struct Case {
        int list, last, items;
    } cases[] = {{3, 0, 20}, {2, 1, 23}};
    for (const Case& c : cases) {
        EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(0) + char(c.list)));
        EXPECT_TRUE(Shown(&shop));
        EXPECT_EQ(c.items, shop.m_pGoods->GetItemCount()) << c.list;
        EXPECT_EQ(c.last, shop.m_pGoods->GetPaging()->last) << c.list;
        wsSliderInfo info;
        ASSERT_TRUE(shop.m_pScroll->GetScrollInfo(&info));
        EXPECT_EQ(c.last, info.max) << c.list;
        EXPECT_EQ(0, shop.GetPage());
    }
    // The wheel event is handed straight to the dialog, so the mouse is put over the goods by
    // hand.
    shop.m_pGoods->m_bMouseOver = 1;
    ekCursor* cursor = new ekCursor;
    cursor->SetPosition(100, 200);
    ui.SetCursor(cursor, &pick);
    // Drops what the opening posted, so the counts below belong to the wheel alone.
    tasks.logic.posted.clear();
    shop.OnEvent(0xFF3200FCu, 0, 0);
    EXPECT_EQ(1, shop.GetPage()) << "rows 1 to 4";
    // Page 1 starts one row down, so its first cell shows item 5.
    EXPECT_EQ(5, shop.m_pGoods->GetCell(0)->item);
    // The hover follows the page: a mouse move at the cursor.
    ASSERT_EQ(1u, tasks.logic.posted.size());
    EXPECT_EQ(uint32_t(kEventMouse), tasks.logic.posted[0].eventClass);
    EXPECT_EQ(uint32_t(kInputMouseMove), tasks.logic.posted[0].code);
    // The position is packed with x in the low 16 bits and y above: 200 * 65536 + 100 = 13107300.
    EXPECT_EQ(intptr_t(100 | 200 << 16), tasks.logic.posted[0].param);
    shop.OnEvent(0xFF3200FCu, 0, 0);
    EXPECT_EQ(1, shop.GetPage()) << "the last page";
    // The page did not change, so no further mouse move is posted.
    EXPECT_EQ(1u, tasks.logic.posted.size());
    shop.OnCtrlNotify(wsSlider::kTop, UINPCTrade::kScrollId, shop.m_pScroll);
    EXPECT_EQ(0, shop.GetPage());
    // The UI lets go of the cursor before the test gives up its own reference.
    ui.SetCursor(nullptr, &pick);
    cursor->Release();
}

// The mouse over goods shows their description once per cell; an empty
// cell, a press or leaving the grid hides it, and so does a held pick.
TEST_F(NpcWindowsTest, TheGoodsAndTheBasketDescribeTheHoveredItem) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    ItemDescDlg& desc = *ui.m_pItemDesc;
    data.m_Bag.SetMoney(2000);
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(0) + char(3)));
    // Writes the hovered cell and a point 32 pixels inside the grid, then sends the report, as a
    // mouse resting there would. The description takes its place from that point.
    auto hover = [&](wsIconSlotList* grid, int cell) {
        *grid->GetHoverInfo() = {cell, grid->m_tWndRect.left + 32, grid->m_tWndRect.top + 32};
        shop.OnCtrlNotify(wsIconSlotList::kNotifyHover, grid->m_nCtrlId, grid);
    };
    hover(shop.m_pGoods, 1);
    ASSERT_TRUE(Shown(&desc));
    EXPECT_TRUE(desc.HasContent());
    EXPECT_EQ(shop.m_pGoods->m_tWndRect.left + 32, desc.m_tWndRect.left);
    Render();
    ektest::DumpFrame(*frame(), "NpcShop-description");
    // Hides the window behind the shop's back. The shop still remembers cell 1, so a repeated
    // report for it brings nothing up, while another cell does.
    desc.RaiseAndShow(0);
    hover(shop.m_pGoods, 1);
    EXPECT_FALSE(Shown(&desc)) << "the same cell again";
    hover(shop.m_pGoods, 0);
    EXPECT_TRUE(Shown(&desc));
    // Cell 12 exists, as the grid keeps 20 cells, but list 3 has no goods for it.
    hover(shop.m_pGoods, 12);
    EXPECT_FALSE(Shown(&desc)) << "past the 7 goods";
    hover(shop.m_pBasket, 0);
    EXPECT_FALSE(Shown(&desc)) << "an empty basket slot";
    // Puts goods 2 into the first basket slot, so that the slot found empty just before now has
    // something to describe.
    Grid(&shop, shop.m_pGoods, 2, wsIconSlotList::kNotifyRightRelease);
    hover(shop.m_pBasket, 0);
    EXPECT_TRUE(Shown(&desc));
    shop.OnCtrlNotify(wsIconSlotList::kNotifyLeave, UINPCTrade::kBasketId, shop.m_pBasket);
    EXPECT_FALSE(Shown(&desc));
    Grid(&shop, shop.m_pGoods, 2, wsIconSlotList::kNotifyRelease);
    ASSERT_EQ(UINPCTrade::kPickMode, pick.m_nMode);
    // Goods 3 would be described with an empty hand; the held pick is what keeps the window away.
    hover(shop.m_pGoods, 3);
    EXPECT_FALSE(Shown(&desc)) << "holding goods";
}

TEST_F(NpcWindowsTest, TheBasketBuysInItsOrderWithinTheMoneyAndTheBytes) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    data.m_Bag.SetMoney(2000);
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(0) + char(2)));
    // Looks for an empty list first, so a missing line fails the comparison instead of reading
    // past the end.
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
    // Two of goods 3 and one of goods 0 at 500 each: 1000 + 500 = 1500, within the 2000 held, so
    // the total stays white.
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
    // Two more would make 1500 + 1000 = 2500, above the 2000 held. The drop is refused and the
    // basket keeps its two entries.
    Grid(&shop, shop.m_pBasket, 5, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(2000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_NO_MONEY_TIP"}, Notices());
    EXPECT_EQ(2, data.m_ShopBuy.CountFilled());
    data.m_Bag.SetMoney(1000);
    // The total is the same, but working it out again compares it with the lowered money and turns
    // it red.
    EXPECT_EQ(1500, shop.RefreshTotal());
    EXPECT_EQ(0xF800, shop.m_pTotal->m_dwTextColor & 0xFFFF) << "above the amount";

    // The commit sends 85: {0, NPC, n, 0, 0 0, {goods, count} in basket order}.
    shop.OnCtrlNotify(1, UINPCTrade::kCommitId, nullptr);
    EXPECT_FALSE(Shown(&shop));
    std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_NPCSHOPTRADE, sent[0].type);
    // Two entries: goods 3, count 2 from the first basket slot, then goods 0, count 1 from the
    // second. The order is that of the basket, not of the list.
    EXPECT_EQ(U32(0) + U32(20001) + Bytes({2, 0, 0, 0, 3, 2, 0, 1}), sent[0].bytes);

    // A count past a byte goes in as 255; no NPC sends nothing.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(0) + char(2)));
    EXPECT_EQ(0, data.m_ShopBuy.CountFilled()) << "a new shop empties the basket";
    // 300 pieces at 500 cost 150000, so money is no limit here and the byte-sized count is what
    // cuts 300 to 255.
    data.m_Bag.SetMoney(2000000000);
    Grid(&shop, shop.m_pGoods, 4, wsIconSlotList::kNotifyRelease);
    Quantity(shop.m_QuantityBox, "300");
    Grid(&shop, shop.m_pBasket, 0, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(255, data.m_ShopBuy.GetBasketSlot(0)->m_nCount);
    shop.m_nNpcId = -1;
    // The basket still holds goods, so the missing NPC is what stops the request.
    EXPECT_EQ(0, shop.SendBuy());
    EXPECT_TRUE(Requests().empty());
}

// The mouse's way: a click on goods, OK in the box, a click on the basket.
TEST_F(NpcWindowsTest, GoodsGoIntoTheBasketByTheMouse) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    data.m_Bag.SetMoney(2000);
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(0) + char(2)));
    const ekRect goods = shop.m_pGoods->m_tWndRect, basket = shop.m_pBasket->m_tWndRect;
    Click(goods.left + 20, goods.top + 20);
    ASSERT_FALSE(shop.m_QuantityBox.IsHidden());
    EXPECT_EQ(UINPCTrade::kPickMode, pick.m_nMode);
    wsControl* ok = shop.m_QuantityBox.m_pWindow->GetControl(UISysModalQuantity::kOkId);
    Click((ok->m_tWndRect.left + ok->m_tWndRect.right) / 2, (ok->m_tWndRect.top + ok->m_tWndRect.bottom) / 2);
    EXPECT_TRUE(shop.m_QuantityBox.IsHidden());
    // OK closes the box but leaves the goods on the cursor; the click on the basket is what places
    // them. No number is typed, so the box's own starting quantity is used.
    EXPECT_EQ(UINPCTrade::kPickMode, pick.m_nMode);
    Click(basket.left + 20, basket.top + 20);
    EXPECT_EQ(1, data.m_ShopBuy.CountFilled());
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
}

TEST_F(NpcWindowsTest, ACommitWithoutGoodsOrPastTheLimitClosesAsAFailure) {
    UINPCTrade& shop = *ui.m_pNPCTrade;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(0) + char(2)));
    Notices();
    // The basket is empty after opening, so there is nothing to buy and the commit ends as a
    // failure.
    shop.OnCtrlNotify(1, UINPCTrade::kCommitId, nullptr);
    EXPECT_EQ(1000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_BUY_FAILED"}, Notices());
    // A total past 32 bits takes the same way.
    for (int slot = 0; slot < 20; ++slot) {
        // Fills the slots directly, past the checks a drop goes through, to reach a total the
        // mouse could not easily build.
        ASSERT_EQ(1, data.m_ShopBuy.PutInBasket(slot, 0));
        data.m_ShopBuy.GetBasketSlot(slot)->m_nCount = 255;
        data.m_ShopBuy.GetBasketSlot(slot)->m_nPrice = 1000000;
    }
    // 20 * 255 * 1000000 = 5100000000, above the 4294967295 that 32 bits hold. The cast comes
    // first so that the product is worked out in 64 bits.
    EXPECT_EQ(int64_t(20) * 255 * 1000000, shop.RefreshTotal());
    shop.OnCtrlNotify(1, UINPCTrade::kCommitId, nullptr);
    EXPECT_EQ(std::vector<std::string>{"STR_BUY_FAILED"}, Notices());
    // And a full basket refuses more goods.
    Grid(&shop, shop.m_pGoods, 0, wsIconSlotList::kNotifyRightRelease);
    EXPECT_EQ(2000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_SOLT_FULL_TIP"}, Notices());
    const std::vector<testserver::Record> sent = Requests();
    // One close for each failed commit and no purchase; the refused right click sends nothing.
    ASSERT_EQ(2u, sent.size());
    for (const testserver::Record& r : sent) {
        EXPECT_EQ(PacketType::KELGP_C_TYPE_NPCSHOPCLOSE, r.type);
        EXPECT_EQ(std::string(4, '\0'), r.bytes);
    }
}

}  // namespace
