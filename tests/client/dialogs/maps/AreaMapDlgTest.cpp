// The area map and the auto-path menu as the map manager makes them: the
// two layouts, the pointer over the image, Escape, the click sounds, the
// path shown and the walks; the menu's items, its sub-menu's place and
// look, and what a click on an entry does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/maps/AreaMapDlg.h"
#include "client/dialogs/maps/AutoPathMenu.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "engine/image/ekMGFF.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mapdata/AutoPathWriter.h"
#include "ui/controls/wsButton.h"

namespace {

using dialogtest::Rect;
using mapdata::AutoPathRow;

// A pointer format longer than a tip holds.
const char kMouseXY[] = "STR_MOUSE_XY=x %d y %d, the point under the pointer in map units";

// Stands in for the game scene behind the walk interface. It records what the dialogs ask for and
// answers from one stored path, so a test can compare the orders given with the target the dialog
// keeps.
struct Scene final : IAreaMapWalk {
    int MoveOwnPlayerTo(int x, int y) override {
        walks.push_back(std::to_string(x) + "," + std::to_string(y));
        // Each order yields a path of two points, half the coordinates and then the destination.
        // The last point is what OwnPathEnd reports, so an accepted walk ends exactly where it was
        // sent.
        path = {{x / 2, y / 2}, {x, y}};
        return 1;
    }
    int OwnPathEnd(int* x, int* y) override {
        // Without a path the outputs are left untouched and 0 tells the caller not to read them.
        if (path.empty())
            return 0;
        *x = path.back().first;
        *y = path.back().second;
        return 1;
    }
    void MapSize(int* w, int* h) override { *w = 1600, *h = 1200; }
    void OwnPath(std::vector<std::pair<int, int>>* out) override {
        // Counts the reads, which lets a test see that the path is fetched again for drawing
        // rather than kept from the first time.
        ++pathReads;
        *out = path;
    }
    void SetMapPointer(int pick, int cursor) override { pointer.push_back({pick, cursor}); }

    std::vector<std::string> walks;
    std::vector<std::pair<int, int>> path;
    std::vector<std::pair<int, int>> pointer;
    int pathReads = 0;
};

// Fixture that makes the map windows through their manager, with the tables, strings and pictures
// they load written to a temporary directory. A test calls Make before using area or menu, which
// are null until then.
class AreaMapDlgTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The string table is in place before any window is made. The pointer text is deliberately
        // too long, so that the tip's cut can be checked.
        dir().write("ResLib/gamestring.txt", std::string(kMouseXY) + "\r\nSTR_FINDPATH=right click\r\n");
        sound.Publish();
        // Map 1's image is 800 x 600 for a 1600 x 1200 map: scale 2.
        ImageAt("areamap/Map00001.mgff", "map1", 800, 600, uitest::kGreen);
        // Marker, path dot and map have colours of their own, so searching the frame for yellow or
        // red finds markers or path dots.
        ImageAt("UIGame/UINavigation/Nv_npc.mgff", "npc", 6, 6, uitest::kYellow);
        ImageAt("UIGame/UINavigation/areapoint.mgff", "dot", 2, 2, uitest::kRed);
        // The menu pictures are 412 pixels wide, the width the sub-menu is later expected to have.
        for (const char* part : {"SubMenu(up)", "SubMenu(mid)", "SubMenu2(mid)", "SubMenu(down)"})
            ImageAt(std::string("UIGame/UINavigation/UIAutoPath/") + part + ".mgff", part, 412, 10, uitest::kGrey);
    }
    void TearDown() override {
        // The map windows live in the fixture's window manager, so they are destroyed before the
        // base class tears down.
        maps.Destroy();
        UiFixture::TearDown();
    }
    // Writes the tables first, since Create returns 0 and makes no window without them. The scene
    // is attached afterwards because the dialog does not exist earlier. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    void Make(std::vector<AutoPathRow> rows = mapdata::SampleAutoPathRows(),
              std::vector<mapdata::AutoPathCategoryRow> categories = mapdata::SampleAutoPathCategories()) {
        ASSERT_TRUE(mapdata::WriteAutoPathTables(dir().path(), categories, rows));
        ASSERT_EQ(1, maps.Create(&mgr()));
        area = maps.m_pAreaMap;
        menu = maps.m_pAutoPath;
        area->m_pWalk = &scene;
    }

    uitest::RecordingSound sound;
    Scene scene;
    CLittleMapMgr maps;
    // The pointer onto a main item, as the player moves it there.
    void Hover(wsControl* item) {
        ASSERT_NE(nullptr, item);
        // Aims 5 pixels inside the item's top-left corner, clear of its border.
        Move(item->m_tWndRect.left + 5, item->m_tWndRect.top + 5);
    }

    AreaMapDlg* area = nullptr;
    AutoPathMenu* menu = nullptr;
};

