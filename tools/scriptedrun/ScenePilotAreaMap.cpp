// The scripted player's look at the area map: TAB opens it, a right click
// on its image walks there, TAB closes it again.
#include <string>

#include "client/dialogs/maps/AreaMapDlg.h"
#include "engine/core/IEventHandle.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr int kReportFrames = 120;

}  // namespace

bool ScenePilot::AreaMap(ekPixelBuffer* surface) {
    auto* area = static_cast<AreaMapDlg*>(m_pWindows->FindWindow("AreaMapDlg"));
    switch (m_nAreaMapStep) {
    case 0:
        // The talk the double click opened would refuse the walk.
        if (CloseTalk())
            return true;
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
        Say("the walk's target is " + std::to_string(area->m_nTargetX) + "," + std::to_string(area->m_nTargetY));
        Say("closing the area map");
        Key(wsKeyDown(kScanTab));
        m_nAreaMapStep = 3;
        return true;
    default:
        return false;
    }
}
