// The scripted player's trade with the player standing near the start: his
// menu, the trade dialog, the offer, its lock and confirmation, the bag
// afterwards and the trade request that follows.
#include "client/data/CGameDataSet.h"
#include "client/data/TradeData.h"
#include "client/dialogs/maps/UIMapPopMenu.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameMap.h"
#include "engine/map/ekObjectMgr.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// One budget for the whole trade, retries included: the steps that go back to an earlier one do
// not reset the count.
constexpr int kTradeFrameBudget = 1200;
constexpr int kTradeSettleFrames = 10;

// Null pointers and windows the manager does not know count as not shown, so the steps can test a
// dialog without checking it first.
bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Looks for a visible pixel of the player and right-clicks it within the same call. Returns false
// with nothing posted when he is not on the map or is wholly covered, so the caller can just try
// again on a later frame.
bool ScenePilot::RightClickPlayer(uint32_t playerId) {
    // A pixel of his figure: the mouse there gives the scene its hover.
    GamePlayer* players = m_pMain->GetWorld().players;
    const clGameMap* map = m_pMain->GetWorld().map;
    const int index = players ? players->FindIndex(playerId) : -1;
    const ekPlayerObj* actor = index >= 0 ? players->GetActor(index) : nullptr;
    if (!actor || !map)
        return false;
    const int x0 = int(actor->GetX()), y0 = int(actor->GetY());
    ekObjectMgr* objects = m_pMain->GetWorld().objects;
    // The box reaches 128 above his point, 64 below it and 64 to each side, and is read from the
    // top down, so the click lands on the highest pixel that passes.
    for (int y = y0 - 128; y <= y0 + 64; ++y)
        for (int x = x0 - 64; x <= x0 + 64; ++x) {
            // His pixel the scene finds in front of everything else.
            ekObjectHit hit{};
            // Two tests are needed: the first finds a pixel belonging to his figure, the second
            // asks the scene what lies in front there. A pixel covered by another object, or by
            // another player with a different index, is passed over, since the click would go to
            // that one instead.
            if (!players->HitTest(index, x, y) || !objects || objects->HitTest(x, y, &hit, -1, 1) < 0 ||
                hit.kind != GamePlayer::kDrawKind || hit.index != index)
                continue;
            const clGameCamera& camera = map->GetCamera();
            // The camera may follow the own player: the click goes
            // with the move, at once.
            const intptr_t at = intptr_t(wsPackPoint(x - int(camera.GetX()), y - int(camera.GetY())));
            Post(kEventMouse, kMouseMoved, at);
            Post(kEventMouse, kRButtonDown, at);
            Post(kEventMouse, kRButtonUp, at);
            Say("right-clicked the player " + std::to_string(playerId));
            return true;
        }
    return false;
}

