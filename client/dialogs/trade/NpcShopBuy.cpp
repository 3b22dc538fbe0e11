/*
 * Runs the dialog for buying from an NPC shop: a grid of goods, a basket grid, a quantity box, and
 * labels for the player's amount and the total. The shop model holds the goods and the basket, and
 * the grids are redrawn from it after a change. Items move between grids by a release that picks
 * up and a second release that puts down, with the shared cursor and pick state remembering the
 * source in between. Committing turns the filled basket slots into one trade packet, while
 * cancelling only reports the close. Create must succeed before the dialog has a shop or client to
 * work with, and Destroy drops both again.
 */
#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/ekFormat.h"
#include "client/data/NpcShopModels.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/core/IEventHandle.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr const char* kFrames[] = {"UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                   "UIGame\\selectWriteFor.mgff", "UIGame\\selectUseing.mgff"};

// Gives the goods and basket grids the same size and frames. Null is returned when either the
// control or its cells cannot be made, so callers need one check only.
wsIconSlotList* MakeGrid(wsDialogBase* d, const char* name, int x, int y, int id) {
    wsIconSlotList* grid = d->TCreateControl<wsIconSlotList>(name, x, y, 200, 160, id);
    if (!grid)
        return nullptr;
    // The 20 cells are the product of the 5 and 4 that follow; these numbers have to change
    // together.
    if (!grid->CreateGrid(20, 5, 4))
        return nullptr;
    grid->SetFrameImages(kFrames[0], kFrames[1], kFrames[2], kFrames[3], nullptr);
    return grid;
}

// Image names are built from folder, stem and state, so "close" yields "closeNormal.mgff",
// "closeActive.mgff" and "closePressed.mgff". The disabled image is passed as null when the button
// has none.
wsButton* MakeButton(wsDialogBase* d, const char* name, int x, int y, int w, int h, int id, const char* folder,
                     const char* stem, bool disabled) {
    wsButton* b = d->TCreateControl<wsButton>(name, x, y, w, h, id);
    if (!b)
        return nullptr;
    const std::string base = std::string(folder) + stem;
    b->SetImages((base + "Normal.mgff").c_str(), (base + "Active.mgff").c_str(), (base + "Pressed.mgff").c_str(),
                 disabled ? (base + "Disable.mgff").c_str() : nullptr);
    b->SetPressOffset(0);
    return b;
}

}  // namespace

// The global view pointer is cleared only if it still names this dialog, so another shop dialog
// that has since taken it over is left alone.
UINPCTrade::~UINPCTrade() {
    Destroy();
    if (g_pNpcShopView == this)
        g_pNpcShopView = nullptr;
}