TEST_F(AreaMapDlgTest, WithoutTheAutoPathTablesTheMapWindowsAreNotMade) {
    EXPECT_EQ(0, maps.Create(&mgr()));
    EXPECT_EQ(nullptr, maps.m_pAreaMap);
    EXPECT_EQ(nullptr, maps.m_pAutoPath);
    EXPECT_TRUE(mgr().GetNormalList().empty());
    // An empty entry table is as good as none.
    ASSERT_TRUE(mapdata::WriteAutoPathTables(dir().path(), mapdata::SampleAutoPathCategories(), {}));
    EXPECT_EQ(0, maps.Create(&mgr()));
}

TEST_F(AreaMapDlgTest, TheLayoutFollowsTheDesktopWidth) {
    Make();
    // The expected rectangles are kept as strings of left, top, width and height, so a mismatch
    // prints both in readable form.
    struct Case {
        int width;
        std::string dialog, image, top, bottom, left, right;
    } cases[] = {
        {640, Rect(0, 0, 544, 382), Rect(32, 33, 501, 337), Rect(276, 30, 25, 20), Rect(276, 352, 25, 20),
         Rect(29, 164, 20, 25), Rect(515, 164, 20, 25)},
        {800, Rect(0, 0, 669, 503), Rect(32, 33, 621, 453), Rect(331, 30, 25, 20), Rect(331, 472, 25, 20),
         Rect(28, 245, 20, 25), Rect(640, 245, 20, 25)},
    };
    for (const Case& c : cases) {
        // Only the width varies; the height passed is 600 in both cases. The arrows are stored in
        // the order top, bottom, left, right.
        area->OnDesktopResize(c.width, 600);
        EXPECT_EQ(c.dialog, Rect(area->m_tWndRect)) << c.width;
        EXPECT_EQ(c.image, Rect(area->m_pImageCtrl->m_tWndRect)) << c.width;
        EXPECT_EQ(c.top, Rect(area->m_pArrows[0]->m_tWndRect)) << c.width;
        EXPECT_EQ(c.bottom, Rect(area->m_pArrows[1]->m_tWndRect)) << c.width;
        EXPECT_EQ(c.left, Rect(area->m_pArrows[2]->m_tWndRect)) << c.width;
        EXPECT_EQ(c.right, Rect(area->m_pArrows[3]->m_tWndRect)) << c.width;
    }
}

TEST_F(AreaMapDlgTest, ThePointerOverTheImageShowsItsMapPointAndPicksMode17) {
    Make();
    area->SetMap(1, 0, -1);
    // The map point is divided by the scale of 2. Centring on (50, 50) would need a negative
    // scroll, so it stops at (0, 0), and a pointer offset in the control equals an image point
    // below.
    area->SetPlayerPos(100, 100);  // image (50, 50): scrolled to the top-left
    AreaMapDlg::Show(area, 1);
    // The pointer is 10 right and 20 down from the control's corner at (32, 33). Times the scale
    // of 2 this is map point (20, 40).
    Move(32 + 10, 33 + 20);
    const std::string tip = area->m_pImageCtrl->GetTipText();
    EXPECT_EQ(std::string("x 20 y 40, the point under the pointer in map units").substr(0, 49), tip);
    // The tip holds 49 characters, and the longer text is cut there.
    EXPECT_EQ(49u, tip.size());
    Mouse(kLButtonDown, 32 + 10, 33 + 20);
    Mouse(kLButtonUp, 32 + 10, 33 + 20);
    // One move, one press and one release give three pointer reports in this order. The pick value
    // 17 appears while hovering and goes back to 0 with the press.
    const std::vector<std::pair<int, int>> expected = {{17, 0x1000}, {0, 0xA00A}, {0, 0x1000}};
    EXPECT_EQ(expected, scene.pointer);

    // A right click walks to the image point times the scales, not with Ctrl.
    Mouse(kRButtonDown, 32 + 10, 33 + 20, 1);
    EXPECT_TRUE(scene.walks.empty());
    Mouse(kRButtonDown, 32 + 10, 33 + 20);
    EXPECT_EQ(std::vector<std::string>{"20,40"}, scene.walks);
    // The target matches the end of the scene's path, which is the clicked point (10, 20) times 2.
    EXPECT_EQ(20, area->m_nTargetX);
    EXPECT_EQ(40, area->m_nTargetY);
    // The path is the scene's, asked again at every frame.
    Render(300);  // past the window's fade
    Render();
    // A lower bound, since the two renders must each read the path but the number of further reads
    // is not fixed.
    EXPECT_GE(scene.pathReads, 2);
    EXPECT_NE(0u, Bounds({32, 33, 32 + 621, 33 + 453}, uitest::kRed).right) << "the path's dots";
    // Reaching the target clears it to -1, the value that means no target.
    area->SetPlayerPos(20, 40);
    EXPECT_EQ(-1, area->m_nTargetX) << "arrived";
    DumpFrame();
}

