// The pet detail window's skill tree (cells, pictures, levels, learning by
// a click, the read-only view), its skill slots' stones and notices, the
// skill grid's hit test and the branch tabs' captions; the pointer over
// the pet head's and the pet window's pictures; the battle pet window's
// bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/character/PetSkillGrid.h"
#include "client/dialogs/character/PetSkillTabCtrl.h"
#include "client/dialogs/character/UIPetHeadControls.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "tests/client/dialogs/character/PetFixture.h"
#include "ui/core/wsInput.h"

using namespace pettest;

namespace {

// Drives the pet windows' finer parts: skill cells, stones dropped on skill slots, and items
// pointed at pet pictures. Most tests add pets, make a window, send it events or notifications,
// and then compare the requests, notices or cursor shapes that were recorded. The tree tests share
// ShowPet(), which needs the fighting pet chosen before the window is refreshed. Two tests use the
// grid and the caption splitting alone, without any window. A pointer test depends on the order of
// its moves, because a cursor changes on crossing a picture's edge and not on each move.
class PetTreeTest : public PetBranchTest {
protected:
    // A pet of level 10 with branches 1 and 64 and two skill points,
    // fighting, shown in a detail window of the fighting pet.
    CPetRecord* ShowPet(int operable = 1) {
        // Level 10 and two skill points are enough for the cells of skill 1 to count as meeting
        // their requirements in the view that allows actions.
        CPetRecord* pet = AddPet(10);
        // The branches are bits: 1 | 64 is 65, which leaves out the table's branch 4.
        pet->m_nValue8 = 1 | 64;
        pet->m_nSkillPoints = 2;
        // Index 0 is the pet just added. The adapter follows the fighting pet, so this comes
        // before the window is made.
        pets.SetFightPetIndex(0);
        MakeDetail(operable);
        UIPetBaseProperty::Refresh(pet, detail);
        return pet;
    }
    // The grid's cell of the skill, pressed and released (or only moved
    // over) at its middle.
    static void At(PetSkillGridCtrl* grid, int skillId, std::initializer_list<uint32_t> codes) {
        // The point is 20 pixels in from the corner of a 40 pixel cell. A failing ASSERT leaves
        // this helper but not the test that called it.
        ekRect r;
        ASSERT_TRUE(grid->GetCellRect(skillId, &r));
        for (uint32_t code : codes) grid->OnEvent(code, wsPackPoint(r.left + 20, r.top + 20), 0);
    }
};

TEST_F(PetTreeTest, TheShownBranchesHoldTheirSkillsWithPicturesAndLevels) {
    CPetRecord* pet = ShowPet();
    // Two branches fill the first two grids. Branch 4 lies between them in the table but takes up
    // no grid.
    for (int t : {0, 1}) {
        PetSkillGridCtrl* grid = detail->m_pGrids[t];
        ASSERT_EQ(1u, grid->m_cells.size()) << t;
        PetSkillGridBase::Entry& e = grid->m_cells.at(1);
        EXPECT_EQ(10, e.x) << "the tree's position of row 0, column 0";
        EXPECT_EQ(10, e.y);
        EXPECT_NE(-1, e.cell.GetImage()) << "the skill's picture";
        EXPECT_STREQ("", e.cell.GetText()) << "not learned";
        EXPECT_EQ(1, e.cell.m_bMeetsRequirements);
    }
    EXPECT_TRUE(detail->m_pGrids[2]->m_cells.empty()) << "the third branch is not the pet's";

    // The picture is loaded once; a skill the table lacks has none.
    const int picture = detail->GetSkillImage(1);
    EXPECT_NE(-1, picture);
    EXPECT_EQ(picture, detail->GetSkillImage(1));
    EXPECT_EQ(1u, detail->m_SkillImageCache.size());
    // An unknown skill gives -1 and leaves the cache at one entry, so a later call would look for
    // the picture again.
    EXPECT_EQ(-1, detail->GetSkillImage(99));
    EXPECT_EQ(1u, detail->m_SkillImageCache.size()) << "a missing picture is not kept";

    // The skill id is in the upper 16 bits and the level in the lower: 65537 is skill 1 at level
    // 1, and so the cell's text becomes "1".
    const uint32_t learned[] = {(1u << 16) | 1};
    pet->SetSkillLevels(learned, 1);
    UIPetBaseProperty::Refresh(pet, detail);
    EXPECT_STREQ("1", detail->m_pGrids[0]->GetCell(1)->GetText());
    mgr().ShowWindow(detail, 1);
    Render();
    DumpFrame();
    // Reset empties the picture cache too, so the window does not hold on to pictures of the last
    // pet.
    detail->Reset();
    EXPECT_TRUE(detail->m_SkillImageCache.empty());
}

TEST_F(PetTreeTest, HoveringACellTipsItAndAClickLearnsIt) {
    ShowPet();
    PetSkillGridCtrl* grid = detail->m_pGrids[0];
    // A move alone sets the hovered cell and its tip; the selection needs a press.
    At(grid, 1, {kMouseMoved});
    EXPECT_EQ(1, grid->m_nHover);
    EXPECT_FALSE(std::string(grid->GetTipText()).empty()) << "the adapter's tip of skill 1";
    At(grid, 1, {kLButtonDown, kLButtonUp});
    EXPECT_EQ(1, grid->m_nSelected);
    // One click sends one request, with the skill id 1 in byte 4.
    EXPECT_EQ((std::vector<Record>{{263, Bytes({0, 0, 0, 0, 1, 0, 0})}}), Requests());
    // A press beside every cell selects nothing and learns nothing.
    grid->OnEvent(kLButtonDown, wsPackPoint(grid->m_tWndRect.right - 2, grid->m_tWndRect.bottom - 2), 0);
    // The single cell starts at 10, 10, so a point near the lower right corner misses it. The
    // press also takes back the selection made before.
    grid->OnEvent(kLButtonUp, wsPackPoint(grid->m_tWndRect.right - 2, grid->m_tWndRect.bottom - 2), 0);
    EXPECT_EQ(-1, grid->m_nSelected);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(PetTreeTest, TheReadOnlyViewDrawsEveryCellDisabledAndIgnoresClicks) {
    // The pet is the same as in the clicking test, so the difference comes from the operable
    // argument alone.
    ShowPet(0);
    PetSkillGridCtrl* grid = detail->m_pGrids[1];
    EXPECT_EQ(0, grid->m_cells.at(1).cell.m_bMeetsRequirements);
    EXPECT_NE(-1, grid->m_nFrames[PetSkillGridCtrl::kDisabledFrame]);
    // The press and the release reach the grid as before, but no learning request may go out.
    At(grid, 1, {kLButtonDown, kLButtonUp});
    EXPECT_TRUE(Requests().empty());
    mgr().ShowWindow(detail, 1);
    Render();
    DumpFrame();
}

TEST_F(PetWindowTest, AStoneOnADetailWindowsSlotOpensTheStudyBoxAndOtherThingsAreRefused) {
    AddPet(10);
    Make();
    // Opened through the pet window and not made by itself, because the study box belongs to that
    // window and the pick state has to be passed on.
    UIPetBaseProperty* details = dlg->OpenPetDetails(0);
    ASSERT_NE(nullptr, details);
    EXPECT_EQ(&pick, details->m_pPick) << "the window's pick state";
    PutStone(1, 1);
    // The last value is the bag slot, 3, where PutStone laid the stone.
    SPickSource source{0, 0, 3};
    pick.Set(UIPetBaseProperty::kPickBagItem, 1, 1, &source);
    pick.m_nMode = CursorPickState::kModeApply;
    // The notification carries the list and not a cell, so the target slot has to be chosen before
    // it is sent.
    details->m_pSkills->SetCurrentCell(2);
    details->OnCtrlNotify(wsIconSlotList::kNotifyRelease, UIPetBaseProperty::kSkillListId, details->m_pSkills);
    EXPECT_TRUE(dlg->m_StudyBox.IsShown());
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode) << "the stone is let go";
    // Hides the box and drops earlier notices, so the cases below start from nothing shown.
    dlg->m_StudyBox.Show(0);
    Notices();

    // A wrong kind of thing and a wrong pick mode are refused with a notice. A window that allows
    // no actions stays silent even for a bag item, and so does an empty hand.
    const struct {
        int mode, kind, operable;
        std::vector<std::string> notices;
    } cases[] = {
        {CursorPickState::kModeApply, 5, 1, {"STR_INVALID_OP"}},
        {UIPetBaseProperty::kPickDialog, 0, 1, {"STR_INVALID_OP"}},
        {CursorPickState::kModeApply, UIPetBaseProperty::kPickBagItem, 0, {}},
        {CursorPickState::kModeNone, 0, 1, {}},
    };
    for (const auto& c : cases) {
        // Filled again for every case, since a drop may empty the pick state. The mode is set
        // after Set() so that the case's value is the one that counts.
        pick.Set(c.kind, 1, 1, &source);
        pick.m_nMode = c.mode;
        details->m_bActionsAllowed = c.operable;
        details->OnCtrlNotify(wsIconSlotList::kNotifyRelease, UIPetBaseProperty::kSkillListId, details->m_pSkills);
        EXPECT_EQ(c.notices, Notices()) << c.mode << " " << c.kind;
        EXPECT_FALSE(dlg->m_StudyBox.IsShown()) << c.mode << " " << c.kind;
    }
    EXPECT_TRUE(Requests().empty());
}

// The cells are 40 pixels square. Cell 3 covers 0 to 39 and cell 7 covers 30 to 69, so x 35 lies
// in both and 3 wins although 7 was added first. Point 40, 40 is below both and above cell 5.
// Scrolled by 50, y 5 becomes 55 and falls into cell 5.
TEST(PetSkillGrid, TheFirstCellInIdOrderHoldingThePointAnswers) {
    PetSkillGridBase grid;
    grid.AddCell(7, 30, 0);
    grid.AddCell(3, 0, 0);
    grid.AddCell(5, 0, 50);
    const struct {
        int x, y, scrollY, id;
    } cases[] = {{35, 5, 0, 3}, {45, 5, 0, 7}, {39, 39, 0, 3}, {40, 40, 0, -1}, {5, 5, 50, 5}, {-1, 0, 0, -1}};
    for (const auto& c : cases) {
        grid.m_nScrollY = c.scrollY;
        EXPECT_EQ(c.id, grid.HitTest(c.x, c.y)) << c.x << "," << c.y;
    }
    EXPECT_TRUE(grid.IsValid(5));
    EXPECT_FALSE(grid.IsValid(4));
    grid.RemoveAllCells();
    // The last case left the scroll at 0, so cell 3 would have answered for this point before the
    // removal.
    EXPECT_EQ(-1, grid.HitTest(5, 5));
}

// A byte with its high bit set takes the next one along as one double-byte character. If such a
// byte is the last, it stands alone and nothing past the end is read. An empty caption gives no
// pieces.
TEST(PetSkillTabs, CaptionsStandOneCharacterUnderTheOther) {
    const struct {
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"AB", {"A", "B"}},
        {"\xBD\xF8\xB9\xA5", {"\xBD\xF8", "\xB9\xA5"}},
        {"A\xBD\xF8", {"A", "\xBD\xF8"}},
        {"A\xBD", {"A", "\xBD"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pieces, PetSkillTabCtrl::SplitCaption(c.text)) << c.text;
}

// A target mode that says which pet it was shown and which cursor it set.
class PetTargetMode final : public ItemTargetMode {
public:
    // The list belongs to the test and must outlive the mode, which keeps just a pointer to it.
    explicit PetTargetMode(std::vector<int>* shapes) : ItemTargetMode(Context(shapes), 3) {}
    int GetCursor(int valid) const override { return valid ? 1 : 2; }
    std::vector<int> targets;

private:
    // Static, because it runs to make the base's argument, before the object itself exists.
    static ItemTargetContext Context(std::vector<int>* shapes) {
        ItemTargetContext c;
        c.selectCursor = [shapes](int shape) { shapes->push_back(shape); };
        return c;
    }
    // Accepts any pet and stores its index, so a test sees both which pet was named and how often.
    int ValidateKindA(SOwnTarget target) override {
        targets.push_back(target);
        return 1;
    }
    int ValidateKindB(const SBagTarget&) override { return 0; }
    int ValidateKindC(const SMapTarget&) override { return 0; }
};

TEST_F(PetHeadTest, PointingAtThePictureWithAnItemHeldChangesTheCursorOnce) {
    AddPet(10);
    AddPet(10);
    // The second pet fights, so index 1 in the result cannot be mistaken for a default of 0.
    pets.SetFightPetIndex(1);
    MakeHead();
    UIPetHeadImage::Refresh(&player, head, &pets);
    std::vector<int> shapes;
    head->m_pPick = &pick;
    head->m_fnSelectCursor = [&](int shape) { shapes.push_back(shape); };
    const ekRect& picture = head->m_pPicture->m_tWndRect;
    // The outer point lies on the HP bar, which is still within the head: the event arrives but
    // misses the picture.
    auto move = [&](bool inside) {
        head->OnEvent(kMouseMoved, inside ? wsPackPoint(picture.left + 5, picture.top + 5)
                                          : wsPackPoint(head->m_pHp->m_tWndRect.left + 1, head->m_pHp->m_tWndRect.top + 1),
                      0);
    };
    SPickSource source{0, 0, 3};
    pick.Set(UIPetHeadImage::kPickUseItem, 1, 1, &source);
    pick.m_nMode = UIPetHeadImage::kPickApply;
    // Starting outside already selects the no-use cursor. Entering selects the other, the second
    // move inside adds nothing, and leaving selects the first again: three shapes from four moves.
    move(false);
    move(true);
    move(true);
    move(false);
    EXPECT_EQ((std::vector<int>{UIPetHeadImage::kNoUseCursor, UIPetHeadImage::kUseCursor,
                                UIPetHeadImage::kNoUseCursor}),
              shapes);

    // An item waiting for its target is told of the fighting pet.
    shapes.clear();
    // The mode writes to the same list as the head's own cursor function. A result of just 1 and 2
    // therefore also shows that the head adds no shape of its own.
    auto* mode = new PetTargetMode(&shapes);
    pick.Set(UIPetHeadImage::kPickTargetMode, 1, 1, &source);
    pick.m_nMode = UIPetHeadImage::kPickApply;
    pick.SetOwnedObjects(mode, nullptr);
    move(true);
    move(true);
    move(false);
    // Read before pick.Reset(), since the pick state was given the mode to own. Two moves inside
    // name pet 1 once.
    EXPECT_EQ(std::vector<int>{1}, mode->targets);
    EXPECT_EQ((std::vector<int>{1, 2}), shapes) << "its valid cursor, then its own at leaving";
    pick.Reset();

    // The picture brightens under the pointer; its bars carry their shift.
    const auto* hp = dynamic_cast<const PetTintBar*>(static_cast<wsProgressBar*>(head->m_pHp));
    ASSERT_NE(nullptr, hp);
    EXPECT_GE(hp->m_nTint[0], -18);
    EXPECT_LE(hp->m_nTint[0], 17);
    EXPECT_GE(hp->m_nTint[1], -20);
    EXPECT_LE(hp->m_nTint[1], 179);
    Render();
    const int px = picture.left + 2, py = picture.top + 2;
    const uint16_t plain = Pixel(px, py);
    // The hover mark is set by hand, with no pointer event, and the frame has to be drawn again
    // before the same pixel can be compared.
    head->m_pPicture->m_bMouseOver = 1;
    Render();
    EXPECT_NE(plain, Pixel(px, py)) << "the hovered picture is drawn brighter";
    DumpFrame();
}

TEST_F(PetWindowTest, APetPictureTellsAnItemWaitingForItsTargetWhichPetItPointsAt) {
    AddPet(10);
    AddPet(10);
    Make();
    std::vector<int> shapes;
    auto* mode = new PetTargetMode(&shapes);
    SPickSource source{0, 0, 3};
    pick.Set(UIPetProperty::kPickTargetMode, 1, 1, &source);
    pick.m_nMode = CursorPickState::kModeApply;
    pick.SetOwnedObjects(mode, nullptr);
    auto over = [&](const wsControl* c) {
        dlg->OnEvent(kMouseMoved, wsPackPoint(c->m_tWndRect.left + 3, c->m_tWndRect.top + 3), 0);
    };
    // Two moves over row 1 ask once, and going on to the name resets the cursor. Row 2 has no pet,
    // so it adds neither a target nor a shape.
    over(dlg->GetRow(1).picture);
    over(dlg->GetRow(1).picture);
    over(dlg->GetRow(1).name);
    over(dlg->GetRow(2).picture);  // no pet there
    EXPECT_EQ(std::vector<int>{1}, mode->targets);
    EXPECT_EQ((std::vector<int>{1, 2}), shapes);
    pick.Reset();
}

TEST_F(PetWindowTest, TheBattlePetRowsShowTheirBarsAndDigits) {
    CPetRecord* pet = AddPet(5);
    // Zero is the edge case: the row must show 1, while the record itself is not changed for the
    // sake of the display.
    pet->m_nHP = 0;
    auto* bar = mgr().TCreateWindow<UIPetFightDesktop>("PetFightDesktop", 0, 3, 70, 330, 460);
    ASSERT_EQ(1, bar->Create());
    bar->Bind(&pets, nullptr, nullptr, &pick);
    // Fills the rows from the list. The values below are those AddPet() gives, apart from the HP
    // set to 0 here.
    bar->RefreshSkillSlots();
    const UIPetFightDesktop::Row& full = bar->m_Rows[0];
    EXPECT_EQ(1, full.hp->GetValue()) << "HP 0 shows 1";
    EXPECT_EQ(100, full.hp->GetMax());
    EXPECT_EQ(50, full.mp->GetValue());
    EXPECT_EQ(9000, full.loyalty->GetValue());
    EXPECT_EQ(1, full.hpBar->GetValue());
    EXPECT_EQ(0, bar->m_Rows[1].hpBar->GetValue()) << "no pet in row 2";
    EXPECT_EQ(0, pet->m_nHP) << "the record keeps the server's value";
    // A row without a pet takes no hover.
    bar->m_nTipList = bar->m_nTipItem = 7;
    bar->OnCtrlNotify(wsIconSlotList::kNotifyLeave, UIPetFightDesktop::kFirstSkillList + 1, bar->m_Rows[1].skills);
    EXPECT_EQ(7, bar->m_nTipList);
    bar->OnCtrlNotify(wsIconSlotList::kNotifyLeave, UIPetFightDesktop::kFirstSkillList, bar->m_Rows[0].skills);
    EXPECT_EQ(-1, bar->m_nTipList);
    mgr().ShowWindow(bar, 1);
    Render();
    DumpFrame();
}

}  // namespace