// Builds the controls and keeps the client, shop and task pointers, which are stored only after
// everything else has worked. Returns 1 on success; each failure path runs Destroy and returns 0.
int UINPCTrade::Create(CKelGameClient* client, CPlayerDataState*, NpcShopBuyData* shop, ITaskMgr* tasks) {
    // The box goes through the manager even when the dialog is not built.
    m_QuantityBox.m_pManager = m_pManager;
    if (!client || !shop) {
        Destroy();
        return 0;
    }
    // From here each control is made only if the one before it exists. A failure therefore runs
    // down the chain, and the null close button at its end is enough to detect it.
    m_pGoods = MakeGrid(this, "Shop", 28, 40, kGoodsId);
    m_pAmount = m_pGoods ? TCreateControl<wsLabel>("PlayerMoney", 174, 404, 58, 8) : nullptr;
    m_pTotal = m_pAmount ? TCreateControl<wsLabel>("PlayerMoney", 61, 404, 58, 8) : nullptr;
    m_pIcon1 = m_pTotal ? TCreateControl<wsPicture>("PI1", 120, 402, 14, 14) : nullptr;
    m_pIcon2 = m_pIcon1 ? TCreateControl<wsPicture>("PI2", 233, 402, 14, 14) : nullptr;
    m_pScroll = m_pIcon2 ? TCreateControl<wsSlider>("ShopScroll", 234, 37, 15, 165, kScrollId) : nullptr;
    if (m_pScroll) {
        const ekRect up{0, 0, 15, 15}, down{0, 150, 15, 165}, thumb{0, 15, 15, 36}, track{0, 15, 15, 150};
        m_pScroll->SetPartRects(&up, &down, &thumb, &track);
        m_pScroll->SetOrientation(wsSlider::kVertical);
        const char* t = "UIGame\\UITask\\scrollbar.mgff";
        m_pScroll->SetThumbImages(t, t, t, t);
        const char* const arrows[8] = {
            "UIGame\\UITask\\scrollbarupbt.mgff",   "UIGame\\UITask\\scrollbarupbt.mgff",
            "UIGame\\UITask\\scrollbarupbtdown.mgff", "UIGame\\UITask\\scrollbarupbt.mgff",
            "UIGame\\UITask\\scrollbardownbt.mgff", "UIGame\\UITask\\scrollbardownbt.mgff",
            "UIGame\\UITask\\scrollbardownbtdown.mgff", "UIGame\\UITask\\scrollbardownbt.mgff"};
        m_pScroll->SetArrowImages(arrows);
        m_pBasket = MakeGrid(this, "TradeBar", 28, 232, kBasketId);
    }
    // The basket needs one grid item for each slot of the shop model, because RefreshBasket uses
    // the same index for both.
    if (m_pBasket && m_pBasket->AddItems(NpcShopBuyData::kBasketSlots))
        m_pCommit = MakeButton(this, "CommitButton", 31, 426, 101, 18, kCommitId, "UIGame\\UINPCTrade\\",
                               "commitPurchase", true);
    m_pCancel = m_pCommit ? MakeButton(this, "CommitButton", 145, 426, 101, 18, kCancelId, "UIGame\\UINPCTrade\\",
                                       "cancelPurchase", true)
                          : nullptr;
    wsButton* close =
        m_pCancel ? MakeButton(this, "CloseButton", 236, 11, 19, 19, kCloseId, "UIGame\\UICommonRes\\", "close", false)
                  : nullptr;
    if (m_pAmount)
        m_pAmount->SetAlign(wsLabel::kAlignRight);
    if (m_pTotal)
        m_pTotal->SetAlign(wsLabel::kAlignRight);
    if (!close || !m_QuantityBox.Create(m_pManager, this, this)) {
        Destroy();
        return 0;
    }
    if (m_QuantityBox.m_pEdit) {
        // Only the low 16 bits of the colour are replaced and the high 16 are kept: 0x12340000
        // becomes 0x1234FFFF.
        m_QuantityBox.m_pEdit->m_dwTextColor = (m_QuantityBox.m_pEdit->m_dwTextColor & 0xFFFF0000u) | 0xFFFFu;
        // Three characters allow up to 999, so the typed value is still cut to kNpcShopByteLimit
        // when goods are put into the basket.
        m_QuantityBox.m_pEdit->SetMaxLength(3);
    }
    m_pClient = client;
    m_pShop = shop;
    m_pTasks = tasks;
    return 1;
}

// Forgets the pointers without deleting what they point to here. The cursor and pick state set by
// SetCursor are kept. Other methods test these members for null, so calls that arrive afterwards
// mostly do nothing.
void UINPCTrade::Destroy() {
    if (g_pNpcShopView == this)
        g_pNpcShopView = nullptr;
    m_QuantityBox.Destroy();
    m_pScroll = nullptr;
    m_pGoods = m_pBasket = nullptr;
    m_pCommit = m_pCancel = nullptr;
    m_pAmount = m_pTotal = nullptr;
    m_pIcon1 = m_pIcon2 = nullptr;
    m_pClient = nullptr;
    m_pShop = nullptr;
    m_pTasks = nullptr;
}

