// The scripted player's stall: its own stall opened from the desktop's
// stall icon, the bag's first item put on by a right click and the price
// box, the server's sale, the stall's end; then the stall of the player
// near the start opened by a double click, his first goods bought by a
// right click and the confirmation.
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerBag.h"
#include "client/data/PlayerBuffs.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameMap.h"
#include "engine/map/ekObjectMgr.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// One budget for both halves, the own stall and the visit to the other player's, with all repeated
// tries included.
constexpr int kStallFrameBudget = 1500;
constexpr int kStallSettleFrames = 10;

// The manager is asked whether it knows the window before the window itself is asked, so null or
// an unknown pointer simply counts as not shown.
bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Sells from the own stall in steps 0 to 5, closes it in step 6 and buys at the other player's in
// steps 6 to 10. At most one step is done per call; true means going on or waiting, false ended or
// not ready.
bool ScenePilot::Stall(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    StallManager* stall = ui ? ui->Stall() : nullptr;
    CGameDataSet* data = ui ? ui->Data() : nullptr;
    if (!stall || !data || m_nStallStep < 0)
        return false;
    // The message adds what step 0 waits for, the effect and the used bag slots, and the money
    // that steps 4 and 9 watch.
    if (++m_nStallFrames > kStallFrameBudget) {
        Say("the stall stopped at step " + std::to_string(m_nStallStep) + " (effect 1008 " +
            std::to_string(g_pPlayerBuffs && g_pPlayerBuffs->HasEffect1008()) + ", bag " +
            std::to_string(data->m_Bag.CountUsedSlots()) + ", money " + std::to_string(data->m_Bag.GetMoney()) + ")");
        m_nStallStep = -1;
        return false;
    }
    CPlayerBag& bag = data->m_Bag;
    auto rightClick = [this](StallItemGrid* grid, int cell) {
        // The grid has five columns of 40 pixel cells, and 20 more reaches the middle: cell 7 is
        // column 2, row 1, so 100 right and 60 down from the grid's corner.
        const int x = grid->m_tWndRect.left + cell % 5 * 40 + 20, y = grid->m_tWndRect.top + cell / 5 * 40 + 20;
        const intptr_t at = intptr_t(wsPackPoint(x, y));
        Post(kEventMouse, kMouseMoved, at);
        Post(kEventMouse, kRButtonDown, at);
        Post(kEventMouse, kRButtonUp, at);
    };
    switch (m_nStallStep) {
    case 0: {
        if (CloseTalk())
            return true;
        wsDialogBase* desktop = m_pWindows ? m_pWindows->FindWindow("MapDesktop") : nullptr;
        // The icon is pressed only when effect 1008 is on and the bag has at least two used slots;
        // until then the step waits.
        if (!desktop || !g_pPlayerBuffs || !g_pPlayerBuffs->HasEffect1008() || bag.CountUsedSlots() < 2)
            return true;
        Say("pressing the stall icon");
        desktop->Notify(2, 501, desktop->GetControl(501));
        m_nStallStep = 1;
        return true;
    }
    case 1:
        if (!Shown(m_pWindows, stall->m_pInputNameDlg))
            return true;
        Say("opening the stall");
        Click(stall->m_pInputNameDlg->GetControl(kStallNameOkId));
        m_nStallStep = 2;
        return true;
    case 2: {
        // Both the stall's state and its window are needed, as the right click below goes to a
        // grid of that window.
        if (!stall->IsStalling() || !Shown(m_pWindows, stall->m_pPutOnDlg))
            return true;
        // Takes the first entry of page 0 that is not hidden. If all are hidden the step stays 2
        // and looks again on the next call.
        for (int cell = 0; cell < kStallSlots; ++cell) {
            if (stall->GetPageItems(0)[size_t(cell)].m_bHidden)
                continue;
            Say("putting bag slot " + std::to_string(cell) + " on the stall");
            rightClick(stall->m_pPutOnDlg->m_pPages[0], cell);
            m_nWait = kStallSettleFrames;
            m_nStallStep = 3;
            return true;
        }
        return true;
    }
    case 3:
        if (!Shown(m_pWindows, stall->m_pQtyPriceDlg)) {
            m_nStallStep = 2;  // missed: once more
            return true;
        }
        Say("pricing the goods");
        // The money is noted before the price is confirmed, so that a sale coming right after it
        // still shows as a difference in step 4.
        m_nStallMoney = bag.GetMoney();
        Click(stall->m_pQtyPriceDlg->GetControl(kStallQtyPriceOkId));
        m_nStallStep = 4;
        return true;
    case 4:
        // Any change of the money counts as the sale; step 5 reports how much it was.
        if (bag.GetMoney() == m_nStallMoney)
            return true;
        m_nWait = kStallSettleFrames;
        m_nStallStep = 5;
        return true;
    case 5:
        Dump(surface, "StallOwn");
        Say("sold for " + std::to_string(bag.GetMoney() - m_nStallMoney));
        Click(stall->m_pPutOnDlg->GetControl(kStallOutId));
        m_nStallStep = 6;
        return true;
    case 6: {
        // The own stall must have ended before the other player's is looked for.
        if (stall->IsStalling())
            return true;
        GamePlayer* players = m_pMain->GetWorld().players;
        const clGameMap* map = m_pMain->GetWorld().map;
        // The owner may not be in the player list yet: index -1 gives no actor, and the step
        // waits.
        const int index = players ? players->FindIndex(testserver::kStallOwner) : -1;
        const ekPlayerObj* actor = index >= 0 ? players->GetActor(index) : nullptr;
        ekObjectMgr* objects = m_pMain->GetWorld().objects;
        if (!actor || !map || !objects)
            return true;
        const int x0 = int(actor->GetX()), y0 = int(actor->GetY());
        // Searches around the owner's world position for a point that hits him, row by row from
        // 128 above to 64 below and 64 to either side, since a fixed point could miss his picture.
        for (int y = y0 - 128; y <= y0 + 64; ++y)
            for (int x = x0 - 64; x <= x0 + 64; ++x) {
                ekObjectHit hit{};
                // The point must lie on the owner and the map's own hit test must name him too;
                // otherwise something else there would get the click. The cheaper test of the one
                // player comes first.
                if (!players->HitTest(index, x, y) || objects->HitTest(x, y, &hit, -1, 1) < 0 ||
                    hit.kind != GamePlayer::kDrawKind || hit.index != index)
                    continue;
                const clGameCamera& camera = map->GetCamera();
                // The search ran in world coordinates, while the mouse events need the screen's,
                // so the camera is taken off.
                const intptr_t at = intptr_t(wsPackPoint(x - int(camera.GetX()), y - int(camera.GetY())));
                // The full order of a double click: move, press, release, then the double click in
                // place of the second press, and its release.
                Post(kEventMouse, kMouseMoved, at);
                Post(kEventMouse, kLButtonDown, at);
                Post(kEventMouse, kLButtonUp, at);
                Post(kEventMouse, kLButtonDblClk, at);
                Post(kEventMouse, kLButtonUp, at);
                Say("double-clicked the player " + std::to_string(testserver::kStallOwner));
                m_nWait = kStallSettleFrames;
                m_nStallStep = 7;
                return true;
            }
        return true;
    }
    case 7: {
        if (!Shown(m_pWindows, stall->m_pGetStallDlg)) {
            // The frame counter runs over the whole run, so the next try comes at the next
            // multiple of 60, which may be 1 or up to 60 calls away.
            if (m_nStallFrames % 60 == 0)
                m_nStallStep = 6;  // missed: once more
            return true;
        }
        const StallItemList& goods = stall->GetViewItems();
        for (int cell = 0; cell < kStallSlots; ++cell) {
            if (goods[size_t(cell)].m_bHidden)
                continue;
            Say("buying the goods in slot " + std::to_string(cell));
            // Noted before the right click, so that step 9 compares with the money from before the
            // purchase.
            m_nStallMoney = bag.GetMoney();
            rightClick(stall->m_pGetStallDlg->m_pGrid, cell);
            m_nWait = kStallSettleFrames;
            m_nStallStep = 8;
            return true;
        }
        return true;
    }
    case 8:
        // No confirmation came up, so step 7 picks the goods again; if the stall's window has gone
        // as well, that step leads back to the double click.
        if (!Shown(m_pWindows, stall->m_pGetConfirmDlg)) {
            m_nStallStep = 7;
            return true;
        }
        Say("confirming the purchase");
        Click(stall->m_pGetConfirmDlg->m_pOk);
        m_nStallStep = 9;
        return true;
    case 9:
        // The purchase counts as done when the money changes, not when the confirmation closes.
        if (bag.GetMoney() == m_nStallMoney)
            return true;
        m_nWait = kStallSettleFrames;
        m_nStallStep = 10;
        return true;
    case 10:
        Dump(surface, "StallView");
        // The amount is the old money less the new, the other way round from the sale in step 5.
        // The count left is read from slot 0, whichever slot was bought from.
        Say("bought for " + std::to_string(m_nStallMoney - bag.GetMoney()) + ", " +
            std::to_string(stall->GetViewItems()[0].m_nCount) + " left");
        m_nStallStep = -1;
        return false;
    default: return false;
    }
}
