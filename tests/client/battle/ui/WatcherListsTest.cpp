// The spectator lists: their places and forms by screen height, the names
// kept in step with the ids (past the list's 200 lines too), the buttons'
// switches between the three windows, the wheel and the chat a double
// click opens.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/battle/ui/WatcherLists.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "tests/client/data/TooltipFixture.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/core/wsInput.h"

namespace {

using dialogtest::Rect;

// Tests the three spectator windows (full list, name-less and collapsed) against a fake host that
// supplies player names and records leave and chat requests. WatcherLists keeps the spectator ids,
// asks the host for each name and fills the lines of the full list; its buttons change which
// window is current. Tests call Init with a screen size first, add spectators, and call
// ShowCurrent and Render before they click. Clicks use the window places of an 800 x 600 screen. A
// name the host does not have comes back as null and is shown as STR_FAR_PLAYER.
struct FakeHost : IWatcherHost {
    const char* FindPlayerName(uint32_t id) override {
        auto it = names.find(id);
        return it == names.end() ? nullptr : it->second.c_str();
    }
    void LeaveWatch() override { ++leaves; }
    void OpenChatWith(const char* name) override { chats.push_back(name); }

    std::map<uint32_t, std::string> names;
    int leaves = 0;
    std::vector<std::string> chats;
};

constexpr uint16_t kFullBack = uitest::kGrey, kShortBack = uitest::kBlue;

class WatcherListsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Each text is its own key, so tests can expect STR_FAR_PLAYER without depending on a
        // translation.
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts());
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        ImageAt("UIGame/UIWatcherList/观战界面-主bg.mgff", "full", 144, 365, kFullBack);
        ImageAt("UIGame/UIWatcherList/观战界面-主bg640.mgff", "short", 144, 265, kShortBack);
    }
    void TearDown() override {
        // The windows were created through the fixture's manager, so they are destroyed before the
        // base class tears down.
        lists.Destroy();
        UiFixture::TearDown();
    }
    void Init(int w, int h) { ASSERT_EQ(1, lists.Init(&mgr(), w, h, &host)); }
    ScrollListBox* Names() { return lists.m_pNormal->m_pNameList; }
    std::string Line(int i) { return Names()->m_vecItems[size_t(i)]; }

    FakeHost host;
    WatcherLists lists;
};

TEST_F(WatcherListsTest, EachScreenHeightHasItsPlacesAndTheShorterListBelow600) {
    const struct {
        int w, h;
        int normalX, normalY, normalH, noNameX, noNameY, smallX, smallY;
        int list;
        uint16_t back;
    } cases[] = {
        {640, 480, 494, 127, 265, 494, 313, 594, 338, 175, kShortBack},
        {800, 600, 656, 149, 365, 656, 435, 756, 460, 275, kFullBack},
        {1024, 768, 880, 317, 365, 880, 603, 980, 628, 275, kFullBack},
    };
    for (const auto& c : cases) {
        Init(c.w, c.h);
        const NormalWatcherListDlg* n = lists.m_pNormal;
        // The three windows share their bottom and right edges. At 800 x 600 the bottoms are 149 +
        // 365, 435 + 79 and 460 + 54, all 514, and the right edges are 656 + 144 and 756 + 44,
        // both 800.
        EXPECT_EQ(Rect(c.normalX, c.normalY, 144, c.normalH), Rect(n->m_tWndRect)) << c.h;
        EXPECT_EQ(Rect(c.noNameX, c.noNameY, 144, 79), Rect(lists.m_pNoName->m_tWndRect)) << c.h;
        EXPECT_EQ(Rect(c.smallX, c.smallY, 44, 54), Rect(lists.m_pSmall->m_tWndRect)) << c.h;
        EXPECT_EQ(Rect(c.normalX + 15, c.normalY + 35, 96, c.list), Rect(n->m_pNameList->m_tWndRect)) << c.h;
        // The cancel button moves with the list height: it sits 275 + 64 = 339 below the window's
        // top in the full form and 175 + 64 = 239 in the short one.
        EXPECT_EQ(Rect(c.normalX + 6, c.normalY + c.list + 64, 98, 19), Rect(n->m_pCancelButton->m_tWndRect)) << c.h;
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(lists.m_pNormal),
                                static_cast<wsDialogBase*>(lists.m_pNoName),
                                static_cast<wsDialogBase*>(lists.m_pSmall)})
            EXPECT_EQ(kAnchorRight | kAnchorBottom | kAnchorHalfHeight, w->m_nAnchor);
        EXPECT_EQ(lists.m_pNormal, lists.m_pCurrent);
        EXPECT_FALSE(lists.m_pNoName->IsVisible() || lists.m_pSmall->IsVisible());
        EXPECT_EQ(static_cast<IScrollTarget*>(n->m_pNameList), n->m_pScrollBar->GetTarget());
        mgr().ShowWindow(lists.m_pNormal, 1);
        Render(300);
        if (c.normalX < kWidth) {  // the test's frame is 800 x 600
            EXPECT_EQ(c.back, Pixel(c.normalX + 2, c.normalY + 2)) << c.h;
        }
        // Each round destroys its windows, so the next Init builds them afresh for another screen
        // size.
        lists.Destroy();
        EXPECT_EQ(nullptr, lists.m_pCurrent);
    }

    // A resize to 600 lines takes the full form and the place of that height.
    Init(640, 480);
    // Only the manager is told of the new size. The height alone decides the place: the window
    // goes to x = 656 as on an 800 x 600 screen, although the desktop is now 1024 wide.
    mgr().SetDesktopSize(1024, 600);
    const NormalWatcherListDlg* n = lists.m_pNormal;
    EXPECT_EQ(Rect(656, 149, 144, 365), Rect(n->m_tWndRect));
    EXPECT_EQ(Rect(656 + 15, 149 + 35, 96, 275), Rect(n->m_pNameList->m_tWndRect));
    EXPECT_EQ(Rect(656 + 107, 149 + 317, 31, 41), Rect(n->m_pCollapseButton->m_tWndRect));
    EXPECT_EQ(Rect(756, 460, 44, 54), Rect(lists.m_pSmall->m_tWndRect));
    EXPECT_EQ(Rect(756 + 7, 460 + 6, 31, 41), Rect(lists.m_pSmall->m_pRestoreButton->m_tWndRect));
}