void UINPCTrade::SetCursor(ekCursor* cursor, CursorPickState* pick) {
    m_pCursor = cursor;
    m_pPick = pick;
}

void UINPCTrade::Notice(const char* text, int ms) { wsMessageBoxDlg::ShowNotice(text, ms, 0); }

// Free means that no pick is in progress, and a missing pick state counts as free. Holding means
// that the pick was made in this dialog's own mode. When some other mode is active both are false,
// and the grids then neither pick up nor accept an item.
bool UINPCTrade::Free() const { return !m_pPick || m_pPick->m_nMode == CursorPickState::kModeNone; }
bool UINPCTrade::Holding() const { return m_pPick && m_pPick->m_nMode == kPickMode; }

// Ends a pick on both sides: the image on the cursor and the shared pick state. Clearing only one
// would leave an image with no item behind it, or a held item with no image.
void UINPCTrade::Drop() {
    if (m_pCursor)
        m_pCursor->EndDrag();
    if (m_pPick)
        m_pPick->Reset();
}

// Empties what is displayed only; the basket in the shop model keeps its contents.
void UINPCTrade::ClearAll() {
    if (m_pGoods)
        m_pGoods->ClearItems();
    if (m_pBasket)
        m_pBasket->ClearItems();
    ShowPage(0);
    if (m_pAmount)
        m_pAmount->Clear();
    if (m_pTotal)
        m_pTotal->Clear();
}

// Replaces the grid's items, so the goods have to be set again afterwards with RefreshGoods.
int UINPCTrade::SetGoodsCapacity(int count) {
    if (count <= 0 || !m_pGoods)
        return 0;
    m_pGoods->FreeItems();
    // At least 20 items are made, matching the 20 cells of the grid: a count of 7 gives 20 items,
    // a count of 33 gives 33.
    return m_pGoods->AddItems(std::max(count, 20));
}

void UINPCTrade::RefreshGoods() {
    if (!m_pGoods || !m_pBasket || !m_pShop)
        return;
    m_pGoods->ClearStates();
    m_pBasket->ClearStates();
    m_pGoods->ClearItems();
    // The request carries the goods index in a byte: later goods are not offered.
    const int n = std::min(m_pShop->GetGoodsCount(), kNpcShopByteLimit + 1);
    for (int i = 0; i < n; ++i)
        if (const SShopGoods* g = m_pShop->GetGoods(i)) {
            const char* image = g->m_strIcon.c_str();
            m_pGoods->SetItem(i, image, image, image, nullptr, 0, g->m_strTooltip.c_str());
        }
    RefreshCurrency();
}

// Sets names, icons and the player's amount from the shop's currency. The total is put back to "0"
// without reading the basket, so a caller with a filled basket needs RefreshTotal after this.
void UINPCTrade::RefreshCurrency() {
    CurrencyKind* currency = m_pShop ? m_pShop->GetCurrency() : nullptr;
    if (!currency)
        return;
    for (wsLabel* label : {m_pAmount, m_pTotal})
        if (label)
            label->SetTipText(currency->GetName());
    for (wsPicture* icon : {m_pIcon1, m_pIcon2})
        if (icon)
            icon->SetImage(currency->GetIcon());
    RefreshPlayerAmount();
    if (m_pTotal) {
        m_pTotal->SetName("0");
        m_pTotal->SetTextColor(0xFFFF);
    }
}

void UINPCTrade::RefreshPlayerAmount() {
    if (!m_pAmount)
        return;
    CurrencyKind* currency = m_pShop ? m_pShop->GetCurrency() : nullptr;
    m_pAmount->SetName(std::to_string(currency ? currency->GetAmount() : 0).c_str());
}

