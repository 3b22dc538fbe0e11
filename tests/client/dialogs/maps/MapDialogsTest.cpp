// The maps, tasks and help dialogs as the UI managers find them: the map
// windows and their controller, the desktop function bar's layout, the
// anti-bot question's random place, the team switch of the
// system settings and the newbie help's packet.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mapdata/AutoPathWriter.h"
#include "ui/controls/wsCheckBox.h"

namespace {

using dialogtest::CountedObject;
using dialogtest::Rect;

// Creates the map, task and help windows on the fixture's window manager, calls them directly and
// reads back their fields, their places and the manager's window list. SetUp publishes a recording
// sound and writes the auto-path tables into the fixture's directory before a test creates its
// windows. Background images are compared by path, which ImagePath looks up in the manager's image
// cache. Tests that create and destroy finish by checking that the manager's normal list is empty,
// so a window left behind shows up as a count above zero.
class MapDialogsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        sound.Publish();
        // A fatal failure in SetUp keeps the test body from running, so no test starts without the
        // tables.
        ASSERT_TRUE(mapdata::WriteAutoPathTables(dir().path()));
    }
    uitest::RecordingSound sound;
    std::string ImagePath(int id) {
        // Image ids count from 1 while the cache's records count from 0, so id 1 reads record 0.
        // An id below 1 yields an empty path instead of a negative index.
        ekMGFFHandle* h = id >= 1 ? mgr().GetImageCache()->GetHandleRecord(id - 1) : nullptr;
        return h ? h->path : "";
    }
};

TEST_F(MapDialogsTest, TheMapControllerMakesItsFiveWindowsAndTakesThemAlong) {
    // Written before Create, because the strip's background is looked up in the image cache
    // further down.
    ImageAt("UIGame/UINavigation/navigation-bgm.mgff", "strip", 8, 8, uitest::kBlue);
    {
        // The inner scope ends the controller's life before the last count of the window list,
        // which is how its destructor gets tested.
        CLittleMapMgr maps;
        EXPECT_EQ(-1, maps.m_nMapId);
        EXPECT_EQ(-1, maps.m_nSelected);
        EXPECT_EQ(-1, maps.m_Strip.m_nButtonId);
        ASSERT_EQ(1, maps.Create(&mgr()));
        struct Case {
            wsDialogBase* window;
            const char* name;
            std::string place;
        } cases[] = {
            {maps.m_pWorldMap, "WorldMapDlg", Rect(0, 0, 666, 503)},  // laid out too
            {maps.m_pLittleMap, "LittleMapDlg", Rect(0, 0, 137, 170)},
            {maps.m_pAreaMap, "AreaMapDlg", Rect(0, 0, 669, 503)},  // the large layout
            {maps.m_pAutoPath, "autopath", Rect(0, 178, 100, 100)},
            {maps.m_Strip.m_pWindow, "LittleMapBtnDlg", Rect(0, 0, 157, 30)},
        };
        for (const Case& c : cases) {
            ASSERT_NE(nullptr, c.window) << c.name;
            EXPECT_STREQ(c.name, c.window->Name());
            EXPECT_EQ(c.place, Rect(c.window->m_tWndRect)) << c.name;
            // The auto-path menu takes its own items' reports.
            EXPECT_EQ(c.window == maps.m_pAutoPath ? nullptr : &maps, c.window->m_pListener) << c.name;
            // The strip and the little map are up at start.
            const bool up = c.window == maps.m_pLittleMap || c.window == maps.m_Strip.m_pWindow;
            EXPECT_EQ(up, c.window->IsVisible() != 0) << c.name;
        }
        EXPECT_EQ("UIGame\\UINavigation\\navigation-bgm.mgff", ImagePath(maps.m_Strip.m_pWindow->m_nBackImage));

        // Both windows are shown explicitly, so that HideAll has something to hide whatever state
        // they were in.
        mgr().ShowWindow(maps.m_pLittleMap, 1);
        mgr().ShowWindow(maps.m_Strip.m_pWindow, 1);
        maps.HideAll();
        EXPECT_FALSE(maps.m_pLittleMap->IsVisible());
        EXPECT_FALSE(maps.m_Strip.m_pWindow->IsVisible());

        // Entering map 12 sets the id apart from the initial -1. The check after Destroy can then
        // tell a kept id from a reset one.
        maps.OnEnterMap(12, 3, 4);
        maps.Destroy();
        EXPECT_EQ(0u, mgr().GetNormalList().size());
        EXPECT_EQ(nullptr, maps.m_pLittleMap);
        EXPECT_EQ(12, maps.m_nMapId) << "the current map stays";
        // Destroy leaves the controller reusable: a second Create on the same manager has to
        // succeed, and this set of windows is left for the destructor.
        ASSERT_EQ(1, maps.Create(&mgr()));
    }
    EXPECT_EQ(0u, mgr().GetNormalList().size()) << "the controller destroys its windows when it goes";
    // A null manager is refused with 0, and the temporary controller must then be destroyed
    // without having made a window.
    EXPECT_EQ(0, CLittleMapMgr().Create(nullptr));
}

