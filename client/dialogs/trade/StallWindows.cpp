/*
 * Builds the stall's windows from tables of controls and adds grids, spin buttons and labels
 * through small helpers. Each Build runs its table first, because the later settings use the
 * pointers the table fills in, and returns 0 if a control it needs is missing. Two windows also
 * handle events: a close request becomes a button click, and a mouse move may reset the pointer
 * before the base dialog gets it.
 */
#include "client/dialogs/trade/StallWindows.h"

#include <cstdio>

#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallNumScrollCtrl.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"

namespace {

constexpr uint32_t kCloseRequest = 0xFF510001u;
constexpr unsigned kStem = kLayoutStateStem;
// For buttons that also have an image for the disabled state. The paths given with either flag
// lack the ".mgff" ending.
constexpr unsigned kStemDisabled = kLayoutStateStem | kLayoutDisabledImage;
constexpr const char* kHover = "UIGame\\selectActive.mgff";
constexpr const char* kPressedFrame = "UIGame\\selectPressed.mgff";

// Makes a grid of 4 rows and 5 columns with cells of 40, which fills its 200 by 160 area exactly:
// 5 x 40 and 4 x 40. The third image may be null, and so may the result.
StallItemGrid* MakeGrid(wsDialogBase* d, const char* name, int x, int y, int id, const char* third) {
    StallItemGrid* grid = d->TCreateControl<StallItemGrid>(name, x, y, 200, 160, id);
    if (grid) {
        grid->SetGrid(4, 5, 40, 40);
        SetCtrlStateImages(grid, kHover, kPressedFrame, third, nullptr);
    }
    return grid;
}

// Needs the edit to exist already, so the callers run BuildControls first. The null image names
// fill the slots after the normal, active and pressed ones.
StallNumScrollCtrl* MakeSpin(wsDialogBase* d, const char* name, int x, int y, int w, int h, wsEdit* edit) {
    StallNumScrollCtrl* spin = d->TCreateControl<StallNumScrollCtrl>(name, x, y, w, h);
    if (spin) {
        spin->SetLayout(0, 0, 0, 12, 13, 11);
        spin->SetImages("UIGame\\UISysModalQuantity\\NumberUpButtonNormal.mgff",
                        "UIGame\\UISysModalQuantity\\NumberUpButtonActive.mgff",
                        "UIGame\\UISysModalQuantity\\NumberUpButtonPressed.mgff", nullptr,
                        "UIGame\\UISysModalQuantity\\NumberDownButtonNormal.mgff",
                        "UIGame\\UISysModalQuantity\\NumberDownButtonActive.mgff",
                        "UIGame\\UISysModalQuantity\\NumberDownButtonPressed.mgff", nullptr);
        spin->SetEdit(edit);
    }
    return spin;
}

// An align of 0 leaves the label's alignment as created, and a null tip sets none.
wsLabel* MakeLabel(wsDialogBase* d, const char* name, int x, int y, const char* text, int align, const char* tip) {
    wsLabel* label = d->TCreateControl<wsLabel>(name, x, y, 58, 8);
    if (label) {
        label->SetName(text);
        if (align)
            label->SetAlign(align);
        if (tip)
            label->SetTipText(tip);
    }
    return label;
}

// A click on the control id, as its button would give it.
void ClickControl(wsDialogBase* d, int id) {
    // Goes through Notify with the control's own id, so the listener takes the same path as for a
    // real click; an id without a control does nothing.
    if (wsControl* c = d->GetControl(id))
        d->Notify(wsButton::kNotifyClick, id, c);
}

}  // namespace

void StallCursor::OnMove() const {
    // A missing pick state counts as an empty hand.
    const bool free = !pick || pick->m_nMode == CursorPickState::kModeNone;
    // Comparing the current shape first saves a new Select on each mouse move.
    if (cursor && free && cursor->GetCurrentId() != kSelectShape)
        cursor->Select(kSelectShape);
}

// The ids come from the caller, so two windows can share this layout and still be told apart by
// their listener.
int UIStallNameBox::Build(int okId, int cancelId) {
    const ControlRow rows[] = {
        ControlRowOf<wsMultiEdit>("InputName", {15, 31, 132, 15}, -1, nullptr, 0, &m_pEdit),
        ControlRowOf<wsButton>("BtnOK", {15, 57, 46, 19}, okId, "UIGame\\UISTALL\\btnOk", kStem),
        ControlRowOf<wsButton>("BtnCancel", {101, 57, 46, 19}, cancelId, "UIGame\\UISTALL\\btnCancel", kStem),
    };
    if (!BuildControls(this, rows))
        return 0;
    m_pEdit->SetMaxLength(16);
    m_pEdit->SetMultiLine(0);
    m_pEdit->EnableIme(1);
    return 1;
}