TEST_F(AreaMapDlgTest, EscapeGoesToTheLittleMapAndTheButtonsSound) {
    Make();
    AreaMapDlg::Show(area, 1);
    // Discards what has been recorded so far, so that the comparison below starts from an empty
    // list.
    sound.Take();
    area->OnCtrlNotify(1, AreaMapDlg::kOnOffId, nullptr);
    // Makes sure the map is hidden before the second on/off report. The same button gives the
    // close sound while the map is visible and the open sound while it is hidden.
    area->Show(0);
    area->OnCtrlNotify(1, AreaMapDlg::kOnOffId, nullptr);
    area->OnCtrlNotify(1, AreaMapDlg::kLittleMapId, nullptr);
    area->OnCtrlNotify(1, AreaMapDlg::kWorldId, nullptr);
    const std::vector<std::string> expected = {AreaMapDlg::kCloseSound, AreaMapDlg::kOpenSound,
                                               AreaMapDlg::kOpenSound, AreaMapDlg::kOpenSound};
    EXPECT_EQ(expected, sound.Take());

    AreaMapDlg::Show(area, 1);
    // Escape is taken by the dialog, which hides itself and shows the little map. The one sound is
    // the open sound, not the close sound.
    EXPECT_EQ(1, area->OnEvent(kInputKeyDown | kScanEscape, 0, 0));
    EXPECT_FALSE(area->IsVisible());
    EXPECT_TRUE(maps.m_pLittleMap->IsVisible());
    EXPECT_EQ(std::vector<std::string>{AreaMapDlg::kOpenSound}, sound.Take());
}

TEST_F(AreaMapDlgTest, AMazeShowsThePoolPictureWithoutMarkersOrPath) {
    ImageAt("areamap/poolmap.mgff", "pool", 400, 300, uitest::kBlue);
    Make();
    // The second argument marks the map as a maze. The picture then comes from the fixed pool file
    // and not from the map's number.
    area->SetMap(5, 1, -1);
    EXPECT_EQ("areamap\\poolmap.mgff", area->m_ImagePath);
    // On an ordinary map this marker would draw the yellow picture from SetUp, so finding no
    // yellow shows that the maze suppresses it.
    area->AddMarker(1, 9, "npc", 200, 200);
    area->SetPlayerPos(200, 200);
    AreaMapDlg::Show(area, 1);
    Mouse(kRButtonDown, 100, 100);
    EXPECT_TRUE(scene.walks.empty());
    Render();
    EXPECT_EQ(0, Bounds({0, 0, kWidth, kHeight}, uitest::kYellow).right) << "no marker";
    EXPECT_EQ(0, Bounds({0, 0, kWidth, kHeight}, uitest::kRed).right) << "no path";
}

// Builds one table row on map 1 with y 50. The title "T" matters because a sub-menu caption joins
// title and name, so the name "c" becomes "T-c". An x of 0 makes an entry that closes the menu
// without a walk.
AutoPathRow Entry(int id, const char* category, int order, int x, const char* name) {
    AutoPathRow r;
    r.npcId = id;
    r.name = name;
    r.category = category;
    r.title = "T";
    r.mapId = 1;
    r.order = order;
    r.x = x;
    r.y = 50;
    r.tip = std::string("tip ") + name;
    return r;
}

