/*
 * Runs the store window: pages of goods by category and currency, one selected item with its
 * quantity and cost, and the purchase request. The state of the m_pCurrency box and the selected
 * tab decide which page is shown. ShowPage draws a loaded page or requests it, and OnPageData
 * draws it once it has come. A left click goes through the quantity box and a right click straight
 * to SelectGoods; OnPay then checks the selection again and sends it. The selection is kept as
 * indices, so each use looks the goods up anew.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/ekFormat.h"
#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/ItemTooltip.h"
#include "client/data/MallModels.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/UIQuantityBox.h"
#include "client/dialogs/common/WebPage.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/text/GameString.h"
#include "include/ISysConfig.h"
#include "platform/Launcher.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr const char* kFolder = "UIGame\\UIStore\\";
// Indexed by category and pasted into the tab image paths in OnCreate, so the order has to match
// the category numbers the pages use.
constexpr const char* kCategoryWords[UIStore::kCategories] = {"热卖商品", "人物专用", "宠物专用", "特殊用品",
                                                              "强力药剂", "交通工具", "整人道具"};
// Where the recharge and guide pages open when the configuration names
// none; the configuration's "URL" section overrides them.
constexpr const char* kRechargePage = "https://pay.tarnwick.example/";
constexpr const char* kGuidePage = "https://www.tarnwick.example/mall-guide";

// Posted to the system channel and shown for five seconds.
void Say(const char* text) {
    if (!text)
        return;
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, 7);
    wsMessageBoxDlg::ShowNotice(text, 5000, 0);
}

// Takes 64 bits so that a total beyond the 32-bit range is shown in full.
void SetNumber(wsLabel* label, int64_t value) {
    if (label)
        label->SetName(std::to_string(value).c_str());
}

void Empty(wsLabel* label) {
    if (label)
        label->SetName("");
}

// Rounds up to whole rows: with 12 columns, 13 entries would give (13 + 11) / 12 = 2 rows, 12 give
// 1 and none give 0.
int RowsFor(size_t entries) { return int((entries + UIStore::kColumns - 1) / UIStore::kColumns); }

}  // namespace

// The vertical scroll bar of the mall's lists: arrows of 15 x 15 at both
// ends, the thumb 21 high.
void SetUpMallScrollBar(wsSlider* slider, int height) {
    if (!slider)
        return;
    // For a height of 160 the down arrow covers 145 to 160 and the track 15 to 145, between the
    // two arrows. The height passed in must therefore be that of the slider control.
    const ekRect up{0, 0, 15, 15}, down{0, height - 15, 15, height}, thumb{0, 15, 15, 36}, track{0, 15, 15, height - 15};
    slider->SetPartRects(&up, &down, &thumb, &track);
    slider->SetOrientation(wsSlider::kVertical);
    const std::string folder = "UIGame\\UICommonRes\\滚动条\\";
    const std::string t = folder + "滑块21.mgff", upN = folder + "向上按钮(normal).mgff",
                      upD = folder + "向上按钮(down).mgff", downN = folder + "向下按钮(normal).mgff",
                      downD = folder + "向下按钮(down).mgff";
    slider->SetThumbImages(t.c_str(), t.c_str(), t.c_str(), t.c_str());
    // The first four images belong to the up arrow and the last four to the down arrow; the third
    // of each four is the pressed look.
    const char* const arrows[8] = {upN.c_str(),   upN.c_str(),   upD.c_str(),   upN.c_str(),
                                   downN.c_str(), downN.c_str(), downD.c_str(), downN.c_str()};
    slider->SetArrowImages(arrows);
    slider->SetRange(0, 0);
    slider->SetPos(0);
}

UIStore::UIStore() : m_pLauncher(&platform::systemLauncher()) {}

UIStore::~UIStore() { Release(); }

// A hidden store ignores the change, as Show refreshes both balances when the store opens.
void UIStore::BalanceListener::OnValueChanged(int32_t) {
    if (!m_pOwner->IsVisible())
        return;
    if (m_bSilver)
        m_pOwner->RefreshSilver();
    else
        m_pOwner->RefreshGold();
}

int UIStore::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage("UIGame\\UIStore\\Vantor商城bg.mgff");
    SetCaption(0, 0, 512, 31, 0);
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Pay", {462, 264, 64, 43}, kPayId, "UIGame\\UIStore\\梦幻商城按钮-付帐",
                               kLayoutDisabledImage, &m_pPay),
        ControlRowOf<wsButton>("Close", {514, 10, 19, 19}, kCloseId, "UIGame\\UICommonRes\\close", kLayoutStateStem,
                               &m_pClose),
        ControlRowOf<wsButton>("Bank", {249, 262, 86, 22}, kBankId, "UIGame\\UIStore\\梦幻商城按钮-快速充值",
                               kLayoutDisabledImage, &m_pBank),
        ControlRowOf<wsButton>("Help", {249, 286, 86, 22}, kHelpId, "UIGame\\UIStore\\梦幻商城按钮-商城指南",
                               kLayoutDisabledImage, &m_pHelp),
        ControlRowOf<wsCheckBox>("SM", {169, 40, 76, 18}, kSilverBoxId, nullptr, 0, &m_pSilverBox),
        ControlRowOf<wsCheckBox>("GM", {92, 40, 76, 18}, kGoldBoxId, nullptr, 0, &m_pGoldBox),
        ControlRowOf<wsCheckBox>("PI", {348, 288, 22, 14}, -1, nullptr, 0, &m_pCurrency),
        ControlRowOf<wsLabel>("Gold", {352, 43, 53, 8}, -1, nullptr, 0, &m_pGold),
        ControlRowOf<wsLabel>("Silver", {442, 43, 53, 8}, -1, nullptr, 0, &m_pSilver),
        ControlRowOf<wsLabel>("BN", {118, 270, 29, 8}, -1, nullptr, 0, &m_pQuantity),
        ControlRowOf<wsLabel>("BP", {202, 270, 29, 8}, -1, nullptr, 0, &m_pSecondPrice),
        ControlRowOf<wsLabel>("BVP", {202, 292, 29, 8}, -1, nullptr, 0, &m_pPrice),
        ControlRowOf<wsLabel>("PP", {384, 290, 53, 8}, -1, nullptr, 0, &m_pTotal),
        ControlRowOf<wsTabCtrl>("ST", {26, 65, 441, 28}, kTabId, nullptr, 0, &m_pTab),
        ControlRowOf<wsSlider>("Scroll", {513, 95, 15, 160}, kScrollId, nullptr, 0, &m_pScroll),
        ControlRowOf<ItemGridCtrl>("SB", {27, 95, 480, 160}, kGridId, nullptr, 0, &m_pGrid),
        ControlRowOf<ItemBoxCtrl>("BI", {32, 266, 40, 40}, kItemBoxId, nullptr, 0, &m_pItemBox),
    };
    const auto fail = [] {
        ekReport(100, "%s", "UIStore创建控件失败");
        return 0;
    };
    if (!BuildControls(this, rows) || !m_pTab->CreateTabs(kCategories))
        return fail();
    const std::string f = kFolder;
    // State 1 is ticked and state 0 is not, so the store starts with gold ticked and silver clear,
    // matching the currency set below.
    const struct {
        wsCheckBox* box;
        std::string on, off;
        int state;
        const char* tip;
    } boxes[] = {{m_pSilverBox, f + "checkbox-银元宝钩.mgff", f + "checkbox-银元宝未选中.mgff", 0, "STR_STORE_USE_SILVER"},
                 {m_pGoldBox, f + "checkbox-金元宝钩.mgff", f + "checkbox-金元宝未选中.mgff", 1, "STR_STORE_USE_GOLD"}};
    for (const auto& b : boxes) {
        if (!b.box->CreateStates(2) || !b.box->SetStateImages(0, nullptr, b.off.c_str()) ||
            !b.box->SetStateImages(1, b.on.c_str(), b.off.c_str()))
            return fail();
        b.box->SetState(b.state);
        b.box->SetTipText(GetGameLineText(b.tip));
    }
    // The state number of this box is the current currency: 0 shows the gold picture and 1 the
    // silver one, and Currency reads it back.
    if (!m_pCurrency->CreateStates(2) || !m_pCurrency->SetStateImages(0, "UIGame\\UICommonRes\\金元宝.mgff", nullptr) ||
        !m_pCurrency->SetStateImages(1, "UIGame\\UICommonRes\\银元宝.mgff", nullptr))
        return fail();
    m_pCurrency->SetState(kGold);
    // Disabled so that a click cannot change the currency past SwitchCurrency, which also resets
    // the selection, tab and page.
    m_pCurrency->Enable(0);
    for (wsLabel* label : {m_pGold, m_pSilver, m_pQuantity, m_pSecondPrice, m_pPrice, m_pTotal})
        label->SetAlign(wsLabel::kAlignRight);
    m_pGold->SetTipText(GetGameLineText("STR_STORE_GOLDNUM"));
    m_pSilver->SetTipText(GetGameLineText("STR_STORE_SILVERNUM"));
    m_pTab->SetLayout(1, 0);
    for (int i = 0; i < kCategories; ++i) {
        char normal[260], hover[260], down[260];
        std::snprintf(normal, sizeof normal, "UIGame\\UIStore\\梦幻商城tab-%s(back).mgff", kCategoryWords[i]);
        std::snprintf(hover, sizeof hover, "UIGame\\UIStore\\梦幻商城tab-%s(front).mgff", kCategoryWords[i]);
        std::snprintf(down, sizeof down, "UIGame\\UIStore\\梦幻商城tab-%s(down).mgff", kCategoryWords[i]);
        m_pTab->SetTabImages(i, normal, hover, down, nullptr);
        // Seven tabs of 63 fill the control exactly: the last starts at 378 and ends at 441.
        m_pTab->SetTabRect(i, 63 * i, 0, 63, 28);
    }
    m_pTab->SelectTab(0);
    SetUpMallScrollBar(m_pScroll, 160);
    m_pGrid->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff", "UIGame\\selectWriteFor.mgff",
                            "UIGame\\selectUseing.mgff");
    m_pGrid->SetLayout(kColumns, kShownRows, kCell, kCell);
    m_pItemBox->SetFrameImages("UIGame\\selectActive.mgff", nullptr, nullptr, nullptr);
    m_pItemBox->SetBox();
    m_pPay->Enable(0);
    return 1;
}

// Ties the store to its data and makes the quantity box. The bag listeners come last, after the
// box is certain to exist. A bag given here must still exist when Release runs, as that
// unregisters from it.
int UIStore::Init(StoreBarData* goods, CPlayerBag* bag, ItemTooltip* tooltip) {
    m_pGoods = goods;
    m_pBagData = bag;
    m_pTooltip = tooltip;
    // The box is placed from the store's window rectangle: a store at 100, 50 puts it at 458, 236.
    // One that already exists is reused.
    if (!m_pQuantityBox && m_pManager)
        m_pQuantityBox = m_pManager->TCreateWindow<UIQuantityBox>("Quant", 0, m_tWndRect.left + 358,
                                                                  m_tWndRect.top + 186, UIQuantityBox::kWidth,
                                                                  UIQuantityBox::kHeight, this);
    if (!m_pQuantityBox) {
        Release();
        ekReport(100, "%s", "UIStore初始化失败");
        return 0;
    }
    m_pQuantityBox->m_pOwner = &m_QuantityListener;
    ShowDialogWindow(m_pQuantityBox, 0);
    if (bag) {
        bag->GoldListeners().Register(&m_GoldListener, 0);
        bag->SilverListeners().Register(&m_SilverListener, 0);
    }
    return 1;
}

void UIStore::Release() {
    wsDialogBase* box = m_pQuantityBox;
    m_pQuantityBox = nullptr;
    DestroyHeldWindow(m_pManager, box);
    if (m_pBagData) {
        m_pBagData->UnregisterGoldListener(&m_GoldListener);
        m_pBagData->UnregisterSilverListener(&m_SilverListener);
    }
    m_pGoods = nullptr;
    m_pBagData = nullptr;
    m_pTooltip = nullptr;
}

int UIStore::CloseByKey() {
    Show(this, 0);
    return 1;
}

// Each opening starts afresh with gold, the first tab and no selection; each closing takes an open
// quantity box along.
void UIStore::Show(UIStore* dialog, int show) {
    if (!dialog)
        return;
    ShowDialogWindow(dialog, show);
    if (!show) {
        if (dialog->m_pQuantityBox && dialog->m_pQuantityBox->IsVisible()) {
            ShowDialogWindow(dialog->m_pQuantityBox, 0);
            if (dialog->m_pGrid)
                dialog->m_pGrid->m_nSelected = -1;
        }
        return;
    }
    // Done while the tab still has its old value, because ClearSelection compares Category with
    // the selected category to decide whether to remove the grid's mark.
    dialog->ClearSelection();
    if (dialog->m_pGoldBox)
        dialog->m_pGoldBox->SetState(1);
    if (dialog->m_pSilverBox)
        dialog->m_pSilverBox->SetState(0);
    if (dialog->m_pCurrency)
        dialog->m_pCurrency->SetState(kGold);
    if (dialog->m_pTab)
        dialog->m_pTab->SelectTab(0);
    dialog->ShowPage(kGold, 0);
    dialog->RefreshGold();
    dialog->RefreshSilver();
}

int UIStore::Currency() const { return m_pCurrency ? m_pCurrency->GetState() : kGold; }
int UIStore::Category() const { return m_pTab ? m_pTab->GetCurSel() : 0; }

// Data for another page needs no drawing: ShowPage finds it loaded when the player goes there. The
// selection is dropped because its index may now mean other goods.
void UIStore::OnPageData(int category, int currency) {
    if (!IsVisible() || category != Category() || currency != Currency())
        return;
    ClearSelection();
    ShowPage(currency, category);
}

// If the shown page is no longer loaded, ShowPage requests it again and blanks the grid in the
// meantime.
void UIStore::OnCatalogueInvalidated() {
    if (!IsVisible())
        return;
    ClearSelection();
    ShowPage(Currency(), Category());
}

void UIStore::OnCurrencyInvalidated(int currency) {
    if (!IsVisible() || currency != Currency())
        return;
    ClearSelection();
    ShowPage(currency, Category());
}

// Null means a page not loaded, an absent page or an index outside it, so a -1 cell can be passed
// in. The result points into the page's own list and should be used at once, not kept across a
// page load.
const SMallGoods* UIStore::Goods(int currency, int category, int index) const {
    if (!m_pGoods || !m_pGoods->IsLoaded(currency, category))
        return nullptr;
    const MallPage* page = m_pGoods->GetPage(currency, category);
    if (!page || index < 0 || size_t(index) >= page->m_Goods.size())
        return nullptr;
    return &page->m_Goods[size_t(index)];
}

void UIStore::ShowPage(int currency, int category) {
    if (!m_pGrid || !m_pGoods)
        return;
    if (!m_pGoods->IsLoaded(currency, category)) {
        // The request numbers currencies one higher than the store does, so gold goes out as kGold
        // + 1. OnPageData calls back here when the page is in.
        SendMallPageReq(category, currency + 1);
        m_pGrid->SetDimensions(0, 0, 0);
        if (m_pScroll) {
            m_pScroll->SetRange(0, 0);
            m_pScroll->SetPos(0);
        }
        return;
    }
    const MallPage* page = m_pGoods->GetPage(currency, category);
    const size_t n = page ? page->m_Goods.size() : 0;
    const int rows = RowsFor(n);
    m_pGrid->SetDimensions(0, rows, kColumns);
    m_pGrid->m_matrix.SetFirstVisible(0, 0);
    if (m_pScroll) {
        // The top row stops where the last rows still fill the grid: with 4 rows shown, 9 rows
        // would give positions 0 to 5 and 3 rows only 0.
        m_pScroll->SetRange(0, rows > kShownRows ? rows - kShownRows : 0);
        m_pScroll->SetPos(0);
    }
    for (size_t i = 0; i < n; ++i) {
        const SMallGoods& goods = page->m_Goods[i];
        // Cell i stands for goods i, so an entry that is not drawn leaves a gap and the later ones
        // keep their places.
        if (goods.m_pItem && goods.m_nFlag)
            m_pGrid->SetCell(int(i), goods.m_pItem->icon.c_str(), nullptr);
    }
}

void UIStore::SwitchCurrency(int currency) {
    if (!IsVisible() || currency == Currency() || (currency != kGold && currency != kSilver))
        return;
    // The selection belongs to the old currency and must go before the states change, since
    // ClearSelection still reads the old tab.
    ClearSelection();
    // Both boxes are set from the new currency, so they stay opposite whichever one was clicked.
    if (m_pGoldBox)
        m_pGoldBox->SetState(currency == kGold ? 1 : 0);
    if (m_pSilverBox)
        m_pSilverBox->SetState(currency == kSilver ? 1 : 0);
    if (m_pCurrency)
        m_pCurrency->SetState(currency);
    if (m_pTab)
        m_pTab->SelectTab(0);
    ShowPage(currency, 0);
}

// A pass also promises a non-null m_pItem, which SelectGoods and the right-click branch use
// without a test.
int UIStore::IsValidGoods(int currency, int category, int index) const {
    if (currency < 0 || currency > 1 || category < 0 || category >= kCategories)
        return 0;
    const SMallGoods* goods = Goods(currency, category, index);
    return goods && goods->m_pItem ? 1 : 0;
}

int32_t UIStore::Balance() const {
    if (!m_pBagData)
        return 0;
    return Currency() == kSilver ? m_pBagData->GetSilver() : m_pBagData->GetGold();
}

// Zero when the selection has no goods. Both factors are widened first: 10000 pieces at 300000
// cost 3000000000, more than 32 signed bits hold.
int64_t UIStore::SelectionCost() const {
    const SMallGoods* goods = Goods(Currency(), m_nSelCategory, m_nSelIndex);
    return goods ? int64_t(goods->m_nPrice) * int64_t(m_nSelCount) : 0;
}

void UIStore::SelectGoods(int category, int index, int quantity) {
    // The old selection goes even when the new one is refused, so a failed call leaves nothing
    // selected.
    ClearSelection();
    if (quantity < 1 || !IsValidGoods(Currency(), category, index))
        return;
    const SMallGoods* goods = Goods(Currency(), category, index);
    m_nSelCategory = category;
    m_nSelIndex = index;
    m_nSelCount = quantity;
    if (m_pItemBox)
        m_pItemBox->SetCell(0, goods->m_pItem->icon.c_str(), nullptr);
    // The mark is set only if that category is on show; the tab branch of OnCtrlNotify sets it
    // again on return.
    if (m_pGrid && Category() == category)
        m_pGrid->SetRightSelected(index);
    SetNumber(m_pQuantity, quantity);
    SetNumber(m_pSecondPrice, goods->m_nSecondValue);
    SetNumber(m_pPrice, goods->m_nPrice);
    // Quantity times price in 64 bits: the box allows 10000 pieces.
    const int64_t cost = SelectionCost();
    SetNumber(m_pTotal, cost);
    // A cost equal to the balance can be paid: 500 against 500 leaves Pay on.
    if (m_pPay)
        m_pPay->Enable(cost > Balance() ? 0 : 1);
}

void UIStore::ClearSelection() {
    if (m_nSelCategory == -1)
        return;
    if (m_pItemBox)
        m_pItemBox->SetCell(0, nullptr, nullptr);
    // The mark goes only if the grid shows the selected category and marks that very cell;
    // otherwise it belongs to something else.
    if (m_pGrid && Category() == m_nSelCategory && m_pGrid->m_nRightSelected == m_nSelIndex)
        m_pGrid->SetRightSelected(-1);
    for (wsLabel* label : {m_pQuantity, m_pSecondPrice, m_pPrice, m_pTotal}) Empty(label);
    if (m_pPay)
        m_pPay->Enable(0);
    m_nSelCategory = m_nSelIndex = -1;
    m_nSelCount = 0;
}

// Checks again what SelectGoods checked, since the page or balance may have changed after that. A
// stale selection is dropped, while one too dear is kept with Pay switched off.
void UIStore::OnPay() {
    if (m_nSelCategory == -1) {
        Say(GetGameLineText("STR_STORE_SEL_ITEM"));
        return;
    }
    if (!IsValidGoods(Currency(), m_nSelCategory, m_nSelIndex) || m_nSelCount < 1) {
        ClearSelection();
        Say(GetGameLineText("STR_STORE_RESEL_ITEM"));
        return;
    }
    if (Balance() < SelectionCost()) {
        Say(GetGameLineText("STR_STORE_NO_MONEY"));
        if (m_pPay)
            m_pPay->Enable(0);
        return;
    }
    const SMallGoods* goods = Goods(Currency(), m_nSelCategory, m_nSelIndex);
    SendMallBuyReq(uint32_t(goods->m_nItemId), m_nSelIndex, m_nSelCategory, Currency() + 1, m_nSelCount);
    ClearSelection();
}

// The text is kept in m_strTip, so the returned pointer holds only until the next call, whether
// the grid or the item box asked. Null means there is nothing to show.
const char* UIStore::GetGoodsTip(int currency, int category, int index) {
    if (!IsValidGoods(currency, category, index) || !m_pTooltip)
        return nullptr;
    const SMallGoods* goods = Goods(currency, category, index);
    m_pTooltip->Reset();
    // Properties not yet cached are replaced by an empty list, so a tip is still built.
    m_pTooltip->Build(goods->m_nItemId, goods->m_nInstance,
                      goods->m_bDetailCached ? goods->m_Props : SItemPropList());
    m_strTip = m_pTooltip->GetText();
    char prices[260];
    ekFormatTo(prices, sizeof prices, GetGameLineText("STR_STORE_ITEM_TIP"), goods->m_nSecondValue, goods->m_nPrice);
    m_strTip += prices;
    return m_strTip.c_str();
}

// Rewrites one balance label, then looks at the selection again if it is priced in that currency.
// Goods no longer valid are deselected; a cost above the new balance turns Pay off.
void UIStore::RefreshBalance(int currency) {
    wsLabel* label = currency == kSilver ? m_pSilver : m_pGold;
    Empty(label);
    if (m_pBagData)
        SetNumber(label, currency == kSilver ? m_pBagData->GetSilver() : m_pBagData->GetGold());
    if (Currency() != currency || m_nSelCategory == -1)
        return;
    if (!IsValidGoods(currency, m_nSelCategory, m_nSelIndex) || m_nSelCount < 1)
        ClearSelection();
    else if (SelectionCost() > Balance() && m_pPay)
        m_pPay->Enable(0);
}

void UIStore::RefreshGold() { RefreshBalance(kGold); }
void UIStore::RefreshSilver() { RefreshBalance(kSilver); }

void UIStore::OpenPage(const char* key) {
    ekRef<ISysConfig> config;
    config.reset(ekGetPublished<ISysConfig>("ISysConfig"));
    const std::string fallback = std::string(key) == "pay" ? kRechargePage : kGuidePage;
    if (OpenConfiguredPage(config.get(), m_pLauncher, key, fallback, fallback) == WebPageResult::kRefused)
        ekReport(100, "web page \"%s\" is no http:// or https:// address; not opened", key);
}

void UIStore::OnQuantityBoxCommand(wsDialogBase* dialog, int, int ctrlId) {
    if (!m_pQuantityBox || dialog != m_pQuantityBox)
        return;
    if (ctrlId == UIQuantityBox::kOkId) {
        UIQuantityBox::GetValue(m_pQuantityBox, 1);
        const int32_t count = m_pQuantityBox->GetValue();
        // The box stays open on a count of zero or less, so the player can enter another.
        if (count <= 0) {
            Say(GetGameLineText("STR_STORE_IN_NUM"));
            return;
        }
        ShowDialogWindow(m_pQuantityBox, 0);
        if (m_pGrid)
            m_pGrid->m_nSelected = -1;
        // The category and index noted at the click are used, because the tab may have changed
        // while the box was open. They are checked again, as the page may have been reloaded.
        if (IsValidGoods(Currency(), m_nPendingCategory, m_nPendingIndex))
            SelectGoods(m_nPendingCategory, m_nPendingIndex, count);
        else
            Say(GetGameLineText("STR_STORE_NO_EXISTS"));
    } else if (ctrlId == UIQuantityBox::kCancelId) {
        ShowDialogWindow(m_pQuantityBox, 0);
        if (m_pGrid)
            m_pGrid->m_nSelected = -1;
    }
}

void UIStore::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kGridId: {
        if (!m_pGrid)
            return;
        if (code == CellListCtrl::kNotifyHover) {
            if (m_pGrid->m_nHover != -1)
                m_pGrid->SetCellTip(GetGoodsTip(Currency(), Category(), m_pGrid->m_nHover));
        } else if (code == CellListCtrl::kNotifyClick) {
            const int cell = m_pGrid->m_nSelected;
            // The mark is taken off first and put back only for valid goods, so a click on an
            // empty cell marks nothing.
            m_pGrid->m_nSelected = -1;
            if (!IsValidGoods(Currency(), Category(), cell) || !m_pQuantityBox)
                return;
            m_pGrid->m_nSelected = cell;
            UIQuantityBox::SetLimit(m_pQuantityBox, kMaxQuantity, 1);
            ShowDialogWindow(m_pQuantityBox, 1);
            if (m_pQuantityBox->m_pEdit)
                m_pQuantityBox->SetFocusCtrl(m_pQuantityBox->m_pEdit);
            m_nPendingCategory = Category();
            m_nPendingIndex = cell;
        } else if (code == CellListCtrl::kNotifyRightClick) {
            const int cell = m_pGrid->m_nRightSelected;
            m_pGrid->m_nRightSelected = -1;
            if (!IsValidGoods(Currency(), Category(), cell))
                return;
            const SMallGoods* goods = Goods(Currency(), Category(), cell);
            SelectGoods(Category(), cell, goods->m_pItem->stack);
        }
        return;
    }
    case kTabId:
        // ShowPage lays the grid out anew, so the mark of a selection made in this category is put
        // back after it.
        ShowPage(Currency(), Category());
        if (m_nSelCategory == Category() && m_pGrid)
            m_pGrid->SetRightSelected(m_nSelIndex);
        return;
    case kPayId: OnPay(); return;
    case kCloseId: Show(this, 0); return;
    case kGoldBoxId:
    // Either box flips the currency, so clicking the ticked one also switches to the other.
    case kSilverBoxId: SwitchCurrency(Currency() == kGold ? kSilver : kGold); return;
    case kScrollId:
        if (m_pScroll && m_pGrid) {
            m_pScroll->Scroll(code);
            m_pGrid->m_matrix.SetFirstVisible(m_pScroll->GetPos(), 0);
        }
        return;
    case kItemBoxId:
        if (!m_pItemBox || m_nSelCategory == -1)
            return;
        if (code == CellListCtrl::kNotifyHover) {
            // The goods may have gone since they were selected; then the tip is hidden instead of
            // being built from them.
            if (IsValidGoods(Currency(), m_nSelCategory, m_nSelIndex)) {
                if (m_pItemBox->m_nHover != -1)
                    m_pItemBox->SetCellTip(GetGoodsTip(Currency(), m_nSelCategory, m_nSelIndex));
            } else {
                m_pItemBox->m_nHover = -1;
                HideItemTip(m_pItemBox);
            }
        } else if (code == CellListCtrl::kNotifyRightClick) {
            ClearSelection();
        }
        return;
    case kBankId: OpenPage("pay"); return;
    case kHelpId: OpenPage("shoppinghelp"); return;
    default: return;
    }
}