// The area map's image is named by the map's index, its id or the maze
// picture; its size over the map's gives the scales, kept when it fails.
TEST_F(MapDialogsTest, TheAreaMapLoadsItsMapsImageAndTakesTheScalesFromIt) {
    // Supplies the map's size for the scales: the height is fixed at 2400 and the width can be
    // changed between calls. Declared before the controller, it is destroyed after the area map
    // that points to it.
    struct Scene final : IAreaMapWalk {
        int MoveOwnPlayerTo(int, int) override { return 0; }
        int OwnPathEnd(int*, int*) override { return 0; }
        void MapSize(int* w, int* h) override { *w = width, *h = 2400; }
        int width = 4000;
    } scene;
    // The only area image this test writes. The later switches to map 10 and to the maze picture
    // find no file, which is how the failing load is reached.
    ImageAt("areamap/Map00003.mgff", "map 3", 200, 100, uitest::kBlue);
    CLittleMapMgr maps;
    ASSERT_EQ(1, maps.Create(&mgr()));
    AreaMapDlg* area = maps.m_pAreaMap;
    area->m_pWalk = &scene;
    // The index 3 names the image, not the id 9. The scales are map size over image size: 4000 /
    // 200 = 20 across and 2400 / 100 = 24 down.
    EXPECT_EQ(1, area->SetMap(9, 0, 3));
    EXPECT_EQ("areamap\\Map00003.mgff", area->m_ImagePath);
    EXPECT_EQ(20.0f, area->m_fScaleX);
    EXPECT_EQ(24.0f, area->m_fScaleY);
    // SetMap returns 0 when nothing changes and 1 on a switch.
    EXPECT_EQ(0, area->SetMap(9, 0, 3)) << "the same map";
    // The switch counts as done even though the image is missing: the result is 1 and the new id
    // and path are stored, while the scales stay those of the last loaded image.
    EXPECT_EQ(1, area->SetMap(10, 0, -1));
    EXPECT_EQ("areamap\\Map00010.mgff", area->m_ImagePath) << "by the id without an index";
    EXPECT_EQ(20.0f, area->m_fScaleX) << "a failed image keeps the scales";
    EXPECT_EQ(10, area->m_nMapId);
    // The maze flag goes before the index: 3 would name an existing image, yet the maze picture is
    // chosen.
    EXPECT_EQ(1, area->SetMap(11, 1, 3));
    EXPECT_EQ("areamap\\poolmap.mgff", area->m_ImagePath);
    EXPECT_EQ(1, area->m_bMaze);

    // A map without width over the 200 pixel image gives 0 / 200 = 0 as the horizontal scale. The
    // position must still be stored, so SetPlayerPos may not divide by the scale unchecked.
    scene.width = 0;
    EXPECT_EQ(1, area->SetMap(12, 0, 3));
    EXPECT_EQ(0.0f, area->m_fScaleX);
    area->SetPlayerPos(500, 500);  // nothing divided by the zero scale
    EXPECT_EQ(500, area->m_nCurrentX);
}