TEST_F(AreaMapDlgTest, TheMenuListsCategoriesAndItsSubMenuSitsBesideTheItem) {
    // The rows are out of order on purpose: Shop comes before NPC, and the shop's second entry
    // before its first.
    Make({Entry(1, "Shop", 2, 300, "b"), Entry(2, "NPC", 1, 100, "a"), Entry(3, "Shop", 1, 0, "c"),
          Entry(4, "Nowhere", 1, 100, "d")});
    ASSERT_EQ(nullptr, menu->m_pListener);
    menu->Rebuild(1);
    // Items by category id, the unknown category 99 last with no caption.
    const std::vector<int> ids = {2, 3, 100};
    ASSERT_EQ(3, menu->GetControlCount());
    for (int i = 0; i < 3; ++i) {
        wsControl* item = menu->GetControl(ids[size_t(i)]);
        ASSERT_NE(nullptr, item) << ids[size_t(i)];
        EXPECT_STREQ(i == 0 ? "NPC" : i == 1 ? "Shop" : "", item->Name());
    }
    mgr().ShowWindow(menu, 1);
    wsControl* shop = menu->GetControl(3);
    // The sub-menu is filled when the pointer reaches a main item, so it is read after the hover.
    Hover(shop);
    wsMenuDlg* sub = menu->m_pSubMenu;
    ASSERT_NE(nullptr, sub);
    EXPECT_STREQ("autopathsubmenu", sub->Name());
    EXPECT_TRUE(sub->IsVisible());
    EXPECT_EQ(shop->m_tWndRect.right + 10, sub->m_tWndRect.left);
    EXPECT_EQ(shop->m_tWndRect.top, sub->m_tWndRect.top);
    EXPECT_EQ(412, sub->Width());
    // The shop's entries by their order: c, then b.
    ASSERT_EQ(2, sub->GetControlCount());
    // Sub-menu items carry the entry's own id, here the npcId, while main items use the category
    // id plus one.
    EXPECT_STREQ("T-c", sub->GetControl(3)->Name());
    EXPECT_STREQ("T-b", sub->GetControl(1)->Name());
    EXPECT_STREQ("tip c", sub->GetControl(3)->GetTipText());

    // Hovering another item rebuilds the sub-menu in place; one entry takes
    // the single-row middle picture.
    Hover(menu->GetControl(2));
    // The pointer must be the same after the second hover: the dialog is reused and its single NPC
    // entry replaces the two shop entries.
    EXPECT_EQ(sub, menu->m_pSubMenu);
    ASSERT_EQ(1, sub->GetControlCount());
    // The stored image number is one higher than the cache index, hence the minus one.
    ekMGFFHandle* mid = mgr().GetImageCache()->GetHandleRecord(sub->m_nMiddleImage - 1);
    ASSERT_NE(nullptr, mid);
    EXPECT_EQ("UIGame\\UINavigation\\UIAutoPath\\SubMenu2(mid).mgff", std::string(mid->path));
}

TEST_F(AreaMapDlgTest, ASubMenuNearTheBottomMovesUpToFit) {
    std::vector<AutoPathRow> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back(Entry(i, "NPC", i, 100, "n"));
    Make(rows);
    menu->Rebuild(1);
    mgr().ShowWindow(menu, 1);
    // The move comes after the menu is shown and before the hover, because the hover is what
    // places the sub-menu. At y 560 there are just 40 pixels left above the 600 pixel bottom.
    mgr().MoveWindow(menu, 0, 560, menu->Width(), menu->Height(), 0);
    Hover(menu->GetControl(2));
    ASSERT_NE(nullptr, menu->m_pSubMenu);
    // Five entries need 23 * 6 = 138 pixels, so the top moves up to 462 instead of lining up with
    // the item.
    EXPECT_EQ(600 - 23 * 6, menu->m_pSubMenu->m_tWndRect.top);
}

TEST_F(AreaMapDlgTest, AClickedEntryWalksWhenItsXIsAboveZeroAndClosesTheMenus) {
    Make({Entry(1, "Shop", 2, 300, "b"), Entry(3, "Shop", 1, 0, "c")});
    menu->Rebuild(1);
    mgr().ShowWindow(menu, 1);
    Hover(menu->GetControl(3));
    wsMenuDlg* sub = menu->m_pSubMenu;
    ASSERT_NE(nullptr, sub);
    // The third argument is the id of the chosen entry; the second is the same in all these calls.
    // Entry 3 has x 0, yet the command counts as handled and closes both menus.
    EXPECT_EQ(1, menu->OnDlgCommand(sub, 3, 3, nullptr));
    EXPECT_TRUE(scene.walks.empty()) << "x 0 closes without walking";
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_FALSE(sub->IsVisible());
    EXPECT_EQ(0, menu->OnDlgCommand(area, 3, 1, nullptr)) << "another dialog's report";
    // The menus are already hidden at this point. The command from the sub-menu still starts the
    // walk for entry 1, whose x is 300.
    menu->OnDlgCommand(sub, 3, 1, nullptr);
    EXPECT_EQ(std::vector<std::string>{"300,50"}, scene.walks);
}

}  // namespace
