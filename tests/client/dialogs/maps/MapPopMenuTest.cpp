// The player menu: its window and nine rows, the rows the own situation
// offers (the rows below a missing one move up), the target it keeps, a
// chosen row's report and Escape.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/maps/UIMapPopMenu.h"
#include "client/shell/net/CKelGameClient.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/FrameDump.h"
#include "tests/support/ui/UiFixture.h"

namespace {

using dialogtest::Rect;

// Shows the player menu with a scripted judge in place of the game's situation and finds out which
// rows are visible by their colour. Each row's normal image has a colour of its own, so one pixel
// per row tells which item was drawn there. A test places the menu, sets the target and calls
// ShowAt, which puts its questions to the judge; the frames must then run until the window has
// faded in before colours can be compared. Choices reach the listener as notes.
struct Judge : IPopMenuJudge {
    int noTeam = 1, invite = 1, family = 1;
    bool marked = false;
    uint64_t asked = 0;
    int CheckNoPendingList() override { return noTeam; }
    int CanInviteToTeam() override { return invite; }
    int CanInviteToFamily() override { return family; }
    bool IsTargetRestricted(uint64_t id) override {
        asked = id;
        return marked;
    }
};

class MapPopMenuTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        const char* stems[] = {"Lookup", "Trade", "SendMsg", "Team", "TeamRequest", "AddGoodFirend",
                               "JFamily", "PK", "Watch"};
        // The stems are in the order of the row ids, so row i is drawn in 0x1111 * (i + 1). The
        // tests rely on this to turn a colour back into an id. The largest, 0x9999, still fits 16
        // bits.
        for (int i = 0; i < UIMapPopMenu::kItemCount; ++i) {
            // A colour of its own per row; the hover look is white.
            const uint16_t colour = uint16_t(0x1111 * (i + 1));
            const std::string folder = std::string("UIGame/UIMapPopMenu/") + stems[i];
            ImageAt(folder + "Normal.mgff", std::string(stems[i]) + "n", 59, 16, colour);
            ImageAt(folder + "Active.mgff", std::string(stems[i]) + "a", 59, 16, uitest::kWhite);
        }
        ImageAt("UIGame/UIMapPopMenu/topborder.mgff", "top", 71, 6, uitest::kGrey);
        ImageAt("UIGame/UIMapPopMenu/bottomborder.mgff", "bottom", 71, 6, uitest::kGrey);
        // Create comes after the images are written, because the menu's rows and borders are
        // loaded from them.
        ASSERT_EQ(1, UIMapPopMenu::Create(&client, &mgr(), &menu, &listener));
        menu.m_pJudge = &judge;
    }
    void TearDown() override {
        // The menu goes before the base fixture, while its window manager is still there.
        menu.Destroy();
        UiFixture::TearDown();
    }
    // A shown window fades in over some frames.
    void Settle() {
        for (int i = 0; i < 30; ++i) Render(50);
    }
    // The row drawn at the menu's row r (from its top).
    uint16_t RowColour(int r) { return Pixel(menu.m_pWindow->m_tWndRect.left + 30, menu.m_pWindow->m_tWndRect.top + 6 + 16 * r + 8); }

    CKelGameClient client{4, 1, 1024, 1024};
    uitest::NotifyLog listener;
    Judge judge;
    // Declared last and so destroyed first, ahead of the judge, the listener and the client it was
    // given.
    MapPopMenuHolder menu;
};

TEST_F(MapPopMenuTest, TheMenuHasNineRowsBelowItsTopBorder) {
    MapPopMenuWnd* w = menu.m_pWindow;
    ASSERT_NE(nullptr, w);
    EXPECT_STREQ("MapPopMenu", w->Name());
    EXPECT_EQ(Rect(0, 28, 71, 159), Rect(w->m_tWndRect));
    EXPECT_EQ(&listener, w->m_pListener);
    EXPECT_FALSE(w->IsVisible());
    ASSERT_EQ(9, w->GetItemCount());
    // A row's id equals its position in the full list. The reports and the expected rows are both
    // given in these ids.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(i, w->GetItem(i)->id);
    EXPECT_EQ(16, w->m_nRowHeight);
    EXPECT_EQ(6, w->m_nItemTop) << "the rows start below the top border";

    MapPopMenuHolder none;
    EXPECT_EQ(0, UIMapPopMenu::Create(nullptr, &mgr(), &none, &listener)) << "no connection, no menu";
    EXPECT_EQ(nullptr, none.m_pWindow);
}