int UIStallPutOn::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("btnClose", {215, 11, 19, 19}, kStallPutOnCloseId, "UIGame\\UIQQ\\Close", kStem),
        ControlRowOf<wsTabCtrl>("tablib", {30, 39, 64, 24}, -1, nullptr, 0, &m_pTab),
        ControlRowOf<wsButton>("stallinfo", {168, 40, 61, 18}, kStallInfoId, "UIGame\\UIStall\\StallInfo",
                               kStemDisabled),
        ControlRowOf<wsButton>("BtnMin", {31, 450, 88, 18}, kStallMinimiseId, "UIGame\\UISTALL\\btnStallOk",
                               kStemDisabled),
        ControlRowOf<wsButton>("StallOut", {136, 450, 88, 18}, kStallOutId, "UIGame\\UISTALL\\btnStallCancel",
                               kStemDisabled),
    };
    // The short circuit matters: m_pTab is used only once BuildControls has succeeded.
    if (!BuildControls(this, rows) || !m_pTab->CreateTabs(kPages))
        return 0;
    m_pTab->SetLayout(wsTabCtrl::kLayoutRow, 0);
    for (int i = 0; i < kPages; ++i) {
        // The five grids lie on the same spot, and the tab control chooses between them. Their ids
        // run from 1516 to 1520, so an id minus kStallFirstPageId gives the page.
        m_pPages[i] = MakeGrid(this, "equid", 27, 65, kStallFirstPageId + i, "UIGame\\selectUseing.mgff");
        if (!m_pPages[i])
            return 0;
        char n[80], a[80], p[80];
        std::snprintf(n, sizeof n, "UIGame\\UICommonRes\\TabPage%d(normal).mgff", i);
        std::snprintf(a, sizeof a, "UIGame\\UICommonRes\\TabPage%d(active).mgff", i);
        std::snprintf(p, sizeof p, "UIGame\\UICommonRes\\TabPage%d(down).mgff", i);
        m_pTab->SetTabImages(i, n, a, p, nullptr);
        // Tabs stand side by side, 32 wide: page 3 starts at x 96.
        m_pTab->SetTabRect(i, 32 * i, 0, 32, 24);
        m_pTab->AddPageControl(i, m_pPages[i]);
    }
    m_pTab->SelectTab(0);
    m_pStall = MakeGrid(this, "stallinfo", 27, 257, kStallGridId, nullptr);
    m_pSaleTotal = MakeLabel(this, "TotalSaleAmount", 50, 428, "0", 4, GAME_TEXT("STR_CURR_SALE_MONEY"));
    m_pMoney = MakeLabel(this, "MyTotalAmount", 153, 428, "0", 4, GAME_TEXT("STR_CURR_MONEY2"));
    return m_pStall && m_pSaleTotal && m_pMoney ? 1 : 0;
}

int UIStallPutOn::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (code == kCloseRequest) {
        // A close request acts as the minimise button, id 1514, and not as the close button, id
        // 1510.
        ClickControl(this, kStallMinimiseId);
        return 1;
    }
    if (code == kMouseMoved)
        m_Cursor.OnMove();
    // A mouse move still reaches the base dialog; only the close request is used up here.
    return wsDialogBase::OnEvent(code, data, modifiers);
}

int UIInputQtyPrice::Build() {
    const char* box = "UIGame\\UISysModalQuantity\\";
    const ControlRow rows[] = {
        ControlRowOf<wsEdit>("txtPrice", {46, 23, 75, 22}, -1, nullptr, 0, &m_pPrice),
        ControlRowOf<wsEdit>("txtQty", {46, 58, 75, 22}, -1, nullptr, 0, &m_pQty),
        ControlRowOf<wsButton>("btnQtyMax", {150, 54, 25, 22}, kStallQtyMaxId, "MaxValueButton", kStem),
        ControlRowOf<wsButton>("btnOK", {21, 94, 44, 18}, kStallQtyPriceOkId, "OK", kStem),
        ControlRowOf<wsButton>("btnCancel", {129, 94, 44, 18}, kStallQtyPriceCancelId, "Cancel", kStem),
    };
    // The row images are bare names; the folder in box is passed along to complete them.
    if (!BuildControls(this, rows, box))
        return 0;
    m_pPrice->SetDigitsOnly(1);
    m_pQty->SetDigitsOnly(1);
    m_pPriceSpin = MakeSpin(this, "txtPriceAdj", 132, 19, 13, 22, m_pPrice);
    m_pQtySpin = MakeSpin(this, "txtQtyAdj", 132, 54, 13, 22, m_pQty);
    return m_pPriceSpin && m_pQtySpin ? 1 : 0;
}

