/*
 * Builds the market window and keeps its showcases, scroll bar and labels in step with a goods
 * model and the player's bag. Init ties it to that data and makes two hidden child boxes, and
 * Release undoes the ties. Showcases are drawn lazily: RefreshShowcases marks them stale and
 * rebuilds the selected one, and OnTabChange rebuilds another when it is first selected. Reset
 * empties the model and the view together, so a new list starts from nothing.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/ekReport.h"
#include "client/data/CPlayerBag.h"
#include "client/data/MallModels.h"
#include "client/data/RequestRecord.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

void SetUpMallScrollBar(wsSlider* slider, int height);

namespace {

void SetLabel(wsLabel* label, const char* text) {
    if (!label)
        return;
    label->SetName("");
    label->SetName(text);
}

}  // namespace

int UIMarketConfirm::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage("UIGame\\UIMarket\\ConfirmBG.mgff");
    const ControlRow rows[] = {
        ControlRowOf<wsLabel>("Name", {56, 33, 96, 11}, -1, nullptr, 0, &m_pName),
        ControlRowOf<wsLabel>("Quantity", {171, 33, 13, 9}, -1, nullptr, 0, &m_pQuantity),
        ControlRowOf<wsButton>("Ok", {27, 62, 46, 19}, kOkId, "UIGame\\UICommonRes\\确定取消框\\确定",
                               kLayoutDisabledImage, &m_pOk),
        ControlRowOf<wsButton>("Cancel", {136, 62, 46, 19}, kCancelId, "UIGame\\UICommonRes\\确定取消框\\取消", 0,
                               &m_pCancel),
    };
    if (!BuildControls(this, rows)) {
        ekReport(100, "%s", "创建确定取消对话框失败");
        return 0;
    }
    m_pName->SetTextColor(0xFF12);
    m_pQuantity->m_nTextSize = 14;
    m_pQuantity->SetTextColor(0xFFE0);
    return 1;
}

UIMarket::UIMarket() = default;

UIMarket::~UIMarket() { Release(); }

int UIMarket::Build() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetCaption(3, 0, 230, 31, 0);
    SetBackImage("UIGame\\UIMarket\\bg.mgff");
    // The four showcases share one rectangle and become pages of the tab control below, so one is
    // seen at a time. Their ids run on from kShowcaseId, which lets OnCtrlNotify turn an id back
    // into a column by subtraction.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("关闭", {234, 10, 19, 19}, kCloseId, "UIGame\\UICommonRes\\close", kLayoutStateStem,
                               &m_pClose),
        ControlRowOf<wsButton>("取消", {93, 273, 88, 18}, kCancelId, "UIGame\\UIMarket\\关闭", kLayoutDisabledImage,
                               &m_pCancel),
        ControlRowOf<wsVTextTabCtrl>("TAB", {26, 39, 164, 39}, kTabId, nullptr, 0, &m_pTab),
        ControlRowOf<wsSlider>("滚动条", {233, 79, 15, 163}, kScrollId, nullptr, 0, &m_pScroll),
        ControlRowOf<wsLabel>("物品数", {100, 251, 29, 10}, -1, nullptr, 0, &m_pBagUsage),
        ControlRowOf<wsLabel>("金钱", {172, 252, 53, 8}, -1, nullptr, 0, &m_pGold),
        ControlRowOf<ItemGridCtrl>("橱窗", {27, 80, 200, 160}, kShowcaseId + 0, nullptr, 0, &m_pShowcases[0]),
        ControlRowOf<ItemGridCtrl>("橱窗", {27, 80, 200, 160}, kShowcaseId + 1, nullptr, 0, &m_pShowcases[1]),
        ControlRowOf<ItemGridCtrl>("橱窗", {27, 80, 200, 160}, kShowcaseId + 2, nullptr, 0, &m_pShowcases[2]),
        ControlRowOf<ItemGridCtrl>("橱窗", {27, 80, 200, 160}, kShowcaseId + 3, nullptr, 0, &m_pShowcases[3]),
    };
    const bool made = BuildControls(this, rows);
    // Tests run left to right, so the tab control is reached only after the controls were made,
    // and made then picks the message that fits the failure.
    if (!made || !m_pTab || !m_pTab->CreateTabs(kColumns)) {
        ekReport(100, "%s", made ? "商场道具栏TAB页初始化失败" : "创建控件失败");
        ekReport(100, "%s", "商场对话框创建失败");
        return 0;
    }
    for (int j = 0; j < kColumns; ++j) {
        char n[80], a[80], d[80];
        std::snprintf(n, sizeof n, "UIGame\\UIMarket\\橱窗%d(normal).mgff", j);
        std::snprintf(a, sizeof a, "UIGame\\UIMarket\\橱窗%d(active).mgff", j);
        std::snprintf(d, sizeof d, "UIGame\\UIMarket\\橱窗%d(down).mgff", j);
        m_pTab->SetTabImages(j, n, a, d, nullptr);
        // Tabs stand side by side, 41 wide: tab 3 runs from 123 to 164, the full width given to
        // the tab control above.
        m_pTab->SetTabRect(j, 41 * j, 0, 41, 39);
        m_pTab->AddPageControl(j, m_pShowcases[j]);
        m_pShowcases[j]->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                        "UIGame\\selectUseing.mgff", nullptr);
        m_pShowcases[j]->SetLayout(kShowcaseColumns, 1, kCell, kCell);
    }
    m_pTab->SelectTab(0);
    SetUpMallScrollBar(m_pScroll, 163);
    m_pGold->SetAlign(wsLabel::kAlignRight);
    return 1;
}

// Binds the data and prepares the child windows. A failed return can come after the bag listeners
// were registered; Release takes them off again, so the bag has to outlive that call.
int UIMarket::Init(CPlayerBag* bag, SpecialMallGoods* goods, CKelGameClient* client) {
    m_pBagData = bag;
    if (bag) {
        m_ItemListener.Bind(&bag->ItemListeners());
        bag->GoldListeners().Register(&m_GoldListener, 0);
    }
    m_pGoods = goods;
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_QuantityBox.m_pManager = m_pManager;
    if (m_pManager && !m_QuantityBox.m_pWindow && !m_QuantityBox.Create(m_pManager, &m_Listener, this))
        return 0;
    ShowDialogWindow(m_QuantityBox.m_pWindow, 0);
    if (m_pManager && !m_pConfirm)
        m_pConfirm = m_pManager->TCreateWindow<UIMarketConfirm>("确定框", 0, 315, 75, 211, 95, this);
    if (!m_pConfirm) {
        ekReport(100, "%s", "商场对话框创建失败");
        return 0;
    }
    // Both child boxes report to the same listener, and OnDlgCommand tells them apart by the
    // dialog pointer.
    m_pConfirm->m_pListener = &m_Listener;
    ShowDialogWindow(m_pConfirm, 0);
    return 1;
}

// May run more than once, as the destructor calls it too: the bag and confirmation pointers are
// nulled here, so a second run leaves the bag alone.
void UIMarket::Release() {
    m_QuantityBox.Destroy();
    m_ItemListener.Unbind();
    if (m_pBagData)
        m_pBagData->UnregisterGoldListener(&m_GoldListener);
    m_pBagData = nullptr;
    m_Client.reset();
    // The member is cleared before the window is destroyed, so code reached during destruction
    // sees no confirmation box.
    wsDialogBase* confirm = m_pConfirm;
    m_pConfirm = nullptr;
    DestroyHeldWindow(m_pManager, confirm);
}

int UIMarket::CloseByKey() {
    ShowDialogWindow(this, 0);
    return 1;
}

void UIMarket::Say(const char* key) {
    const char* text = GetGameLineText(key);
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, 7);
    wsMessageBoxDlg::ShowNotice(text, 5000, 0);
}

void UIMarket::ShowBagUsage() {
    char text[260];
    std::snprintf(text, sizeof text, "%d/%d", m_pBagData ? m_pBagData->CountUsedSlots() : 0,
                  m_pBagData ? m_pBagData->GetCapacity() : 0);
    SetLabel(m_pBagUsage, text);
}

void UIMarket::RefreshMoney() {
    SetLabel(m_pGold, std::to_string(m_pBagData ? m_pBagData->GetGold() : 0).c_str());
}

// A hidden window skips the work; Finish writes the count again before the window is shown.
void UIMarket::OnItemsChanged() {
    if (IsVisible())
        ShowBagUsage();
}

// Whole rows plus one, so the result is at least 1 even for an empty or unknown column. With five
// goods to a row, 7 goods would give 7 / 5 + 1 = 2 rows.
int UIMarket::ShowcaseRows(int column) const {
    if (!m_pGoods || column < 0 || column >= kColumns)
        return 1;
    return int(m_pGoods->m_Columns[column].size()) / kShowcaseColumns + 1;
}

void UIMarket::RefreshGoodsCell(int column, int slot) {
    ItemGridCtrl* grid = column >= 0 && column < kColumns ? m_pShowcases[column] : nullptr;
    if (!grid || !m_pGoods)
        return;
    const SSpecialGoods* goods = m_pGoods->GetGoods(column, slot);
    if (!goods || !goods->m_bUsed) {
        grid->SetCell(slot, nullptr, nullptr);
        return;
    }
    // Stock of 10000 or more is drawn without a number: 9999 shows as text, while 10000 gives an
    // empty string and the cell gets a null pointer.
    const std::string stock = goods->m_nStock < 10000 ? std::to_string(goods->m_nStock) : std::string();
    grid->SetCell(slot, goods->m_strIcon.c_str(), stock.empty() ? nullptr : stock.c_str());
}

void UIMarket::BuildShowcase(int column) {
    ItemGridCtrl* grid = column >= 0 && column < kColumns ? m_pShowcases[column] : nullptr;
    if (!grid)
        return;
    const int rows = ShowcaseRows(column);
    grid->SetDimensions(0, rows, kShowcaseColumns);
    const int n = m_pGoods ? int(m_pGoods->m_Columns[column].size()) : 0;
    for (int i = 0; i < n; ++i) RefreshGoodsCell(column, i);
}

void UIMarket::ClearShowcases() {
    for (ItemGridCtrl* grid : m_pShowcases)
        if (grid)
            grid->SetDimensions(0, 1, kShowcaseColumns);
    if (m_pScroll) {
        m_pScroll->SetRange(0, 0);
        m_pScroll->SetPos(0);
    }
}

void UIMarket::RefreshShowcases() {
    for (int32_t& stale : m_bStale) stale = 1;
    const int tab = m_pTab ? std::max(m_pTab->GetCurSel(), 0) : 0;
    BuildShowcase(tab);
    m_bStale[tab] = 0;
    if (m_pScroll) {
        // The layout shows a single row at a time, so each row can be the top one: 3 rows give
        // positions 0 to 2.
        m_pScroll->SetRange(0, ShowcaseRows(tab) - 1);
        m_pScroll->SetPos(0);
    }
}

void UIMarket::OnTabChange() {
    const int tab = m_pTab ? std::max(m_pTab->GetCurSel(), 0) : 0;
    if (m_bStale[tab]) {
        BuildShowcase(tab);
        m_bStale[tab] = 0;
    }
    // The grid goes back to its first row because the scroll bar is set to 0 as well; the two must
    // agree, since OnScroll counts from the grid's row.
    if (m_pShowcases[tab])
        m_pShowcases[tab]->m_matrix.SetFirstVisible(0, 0);
    if (m_pScroll) {
        m_pScroll->SetRange(0, ShowcaseRows(tab) - 1);
        m_pScroll->SetPos(0);
    }
}

void UIMarket::OnScroll(int command) {
    const int tab = m_pTab ? std::max(m_pTab->GetCurSel(), 0) : 0;
    ItemGridCtrl* grid = m_pShowcases[tab];
    if (!grid || !m_pScroll)
        return;
    const int last = std::max(ShowcaseRows(tab) - 1, 0);
    const int row = m_pScroll->LineAfter(command, grid->m_matrix.GetFirstRow(), last);
    if (row < 0)
        return;
    grid->m_matrix.SetFirstVisible(row, 0);
    m_pScroll->SetPos(row);
}

void UIMarket::Reset() {
    ClearSelection();
    ShowDialogWindow(m_QuantityBox.m_pWindow, 0);
    ShowDialogWindow(m_pConfirm, 0);
    // Dropping the wait flag makes OnBuyResult ignore an answer to a purchase from the old list.
    // Dropping the list flags makes continuation parts wait for a new first part.
    m_bWaitBuy = m_bListing = m_bUpdating = 0;
    // The showcases are blanked below, so none is left to rebuild; RefreshShowcases marks them
    // stale once new goods are in.
    for (int32_t& stale : m_bStale) stale = 0;
    if (m_pGoods)
        m_pGoods->Clear();
    ClearShowcases();
}