// Redraws the slots from the shop model but leaves the total alone; code that changes the basket
// calls RefreshTotal as well.
void UINPCTrade::RefreshBasket() {
    if (!m_pBasket || !m_pShop)
        return;
    m_pBasket->ClearItems();
    m_pBasket->ClearStates();
    if (m_pGoods)
        m_pGoods->ClearStates();
    for (int i = 0; i < NpcShopBuyData::kBasketSlots; ++i) {
        const SShopGoods* s = m_pShop->GetBasketSlot(i);
        if (s && s->IsFilled()) {
            const char* image = s->m_strIcon.c_str();
            m_pBasket->SetItem(i, image, image, image, nullptr, s->m_nCount, s->m_strTooltip.c_str());
        }
    }
}

// Sums count times price over the filled slots and updates the label on the way, so calling it for
// the number also repaints the total. Without a shop the sum is 0.
int64_t UINPCTrade::RefreshTotal() {
    int64_t total = 0;
    for (int i = 0; m_pShop && i < NpcShopBuyData::kBasketSlots; ++i) {
        const SShopGoods* s = m_pShop->GetBasketSlot(i);
        if (s && s->IsFilled())
            total += int64_t(s->m_nCount) * s->m_nPrice;
    }
    if (m_pTotal) {
        CurrencyKind* currency = m_pShop ? m_pShop->GetCurrency() : nullptr;
        // The colour changes only when the player has less than the total. For 3 at 40 and 1 at 10
        // the total is 130: an amount of 129 gives 0xF800, an amount of 130 keeps 0xFFFF.
        m_pTotal->SetTextColor(currency && currency->GetAmount() < total ? 0xF800 : 0xFFFF);
        m_pTotal->SetName(std::to_string(total).c_str());
    }
    return total;
}

void UINPCTrade::SendClose() {
    unsigned char zeros[4] = {};
    if (m_pClient)
        m_pClient->SendPacket(zeros, PacketType::KELGP_C_TYPE_NPCSHOPCLOSE, sizeof zeros);
}

// Packs the pairs into one record and returns 1 only if the client reports a positive send result.
// Nothing is sent when there is no client or no valid pair.
int SendNpcShopTrade(CKelGameClient* client, int32_t npcId, uint8_t direction, const NpcTradePair* pairs, int count) {
    enum { kMostPairs = 255 };
    // A 12-byte header is followed by two bytes per pair. The limit of 255 pairs comes from the
    // header, which stores their number in a single byte.
    unsigned char record[12 + 2 * kMostPairs];
    int n = 0;
    for (int i = 0; client && i < count && n < kMostPairs; ++i) {
        const NpcTradePair& pair = pairs[i];
        // Pairs that do not fit into bytes are left out, not cut, since a shortened index would
        // name different goods. The later pairs close the gap because n grows only for accepted
        // ones.
        if (pair.index < 0 || pair.index > kNpcShopByteLimit || pair.count < 1 || pair.count > kNpcShopByteLimit)
            continue;
        record[12 + 2 * n] = uint8_t(pair.index);
        record[13 + 2 * n] = uint8_t(pair.count);
        ++n;
    }
    if (n == 0)
        return 0;
    // The header is written last because it needs the final n. Its fields take 4 + 4 + 1 + 1 + 2 =
    // 12 bytes and must keep filling exactly the space before the pairs.
    PacketWriter out(record, 12);
    out.U32(0);
    out.I32(npcId);
    out.U8(uint8_t(n));
    out.U8(direction);
    out.U16(0);
    if (!out.Finish())
        return 0;
    // Only the used part of the buffer is sent: two pairs give 12 + 2 * 2 = 16 bytes.
    return client->SendPacket(record, PacketType::KELGP_C_TYPE_NPCSHOPTRADE, 12 + 2 * n) > 0 ? 1 : 0;
}