TEST_F(WatcherListsTest, NamesStayWithTheirIdsPastTheListsTwoHundredLines) {
    Init(800, 600);
    for (uint32_t id = 1; id <= 201; ++id)
        host.names[id] = "P" + std::to_string(id);
    for (uint32_t id = 1; id <= 201; ++id)
        lists.AddWatcher(id);
    EXPECT_EQ(201, lists.m_Data.Count()) << "the 201st is kept and counted";
    ASSERT_EQ(200, Names()->GetCount()) << "but gets no line";
    EXPECT_EQ("P200", Line(199));

    lists.RemoveWatcher(5);
    EXPECT_EQ(200, lists.m_Data.Count());
    ASSERT_EQ(200, Names()->GetCount());
    // With id 5 gone the later lines move up by one, so index 4 now shows id 6.
    EXPECT_EQ("P6", Line(4));
    EXPECT_EQ("P201", Line(199)) << "the spectator without a line takes the freed one";
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(host.names[lists.m_Data.m_Ids[size_t(i)]], Line(i)) << i;

    lists.RemoveWatcher(999);
    EXPECT_EQ(200, lists.m_Data.Count()) << "an id not kept changes nothing";

    // The map scene learns names between battles: the lines follow.
    host.names.erase(7);
    lists.RefreshNames();
    // The ids now run 1, 2, 3, 4, 6, 7, which puts id 7 at index 5.
    EXPECT_EQ("STR_FAR_PLAYER", Line(5));
    EXPECT_EQ(200, Names()->GetCount());
}

TEST_F(WatcherListsTest, ADoubleClickOpensAChatOnlyWithAPlayerTheMapHolds) {
    Init(800, 600);
    host.names[10] = "Alice";
    lists.AddWatcher(10);
    lists.AddWatcher(11);
    EXPECT_EQ("STR_FAR_PLAYER", Line(1)) << "a spectator the map scene does not hold";
    lists.ShowCurrent();
    Render(300);
    const ekRect& r = Names()->m_tWndRect;
    const int h = Names()->GetItemHeight();
    Click(r.left + 10, r.top + h / 2);
    // The middle of the second row, which is id 11. It has a line, but the host knows no name for
    // it, so no chat may open.
    Mouse(kLButtonDblClk, r.left + 10, r.top + h + h / 2);
    EXPECT_TRUE(host.chats.empty());
    Mouse(kLButtonDblClk, r.left + 10, r.top + h / 2);
    EXPECT_EQ(std::vector<std::string>{"Alice"}, host.chats);

    // The count of spectators in white at (74, 12).
    Render();
    DumpFrame();
    const ekRect& w = lists.m_pNormal->m_tWndRect;
    // Only some white inside this 10 x 14 area is required, so the check does not depend on the
    // exact shape of the digit.
    EXPECT_GT(ektest::CountIn(*frame(), w.left + 74, w.top + 12, w.left + 84, w.top + 26, uitest::kWhite), 0);
}

