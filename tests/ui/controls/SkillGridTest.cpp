/*
 * Checks wsSkillGrid, a column of cells that acts as a window onto a longer list of entries. The
 * current page is the index of the entry in the first cell, so turning one page moves the window
 * by a single entry. Clicks and moves are tested against the cells' icons and mapped to the entry
 * shown there, and the outcome is kept in the cell states and in the click and hover records. Some
 * tests call OnEvent directly to see what it returns, while others go through the dialog with
 * Mouse and Move and then read the log or the pixels.
 */
#include "ui/controls/wsSkillGrid.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/controls/ControlFixture.h"

namespace {

using namespace uitest;

class SkillGridTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        grid = dlg->TCreateControl<wsSkillGrid>("skills", 10, 10, 200, 250);
        // Icon, name and level of cell 0; every cell 40 pixels below the last.
        const ekRect rects[3] = {{0, 0, 32, 32}, {40, 0, 140, 14}, {40, 16, 140, 30}};
        // A gap is added to the height of its own rectangle, so each must make up the same step:
        // 32 + 8 for the icon and 14 + 26 for each text give 40. Uneven sums would let the texts
        // drift away from their icons further down.
        const int gaps[3] = {8, 26, 26};
        ASSERT_EQ(1, grid->Create(5, rects, gaps));
        icons = {Image("icon0", 32, 32, kRed), Image("icon1", 32, 32, kGreen), Image("icon2", 32, 32, kBlue),
                 Image("icon3", 32, 32, kGrey)};
    }
    void Add(int n, const char* tip = "") {
        for (int i = 0; i < n; ++i) {
            // The name is numbered by the entry's index, so the first entry is skill0.
            const std::string name = "skill" + std::to_string(grid->GetEntryCount());
            grid->AddEntry(icons[0].c_str(), icons[1].c_str(), icons[2].c_str(), icons[3].c_str(), name.c_str(), "Lv1",
                           tip);
        }
    }
    // The entry each cell shows (-1 for an empty cell).
    std::vector<int> Shown() const {
        std::vector<int> out;
        // An entry number is only read from a cell of kind 1, which marks a cell that holds an
        // entry.
        for (int i = 0; i < grid->GetCellCount(); ++i)
            out.push_back(grid->GetCell(i)->kind == 1 ? grid->GetCell(i)->entry : -1);
        return out;
    }
    // A point on cell i's icon.
    static int X() { return kLeft + 10 + 16; }
    // Cells are 40 apart and icons 32 high, so this is an icon's middle and adding 20 lands in the
    // gap below it.
    static int Y(int cell) { return kTop + 10 + 40 * cell + 16; }
    uint32_t At(int cell) const { return wsPackPoint(X(), Y(cell)); }

    wsSkillGrid* grid = nullptr;
    std::vector<std::string> icons;
};

TEST_F(SkillGridTest, CellsStackAndEntriesPageOneAtATime) {
    EXPECT_EQ(80, grid->GetCell(2)->icon.top);
    // The second text starts at 16 in cell 0, and two steps of 40 bring it to 96.
    EXPECT_EQ(96, grid->GetCell(2)->text2.top);

    Add(1);
    EXPECT_EQ((std::vector<int>{0, -1, -1, -1, -1}), Shown());
    Add(2);
    EXPECT_EQ((std::vector<int>{0, 1, 2, -1, -1}), Shown());
    grid->SetPage(1);
    EXPECT_EQ(0, grid->GetPaging()->current) << "one page only";
    EXPECT_EQ((std::vector<int>{0, 1, 2, -1, -1}), Shown());

    Add(5);
    EXPECT_EQ(0, grid->GetPaging()->first);
    // Eight entries in five cells leave 8 - 5 = 3 as the last page, which shows entries 3 to 7.
    // Pages outside 0 to 3 are ignored rather than clamped, so the current page stays put.
    EXPECT_EQ(3, grid->GetPaging()->last);
    grid->SetPage(3);
    EXPECT_EQ(3, grid->GetPaging()->current);
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6, 7}), Shown());
    for (int page : {4, -1}) {
        grid->SetPage(page);
        EXPECT_EQ(3, grid->GetPaging()->current) << page;
    }
    // The bounds may come in either order and are sorted. A range set by hand can also reach past
    // the last full page, which leaves cells empty.
    grid->SetPageRange(5, 2);
    EXPECT_EQ(2, grid->GetPaging()->first);
    EXPECT_EQ(5, grid->GetPaging()->last);
    grid->SetPage(5);  // entries 5-7, then nothing
    EXPECT_EQ((std::vector<int>{5, 6, 7, -1, -1}), Shown());

    grid->ClearEntries();
    EXPECT_EQ(0, grid->GetEntryCount());
    EXPECT_EQ((std::vector<int>{-1, -1, -1, -1, -1}), Shown());
    // Clearing the entries also drops the range that was set by hand.
    EXPECT_EQ(0, grid->GetPaging()->last);
}