// Collects the filled basket slots in slot order and sends them with direction 0. An NPC id of -1
// means no shopkeeper is set. The array cannot overflow, as each slot adds at most one pair.
int UINPCTrade::SendBuy() {
    if (m_nNpcId == -1 || !m_pShop || !m_pClient)
        return 0;
    NpcTradePair pairs[NpcShopBuyData::kBasketSlots];
    int n = 0;
    for (int i = 0; i < NpcShopBuyData::kBasketSlots; ++i) {
        const SShopGoods* s = m_pShop->GetBasketSlot(i);
        if (s && s->IsFilled())
            pairs[n++] = {s->m_nGoodsIndex, s->m_nCount};
    }
    return SendNpcShopTrade(m_pClient, m_nNpcId, 0, pairs, n);
}

void UINPCTrade::SetScrollRange(int rows) {
    // The last page is the highest top row that still fills the view. With kRows + 3 rows it is 3;
    // with kRows rows or fewer it is 0 and there is nothing to scroll.
    const int last = std::max(rows - kRows, 0);
    if (m_pScroll)
        m_pScroll->SetRange(0, last);
    if (m_pGoods)
        m_pGoods->SetPaging(0, last);
}

int UINPCTrade::GetPage() const { return m_pGoods ? m_pGoods->GetPaging()->current : 0; }

// Changes the top row of the goods and keeps the scroll bar in step. A page outside the range is
// refused with 0, so callers can pass page - 1 or page + 1 without checking the ends.
int UINPCTrade::ShowPage(int page) {
    if (!m_pGoods)
        return 0;
    const IconSlotPaging& p = *m_pGoods->GetPaging();
    // The larger of the two bounds keeps the first page reachable even when last is below first.
    if (page < p.first || page > std::max(p.first, p.last))
        return 0;
    if (!m_pGoods->SetPage(page))
        m_pGoods->GetPaging()->current = page;
    if (m_pScroll)
        m_pScroll->SetPos(page);
    return 1;
}

// Hides the drag image while the box is open; the box's OK and Cancel handlers show it again. The
// spin maximum is held between 1 and kNpcShopByteLimit, so a stack of 0 still allows 1.
void UINPCTrade::ShowBox(int maximum) {
    if (m_pCursor)
        m_pCursor->ShowDragImage(0);
    if (m_QuantityBox.m_pSpin)
        m_QuantityBox.m_pSpin->SetMax(std::min(std::max(maximum, 1), int(kNpcShopByteLimit)));
    m_QuantityBox.Show(1);
}

// Records which grid and item were taken, then copies the item's frames to the cursor. The old
// drag is ended first so that its frames do not mix with the new ones.
void UINPCTrade::Pick(int ctrlId, int index, const char*, wsIconSlotList* grid, int) {
    if (m_pPick) {
        m_pPick->m_nMode = kPickMode;
        const SPickSource source{ctrlId, ctrlId, index};
        m_pPick->Set(ctrlId == kGoodsId ? kKindGoods : kKindBasket, 1, 0, &source);
    }
    if (m_pCursor && grid) {
        m_pCursor->EndDrag();
        const std::vector<ekSprite*> frames = grid->GetItemFrames(index);
        if (!frames.empty() && m_pCursor->CreateDragSlots(int(frames.size())))
            for (size_t k = 0; k < frames.size(); ++k) m_pCursor->SetDragFrame(frames[k], int(k));
    }
}

// Puts a count of one kind of goods into a free slot, and returns 1 only if the basket changed. It
// looks for an empty slot rather than one with the same goods, and a full basket gives a notice.
int UINPCTrade::AddToBasket(int goods, int count) {
    const SShopGoods* g = m_pShop ? m_pShop->GetGoods(goods) : nullptr;
    if (!g || goods > kNpcShopByteLimit)
        return 0;
    const int slot = m_pShop->FindFreeBasketSlot();
    if (slot < 0) {
        Notice(GAME_TEXT("STR_SOLT_FULL_TIP"), 2000);
        return 0;
    }
    CurrencyKind* currency = m_pShop->GetCurrency();
    // The price of the new goods is added to the current total in 64 bits. With 100 owned and 70
    // in the basket, 2 more at 20 make 110 and are refused, while 30 more would be accepted
    // exactly.
    if (currency && int64_t(currency->GetAmount()) < RefreshTotal() + int64_t(g->m_nPrice) * count) {
        Notice(ekFormat(GAME_TEXT("STR_NO_MONEY_TIP"), currency->GetName()).c_str(), 2000);
        return 0;
    }
    if (!m_pShop->PutInBasket(slot, goods))
        return 0;
    // PutInBasket is not told the count, so it is written into the slot afterwards, before the
    // basket and total are redrawn.
    if (SShopGoods* s = m_pShop->GetBasketSlot(slot))
        s->m_nCount = count;
    RefreshBasket();
    RefreshTotal();
    return 1;
}

