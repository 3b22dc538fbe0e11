// The scripted player's pets: a step to the right (the server's pet comes
// with his team report); once the pet fights and its head shows, "ALT+P" opens the pet window, whose frame is written, and a click
// on the fighting pet's box asks the server for no fighting pet; the
// window closed again, "CTRL+G" opens the fighting pet's detail window.
#include <string>

#include "client/data/CGameDataSet.h"
#include "client/data/PetModels.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameMap.h"
#include "engine/core/ILogicTask.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The main table's "KEY_PET_UI" and "KEY_PETMGR_UI".
constexpr int kPetDetailHotKey = 7;
constexpr int kPetWindowHotKey = 8;
// The budget covers the whole run: one counter runs through all steps, so a slow step leaves fewer
// frames for those after it.
constexpr int kPetFrameBudget = 1200;
constexpr int kPetSettleFrames = 15;
// Pixels to the right of the player's own place on the screen, where step 0 clicks.
constexpr int kPetWalkDx = 120;

// IsWindow is asked before IsVisible, so a pointer the window manager does not know is never
// dereferenced; null gives false.
bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Does at most one step per call. True means the run goes on, even when the call only waited;
// false means it has ended or cannot start yet.
bool ScenePilot::Pets(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    const CGameDataSet* data = ui ? ui->Data() : nullptr;
    // A call that stops here costs no frame of the budget, so the count starts once the map's UI
    // and pet dialogs exist.
    if (!ui || !data || !ui->m_pPetDlg || !ui->m_pPetHeadImage || !ui->m_pPetBaseProperty || m_nPetStep < 0)
        return false;
    if (++m_nPetFrames > kPetFrameBudget) {
        Say("the pet run stopped at step " + std::to_string(m_nPetStep));
        m_nPetStep = -1;
        return false;
    }
    UIPetProperty* dlg = ui->m_pPetDlg;
    auto hotKey = [&](int index) {
        // The key and its modifiers are read from the table at each press, so the run follows
        // whatever the entry holds.
        const HotKeyEntry key = CHotKeyTable::GetMainTable().GetEntry(index);
        Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
        m_nWait = kPetSettleFrames;
    };
    switch (m_nPetStep) {
    case 0: {
        // After a close the step stays 0, and the next call looks again: the click on the ground
        // waits until no talk box is left.
        if (CloseTalk())
            return true;
        const clGameMap* map = m_pMain->GetWorld().map;
        const GamePlayer* players = m_pMain->GetWorld().players;
        const ekPlayerObj* own = players ? players->GetActor(m_pMain->GetOwnIndex()) : nullptr;
        if (!map || !own)
            return true;
        Say("stepping to the right");
        // World position less camera gives the screen position: a player at x 1000 with the camera
        // at 700 stands at 300, so the click lands at 420.
        ClickAt(int(own->GetX() - map->GetCamera().GetX()) + kPetWalkDx, int(own->GetY() - map->GetCamera().GetY()));
        m_nPetStep = 1;
        return true;
    }
    case 1:
        // The fighting pet must have index 0, as the next steps read row 0 of the window.
        if (data->m_Pets.GetFightIndex() != 0 || !Shown(m_pWindows, ui->m_pPetHeadImage))
            return true;
        if (CloseTalk())
            return true;
        Say("the pet head shows; opening the pet window");
        hotKey(kPetWindowHotKey);
        m_nPetStep = 2;
        return true;
    case 2:
        // The row's box is tested for null here, which steps 2 and 3 rely on when they use it.
        if (!Shown(m_pWindows, dlg) || !dlg->GetRow(0).fight)
            return true;
        Dump(surface, "Pet");
        Say("clicking the fighting pet's box");
        Click(dlg->GetRow(0).fight);
        m_nWait = kPetSettleFrames;
        m_nPetStep = 3;
        return true;
    case 3:
        // The state is only reported, so the run goes on whatever it is. The same key that opened
        // the window now closes it.
        Say("the fighting pet's box shows " + std::to_string(dlg->GetRow(0).fight->GetState()));
        hotKey(kPetWindowHotKey);
        m_nPetStep = 4;
        return true;
    case 4:
        // The detail key is held back until the pet window has gone.
        if (Shown(m_pWindows, dlg))
            return true;
        Say("opening the fighting pet's details");
        hotKey(kPetDetailHotKey);
        m_nPetStep = 5;
        return true;
    case 5:
        if (!Shown(m_pWindows, ui->m_pPetBaseProperty))
            return true;
        m_nWait = kPetSettleFrames;
        m_nPetStep = 6;
        return true;
    case 6:
        Dump(surface, "PetDetail");
        Say("the details show");
        m_nPetStep = -1;
        return false;
    default: return false;
    }
}