TEST_F(SkillGridTest, LeftClicksSelectOnlyWithASelectedFrame) {
    Add(3);
    EXPECT_EQ(0, grid->OnEvent(kLButtonUp, At(1), 0));
    EXPECT_TRUE(log.notes.empty());
    // The refused click was on cell 1, so 0 is no result of it. No selection reads as -1 only once
    // ClearStates has run.
    EXPECT_EQ(0, grid->GetSelected());
    EXPECT_EQ(SkillGridCell::kNormal, grid->GetCell(1)->state);

    // A right click selects all the same.
    EXPECT_EQ(1, grid->OnEvent(kRButtonUp, At(1), 0));
    EXPECT_EQ(std::vector<int>{wsSkillGrid::kNotifyRightClick}, log.codes());
    EXPECT_EQ(1, grid->GetSelected());
    EXPECT_EQ(SkillGridCell::kRightSelected, grid->GetCell(1)->state);
    EXPECT_EQ(1, grid->GetClickInfo()->cell);
    EXPECT_EQ(1, grid->GetClickInfo()->entry);

    grid->ClearStates();
    EXPECT_EQ(-1, grid->GetSelected());
    // The third image is the selected frame, and having it is what makes the grid accept left
    // clicks.
    grid->SetFrameImages(nullptr, nullptr, Image("sel", 26, 26, kYellow).c_str(), nullptr);
    log.clear();
    EXPECT_EQ(1, grid->OnEvent(kLButtonUp, At(2), 0));
    EXPECT_EQ(std::vector<int>{wsSkillGrid::kNotifyClick}, log.codes());
    EXPECT_EQ(2, grid->GetSelected());
    EXPECT_EQ(SkillGridCell::kSelected, grid->GetCell(2)->state);
    // While a cell is selected, clicks elsewhere report but change no state.
    EXPECT_EQ(1, grid->OnEvent(kLButtonUp, At(0), 0));
    EXPECT_EQ(2, grid->GetSelected());
    // The click record follows the latest click even though the selection stays on cell 2.
    EXPECT_EQ(0, grid->GetClickInfo()->cell);
    EXPECT_EQ(SkillGridCell::kNormal, grid->GetCell(0)->state);
    // Empty cells and the gaps between icons take no click.
    EXPECT_EQ(0, grid->OnEvent(kLButtonUp, At(3), 0));
    EXPECT_EQ(0, grid->OnEvent(kRButtonUp, wsPackPoint(X(), Y(0) + 20), 0));
}

TEST_F(SkillGridTest, TextsAreCutWithoutSplittingACharacter) {
    struct Case {
        std::string text, kept;
    } cases[] = {
        {"abcdefghijklmnopqrst", "abcdefghijklmnop"},
        {"技能技能技能技能技能", "技能技能技能技能"},
        {"a技能技能技能技能", "a技能技能技能技"},
        {"short", "short"},
    };
    for (const Case& c : cases) {
        grid->AddEntry(nullptr, nullptr, nullptr, nullptr, c.text.c_str(), c.text.c_str(), nullptr);
        const SkillGridEntry* e = grid->GetEntry(grid->GetEntryCount() - 1);
        EXPECT_EQ(c.kept, e->text1);
        EXPECT_EQ(c.kept, e->text2);
    }
}