void UINPCTrade::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kCloseId:
    case kCancelId:
        // While an item is held the dialog stays open, so a pick cannot outlive the window it came
        // from by this route.
        if (!Free())
            return;
        m_Hover.Hide();
        SendClose();
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return;
    case kCommitId: {
        if (!Free())
            return;
        const int64_t total = m_pShop ? RefreshTotal() : 0;
        // An empty basket, a negative total or one above INT32_MAX is not sent as a trade; the
        // close packet and a failure notice take its place. The window is hidden in both cases.
        if (!m_pShop || m_pShop->CountFilled() == 0 || total > INT32_MAX || total < 0) {
            SendClose();
            Notice(GAME_TEXT("STR_BUY_FAILED"), 1000);
        } else {
            SendBuy();
        }
        m_Hover.Hide();
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return;
    }
    case kScrollId: {
        if (!Free() || !m_pGoods)
            return;
        const int page = GetPage();
        switch (code) {
        case wsSlider::kLineUp:
        case wsSlider::kPageUp: ShowPage(page - 1); break;
        case wsSlider::kLineDown:
        case wsSlider::kPageDown: ShowPage(page + 1); break;
        case wsSlider::kThumbTrack: {
            wsSliderInfo info;
            // Dragging reads the thumb's current position from the slider, because the
            // notification code carries no position.
            if (m_pScroll && m_pScroll->GetScrollInfo(&info))
                ShowPage(info.trackPos);
            break;
        }
        case wsSlider::kTop: ShowPage(m_pGoods->GetPaging()->first); break;
        case wsSlider::kBottom: ShowPage(m_pGoods->GetPaging()->last); break;
        default: break;
        }
        return;
    }
    case kGoodsId:
    case kBasketId: OnGridNotify(ctrlId, code); return;
    default: return;
    }
}