TEST_F(MapPopMenuTest, TheTargetKeepsItsValueBelowTenThousand) {
    // A valid target is set first, so that a refused value can be seen to leave it alone.
    UIMapPopMenu::SetTarget(&menu, 200001);
    for (int64_t id : {int64_t(9999), int64_t(-5), int64_t(0)}) {
        UIMapPopMenu::SetTarget(&menu, id);
        EXPECT_EQ(200001, menu.m_nTarget) << id;
    }
    // 10000 is the lowest value accepted; 9999 above was still refused.
    UIMapPopMenu::SetTarget(&menu, 10000);
    EXPECT_EQ(10000, menu.m_nTarget);
}

// Which rows show, top to bottom, for the judge's answers.
TEST_F(MapPopMenuTest, RowsTheSituationRulesOutAreMissingAndTheRowsBelowMoveUp) {
    const uint16_t c[9] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999};
    struct Case {
        const char* name;
        int noTeam, invite, family;
        bool marked;
        std::vector<int> rows;
    } cases[] = {
        // The leader of a team of five: no invitation, no joining.
        {"leader of five", 0, 0, 1, false, {0, 1, 2, 5, 6, 7}},
        {"alone, may invite to the family, the target fights", 1, 1, 1, true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"in a small team, no family rights", 0, 1, 0, false, {0, 1, 2, 3, 5, 7}},
    };
    // Row 3 follows the invite answer and row 6 the family answer, while rows 4 and 8 go with
    // noTeam and marked. In the third case 4, 6 and 8 are missing, so 5 moves up to the fifth
    // place and 7 to the sixth.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        judge.noTeam = k.noTeam;
        judge.invite = k.invite;
        judge.family = k.family;
        judge.marked = k.marked;
        menu.m_pWindow->PopupAt(100, 100);
        // The target must be set before the menu is shown, since ShowAt passes it to the judge, as
        // the recorded id proves.
        UIMapPopMenu::SetTarget(&menu, 200001);
        UIMapPopMenu::ShowAt(&menu, 1);
        EXPECT_EQ(200001u, judge.asked);
        Settle();
        for (size_t r = 0; r < k.rows.size(); ++r) EXPECT_EQ(c[k.rows[r]], RowColour(int(r))) << "row " << r;
        DumpFrame();
        UIMapPopMenu::ShowAt(&menu, 0);
    }
    // Without the scene the rows stay as they were.
    menu.m_pJudge = nullptr;
    UIMapPopMenu::ShowAt(&menu, 1);
    Settle();
    // The last case had id 3 in the fourth place. The first case had id 5 there, so this tells
    // which layout was kept.
    EXPECT_EQ(c[3], RowColour(3));
    ektest::DumpFrame(*frame(), "PopMenu");
}

TEST_F(MapPopMenuTest, AChosenRowReportsItsIdAndHidesTheMenuEscapeHidesWithoutReport) {
    menu.m_pWindow->PopupAt(100, 100);
    UIMapPopMenu::ShowAt(&menu, 1);
    // The point is in the middle of the second row: 100 for the menu's top, 6 for the border, 16
    // for the first row and 8 for half a row.
    const int x = 130, y = 100 + 6 + 16 + 8;  // the second row: trade
    Settle();
    Move(x, y);
    Render();
    EXPECT_EQ(uitest::kWhite, RowColour(1)) << "the row under the mouse is lit";
    Click(x, y);
    ASSERT_EQ(1u, listener.notes.size());
    EXPECT_EQ(1, listener.notes[0].code);
    EXPECT_EQ(UIMapPopMenu::kTrade, listener.notes[0].id);
    EXPECT_FALSE(menu.m_pWindow->IsVisible());

    // Emptied so that the last check sees only what Escape might report.
    listener.clear();
    UIMapPopMenu::ShowAt(&menu, 1);
    // The result 1 means the menu has handled the key.
    EXPECT_EQ(1, menu.m_pWindow->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    EXPECT_FALSE(menu.m_pWindow->IsVisible());
    EXPECT_TRUE(listener.notes.empty());
}

}  // namespace
