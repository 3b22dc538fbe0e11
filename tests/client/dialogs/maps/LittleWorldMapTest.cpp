// The little and the world map as the map manager makes them, and the
// manager itself: the little map's image and scales, its display buttons,
// the marker's name tag and the clicks; the world map's picture, layouts
// and pointer; the buttons' switching, the NPC markers of a map entered
// and the mail button's notice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/ekPixel565.h"
#include "client/data/CIDParseTool.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/shell/text/CHotKeyTable.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mapdata/AutoPathWriter.h"
#include "tools/tabledata/TableWriter.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsNameTag.h"

namespace {

using dialogtest::Rect;

// Stands in for the game scene behind IAreaMapWalk. It answers with fixed values and records what
// the map windows ask of it. Its map size of 1600 x 1200 is the divisor behind the scales the
// tests expect: a picture 160 x 120 gives 0.1.
struct Scene final : IAreaMapWalk {
    int MoveOwnPlayerTo(int, int) override { return 1; }
    // Returns 0 and leaves both outputs unwritten, so a caller may read them only after a result
    // of 1.
    int OwnPathEnd(int*, int*) override { return 0; }
    void MapSize(int* w, int* h) override { *w = 1600, *h = 1200; }
    // Calls are appended, not overwritten, so a test reads the latest pointer with back() and can
    // tell "never set" by an empty list.
    void SetMapPointer(int pick, int cursor) override { pointer.push_back({pick, cursor}); }
    uint32_t DisplayFlags() override { return flags; }
    void SetDisplayFlags(uint32_t f) override { flags = f; }
    void ToggleAccountItemBar() override { ++accountBar; }
    void EndCursorDrag() override { ++drags; }
    // Hands out whatever a test put into state. The last test sets kKeepCollapsed here to hold the
    // little map shut.
    int OwnStateFlags(uint32_t* f) override {
        *f = state;
        return 1;
    }

    uint32_t flags = 0;
    uint32_t state = 0;
    int accountBar = 0;
    int drags = 0;
    std::vector<std::pair<int, int>> pointer;
};

// Builds the map manager on real files in the fixture's folder and drives its windows directly.
// SetUp writes the pictures and strings first, then creates the manager, then binds the scene;
// little and world are shortcuts to windows the manager made, valid only until TearDown destroys
// it.
class LittleWorldMapTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        sound.Publish();
        ASSERT_TRUE(mapdata::WriteAutoPathTables(dir().path()));
        // Map 7's little map is 160 x 120 for a 1600 x 1200 map: scale 0.1.
        ImageAt("lmap/MAP00007.mgff", "map7", 160, 120, uitest::kGreen);
        ImageAt("worldmap/worldmap01.mgff", "world", 900, 640, uitest::kBlue);
        // The three plates the name tags are made of; one test looks up their paths in the image
        // cache.
        for (const char* cell : {"cell01", "cell02", "cell03"})
            ImageAt(std::string("UIGame/UIPlayerName/") + cell + ".mgff", cell, 3, 16, uitest::kBlue);
        // The words and the default hot keys are in place before Create, because the tips of the
        // new buttons are put together from both: "fold" and ALT+M become "fold ALT+M".
        dir().write("ResLib/gamestring.txt", "STR_NAV_ONOFF=fold\r\nSTR_REGION_MAP=area\r\nSTR_WORLDMAP=world\r\n");
        CHotKeyTable::LoadDefaults();
        ASSERT_EQ(1, maps.Create(&mgr()));
        // No tables are bound here. The test that needs NPC rows binds the scene a second time
        // with its own.
        maps.BindScene(&scene, nullptr);
        little = maps.m_pLittleMap;
        world = maps.m_pWorldMap;
    }
    void TearDown() override {
        // The manager's windows were made in the fixture's window manager, so they go before the
        // fixture is torn down.
        maps.Destroy();
        UiFixture::TearDown();
    }
    // Sends the click notice straight to the dialog. Hit testing, the enabled state and the change
    // of activation are all passed by, so a test that depends on them has to send mouse events
    // instead.
    void Press(wsDialogBase* dialog, int id) { dialog->Notify(1, id, dialog->GetControl(id)); }
    // Collects the names of those of the manager's five windows that are visible. Being a set, it
    // compares equal whatever order the windows were opened in.
    std::set<std::string> Shown() {
        std::set<std::string> out;
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(maps.m_pLittleMap), static_cast<wsDialogBase*>(maps.m_pAreaMap),
                                static_cast<wsDialogBase*>(maps.m_pWorldMap), static_cast<wsDialogBase*>(maps.m_pAutoPath),
                                maps.m_Strip.m_pWindow})
            if (w->IsVisible())
                out.insert(w->Name());
        return out;
    }

    // Members are destroyed in reverse order, so the sound and the scene declared ahead of maps
    // outlive it. Keep maps below the objects it is given.
    uitest::RecordingSound sound;
    Scene scene;
    CLittleMapMgr maps;
    LittleMapDlg* little = nullptr;
    WorldMapDlg* world = nullptr;
};