// Handles hovering and clicks for both grids. A left release picks up when the hand is free and
// puts down when this dialog holds an item; a right release cancels a held item or moves a whole
// entry at once.
void UINPCTrade::OnGridNotify(int ctrlId, int code) {
    wsIconSlotList* grid = ctrlId == kGoodsId ? m_pGoods : m_pBasket;
    if (!grid || !m_pShop)
        return;
    if (code == wsIconSlotList::kNotifyHover) {
        if (!Free())
            return;
        for (wsIconSlotList* g : {m_pGoods, m_pBasket}) g->EnableFrames(1);
        const IconSlotCell* hovered = grid->GetCell(grid->GetHoverInfo()->cell);
        // The cell's item is the index used with the shop model; -1 stands for no cell under the
        // mouse.
        const int b = hovered ? hovered->item : -1;
        const bool filled = ctrlId == kGoodsId ? m_pShop->GetGoods(b) != nullptr
                                               : b < NpcShopBuyData::kBasketSlots && !m_pShop->IsBasketSlotFree(b);
        m_Hover.Hover(grid, ctrlId, b, filled);
        return;
    }
    if (code != wsIconSlotList::kNotifyRelease && code != wsIconSlotList::kNotifyRightRelease) {
        m_Hover.Reset();
        return;
    }
    m_Hover.Hide();
    const IconSlotCell* cell = grid->GetCell(*grid->GetCurrentCell());
    const int item = cell ? cell->item : -1;
    if (code == wsIconSlotList::kNotifyRelease) {
        for (wsIconSlotList* g : {m_pGoods, m_pBasket}) g->EnableFrames(Free() ? 1 : 0);
        if (Free()) {
            if (item < 0)
                return;
            if (ctrlId == kGoodsId) {
                const SShopGoods* g = m_pShop->GetGoods(item);
                if (!g || item > kNpcShopByteLimit)
                    return;
                Pick(kGoodsId, item, nullptr, grid, 0);
                ShowBox(g->m_nStack);
            } else {
                const SShopGoods* s = m_pShop->GetBasketSlot(item);
                if (!s || !s->IsFilled())
                    return;
                // A single item needs no quantity, so the box opens only for counts above 1.
                if (s->m_nCount > 1)
                    ShowBox(s->m_nCount);
                Pick(kBasketId, item, nullptr, grid, 0);
            }
            return;
        }
        if (!Holding())
            return;
        const int source = m_pPick->m_Source.slot, k = m_pPick->m_Source.value;
        // Releasing on the grid the item came from cancels the move and leaves the basket as it
        // was.
        if (source == ctrlId) {
            Drop();
        } else if (source == kGoodsId) {
            // The amount comes from the quantity box, which keeps its value after it is closed.
            // Below 1 nothing is added, but the pick still ends.
            const int count = std::min(m_QuantityBox.GetValue(), int32_t(kNpcShopByteLimit));
            if (count >= 1)
                AddToBasket(k, count);
            Drop();
        } else if (source == kBasketId) {
            const SShopGoods* s = m_pShop->GetBasketSlot(k);
            // For a single item the box was not opened and may still hold an amount from an
            // earlier move, so 1 is used instead.
            const int d = s && s->m_nCount >= 2 ? m_QuantityBox.GetValue() : 1;
            if (m_pShop->ReduceBasketCount(k, d)) {
                RefreshBasket();
                RefreshTotal();
                Drop();
            }
        }
        return;
    }
    if (code == wsIconSlotList::kNotifyRightRelease) {
        if (Holding()) {
            Drop();
            return;
        }
        if (!Free() || item < 0)
            return;
        if (ctrlId == kGoodsId) {
            const SShopGoods* g = m_pShop->GetGoods(item);
            if (!g)
                return;
            // A right click skips the quantity box and takes the full stack, held between 1 and
            // kNpcShopByteLimit; a stack of 0 therefore buys 1.
            if (!AddToBasket(item, std::min(std::max(g->m_nStack, 1), int(kNpcShopByteLimit)))) {
                Drop();
                if (m_pCursor)
                    m_pCursor->Select(4096);
            }
        } else if (item < NpcShopBuyData::kBasketSlots && !m_pShop->IsBasketSlotFree(item)) {
            // Empties the whole slot, whatever its count; the total and grid are redrawn after the
            // model has changed.
            m_pShop->ClearBasketSlot(item);
            RefreshTotal();
            RefreshBasket();
        }
    }
}

// The base dialog sees each event first, and what it handles goes no further. Escape is passed on
// as a notification from the close button, so it follows the same path as a click.
int UINPCTrade::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code == wsKeyDown(kScanEscape)) {
        if (wsControl* close = GetControl(kCloseId))
            Notify(1, kCloseId, close);
        return 1;
    }
    if (code == 0xFF1500FEu) {
        if (m_pGoods)
            m_pGoods->ClearStates();
        if (m_pBasket)
            m_pBasket->ClearStates();
        return 0;
    }
    // These two codes move the goods by one row, up for the first and down for the second, while
    // the mouse is over that grid. The mouse move is posted only if ShowPage accepted the row.
    if ((code == 0xFF3100FCu || code == 0xFF3200FCu) && m_pGoods && m_pGoods->m_bMouseOver &&
        ShowPage(GetPage() + (code == 0xFF3100FCu ? -1 : 1)))
        PostMouseMove();
    return 0;
}

