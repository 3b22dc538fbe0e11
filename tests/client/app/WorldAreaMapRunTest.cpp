// The area map on loopback: TAB opens it over map 1, a right click on its
// image walks the own player there (his team report carries the walk, the
// area map keeps its end as the target), and map 1's auto-path menu lists
// the two NPCs the sample tables name.
#include <gtest/gtest.h>

#include "client/dialogs/maps/AreaMapDlg.h"
#include "client/dialogs/maps/AutoPathMenu.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "tests/client/app/WorldRunFixture.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"

namespace {

class WorldAreaMapRunTest : public worldrun::WorldRunFixture {
protected:
    WorldAreaMapRunTest() : WorldRunFixture(testserver::WorldSettings()) {}
};

TEST_F(WorldAreaMapRunTest, TabOpensTheAreaMapAndARightClickOnItsImageWalksThere) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    AreaMapDlg* area = ui->LittleMaps()->m_pAreaMap;
    ASSERT_NE(nullptr, area);
    ASSERT_NE(nullptr, area->m_pImageCtrl);
    EXPECT_EQ("areamap\\Map00001.mgff", area->m_ImagePath);
    // The world shows the little map with map 1's picture, its shown NPCs
    // (the smith; the east exit as an arrow) and the strip with the name.
    CLittleMapMgr& maps = *ui->LittleMaps();
    EXPECT_TRUE(maps.m_pLittleMap->IsVisible());
    EXPECT_TRUE(maps.m_Strip.m_pWindow->IsVisible());
    EXPECT_GT(maps.m_pLittleMap->m_fScaleX, 0.0f);
    EXPECT_STREQ("\xD0\xC2\xCA\xD6\xB4\xE5", maps.m_Strip.m_pMapName->Name());  // "新手村"
    EXPECT_EQ(1u, maps.m_pLittleMap->m_pImageCtrl->m_Exits.size());
    EXPECT_EQ(3u, area->m_pImageCtrl->m_View.m_Markers.size()) << "the village head, the smith, the exit";
    Dump("World");
    logic->PostEvent(kEventKeyboard, wsKeyDown(kScanTab), wsKeyDown(kScanTab), 0, nullptr);
    ASSERT_TRUE(TurnUntil([&] { return area->IsVisible() != 0; }));
    for (int i = 0; i < 20; ++i) Turn();
    Dump("AreaMap");

    const size_t before = world.Reports().size();
    const ekRect& r = area->m_pImageCtrl->m_tWndRect;
    const intptr_t at = intptr_t(wsPackPoint((r.left + r.right) / 2 + 60, (r.top + r.bottom) / 2 + 40));
    Post(kEventMouse, kInputMouseMove, at);
    Post(kEventMouse, kRButtonDown, at);
    Post(kEventMouse, kRButtonUp, at);
    ASSERT_NE(-1, area->m_nTargetX) << "the walk's end is the target";
    const int tx = area->m_nTargetX, ty = area->m_nTargetY;
    ASSERT_TRUE(TurnUntil([&] {
        const auto reports = world.Reports();
        for (size_t i = before; i < reports.size(); ++i)
            for (const testserver::MovingPlayer& m : reports[i])
                if (!m.waypoints.empty() && m.waypoints.back().x == tx && m.waypoints.back().y == ty)
                    return true;
        return false;
    }, 30)) << "no team report ends at " << tx << "," << ty;
    // Arriving clears the target.
    ASSERT_TRUE(TurnUntil([&] { return area->m_nTargetX == -1; }, 30));

    // Map 1's auto-path menu, as the little map's button opens it.
    AutoPathMenu* menu = ui->LittleMaps()->m_pAutoPath;
    menu->Rebuild(1);
    ASSERT_EQ(2, menu->GetControlCount()) << "the NPC and Shop categories";
    menu->m_pManager->ShowWindow(menu, 1);
    wsControl* first = menu->GetControl(2);
    ASSERT_NE(nullptr, first);
    Post(kEventMouse, kInputMouseMove,
         intptr_t(wsPackPoint(first->m_tWndRect.left + 5, first->m_tWndRect.top + 5)));
    ASSERT_NE(nullptr, menu->m_pSubMenu);
    EXPECT_TRUE(menu->m_pSubMenu->IsVisible());
    for (int i = 0; i < 20; ++i) Turn();
    Dump("AutoPath");
}

}  // namespace