TEST_F(MapDialogsTest, TheStripRecordIsEmptyAfterItsRelease) {
    CountedObject sound;
    LittleMapStripRecord strip;
    // Fields are given values other than their empty ones first, so that the checks after Release
    // can't pass on what the constructor left.
    strip.m_nButtonId = 408;
    strip.m_pManager = &mgr();
    strip.m_pWindow = mgr().TCreateWindow<wsDialogBase>("LittleMapBtnDlg", 0, 0, 0, 157, 30);
    strip.m_Interface = ekRef<IEngineObject>::Share(&sound);
    strip.m_nWords[0] = strip.m_nWords[1] = 7;
    strip.Release();
    EXPECT_EQ(0u, mgr().GetNormalList().size());
    EXPECT_EQ(nullptr, strip.m_pWindow);
    // One reference is left on the local object once the record has let go of it.
    EXPECT_EQ(1, sound.refs);
    EXPECT_EQ(0, strip.m_nWords[0]);
    EXPECT_EQ(0, strip.m_nWords[1]);
    EXPECT_EQ(nullptr, strip.m_pManager);
    EXPECT_EQ(-1, strip.m_nButtonId);
}

TEST_F(MapDialogsTest, TheFunctionBarSitsAtTheBottomRightForTheScreenWidth) {
    ImageAt("UIGame/UIMapDesktop/mapDesktop.mgff", "small", 8, 8, uitest::kBlue);
    ImageAt("UIGame/UIMapDesktop/mapDesktopBig.mgff", "big", 8, 8, uitest::kRed);
    uitest::NotifyLog listener;
    // The large layout begins at a width of 800, so 799 and 800 test both sides of the limit. For
    // 800 x 600 the bar's corner is at 800 - 384 = 416 and 600 - 30 = 570; for 799 it is at 799 -
    // 367 = 432 and 600 - 28 = 572.
    struct Case {
        int width, height;
        std::string place;
        const char* background;
    } cases[] = {
        {800, 600, Rect(800 - 384, 600 - 30, 384, 30), "UIGame\\UIMapDesktop\\mapDesktopBig.mgff"},
        {799, 600, Rect(799 - 367, 600 - 28, 367, 28), "UIGame\\UIMapDesktop\\mapDesktop.mgff"},
        {1024, 768, Rect(1024 - 384, 768 - 30, 384, 30), "UIGame\\UIMapDesktop\\mapDesktopBig.mgff"},
    };
    for (const Case& c : cases) {
        // The bar is laid out for the manager's desktop.
        mgr().SetDesktopSize(c.width, c.height);
        // Made anew in each pass and destroyed at its end, so bars don't pile up in the manager's
        // list and the count after the loop is zero.
        UIMapDesktop bar;
        ASSERT_EQ(1, bar.Create(&mgr(), c.width, c.height, &listener)) << c.width;
        EXPECT_STREQ("MapDesktop", bar.m_pWindow->Name());
        EXPECT_EQ(c.place, Rect(bar.m_pWindow->m_tWndRect)) << c.width;
        EXPECT_EQ(c.background, ImagePath(bar.m_pWindow->m_nBackImage)) << c.width;
        EXPECT_EQ(kAnchorRight | kAnchorBottom, bar.m_pWindow->m_nAnchor);
        EXPECT_EQ(&listener, bar.m_pWindow->m_pListener);
        EXPECT_FALSE(bar.m_pWindow->IsVisible());
    }
    EXPECT_EQ(0u, mgr().GetNormalList().size()) << "the record destroys its bar";
    mgr().SetDesktopSize(800, 600);
    UIMapDesktop none;
    // Without a manager Create returns 0 and leaves the window pointer null.
    EXPECT_EQ(0, none.Create(nullptr, 800, 600, &listener));
    EXPECT_EQ(nullptr, none.m_pWindow);
}