TEST_F(LittleWorldMapTest, TheLittleMapScalesItsImageOverTheMapAndKeepsTheSameMap) {
    little->SetMap(7);
    const int image = little->m_pImageCtrl->m_nMapImage;
    EXPECT_FLOAT_EQ(0.1f, little->m_fScaleX);
    EXPECT_FLOAT_EQ(0.1f, little->m_fScaleY);
    little->SetMap(7);
    EXPECT_EQ(image, little->m_pImageCtrl->m_nMapImage) << "the same map is not loaded again";

    // Map positions times the scale: 800 * 0.1 = 80 and 600 * 0.1 = 60.
    little->SetPlayerPos(800, 600);
    EXPECT_EQ(80, little->m_pImageCtrl->m_nOwnX);
    EXPECT_EQ(60, little->m_pImageCtrl->m_nOwnY);
    // 100000 lies past the map's width of 1600, so the call is dropped and the position from
    // before stays.
    little->SetPlayerPos(100000, 5);
    EXPECT_EQ(800, little->m_nPlayerX) << "out of range";
    // Gates are scaled like the player: 1000 * 0.1 = 100 and 300 * 0.1 = 30.
    little->AddGateMarker(16, 1000, 300);
    ASSERT_EQ(1u, little->m_pImageCtrl->m_Exits.size());
    EXPECT_EQ(100, little->m_pImageCtrl->m_Exits[0].x);
    EXPECT_EQ(30, little->m_pImageCtrl->m_Exits[0].y);

    // SetUp wrote no picture for map 8. The map number is still taken over, but the scale drops to
    // 0 and does not keep the 0.1 of map 7.
    little->SetMap(8);  // no picture
    EXPECT_EQ(0.0f, little->m_fScaleX);
    EXPECT_EQ(8, little->m_nMapId);
    little->SetPlayerPos(800, 600);
    EXPECT_EQ(0, little->m_pImageCtrl->m_nOwnX) << "everything at the origin";
}