TEST_F(SkillGridTest, MovesReportTheHoveredCellAndEntry) {
    Add(2);
    Move(X(), Y(3));
    EXPECT_EQ(std::vector<int>{wsSkillGrid::kNotifyHover}, log.codes());
    EXPECT_EQ(3, grid->GetHoverInfo()->cell);
    EXPECT_EQ(-1, grid->GetHoverInfo()->entry) << "an empty cell";

    log.clear();
    Move(X(), Y(1));
    EXPECT_EQ(std::vector<int>{wsSkillGrid::kNotifyHover}, log.codes());
    const SkillGridHover& h = *grid->GetHoverInfo();
    EXPECT_EQ(1, h.cell);
    EXPECT_EQ(1, h.entry);
    // The tip is placed 10 pixels inside the icon's bottom right corner, here the corner of cell
    // 1.
    EXPECT_EQ(kLeft + 10 + 32 - 10, h.tipX);
    EXPECT_EQ(kTop + 10 + 40 + 32 - 10, h.tipY);
    EXPECT_EQ(SkillGridCell::kHover, grid->GetCell(1)->state);
    EXPECT_EQ(SkillGridCell::kTouchOver, grid->GetCell(1)->touch);

    log.clear();
    Move(X(), Y(1) + 20);  // between two icons
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(SkillGridCell::kNormal, grid->GetCell(1)->state);
    // This is beyond the grid's right edge, so it counts as leaving, unlike the gap between icons,
    // which only resets the cell.
    Move(X() + 300, Y(1));
    EXPECT_EQ(std::vector<int>{wsSkillGrid::kNotifyLeave}, log.codes());
}

TEST_F(SkillGridTest, IconsTextsAndFramesFollowTheMouse) {
    Add(2);
    grid->SetFrameImages(Image("hover", 10, 10, kYellow).c_str(), Image("press", 10, 10, kMagenta).c_str(), nullptr,
                         nullptr);
    const int x0 = kLeft + 10, y1 = kTop + 10 + 40;
    Settle();
    EXPECT_EQ(kRed, Pixel(x0 + 1, y1 + 1));
    EXPECT_NE(0, Bounds({x0 + 40, y1, x0 + 140, y1 + 14}, kWhite).right) << "the name";
    EXPECT_NE(0, Bounds({x0 + 40, y1 + 16, x0 + 140, y1 + 30}, kWhite).right) << "the level";

    Move(X(), Y(1));
    Render();
    EXPECT_EQ(kGreen, Pixel(x0 + 1, y1 + 1));
    EXPECT_EQ(kYellow, Pixel(x0 + 3, y1 + 3));
    // The frame is 10 pixels wide and starts just inside the icon, so it has ended before 13 and
    // the hover icon shows again.
    EXPECT_EQ(kGreen, Pixel(x0 + 13, y1 + 13));
    EXPECT_NE(0, Bounds({x0 + 40, y1, x0 + 140, y1 + 14}, kGreen).right) << "the name turns green";
    EXPECT_EQ(kRed, Pixel(x0 + 1, y1 - 40 + 1)) << "cell 0 stays as it was";

    Mouse(kLButtonDown, X(), Y(1));
    Render();
    EXPECT_EQ(kBlue, Pixel(x0 + 1, y1 + 1));
    EXPECT_EQ(kMagenta, Pixel(x0 + 3, y1 + 3));
    grid->EnableFrames(0);
    Render();
    // Turning the frames off removes only the frame: the pressed icon now shows where magenta was.
    EXPECT_EQ(kBlue, Pixel(x0 + 3, y1 + 3));
}

TEST_F(SkillGridTest, TipsAndDragFramesOfEntries) {
    Add(1, "#63488fire\nburns");
    Add(1);
    const IconSlotTipLayout* tip = grid->GetEntryTipLayout(0);
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(1, tip->laidOut);
    // The line break in the tip gives the second line.
    EXPECT_EQ(2, tip->extent.lines);
    EXPECT_EQ(12, tip->metrics.charWidth);
    EXPECT_FALSE(tip->lines.empty());
    EXPECT_EQ(nullptr, grid->GetEntryTipLayout(1)) << "no tip";
    // Only two entries exist, so index 2 is out of range and yields null, just like an entry
    // without a tip.
    EXPECT_EQ(nullptr, grid->GetEntryTipLayout(2));
    EXPECT_EQ(1u, grid->GetEntryFrames(0).size());
    EXPECT_TRUE(grid->GetEntryFrames(5).empty());
}

TEST_F(SkillGridTest, CreateNeedsCellsAndRectangles) {
    auto* other = dlg->TCreateControl<wsSkillGrid>("other", 0, 0, 10, 10);
    const ekRect rects[3] = {};
    const int gaps[3] = {};
    EXPECT_EQ(0, other->Create(0, rects, gaps));
    EXPECT_EQ(0, other->Create(3, nullptr, gaps));
    EXPECT_EQ(0, other->Create(3, rects, nullptr));
    EXPECT_EQ(0, other->GetCellCount());
    // Entries before any cells only page.
    other->AddEntry(nullptr, nullptr, nullptr, nullptr, "a", "b", nullptr);
    // The last page is entries minus cells, here 1 - 0 = 1.
    EXPECT_EQ(1, other->GetPaging()->last);
}

}  // namespace