TEST_F(MapDialogsTest, TheQuestionLandsSomewhereInsideTheDesktop) {
    // The expected place is 50 + r % (width - 375) and 61 + r % (height - 299). For r = 1000 on
    // 800 x 600 that is 50 + 150 = 200 and 61 + 97 = 158. The largest r checks that the remainder
    // is taken unsigned: 0xFFFFFFFF % 649 is 168, giving x = 218, where a signed -1 would land
    // left of 50.
    struct Case {
        uint32_t r;
        int width, height, x, y;
    } cases[] = {
        {1000, 800, 600, 50 + 1000 % 425, 61 + 1000 % 301},
        {0, 800, 600, 50, 61},
        {0xFFFFFFFFu, 1024, 768, 50 + int(0xFFFFFFFFu % 649u), 61 + int(0xFFFFFFFFu % 469u)},
        {12345, 375, 299, 50, 61},  // no room: no division by zero
        {12345, 200, 100, 50, 61},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        UIQuestion::RandomPlace(c.r, c.width, c.height, &x, &y);
        EXPECT_EQ(c.x, x) << c.r << " on " << c.width;
        EXPECT_EQ(c.y, y) << c.r << " on " << c.height;
    }
    UIQuestion* question = mgr().TCreateWindow<UIQuestion>("Question", 0, 293, 61, 315, 218);
    // Only an asked question is shown.
    const std::string asked("\x07\x00\x00\x00\x00\x00\x01\x00\x02\x00\x03", 11);
    // The length goes along explicitly, since the packet contains zero bytes that would end a C
    // string early.
    question->OnQuestion(reinterpret_cast<const uint8_t*>(asked.data()), asked.size());
    UIQuestion::Show(question, 0);
    UIQuestion::Show(question, 1);
    EXPECT_TRUE(question->IsVisible());
    const ekRect& r = question->m_tWndRect;
    // The place is random, so only its range can be checked. The farthest corner still fits an 800
    // x 600 desktop: 474 + 315 = 789 across and 361 + 218 = 579 down.
    EXPECT_GE(r.left, 50);
    EXPECT_LT(r.left, 50 + 425);
    EXPECT_GE(r.top, 61);
    EXPECT_LT(r.top, 61 + 301);
    EXPECT_EQ(Rect(r.left, r.top, 315, 218), Rect(r));
}

TEST_F(MapDialogsTest, TheTeamSwitchIsTheTeamCheckBoxAndMinusOneWithoutTheSettings) {
    EXPECT_EQ(-1, UISystemSet::GetTeamSwitch(nullptr));
    UISystemSet* settings = mgr().TCreateWindow<UISystemSet>("SystemSet", 0, 0, 0, 322, 211);
    EXPECT_EQ(1, UISystemSet::GetTeamSwitch(settings)) << "invitations are accepted until said otherwise";
    // As long as there is no check box, the stored field answers.
    settings->m_nTeamSwitch = 0;
    EXPECT_EQ(0, UISystemSet::GetTeamSwitch(settings));
    settings->m_pTeamCheck = settings->TCreateControl<wsCheckBox>("Team", 10, 10, 20, 20);
    ASSERT_NE(nullptr, settings->m_pTeamCheck);
    settings->m_pTeamCheck->CreateStates(2);
    // The field is still 0 while the box is set to 1, so the result of 1 below can only come from
    // the box.
    settings->m_pTeamCheck->SetState(1);
    EXPECT_EQ(1, UISystemSet::GetTeamSwitch(settings)) << "the check box once it is built";
    settings->ResetFields();
    EXPECT_EQ(nullptr, settings->m_pTeamCheck);
}

TEST_F(MapDialogsTest, TheNewbieHelpConsumesOnlyItsOwnPacket) {
    CUIGreenHand help;
    ASSERT_EQ(1, help.Init(&mgr(), nullptr, nullptr));
    // The packet type alone decides: the help's own packet is consumed with 1 even when it has no
    // data, and the others return 0.
    EXPECT_EQ(1, help.OnPacket(PacketType::KELGP_G_TYPE_HELPFLAGS, nullptr, 0));
    for (uint16_t type : {PacketType::KELGP_G_TYPE_PLAYERINIT, PacketType::KELGP_G_TYPE_PLAYERINITAGAIN,
                          PacketType::KELGP_G_TYPE_PLAYERLEVEL, PacketType::KELGP_G_TYPE_COSTARSTATE,
                          PacketType::KELGP_G_TYPE_SHORTCUTLIST})
        EXPECT_EQ(0, help.OnPacket(type, nullptr, 0)) << type;
}

}  // namespace
