// The scripted player at the NPC: its talk box, its shop and the bag.
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerBag.h"
#include "client/dialogs/common/UISysModalQuantity.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "ui/controls/wsScrollBar.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/world/CursorPickState.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Frames for the whole visit, from the talk box to the goods in the bag.
constexpr int kShopFrameBudget = 900;
constexpr int kShopSettleFrames = 10;
// What the run buys: goods 0 and 1 of the sample shop.
constexpr int kBoughtItems[2] = {1001, 32040};

bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

// The middle of a grid's cell on the screen.
void CellCentre(wsIconSlotList* grid, int cell, int* x, int* y) {
    // A cell the grid does not have falls back to a point 20 pixels inside the grid's corner, so
    // the caller still gets a place to click.
    const IconSlotCell* c = grid->GetCell(cell);
    *x = grid->m_tWndRect.left + (c ? c->x + c->w / 2 : 20);
    *y = grid->m_tWndRect.top + (c ? c->y + c->h / 2 : 20);
}

}  // namespace

// Buys goods 0 through the quantity box and the basket, goods 1 by a right click, then pays for
// both. Each call does at most one step; true means the run is still going, false that it ended or
// the dialogs are missing.
bool ScenePilot::Shop(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    if (!ui || !ui->NpcDialog() || !ui->m_pNPCTrade || m_nShopStep < 0)
        return false;
    // The message gives the money left, or -1 when there is no game data to read it from.
    if (++m_nShopFrames > kShopFrameBudget) {
        Say("the shopping stopped at step " + std::to_string(m_nShopStep) + " with " +
            std::to_string(ui->Data() ? ui->Data()->m_Bag.GetMoney() : -1) + " money");
        m_nShopStep = -1;
        return false;
    }
    UISysModalNPCDialog& npc = *ui->NpcDialog();
    UINPCTrade& shop = *ui->m_pNPCTrade;
    int x = 0, y = 0;
    switch (m_nShopStep) {
    case 0:
        // The run does not open the talk box itself but waits for it to appear.
        if (!Shown(m_pWindows, npc.m_pWindow))
            return true;
        Dump(surface, "NpcDialog");
        // The second line of the text: the first answer.
        Say("choosing the first answer");
        ClickAt(npc.m_pTextOutput->m_tWndRect.left + 8, npc.m_pTextOutput->m_tWndRect.top + 26);
        m_nShopStep = 1;
        return true;
    case 1:
        if (!Shown(m_pWindows, &shop))
            return true;
        // The shop gets a few frames before step 2 writes its picture and reads the cells' places.
        m_nWait = kShopSettleFrames;
        m_nShopStep = 2;
        return true;
    case 2:
        Dump(surface, "NpcShop");
        CellCentre(shop.m_pGoods, 0, &x, &y);
        Say("picking goods 0");
        ClickAt(x, y);
        m_nShopStep = 3;
        return true;
    case 3:
        // The click on the goods brings up the quantity box; its Ok is pressed with the quantity
        // the box already holds.
        if (shop.m_QuantityBox.IsHidden())
            return true;
        Dump(surface, "NpcShop-quantity");
        Click(shop.m_QuantityBox.m_pWindow->GetControl(UISysModalQuantity::kOkId));
        m_nShopStep = 4;
        return true;
    case 4:
        // After Ok the goods hang on the cursor in the shop's own pick mode. Without that mode a
        // click on the basket would put nothing down, so the run ends and says whether the shop is
        // still open.
        if (!ui->Pick() || ui->Pick()->m_nMode != UINPCTrade::kPickMode) {
            Say(std::string("the goods were let go before the basket; the shop is ") +
                (Shown(m_pWindows, &shop) ? "open" : "closed"));
            m_nShopStep = -1;
            return false;
        }
        CellCentre(shop.m_pBasket, 0, &x, &y);
        ClickAt(x, y);
        m_nShopStep = 5;
        return true;
    case 5: {
        // The basket's first entry must be in before the second is added, so that step 6 can take
        // a count of two as both.
        if (!ui->Data() || !ui->Data()->m_ShopBuy.CountFilled())
            return true;
        // A right click buys a whole stack of goods 1 at once.
        CellCentre(shop.m_pGoods, 1, &x, &y);
        Say("buying a stack of goods 1");
        const intptr_t at = intptr_t(wsPackPoint(x, y));
        // The move comes first, so that the pointer is over the cell when the button goes down.
        Post(kEventMouse, kMouseMoved, at);
        Post(kEventMouse, kRButtonDown, at);
        Post(kEventMouse, kRButtonUp, at);
        m_nWait = kActionFrames;
        m_nShopStep = 6;
        return true;
    }
    case 6: {
        const CPlayerBag& bag = ui->Data()->m_Bag;
        // Fewer than two filled entries means the right click has not taken effect yet.
        if (ui->Data()->m_ShopBuy.CountFilled() < 2)
            return true;
        // Counted just before paying: step 7 looks at the growth, so items already in the bag do
        // not pass for bought ones. With 3 held before, 3 still waits and 4 passes.
        m_nBoughtBefore[0] = bag.CountItem(kBoughtItems[0]);
        m_nBoughtBefore[1] = bag.CountItem(kBoughtItems[1]);
        Say("buying the basket");
        Click(shop.m_pCommit);
        m_nShopStep = 7;
        return true;
    }
    case 7: {
        const CPlayerBag& bag = ui->Data()->m_Bag;
        // Both items must have grown; one alone keeps the step waiting.
        if (bag.CountItem(kBoughtItems[0]) <= m_nBoughtBefore[0] || bag.CountItem(kBoughtItems[1]) <= m_nBoughtBefore[1])
            return true;
        Say("the bag holds " + std::to_string(bag.CountItem(kBoughtItems[0]) - m_nBoughtBefore[0]) + " of " +
            std::to_string(kBoughtItems[0]) + " and " + std::to_string(bag.CountItem(kBoughtItems[1]) - m_nBoughtBefore[1]) +
            " of " + std::to_string(kBoughtItems[1]) + " more");
        m_nShopStep = -1;
        return false;
    }
    default: return false;
    }
}

// Closes an open talk box for the other runs. True means a click was made in this call, not that
// the box has gone, so callers return and ask again on their next call; false means no box is in
// the way.
bool ScenePilot::CloseTalk() {
    clMapUIMgr* ui = MapUI();
    if (!ui || !ui->NpcDialog() || !Shown(m_pWindows, ui->NpcDialog()->m_pWindow))
        return false;
    Say("closing the talk box");
    // Its close button: a key would go to the window in front.
    Click(ui->NpcDialog()->m_pClose);
    return true;
}
