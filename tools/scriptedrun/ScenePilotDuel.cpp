// The scripted player's notice board, closed as the world opens with it,
// and the duel with the player standing near the start: his menu's "PK",
// the request box, the preparation showing both sides, its "cancel", and
// the hall of fame the server sends afterwards.
#include "client/dialogs/maps/UIMapPopMenu.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/UIBoard.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Duel() counts this budget over all its steps together and resets it at none, so a slow early
// step leaves less time for the later ones.
constexpr int kDuelFrameBudget = 1200;
constexpr int kDuelSettleFrames = 15;

// The order of the tests matters: the window is asked for its visibility only after the manager
// has confirmed that it knows it.
bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Returns true once the click on the close button is posted, not once the board is gone; while the
// board still shows, another call dumps and clicks again.
bool ScenePilot::CloseBoard(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    if (!ui || !Shown(m_pWindows, ui->m_pBoard) || !ui->m_pBoard->m_pClose)
        return false;
    Dump(surface, "Board");
    Say("closing the notice board");
    Click(ui->m_pBoard->m_pClose);
    return true;
}

// Moves one step per call at most and returns true while the duel is at work. False comes after
// success as well as after giving up, because both leave the step at -1; it also comes, with the
// step untouched, while one of the windows is missing.
bool ScenePilot::Duel(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    if (!ui || !ui->PopMenu() || !ui->m_pRequestPK || !ui->m_pPlayerPK || !ui->m_pStatistics || m_nDuelStep < 0)
        return false;
    // Steps 2, 4 and 6 wait without a limit of their own, so this check is what ends them: calls 1
    // to 1200 work, and call 1201 gives up.
    if (++m_nDuelFrames > kDuelFrameBudget) {
        Say("the duel stopped at step " + std::to_string(m_nDuelStep));
        m_nDuelStep = -1;
        return false;
    }
    switch (m_nDuelStep) {
    case 0:
        if (CloseTalk())
            return true;
        // A right click that did not succeed leaves the step at 0, so the next call tries again.
        if (RightClickPlayer(testserver::kTradePartner)) {
            m_nWait = kDuelSettleFrames;
            m_nDuelStep = 1;
        }
        return true;
    case 1: {
        // Without the menu the right click is repeated from step 0; only the frame budget bounds
        // these rounds.
        if (!ui->PopMenu()->IsShown()) {
            m_nDuelStep = 0;
            return true;
        }
        // Hidden rows take no place: the row is found where it is drawn.
        MapPopMenuWnd* menu = ui->PopMenu()->m_pWindow;
        const ekRect& r = menu->m_tWndRect;
        // Goes down pixel by pixel, 30 pixels in from the left edge. The first hit is the top of
        // the PK row, so half a row height more gives its middle: with rows 20 high and a first
        // hit at y 140, the click goes to 150.
        for (int y = r.top; y < r.bottom; ++y)
            if (menu->ItemAt(r.left + 30, y) == UIMapPopMenu::kPK) {
                Say("choosing PK");
                ClickAt(r.left + 30, y + menu->m_nRowHeight / 2);
                m_nDuelStep = 2;
                return true;
            }
        Say("the menu has no PK row");
        m_nDuelStep = -1;
        return false;
    }
    case 2:
        if (!Shown(m_pWindows, ui->m_pRequestPK))
            return true;
        m_nWait = kDuelSettleFrames;
        m_nDuelStep = 3;
        return true;
    case 3:
        Dump(surface, "RequestPK");
        Say("requesting the duel");
        Click(ui->m_pRequestPK->GetControl(UIRequestPK::kRequestId));
        m_nDuelStep = 4;
        return true;
    case 4:
        // The visible window is not enough: the partner must also stand on side 2 before the frame
        // is worth taking.
        if (!Shown(m_pWindows, ui->m_pPlayerPK) || ui->m_pPlayerPK->FindSide(testserver::kTradePartner) != 2)
            return true;
        Say("the duel's preparation shows both sides");
        m_nWait = kDuelSettleFrames;
        m_nDuelStep = 5;
        return true;
    case 5:
        Dump(surface, "PlayerPK");
        Say("leaving the duel");
        Click(ui->m_pPlayerPK->GetControl(UIPlayerPK::kCancelId));
        m_nDuelStep = 6;
        return true;
    case 6:
        if (!Shown(m_pWindows, ui->m_pStatistics))
            return true;
        Say("the hall of fame shows");
        m_nWait = kDuelSettleFrames;
        m_nDuelStep = 7;
        return true;
    case 7:
        Dump(surface, "UIStatistics");
        m_nDuelStep = -1;
        return false;
    default: return false;
    }
}
