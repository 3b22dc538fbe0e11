// The scripted player's item mall and bank: the desktop's mall command
// once the balances have come, the first page shown (frame "Mall"), a
// right click on its first goods and Pay until the gold falls; then the
// bank the purchase opens (frame "Bank").
#include <string>

#include "client/data/CGameDataSet.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Shared by all the steps, as MallAndBank() does not reset the count between them; it is the only
// limit on the waits in steps 0, 1, 3, 4 and 5.
constexpr int kMallFrameBudget = 900;
constexpr int kMallCommand = 506;

}  // namespace

// Returns true while the visit is at work. Most steps wait for a visible effect of the step
// before, and return true without moving on until it shows.
bool ScenePilot::MallAndBank(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    UIStore* store = ui ? ui->m_pStore : nullptr;
    if (!store || !ui->Data() || m_nMallStep < 0)
        return false;
    if (++m_nMallFrames > kMallFrameBudget) {
        Say("the mall stopped at step " + std::to_string(m_nMallStep));
        m_nMallStep = -1;
        return false;
    }
    const CPlayerBag& bag = ui->Data()->m_Bag;
    switch (m_nMallStep) {
    case 0: {
        wsDialogBase* desktop = m_pWindows ? m_pWindows->FindWindow("MapDesktop") : nullptr;
        // Gold above zero is the sign that the balances have come; a player without any waits here
        // until the budget runs out.
        if (!desktop || bag.GetGold() <= 0)
            return true;
        Say("opening the mall with " + std::to_string(bag.GetGold()) + " gold");
        desktop->Notify(1, kMallCommand, desktop->GetControl(kMallCommand));
        m_nMallStep = 1;
        m_nWait = kActionFrames;
        return true;
    }
    case 1:
        // The window can show before its goods are there, so an empty grid is waited out as well.
        if (!store->IsVisible() || !store->m_pGrid || store->m_pGrid->m_matrix.GetCount() == 0)
            return true;
        Say("the mall shows " + std::to_string(store->m_pGrid->m_matrix.GetCount()) + " places");
        m_nMallStep = 2;
        m_nWait = kSettleFrames;
        return true;
    case 2: {
        Dump(surface, "Mall");
        const ekRect& grid = store->m_pGrid->m_tWndRect;
        // A point 20 pixels in from the grid's top left corner, where the first goods lie: a grid
        // at 100,200 is clicked at 120,220.
        const intptr_t at = intptr_t(wsPackPoint(grid.left + 20, grid.top + 20));
        Say("taking a stack of the first goods");
        Post(kEventMouse, kMouseMoved, at);
        Post(kEventMouse, kRButtonDown, at);
        Post(kEventMouse, kRButtonUp, at);
        m_nWait = kActionFrames;
        m_nMallStep = 3;
        return true;
    }
    case 3:
        // The right click has taken effect once a category is selected; Pay before that would have
        // nothing chosen to pay for.
        if (store->m_nSelCategory < 0)
            return true;
        Say("paying for " + std::to_string(store->m_nSelCount));
        // Must be noted before the click, since step 4 recognises the purchase by the difference:
        // 1000 before and 900 after is reported as a fall by 100.
        m_nGoldBefore = bag.GetGold();
        Click(store->m_pPay);
        m_nMallStep = 4;
        return true;
    case 4:
        if (bag.GetGold() == m_nGoldBefore)
            return true;
        Say("the gold fell by " + std::to_string(m_nGoldBefore - bag.GetGold()));
        UIStore::Show(store, 0);
        m_nMallStep = 5;
        return true;
    case 5:
        // Nothing here opens the bank; the step only waits for it to appear after the purchase.
        if (!ui->m_pBank || !ui->m_pBank->IsVisible())
            return true;
        Say("the bank opened");
        m_nMallStep = 6;
        m_nWait = kSettleFrames;
        return true;
    case 6:
        Dump(surface, "Bank");
        m_nMallStep = 7;
        return false;
    default: return false;
    }
}