// Runs one step per call and returns true while the trade needs more frames. False means that it
// has ended, has run out of budget or lacks one of its windows; a step of -1 keeps it ended.
bool ScenePilot::Trade(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    if (!ui || !ui->PopMenu() || !ui->m_pTradeDlg || !ui->TradeRequestBox() || m_nTradeStep < 0)
        return false;
    if (++m_nTradeFrames > kTradeFrameBudget) {
        Say("the trade stopped at step " + std::to_string(m_nTradeStep));
        m_nTradeStep = -1;
        return false;
    }
    UITrade& trade = *ui->m_pTradeDlg;
    switch (m_nTradeStep) {
    case 0:
        if (CloseTalk())
            return true;
        // When no pixel of him can be clicked the step stays at 0, and the next call searches
        // again until the budget runs out.
        if (RightClickPlayer(testserver::kTradePartner)) {
            m_nWait = kTradeSettleFrames;
            m_nTradeStep = 2;
        }
        return true;
    case 2: {
        MapPopMenuWnd* menu = ui->PopMenu()->m_pWindow;
        if (!ui->PopMenu()->IsShown()) {
            // Missed (a window came over him, or he moved): once more.
            m_nTradeStep = 0;
            return true;
        }
        Dump(surface, "PopMenu");
        Say("choosing the trade");
        const ekRect& r = menu->m_tWndRect;
        // Hits the middle of the trade row: the offset of the first row, the rows above it, then
        // half a row. With a first row at 10, rows 20 high and a row index of 3, the click would
        // be 80 below the menu's top.
        ClickAt(r.left + 30, r.top + menu->m_nItemTop + menu->m_nRowHeight * UIMapPopMenu::kTrade +
                                 menu->m_nRowHeight / 2);
        m_nTradeStep = 3;
        return true;
    }
    case 3: {
        // The offer waits until the partner's side holds something in its first slot, so that the
        // later lock and confirmation concern a trade with goods on both sides. CloseTalk comes
        // last and is reached only once the dialog and that item are there.
        if (!Shown(m_pWindows, &trade) || !ui->Data() || !ui->Data()->m_Trade.GetOtherSlot(0) || CloseTalk())
            return true;
        // The first item of the bag's first page, offered whole.
        TradeData& model = ui->Data()->m_Trade;
        for (int cell = 0; cell < UITrade::kCells; ++cell) {
            // The model's view is asked for the cell's content, so the slot clicked is one that
            // the trade dialog itself counts as filled.
            const SBagSlot* view = model.GetView(cell);
            if (!view || !view->IsUsed())
                continue;
            const IconSlotCell* c = trade.m_pBagPage[0]->GetCell(cell);
            // Centre of the cell, relative to the page's corner: a cell at x 40 and 32 wide gives
            // 56. Without cell data the click falls 20 inside the page's corner.
            const int x = trade.m_pBagPage[0]->m_tWndRect.left + (c ? c->x + c->w / 2 : 20);
            const int y = trade.m_pBagPage[0]->m_tWndRect.top + (c ? c->y + c->h / 2 : 20);
            const intptr_t at = intptr_t(wsPackPoint(x, y));
            Post(kEventMouse, kMouseMoved, at);
            Post(kEventMouse, kRButtonDown, at);
            Post(kEventMouse, kRButtonUp, at);
            Say("offering bag slot " + std::to_string(cell));
            m_nWait = kTradeSettleFrames;
            m_nTradeStep = 4;
            return true;
        }
        // With no filled cell the step stays the same and looks again on the next call.
        return true;
    }
    case 4:
        // The lock must not be pressed on an empty offer, so the right-click is first seen to have
        // reached the model.
        if (!ui->Data() || ui->Data()->m_Trade.IsOfferEmpty()) {
            // A window came over the bag: once more.
            m_nTradeStep = 3;
            return true;
        }
        Say("locking the offer");
        Click(trade.m_pLock);
        m_nTradeStep = 5;
        return true;
    case 5:
        // Confirming needs three things: the partner has locked, the partner has confirmed, and
        // the own confirm button has appeared. Until then each call only waits, so the written
        // frame shows both of his boxes ticked.
        if (trade.m_pOtherLock->GetState() != 1 || trade.m_pOtherConfirm->GetState() != 1 ||
            !trade.m_pConfirm->IsVisible())
            return true;
        Dump(surface, "Trade");
        Say("confirming the trade");
        Click(trade.m_pConfirm);
        m_nTradeStep = 6;
        return true;
    case 6: {
        const SBagSlot* arrived = ui->Data() ? ui->Data()->m_Bag.GetSlot(testserver::kTradeArrivalSlot) : nullptr;
        // The closing of the dialog and the arrival of the item are both awaited, in whichever
        // order they come. Checking the item's id as well as the slot keeps an item that merely
        // lies there from passing for the traded one.
        if (Shown(m_pWindows, &trade) || !arrived || int(arrived->m_nItemId) != int(testserver::kTradePartnerItem))
            return true;
        Say("the bag holds the traded item in slot " + std::to_string(testserver::kTradeArrivalSlot));
        m_nTradeStep = 7;
        return true;
    }
    case 7:
        if (!Shown(m_pWindows, ui->TradeRequestBox()->m_pWindow))
            return true;
        // The frame is left to the next step so that the settle frames can pass between the box's
        // appearance and the picture.
        m_nWait = kTradeSettleFrames;
        m_nTradeStep = 8;
        return true;
    case 8:
        Dump(surface, "TradeRequest");
        Say("accepting the trade request");
        Click(ui->TradeRequestBox()->m_pWindow->GetControl(UISysModalRequestTrade::kAcceptId));
        m_nTradeStep = 9;
        return true;
    case 9:
        // The request box closing is the sign that the acceptance was taken, and it ends the run.
        if (Shown(m_pWindows, ui->TradeRequestBox()->m_pWindow))
            return true;
        m_nTradeStep = -1;
        return false;
    default: return false;
    }
}