int UIStallMinButton::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("MinButton", {0, 0, 48, 49}, kStallMinButtonId, "UIGame\\UIStall\\MinFlag", kStem),
    };
    if (!BuildControls(this, rows))
        return 0;
    // Looked up by id because the row keeps no pointer; the button exists once BuildControls has
    // succeeded.
    GetControl(kStallMinButtonId)->SetTipText(GAME_TEXT("STR_STALL_TIP"));
    return 1;
}

int UIGetStall::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("btnClose", {214, 10, 19, 19}, kStallViewCloseId, "UIGame\\UIQQ\\Close", kStem),
        ControlRowOf<wsChatOutput>("StallName", {61, 39, 137, 12}, -1, nullptr, 0, &m_pName),
        ControlRowOf<wsButton>("btnRefesh", {30, 254, 88, 18}, kStallViewRefreshId, "UIGame\\UIStall\\Refesh",
                               kStemDisabled),
        ControlRowOf<wsButton>("btnClose2", {135, 254, 88, 18}, kStallViewClose2Id, "UIGame\\UIStall\\BtnClose",
                               kStemDisabled),
    };
    if (!BuildControls(this, rows))
        return 0;
    m_pName->SetAlign(1);
    // StallManager::RefreshViewHeader clears this field and writes the owner's line anew, so it
    // need not scroll.
    m_pName->SetAutoScroll(0);
    m_pGrid = MakeGrid(this, "StallSolt", 26, 61, kStallViewGridId, "UIGame\\selectWriteFor.mgff");
    // "0/0" stands until RefreshViewHeader writes used slots over capacity.
    m_pFreeSlot = MakeLabel(this, "FreeSlot", 66, 233, "0/0", 0, nullptr);
    m_pMoney = MakeLabel(this, "TotalAmount", 150, 233, "0", 4, GAME_TEXT("STR_CURR_MONEY2"));
    return m_pGrid && m_pFreeSlot && m_pMoney ? 1 : 0;
}

int UIGetStall::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (code == kCloseRequest) {
        // Here the request does go to the close button itself, unlike in UIStallPutOn.
        ClickControl(this, kStallViewCloseId);
        return 1;
    }
    if (code == kMouseMoved)
        m_Cursor.OnMove();
    return wsDialogBase::OnEvent(code, data, modifiers);
}

int UIInputQty::Build() {
    const char* box = "UIGame\\UISysModalQuantity\\";
    const ControlRow rows[] = {
        ControlRowOf<wsEdit>("Edit", {31, 52, 53, 12}, -1, nullptr, 0, &m_pEdit),
        ControlRowOf<wsButton>("MaxValue", {119, 44, 25, 22}, kStallBuyMaxId, "MaxValueButton", kStem),
        ControlRowOf<wsButton>("OK", {22, 85, 44, 18}, kStallBuyOkId, "OK", kStem | kLayoutNoPressOffset),
        ControlRowOf<wsButton>("Cancel", {98, 85, 44, 18}, kStallBuyCancelId, "Cancel", kStem),
    };
    if (!BuildControls(this, rows, box))
        return 0;
    m_pEdit->SetDigitsOnly(1);
    // Together with digits only, this keeps double-byte characters out of the count that
    // OnBuyQtyOk parses.
    m_pEdit->SetAllowDbcs(0);
    m_pSpin = MakeSpin(this, "NumScroll", 101, 44, 16, 35, m_pEdit);
    return m_pSpin ? 1 : 0;
}

// m_pOk is kept besides m_pInfo so that StallManager::Confirm can put the focus on it.
int UIGetConfirm::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsChatOutput>("ConfirmInfo", {24, 22, 153, 48}, -1, nullptr, 0, &m_pInfo),
        ControlRowOf<wsButton>("btnOK", {27, 62, 46, 19}, kStallConfirmOkId, "UIGame\\UIStall\\btnOK", kStem,
                               &m_pOk),
        ControlRowOf<wsButton>("btnCancel", {136, 62, 46, 19}, kStallConfirmCancelId, "UIGame\\UIStall\\btnCancel",
                               kStem),
    };
    return BuildControls(this, rows) ? 1 : 0;
}