void UINPCTrade::PostMouseMove() {
    // The cells under the mouse changed with the page: their hover follows.
    if (m_pCursor)
        PostSceneEvent(m_pTasks, kEventMouse, kInputMouseMove,
                       intptr_t(wsPackPoint(m_pCursor->GetX(), m_pCursor->GetY())));
}

// Closing the box with OK does not finish the move: the item stays on the cursor, and its amount
// is read at the next release on the other grid. Cancel gives up the pick as well.
void UINPCTrade::OnQuantityBoxCommand(int code, int ctrlId) {
    switch (ctrlId) {
    case UISysModalQuantity::kCancelId:
        if (code != 1)
            return;
        m_QuantityBox.Show(0);
        if (m_pCursor) {
            m_pCursor->ShowDragImage(1);
            m_pCursor->Select(4096);
        }
        Drop();
        if (m_pGoods)
            m_pGoods->ClearStates();
        if (m_pBasket)
            m_pBasket->ClearStates();
        return;
    case UISysModalQuantity::kOkId:
        if (code != 1)
            return;
        m_QuantityBox.Show(0);
        if (m_pCursor)
            m_pCursor->ShowDragImage(1);
        // An amount below 1 leaves nothing to move, so the pick ends here.
        if (m_QuantityBox.GetValue() < 1)
            Drop();
        return;
    case UISysModalQuantity::kMaxValueId: {
        if (code != 1 || !Holding() || !m_pShop)
            return;
        const int k = m_pPick->m_Source.value;
        const SShopGoods* s =
            m_pPick->m_Source.slot == kGoodsId ? m_pShop->GetGoods(k) : m_pShop->GetBasketSlot(k);
        if (!s)
            return;
        // The maximum is the stack size for goods and the slot's count for a basket item. The edit
        // field and the spin control are both set, since they hold separate values.
        const int value =
            std::min(m_pPick->m_Source.slot == kGoodsId ? s->m_nStack : s->m_nCount, int(kNpcShopByteLimit));
        m_QuantityBox.SetValue(value);
        if (m_QuantityBox.m_pSpin)
            m_QuantityBox.m_pSpin->SetValue(value);
        return;
    }
    case UISysModalQuantity::kNumScrollId:
        if (m_QuantityBox.m_pSpin)
            m_QuantityBox.SetValue(m_QuantityBox.m_pSpin->GetValue());
        return;
    default: return;
    }
}

// Keeps the global view pointer set while the dialog is visible. Listen receives the same flag, so
// listening to the currency starts on show and stops on hide, as long as the shop is still set.
void UINPCTrade::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (shown)
        g_pNpcShopView = this;
    else if (g_pNpcShopView == this)
        g_pNpcShopView = nullptr;
    if (!shown)
        m_Hover.Reset();
    if (CurrencyKind* currency = m_pShop ? m_pShop->GetCurrency() : nullptr) {
        if (shown)
            RefreshPlayerAmount();
        currency->Listen(shown);
    }
}

// Only commands from the quantity box's own window are handled; other dialogs are ignored.
int UINPCTrade::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    if (dialog == m_QuantityBox.m_pWindow)
        OnQuantityBoxCommand(code, ctrlId);
    return 0;
}

// Closes without asking whether an item is held, unlike the close button. The quantity box is
// hidden too, and since it may have been open, the drag image it had hidden is turned on again.
int UINPCTrade::CloseByKey() {
    SendClose();
    // The cast gives both entries the same pointer type, which the braced list needs to compile.
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(this), m_QuantityBox.m_pWindow})
        if (w && m_pManager && m_pManager->IsWindow(w))
            m_pManager->ShowWindow(w, 0);
    if (m_pCursor)
        m_pCursor->ShowDragImage(1);
    return 1;
}