TEST_F(WatcherListsTest, TheButtonsSwitchWindowsAndTheLastSpectatorLeavingHidesThem) {
    Init(800, 600);
    lists.AddWatcher(3);
    lists.ShowCurrent();
    Render(300);
    // The hide button's middle: it starts at (6, 317) in the window.
    Click(656 + 6 + 49, 149 + 317 + 9);  // hide the names
    EXPECT_EQ(lists.m_pNoName, lists.m_pCurrent);
    EXPECT_TRUE(lists.m_pNoName->IsVisible());
    EXPECT_FALSE(lists.m_pNormal->IsVisible());
    // The collapse and restore buttons share one place on the screen: 656 + 107 = 756 + 7 = 763
    // across, and 149 + 317 = 435 + 31 = 460 + 6 = 466 down.
    Click(656 + 107 + 15, 435 + 31 + 20);  // collapse from the name-less window
    EXPECT_EQ(lists.m_pSmall, lists.m_pCurrent);
    EXPECT_FALSE(lists.m_pNoName->IsVisible());
    Click(756 + 7 + 15, 460 + 6 + 20);  // restore: the full list
    EXPECT_EQ(lists.m_pNormal, lists.m_pCurrent);
    EXPECT_TRUE(lists.m_pNormal->IsVisible());
    EXPECT_FALSE(lists.m_pSmall->IsVisible());

    Click(656 + 6 + 49, 149 + 339 + 9);  // stop watching
    EXPECT_EQ(1, host.leaves);
    lists.EnableCancelButtons(0);
    // The same click as before, so an unchanged leave count can only come from the disabled
    // button.
    Click(656 + 6 + 49, 149 + 339 + 9);
    EXPECT_EQ(1, host.leaves) << "a fighter's buttons are disabled";

    // Collapsing makes the small window current, so the removal of the last spectator is tested on
    // a window other than the full list.
    lists.Collapse();
    lists.RemoveWatcher(3);
    EXPECT_FALSE(lists.m_pSmall->IsVisible()) << "whichever window is current hides";
    lists.AddWatcher(4);
    EXPECT_FALSE(lists.m_pSmall->IsVisible()) << "a new spectator does not show it";
}

TEST_F(WatcherListsTest, TheWheelMovesTheTopLineInsideTheList) {
    Init(800, 600);
    // The host has no names here; only the number of lines matters for scrolling.
    for (uint32_t id = 0; id < 40; ++id)
        lists.AddWatcher(id);
    lists.ShowCurrent();
    Render(300);
    ScrollListBox* names = Names();
    // The highest top line still fills the last page, so it is the line count less the rows that
    // fit.
    const int max = names->GetCount() - names->GetVisibleRows();
    ASSERT_GT(max, 0);
    EXPECT_EQ(max, names->GetMaxScrollPos());
    const int x = names->m_tWndRect.left + 5, y = names->m_tWndRect.top + 5;
    Click(x, y);
    Mouse(kInputWheelUp, x, y);
    EXPECT_EQ(0, names->GetTopIndex()) << "not above the first line";
    Mouse(kInputWheelDown, x, y);
    Mouse(kInputWheelDown, x, y);
    // One notch moves one line, so two notches from the top reach index 2.
    EXPECT_EQ(2, names->GetTopIndex());
    // 60 notches exceed the 40 lines, so the limit is hit whatever number of rows fits.
    for (int i = 0; i < 60; ++i)
        Mouse(kInputWheelDown, x, y);
    EXPECT_EQ(max, names->GetTopIndex()) << "not below the last page";
    Mouse(kInputWheelUp, x, y);
    EXPECT_EQ(max - 1, names->GetTopIndex());
    // This point, (658, 151), is inside the window but outside the list, which starts at (671,
    // 184).
    Mouse(kInputWheelDown, 656 + 2, 149 + 2);
    EXPECT_EQ(max - 1, names->GetTopIndex()) << "only over the list";
}

}  // namespace
