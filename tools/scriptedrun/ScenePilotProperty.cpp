// The scripted player's property dialog and inspection: "ALT+C" once the
// free points have come, one point on strength and "changebtn", the dialog
// closed again; then the player near the start inspected by his menu's
// "Lookup" until his description shows.
#include <string>

#include "client/data/CPlayerData.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/maps/UIMapPopMenu.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/text/CHotKeyTable.h"
#include "engine/core/ILogicTask.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The main table's "KEY_PLAYERINFO_UI".
constexpr int kPropertyHotKey = 2;
// Counted over all steps together; the retries between steps 4 and 5 draw on it too.
constexpr int kPropertyFrameBudget = 1200;
constexpr int kPropertySettleFrames = 15;

bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Walks through steps 0 to 7, at most one per call. True keeps the run going, also while it waits;
// false comes at the end, on giving up, or while the UI or player data is not there.
bool ScenePilot::PropertyAndInspect(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    const CPlayerData* player = m_pMain->GetWorld().playerData;
    // These pointers are tested on each call before any step uses them. A negative step marks a
    // finished run, so later calls do nothing.
    if (!ui || !player || !ui->PopMenu() || !ui->m_pPropertyDlg || !ui->m_pDescryDlg || m_nPropertyStep < 0)
        return false;
    // The counter is not reset between steps, so a condition that never comes true ends here with
    // the step it hung on.
    if (++m_nPropertyFrames > kPropertyFrameBudget) {
        Say("the property run stopped at step " + std::to_string(m_nPropertyStep));
        m_nPropertyStep = -1;
        return false;
    }
    CUIPropertyDlg* dlg = ui->m_pPropertyDlg;
    auto hotKey = [&] {
        const HotKeyEntry key = CHotKeyTable::GetMainTable().GetEntry(kPropertyHotKey);
        Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
        m_nWait = kPropertySettleFrames;
    };
    switch (m_nPropertyStep) {
    case 0:
        // The points come from the server, and opening earlier would find no point to spend.
        if (player->m_Info.m_wFreePoints == 0)
            return true;
        if (CloseTalk())
            return true;
        Say("opening the property dialog with " + std::to_string(player->m_Info.m_wFreePoints) + " free points");
        hotKey();
        m_nPropertyStep = 1;
        return true;
    case 1: {
        // The button must be enabled as well as present, since a click before that would spend
        // nothing.
        wsControl* increase = dlg->GetControl(CUIPropertyDlg::kFirstPointId);
        if (!Shown(m_pWindows, dlg) || !increase || !increase->m_bEnabled)
            return true;
        Say("spending a point on strength");
        Click(increase);
        m_nWait = kPropertySettleFrames;
        m_nPropertyStep = 2;
        return true;
    }
    case 2:
        // The frame is written before the change button is pressed, so it shows the dialog with
        // the point placed but not yet confirmed.
        Dump(surface, "Property");
        Say("pressing changebtn");
        Click(dlg->GetControl(CUIPropertyDlg::kChangeId));
        m_nWait = kPropertySettleFrames;
        m_nPropertyStep = 3;
        return true;
    case 3:
        // The test is for exactly one point less than the test server's script gives: with 10
        // given, only 9 lets the run go on.
        if (player->m_Info.m_wFreePoints != testserver::kPropertyFreePoints - 1)
            return true;
        Say("the free points fell to " + std::to_string(player->m_Info.m_wFreePoints));
        hotKey();
        m_nPropertyStep = 4;
        return true;
    case 4:
        // The dialog must be gone first, or it could lie over the player to be clicked.
        if (Shown(m_pWindows, dlg))
            return true;
        // When no right click could be made the step stays 4, and the next call tries again.
        if (RightClickPlayer(testserver::kTradePartner)) {
            m_nWait = kPropertySettleFrames;
            m_nPropertyStep = 5;
        }
        return true;
    case 5: {
        // The menu did not open, so the right click is made once more; only the frame budget
        // limits these rounds.
        if (!ui->PopMenu()->IsShown()) {
            m_nPropertyStep = 4;
            return true;
        }
        MapPopMenuWnd* menu = ui->PopMenu()->m_pWindow;
        const ekRect& r = menu->m_tWndRect;
        // Goes down the menu pixel by pixel, 30 in from its left edge. The first hit is the top of
        // the Lookup row, so half a row height more is its middle: a hit at 140 with rows of 20
        // gives a click at 150.
        for (int y = r.top; y < r.bottom; ++y)
            if (menu->ItemAt(r.left + 30, y) == UIMapPopMenu::kLookup) {
                Say("choosing Lookup");
                ClickAt(r.left + 30, y + menu->m_nRowHeight / 2);
                m_nPropertyStep = 6;
                return true;
            }
        // An open menu without the row ends the run at once, as trying again is kept for a menu
        // that did not open.
        Say("the menu has no Lookup row");
        m_nPropertyStep = -1;
        return false;
    }
    case 6:
        if (!Shown(m_pWindows, ui->m_pDescryDlg))
            return true;
        Say("the description shows level " +
            std::to_string(ui->m_pDescryDlg->m_Info.m_nValues[PlayerDescryInfo::kLevel]));
        // A cell holding -1 is empty and is passed over in the report.
        for (int cell = 0; cell < CUIPlayerDescry::kCells; ++cell)
            if (ui->m_pDescryDlg->m_nCellItem[cell] != -1)
                Say("the description wears item " + std::to_string(ui->m_pDescryDlg->m_nCellItem[cell]) + " in cell " +
                    std::to_string(cell));
        // The frame is left to the next step, so that the dialog has time to settle before it is
        // written.
        m_nWait = kPropertySettleFrames;
        m_nPropertyStep = 7;
        return true;
    case 7:
        Dump(surface, "PlayerDescry");
        m_nPropertyStep = -1;
        return false;
    default: return false;
    }
}