// The map buttons' tips name their hot keys.
TEST_F(LittleWorldMapTest, TheMapButtonsTipsEndInTheirHotKeys) {
    // The first word of each tip comes from the string table in SetUp, the rest from the hot key
    // table. The same action shows the same tip on every window listed here.
    struct Case {
        wsButton* button;
        const char* tip;
    } cases[] = {
        {little->m_pOnOff, "fold ALT+M"},
        {little->m_pArea, "area TAB"},
        {little->m_pWorld, "world ALT+N"},
        {world->m_pOnOff, "fold ALT+M"},
        {maps.m_pAreaMap->m_pWorld, "world ALT+N"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.tip, c.button->GetTipText());
}

TEST_F(LittleWorldMapTest, TheDisplayButtonsWriteTheFlagsAndLeaveTheirChoiceDisabled) {
    EXPECT_FALSE(little->m_pDisplay[0]->m_bEnabled) << "325 taken at start";
    // Only the bits of 0x61 change. 326 turns 0xFF into 0xDE: 0x01 and 0x20 go, 0x40 stays and so
    // do the bits outside 0x61. 325 ends with all three set, 327 with 0x60 and 328 with 0x41.
    struct Case {
        int id;
        uint32_t before, after;
    } cases[] = {
        {326, 0xFF, 0xDE},
        {325, 0x40, 0x61},
        {327, 0x21, 0x60},
        {328, 0x60, 0x41},
    };
    for (const Case& c : cases) {
        // The flags are set afresh for each case, but the buttons carry over, so a press must also
        // enable the button the case before had disabled.
        scene.flags = c.before;
        Press(little, c.id);
        EXPECT_EQ(c.after, scene.flags) << c.id;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(325 + i != c.id, little->m_pDisplay[i]->m_bEnabled != 0) << c.id << " " << 325 + i;
    }
}

TEST_F(LittleWorldMapTest, TheNameTagFollowsTheHoveredMarkerUntilTheControlReportsAChange) {
    MapImageCtrl* image = little->m_pImageCtrl;
    // Marker positions are pixels within the picture, so the mouse positions below add the
    // picture's left and top.
    image->m_Markers.Add("Smith", 1, 1, 40, 50);
    image->m_Markers.Add("Guard", 2, 1, 90, 50);
    mgr().ShowWindow(little, 1);
    const ekRect& r = image->m_tWndRect;
    // The dialog looks before its control takes the move: the second one
    // finds the marker hovered.
    Move(r.left + 40, r.top + 50);
    Move(r.left + 41, r.top + 50);
    UIPlayerName& tag = little->m_NameTag;
    ASSERT_TRUE(tag.IsShown());
    // The tag hangs on the marker, not on the mouse: 15 left of and 20 above (40, 50), although
    // the pointer stands at 41.
    EXPECT_EQ(Rect(r.left + 40 - 15, r.top + 50 - 20, UIPlayerName::kWidth, UIPlayerName::kHeight),
              Rect(tag.GetWindow()->m_tWndRect));
    EXPECT_STREQ("Smith", tag.GetTag()->GetText());
    EXPECT_EQ(LittleMapDlg::kTagColour, tag.GetTag()->m_dwTextColor & 0xFFFF);

    // The control's hover report (51) lets the next move name the other.
    image->m_nHovered = 1;
    little->OnEvent(kMouseMoved, wsPackPoint(r.left + 90, r.top + 50), 0);
    EXPECT_STREQ("Smith", tag.GetTag()->GetText()) << "no change reported yet";
    little->OnCtrlNotify(kMapMarkerHoverChanged, LittleMapDlg::kImageCtrlId, image);
    little->OnEvent(kMouseMoved, wsPackPoint(r.left + 90, r.top + 50), 0);
    EXPECT_STREQ("Guard", tag.GetTag()->GetText());
    // Hiding needs no report: a move with no marker hovered is enough.
    image->m_nHovered = -1;
    little->OnEvent(kMouseMoved, wsPackPoint(r.left + 5, r.top + 5), 0);
    EXPECT_FALSE(tag.IsShown());

    EXPECT_EQ(0, little->OnEvent(kInputKeyDown | kScanEscape, 0, 0)) << "Escape is not the little map's";
}

TEST_F(LittleWorldMapTest, TheMapsNameTagsWearTheCellPlates) {
    // Image numbers start at 1 and the cache's records at 0, hence id - 1. A number below 1 or a
    // missing record gives an empty path, which fails the comparison instead of crashing the test.
    auto path = [&](int id) {
        ekMGFFHandle* h = id >= 1 ? mgr().GetImageCache()->GetHandleRecord(id - 1) : nullptr;
        return h ? std::string(h->path) : std::string();
    };
    for (UIPlayerName* tag : {&little->m_NameTag, &world->m_NameTag}) {
        ASSERT_NE(nullptr, tag->GetTag());
        EXPECT_EQ("UIGame\\UIPlayerName\\cell01.mgff", path(tag->GetTag()->m_nLeftImage));
        EXPECT_EQ("UIGame\\UIPlayerName\\cell02.mgff", path(tag->GetTag()->m_nMiddleImage));
        EXPECT_EQ("UIGame\\UIPlayerName\\cell03.mgff", path(tag->GetTag()->m_nRightImage));
    }
}

TEST_F(LittleWorldMapTest, TheButtonsSwitchTheWindowsAndPlayTheirSounds) {
    using S = std::set<std::string>;
    const S start{"LittleMapDlg", "LittleMapBtnDlg"};
    EXPECT_EQ(start, Shown());
    // The strip was shown before the click and stays in every expected set. 429 adds the menu
    // beside the little map, while the other buttons of the three maps close the window they stand
    // on.
    struct Case {
        const char* from;  // the window shown before the click
        int id;
        S after;
        const char* sound;
    } cases[] = {
        {"LittleMapDlg", 320, {"LittleMapBtnDlg"}, "sound\\8050101.wav"},
        {"LittleMapDlg", 321, {"LittleMapBtnDlg", "AreaMapDlg"}, "sound\\8050100.wav"},
        {"LittleMapDlg", 323, {"LittleMapBtnDlg", "WorldMapDlg"}, "sound\\8050100.wav"},
        {"LittleMapDlg", 429, {"LittleMapBtnDlg", "LittleMapDlg", "autopath"}, nullptr},
        // As written: the area and world maps' on/off sound by the state
        // after the switch, the little map's the other way round.
        {"AreaMapDlg", 310, {"LittleMapBtnDlg"}, "sound\\8050100.wav"},
        {"AreaMapDlg", 312, {"LittleMapBtnDlg", "LittleMapDlg"}, "sound\\8050100.wav"},
        {"AreaMapDlg", 313, {"LittleMapBtnDlg", "WorldMapDlg"}, "sound\\8050100.wav"},
        {"WorldMapDlg", 330, {"LittleMapBtnDlg"}, "sound\\8050100.wav"},
        {"WorldMapDlg", 331, {"LittleMapBtnDlg", "AreaMapDlg"}, "sound\\8050100.wav"},
        {"WorldMapDlg", 332, {"LittleMapBtnDlg", "LittleMapDlg"}, "sound\\8050100.wav"},
        {"LittleMapBtnDlg", 408, {"LittleMapBtnDlg", "LittleMapDlg"}, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from the strip and one window only, so nothing left open by the case
        // before can reach the expected set.
        maps.HideAll();
        wsDialogBase* from = mgr().FindWindow(c.from);
        ASSERT_NE(nullptr, from) << c.from;
        mgr().ShowWindow(maps.m_Strip.m_pWindow, 1);
        mgr().ShowWindow(from, 1);
        // Drops any sound made while the windows were being shown, so that only the click's own is
        // compared.
        sound.Take();
        Press(from, c.id);
        EXPECT_EQ(c.after, Shown()) << c.from << " " << c.id;
        const std::vector<std::string> played = sound.Take();
        // A null sound means the case does not check sounds; it does not demand silence.
        if (c.sound) {
            EXPECT_EQ(std::vector<std::string>{c.sound}, played) << c.id;
        }
    }
    // The auto-path button opens the menu and closes it again.
    maps.HideAll();
    mgr().ShowWindow(little, 1);
    Press(little, 429);
    EXPECT_TRUE(maps.m_pAutoPath->IsVisible());
    Press(little, 429);
    EXPECT_FALSE(maps.m_pAutoPath->IsVisible());
    Press(little, 329);
    EXPECT_EQ(1, scene.accountBar);
}

// Clicked as the player clicks, the press takes the activation from the
// open menu first; the button's own click closes it, and a press anywhere
// else leaves it closed too.
TEST_F(LittleWorldMapTest, ClickingTheAutoPathButtonTwiceOpensAndClosesTheMenu) {
    maps.HideAll();
    mgr().ShowWindow(little, 1);
    // The centre of the button in screen coordinates, packed into one value as mouse events carry
    // it.
    const ekRect& r = little->GetControl(429)->m_tWndRect;
    const uint32_t on = wsPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Goes through the window manager, unlike Press, so activation changes hands as it does for a
    // player. The move comes first to put the pointer over the target before the button goes down.
    auto click = [&](uint32_t at) {
        mgr().OnEvent(kMouseMoved, at, 0);
        mgr().OnEvent(kLButtonDown, at, 0);
        mgr().OnEvent(kLButtonUp, at, 0);
    };
    click(on);
    ASSERT_TRUE(maps.m_pAutoPath->IsVisible());
    click(on);
    EXPECT_FALSE(maps.m_pAutoPath->IsVisible());
    click(on);
    ASSERT_TRUE(maps.m_pAutoPath->IsVisible());
    const ekRect& map = little->m_tWndRect;
    click(wsPackPoint(map.left + 5, map.top + 5));
    EXPECT_FALSE(maps.m_pAutoPath->IsVisible());
}

TEST_F(LittleWorldMapTest, TheWorldMapLoadsItsPictureAndLaysItselfOut) {
    dir().write("ResLib/gamestring.txt", "STR_WORLDMAP=world\r\n");
    world->Refresh();
    // Image numbers start at 1, so this says the picture was loaded.
    EXPECT_GE(world->m_pImageCtrl->m_nImage, 1);
    EXPECT_EQ(ekRgb888To565(0xFFF000), world->m_pMapName->m_dwTextColor & 0xFFFF);
    struct Case {
        int width;
        std::string dialog, image;
    } cases[] = {{640, Rect(0, 0, 513, 378), Rect(34, 35, 501, 337)}, {1024, Rect(0, 0, 666, 503), Rect(34, 35, 628, 462)}};
    // Only the width differs between the two calls, so it alone picks the layout: 640 gives a
    // dialog of 513 x 378, 1024 one of 666 x 503. The picture's top left corner stays at (34, 35).
    for (const Case& c : cases) {
        world->OnDesktopResize(c.width, 600);
        EXPECT_EQ(c.dialog, Rect(world->m_tWndRect)) << c.width;
        EXPECT_EQ(c.image, Rect(world->m_pImageCtrl->m_tWndRect)) << c.width;
    }
    WorldMapDlg::Show(world, 1);
    const ekRect& r = world->m_pImageCtrl->m_tWndRect;
    world->OnEvent(kMouseMoved, wsPackPoint(r.left + 5, r.top + 5), 0);
    ASSERT_FALSE(scene.pointer.empty());
    EXPECT_EQ((std::pair<int, int>{17, 0x1000}), scene.pointer.back());
    // Leaving the picture ends a cursor drag and sets the pointer again, so the last recorded pair
    // changes from 17 to 1.
    world->OnCtrlNotify(kMapImageLeft, WorldMapDlg::kImageCtrlId, world->m_pImageCtrl);
    EXPECT_EQ(1, scene.drags);
    EXPECT_EQ((std::pair<int, int>{1, 0x1000}), scene.pointer.back());

    // A result of 1 means the key was taken, where the little map returns 0 for the same key.
    EXPECT_EQ(1, world->OnEvent(kInputKeyDown | kScanEscape, 0, 0));
    EXPECT_FALSE(world->IsVisible()) << "Escape clicks 332";
    EXPECT_TRUE(little->IsVisible());
}

TEST_F(LittleWorldMapTest, EnteringAMapPlacesItsShownNpcsAndTheExitsOnBoth) {
    using tabledata::Row;
    std::string rows;
    // Four rows for two markers: 1 and 2 are on map 7 and shown, 3 has shown set to 0, and 4
    // belongs to map 9. Row 2 is of kind 17, the one that also becomes an exit on the little map.
    const struct {
        const char* id;
        const char* map;
        const char* kind;
        const char* shown;
    } npcs[] = {{"1", "7", "10", "1"}, {"2", "7", "17", "1"}, {"3", "7", "10", "0"}, {"4", "9", "10", "1"}};
    for (const auto& n : npcs)
        rows += Row({n.id, "4", "1", "-1", "1", std::string("npc") + n.id, "-1", "0", n.map, "300", "200", n.kind,
                     n.shown, "0", "1"});
    ASSERT_TRUE(tabledata::WriteTable(dir().path(), "ResLib\\NPCDirection.csv", rows));
    CIDParseTool tables;
    ASSERT_EQ(1, tables.LoadStaticNpcDirectionAndOtherLib());
    // Entering a map reads the NPC rows from the bound tables, so they are bound before the first
    // OnEnterMap.
    maps.BindScene(&scene, &tables);
    ImageAt("areamap/Map00007.mgff", "area7", 800, 600, uitest::kGreen);
    // The second pass enters the same map again: the counts must stay at two markers and one exit,
    // so the lists are rebuilt and not added to.
    for (int pass = 0; pass < 2; ++pass) {
        maps.OnEnterMap(7, 800, 600);
        const auto& area = maps.m_pAreaMap->m_pImageCtrl->m_View.m_Markers;
        ASSERT_EQ(2u, area.size()) << pass;
        EXPECT_EQ("npc1", area[0].name);
        EXPECT_EQ(17, area[1].kind);
        ASSERT_EQ(1u, little->m_pImageCtrl->m_Exits.size()) << "the exit as an arrow only";
        // The exit's x of 300 in the table times 0.1.
        EXPECT_EQ(30, little->m_pImageCtrl->m_Exits[0].x);
    }
    // Put straight into the little map's list, past the manager, to show that entering a map
    // empties it.
    little->m_pImageCtrl->m_Markers.Add("x", 5, 1, 0, 0);
    maps.OnEnterMap(7, 800, 600);
    EXPECT_TRUE(little->m_pImageCtrl->m_Markers.m_Markers.empty()) << "the little map's markers are cleared";
    maps.AddNpcMarker(nullptr, 5, 1, 10, 10);
    EXPECT_TRUE(little->m_pImageCtrl->m_Markers.m_Markers.empty()) << "no name, no marker";
    // NPCs of the scene: scaled onto the little map, moved on both maps.
    maps.AddNpcMarker("guard", 6, 1, 500, 400);
    // A reference to the live list, so the moves and the removal below show through it: 500 * 0.1
    // = 50, then 700 * 0.1 = 70.
    const auto& marks = little->m_pImageCtrl->m_Markers.m_Markers;
    ASSERT_EQ(1u, marks.size());
    EXPECT_EQ(50, marks[0].x);
    maps.MoveMarker(6, 700, 400);
    EXPECT_EQ(70, marks[0].x);
    // The area picture is 800 wide for a map of 1600, so the map's right edge lands on 1600 / 2 =
    // 800.
    maps.MoveMarker(1, 1600, 400);  // npc1 on the area map: scale 2
    EXPECT_EQ(800, maps.m_pAreaMap->m_pImageCtrl->m_View.m_Markers[0].x);
    maps.RemoveMarker(6);
    EXPECT_TRUE(marks.empty());
}

TEST_F(LittleWorldMapTest, WaitingAccountItemsBlinkTheMailButtonAndReopenTheLittleMap) {
    // Collapses the little map to the strip first; otherwise its being visible afterwards would
    // prove nothing.
    maps.ShowStripOnly();
    maps.NotifyAccountItems(1);
    EXPECT_EQ(1, little->m_pMail->m_bBlinking);
    EXPECT_EQ(300u, little->m_pMail->m_dwBlinkPeriod);
    EXPECT_EQ(1500u, little->m_pGift->m_dwDelay);
    EXPECT_TRUE(little->IsVisible()) << "a collapsed little map opens";
    maps.NotifyAccountItems(0);
    EXPECT_EQ(0, little->m_pMail->m_bBlinking);
    // A frame number at or past the frame count is how the animation stands once it has stopped.
    EXPECT_GE(little->m_pGift->m_nFrame, little->m_pGift->m_nFrames) << "the gift stopped";

    // The same call as above, now with the player's state asking for the map to stay shut: the
    // notice must not open it.
    scene.state = CLittleMapMgr::kKeepCollapsed;
    maps.ShowStripOnly();
    maps.NotifyAccountItems(1);
    EXPECT_FALSE(little->IsVisible());
}

}  // namespace
