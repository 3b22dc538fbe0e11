// The scripted player's look at the maps: the newbie help's first tip at
// the little map, TAB opens the area map, a right click on its image walks
// there, TAB closes it again; the little map's auto-path button opens its
// menu and closes it again.
#include <string>

#include "client/dialogs/maps/AreaMapDlg.h"
#include "client/dialogs/maps/LittleMapDlg.h"
#include "engine/core/IEventHandle.h"
#include "include/IInput.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr int kReportFrames = 120;
constexpr uint32_t kLittleMapKey = kInputKeyDown | 0x32;  // "ALT+M"

}  // namespace

bool ScenePilot::AreaMap(ekPixelBuffer* surface) {
    auto* area = static_cast<AreaMapDlg*>(m_pWindows->FindWindow("AreaMapDlg"));
    switch (m_nAreaMapStep) {
    case 0:
        // The talk the double click opened would refuse the walk.
        if (CloseTalk())
            return true;
        if (!m_bGreenHandDumped && wsIsWindowVisible(m_pWindows->FindWindow("HelpTip"))) {
            if (++m_nAreaMapFrames < kSettleFrames)
                return true;
            Dump(surface, "GreenHand");
            Say("the newbie help shows its button");
            m_bGreenHandDumped = true;
            m_nAreaMapFrames = 0;
        }
        Say("opening the area map");
        Key(wsKeyDown(kScanTab));
        m_nAreaMapStep = 1;
        return true;
    case 1: {
        if (!wsIsWindowVisible(area) || !area->m_pImageCtrl) {
            Say("the area map did not open");
            m_nAreaMapStep = 3;
            return false;
        }
        if (++m_nAreaMapFrames < kSettleFrames)
            return true;
        Dump(surface, "AreaMap");
        if (m_script.evening) {
            // The evening stays by the start, where its stall stands.
            m_nAreaMapStep = 2;
            m_nAreaMapFrames = kReportFrames;
            return true;
        }
        // A point of the image below and right of the middle of the view.
        const ekRect& r = area->m_pImageCtrl->m_tWndRect;
        const intptr_t at =
            intptr_t(wsPackPoint(r.left + (r.right - r.left) * 2 / 3, r.top + (r.bottom - r.top) * 2 / 3));
        Post(kEventMouse, kMouseMoved, at);
        Post(kEventMouse, kRButtonDown, at);
        Post(kEventMouse, kRButtonUp, at);
        m_nWait = kSettleFrames;
        Say("right-clicked the area map, target " + std::to_string(area->m_nTargetX) + "," +
            std::to_string(area->m_nTargetY));
        m_nAreaMapStep = 2;
        m_nAreaMapFrames = 0;
        return true;
    }
    case 2:
        // Long enough for the walk's team report (one about every second).
        if (++m_nAreaMapFrames < kReportFrames)
            return true;
        if (!m_script.evening)
            Say("the walk's target is " + std::to_string(area->m_nTargetX) + "," + std::to_string(area->m_nTargetY));
        Say("closing the area map");
        Key(wsKeyDown(kScanTab));
        m_nAreaMapStep = 3;
        m_nAreaMapFrames = 0;
        return true;
    case 3:
    case 5: {
        if (++m_nAreaMapFrames < kSettleFrames)
            return true;
        wsDialogBase* little = m_pWindows->FindWindow("LittleMapDlg");
        wsControl* button = little ? little->GetControl(LittleMapDlg::kAutoPathId) : nullptr;
        // The area map's hot key left the maps closed: "ALT+M" opens the little one.
        if (m_nAreaMapStep == 3 && !wsIsWindowVisible(little)) {
            if (m_nAreaMapFrames == kSettleFrames)
                Post(kEventKeyboard, kLittleMapKey, intptr_t(kLittleMapKey), kModifierAlt);
            if (m_nAreaMapFrames < 3 * kSettleFrames)
                return true;
        }
        if (!wsIsWindowVisible(little) || !button) {
            Say("the little map is not shown");
            m_nAreaMapStep = 6;
            return false;
        }
        const ekRect& r = button->m_tWndRect;
        const intptr_t at = intptr_t(wsPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        Post(kEventMouse, kMouseMoved, at);
        Post(kEventMouse, kLButtonDown, at);
        Post(kEventMouse, kLButtonUp, at);
        Say(m_nAreaMapStep == 3 ? "opening the auto-path menu" : "closing the auto-path menu");
        m_nAreaMapStep = m_nAreaMapStep == 3 ? 4 : 6;
        m_nAreaMapFrames = 0;
        return true;
    }
    case 4:
        if (++m_nAreaMapFrames < kSettleFrames)
            return true;
        if (wsIsWindowVisible(m_pWindows->FindWindow("autopath")))
            Dump(surface, "AutoPath");
        else
            Say("the auto-path menu did not open");
        m_nAreaMapStep = 5;
        m_nAreaMapFrames = 0;
        return true;
    default:
        return false;
    }
}
