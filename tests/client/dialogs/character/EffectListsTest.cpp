// The fight's effect lists: the effect table's rows and faults, the
// selected fighter's name colour, level, icons, tips and bars, and the own
// and pet lists with the mirrored view.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/ekPixel565.h"
#include "client/dialogs/character/EffectLists.h"
#include "engine/core/ekTextTokenizer.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"
#include "tools/tabledata/TableWriter.h"
#include "ui/controls/wsIconList.h"
#include "ui/controls/wsLabel.h"

namespace {

// Tests the effect table's parser on text in memory, and the effect list windows on a fight that
// is only a set of fields. A test fills the fake's positions, levels and effects, calls a refresh
// or a setter on the window, and then reads the controls or the pixels of a drawn frame. The
// windows read the fight through m_pFight, which is set after Build or Create and before the first
// refresh. SetUp writes the tip format, the effect table and two bar pictures that the windows
// load.
class FakeFight : public IFightEffects {
public:
    int SelectedPosition() const override { return selected; }
    int OwnPosition() const override { return own; }
    int OwnPetPosition() const override { return pet; }
    bool IsMirrored() const override { return mirrored; }
    int OwnLevel() const override { return level; }
    // Looks the position up with find because operator[] would insert an entry and cannot be used
    // in a const method. A position without an entry has no effects.
    std::vector<FighterEffect> EffectsAt(int position) const override {
        auto it = effects.find(position);
        return it == effects.end() ? std::vector<FighterEffect>() : it->second;
    }

    // Positions run from 0 to 19, so 20 means that nobody is selected, and -1 means that there is
    // no pet.
    int selected = 20, own = 0, pet = -1, level = 10;
    bool mirrored = false;
    std::map<int, std::vector<FighterEffect>> effects;
};

// Returns the rows even when the read fails, so a test can see both the result and what was read
// before the fault.
std::vector<EffectRecord> Read(const std::string& text, int* result) {
    ekTextTokenizer tokens;
    tokens.SetSeparators(",");
    tokens.LoadMemory(text.data(), int(text.size()));
    std::vector<EffectRecord> out;
    *result = ReadEffectRows(tokens, &out);
    return out;
}

class EffectListsTest : public shelltest::ShellUiFixture {
protected:
    void SetUp() override {
        ShellUiFixture::SetUp();
        // Read once per program: every test writes the same table.
        dir().write("ResLib/gamestring.txt", "STR_UIEFFECT_TIP=%s:%d\r\n");
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), tabledata::kEffectListPath, tabledata::EffectListFile()));
        // The two bars get different colours, pure green and pure blue in 565, so that each can be
        // counted by itself in a drawn frame.
        PutImage("UIGame/UIEffectList/hpbar", 40, 4, 0x07E0);
        PutImage("UIGame/UIEffectList/prembar", 40, 4, 0x001F);
    }
    // ASSERT cannot be used in a function that returns a value, so the checks here are EXPECTs and
    // each caller asserts that the pointer is not null.
    UIEffectList* MakeTarget() {
        UIEffectList* d = mgr().TCreateWindow<UIEffectList>("EffectList", 0, 0, 4, 240, 130);
        EXPECT_NE(nullptr, d);
        if (d) {
            EXPECT_EQ(1, d->Build());
            d->m_pFight = &fight;
        }
        return d;
    }

    FakeFight fight;
};

// A fault gives result 0 but keeps the complete rows before it: in "8,,4" the second row fails and
// the first stays, so one record is left. An empty text is no fault and gives 1 with no records.
// The last field may be any text, as the "x" shows.
TEST(EffectTable, ReadsRowsAndStopsAtAMissingOrMisplacedToken) {
    const struct {
        const char* name;
        std::string text;
        int result;
        size_t records;
    } cases[] = {
        {"two rows", "7,1,3,中毒,x\n8,4,4,眩晕,0\n", 1, 2},
        {"empty file", "", 1, 0},
        {"empty field", "7,1,3,中毒,x\n8,,4,眩晕,0\n", 0, 1},
        {"separator missing", "7,1,3,中毒,x\n8 4,4,眩晕,0\n", 0, 1},
        {"row cut short", "7,1,3,中毒,x\n8,4,4", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither 0 nor 1, so a result that was never written cannot pass for either.
        int result = -1;
        const std::vector<EffectRecord> records = Read(c.text, &result);
        EXPECT_EQ(c.result, result);
        ASSERT_EQ(c.records, records.size());
        if (!records.empty()) {
            EXPECT_EQ(7, records[0].icon);
            EXPECT_EQ(1, records[0].first);
            EXPECT_EQ(3, records[0].last);
            EXPECT_EQ("中毒", records[0].name);
        }
    }
}

TEST(EffectTable, ALongNameIsCutBetweenCharactersAndAnUnlistedStatusShowsIcon101) {
    int result = 0;
    // 300 bytes make 150 characters of two bytes each, far more than a name may hold.
    const std::string name = "ab" + std::string(300, '\xD6');  // two-byte characters after two bytes
    const std::vector<EffectRecord> records = Read("5,10,20," + name + ",0\n", &result);
    ASSERT_EQ(1, result);
    ASSERT_EQ(1u, records.size());
    // 2 + 128 * 2 = 258. One more byte would be the first half of the next character.
    EXPECT_EQ(258u, records[0].name.size()) << "259 would split a character";

    // Both ends of the range 10 to 20 belong to the effect; 21 is the first status outside it.
    EXPECT_EQ(5, FindEffect(records, 10).icon);
    EXPECT_EQ(5, FindEffect(records, 20).icon);
    const EffectRecord unlisted = FindEffect(records, 21);
    EXPECT_EQ(101, unlisted.icon);
    EXPECT_EQ("", unlisted.name);
}

TEST_F(EffectListsTest, AMissingTableIsLoggedAndFailsTheBuild) {
    // Replaces the good table of SetUp with a row of four fields, one short. The file exists but
    // cannot be read to its end, and Build must fail on that too.
    dir().write("ResLib/EffectList.csv", "1,1,1,x\n");
    ektest::ReportCapture reports;
    UIEffectList* d = mgr().TCreateWindow<UIEffectList>("EffectList", 0, 0, 4, 240, 130);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(0, d->Build());
    EXPECT_TRUE(reports.has("UIEffectList:ResLib\\EffectList.csv Load failed!"));
    // The failed Build stops before it makes the list.
    EXPECT_EQ(nullptr, d->m_pList);

    UISelfEffectList* self = mgr().TCreateWindow<UISelfEffectList>("SelfEffectList", 0, 498, 61, 240, 130);
    ASSERT_NE(nullptr, self);
    // Now the file is gone altogether, which the own list has to report in the same way.
    std::filesystem::remove(dir().path() + "/ResLib/EffectList.csv");
    EXPECT_EQ(0, self->Create());
    EXPECT_TRUE(reports.has("UISelfEffectList:ResLib\\EffectList.csv Load faile."));
}

// With an own level of 10, 7 or more above shows red, 4 above light red, 2 above yellow, equal
// white, 2 below green, 5 below blue and 8 below grey. Level 0 is a case of its own: it is 10
// below and still white.
TEST_F(EffectListsTest, TheNameIsColouredByTheLevelDifference) {
    UIEffectList* d = MakeTarget();
    ASSERT_NE(nullptr, d);
    const struct {
        int own, level;
        uint32_t rgb;
    } cases[] = {{10, 17, 0xFF0000}, {10, 30, 0xFF0000}, {10, 14, 0xFF8080}, {10, 12, 0xFFF064}, {10, 10, 0xFFFFFF},
                 {10, 8, 0x00E605},  {10, 5, 0x9AB2FF},  {10, 2, 0xA0A0A0},  {10, 0, 0xFFFFFF}};
    // Must equal the position given to SetFighterInfo, since the window ignores news about any
    // other fighter.
    fight.selected = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level - c.own);
        fight.level = c.own;
        d->SetFighterInfo("狼王", 6, c.level, 0);
        // Only the low 16 bits hold the 565 colour; the mask leaves the rest out of the
        // comparison.
        EXPECT_EQ(ekRgb888To565(c.rgb), d->m_pName->m_dwTextColor & 0xFFFF);
        ASSERT_EQ(1u, d->m_pName->m_vecLines.size());
        EXPECT_EQ("狼王", d->m_pName->m_vecLines[0]);
        EXPECT_EQ("狼王", d->m_pName->m_strTip);
        EXPECT_EQ(std::to_string(c.level), d->m_pLevel->m_vecLines[0]);
        // A single digit is narrower, so its text offset differs from that of two digits.
        EXPECT_EQ(c.level > 9 ? -1 : 2, d->m_pLevel->m_nTextOffsetH);
    }
    // Another position than the selected one changes nothing shown.
    d->SetFighterInfo("野狗", 7, 1, 0);
    EXPECT_EQ("狼王", d->m_pName->m_vecLines[0]);
}

TEST_F(EffectListsTest, IconsShowTheirTableIconAndTheSecondsLeftAndWrapByTwoCells) {
    UIEffectList* d = MakeTarget();
    ASSERT_NE(nullptr, d);
    fight.selected = 3;
    // Each pair is a status and the milliseconds left. Whole seconds are shown, rounded down:
    // 65400 gives 65, 999 gives 0 and 1000 gives 1. A time of 0 leaves the number out, so the tip
    // is the bare name. Status 99 is not in the table and gets icon 101 with an empty tip.
    fight.effects[3] = {{1, 65400}, {3, 0}, {99, 0}, {1, 999}, {2, 1000}};
    d->RefreshSelected();
    wsIconList* list = d->m_pList;
    ASSERT_EQ(5, list->GetIconCount());
    const struct {
        const char* name;
        const char* tip;
    } icons[] = {{"UIGame\\UIEffectIcon\\1.mgff", "中毒:65"},
                 {"UIGame\\UIEffectIcon\\2.mgff", "眩晕"},
                 {"UIGame\\UIEffectIcon\\101.mgff", ""},
                 {"UIGame\\UIEffectIcon\\1.mgff", "中毒:0"},
                 {"UIGame\\UIEffectIcon\\2.mgff", "眩晕:1"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icons[i].name, list->GetIcon(i)->name);
        EXPECT_EQ(icons[i].tip, list->GetIcon(i)->tip);
    }

    // 92 pixels of 23-pixel cells: the fourth cell would leave less than a
    // whole cell after it, so the fifth icon starts the second row.
    ektest::Surface16 frame{300, 150};
    // The icon rectangles are read only after a draw, with the list's own corner as origin.
    d->Draw(frame.get());
    const int left = list->m_tWndRect.left, top = list->m_tWndRect.top;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(top, list->GetIcon(i)->rect.top) << i;
    EXPECT_EQ(left + 3 * 23, list->GetIcon(3)->rect.left);
    EXPECT_EQ(left, list->GetIcon(4)->rect.left);
    // One row lower, and a row is as high as a cell is wide.
    EXPECT_EQ(top + 23, list->GetIcon(4)->rect.top);

    // A new refresh replaces the icons.
    fight.effects[3] = {};
    d->RefreshSelected();
    EXPECT_EQ(0, list->GetIconCount());
}

TEST_F(EffectListsTest, BarsFollowTheirRatioAndAZeroMaximumDrawsNothing) {
    // The width is 40 * value / maximum, rounded down: 1 of 3 gives 13. A value above the maximum
    // fills the bar at 40, a negative one gives 0, and a maximum of 0 gives 0 instead of a
    // division by zero.
    const struct {
        int32_t value, maximum;
        int width;
    } cases[] = {{50, 100, 20}, {100, 100, 40}, {150, 100, 40}, {-5, 100, 0}, {5, 0, 0}, {1, 3, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(c.width, UIEffectList::BarWidth(40, c.value, c.maximum)) << c.value << "/" << c.maximum;

    UIEffectList* d = MakeTarget();
    ASSERT_NE(nullptr, d);
    fight.selected = 2;
    d->RefreshSelected();
    // Word 0 is the HP maximum and word 1 the HP value; words 2 and 3 are the same pair for the
    // second bar. So HP is 30 of 0 and draws nothing, while the second bar is 5 of 10 and draws 40
    // * 5 / 10 = 20 columns.
    d->SetFighterStat0(2, 0);
    d->SetFighterStat1(2, 30);
    d->m_Stats[2].m_nWords[2] = 10;
    d->SetFighterStat3(2, 5);
    ektest::Surface16 frame{300, 150};
    d->Draw(frame.get());
    const int left = d->m_tWndRect.left, top = d->m_tWndRect.top;
    EXPECT_EQ(0, frame.count(0x07E0)) << "no HP bar with a maximum of 0";
    // 20 columns of a picture 4 pixels high.
    EXPECT_EQ(20 * 4, frame.count(0x001F));
    EXPECT_EQ(0x001F, frame.at(left + 26, top + 30));
    // Column 19 is the last filled one, so the next column must not be blue.
    EXPECT_EQ(0x001F, frame.at(left + 26 + 19, top + 30));
    EXPECT_NE(0x001F, frame.at(left + 26 + 20, top + 30));
}

TEST_F(EffectListsTest, TheOwnListsReadTheOwnAndPetPositionsMirroredWhenTheViewIs) {
    UISelfEffectList* d = mgr().TCreateWindow<UISelfEffectList>("SelfEffectList", 0, 498, 61, 240, 130);
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(1, d->Create());
    d->m_pFight = &fight;
    // Position p gets p % 5 + 1 copies of status 1, so position 8 has four.
    for (int pos = 0; pos < 20; ++pos)
        fight.effects[pos] = std::vector<FighterEffect>(size_t(pos % 5 + 1), FighterEffect{1, 0});
    // These three make a mirrored read visible: 3 shows status 1 but its mirror 18 shows status 2,
    // and 8 has four icons but its mirror 13 has two.
    fight.effects[18] = {{2, 0}};
    fight.effects[3] = {{1, 0}};
    fight.effects[13] = {{2, 0}, {2, 0}};
    const struct {
        const char* name;
        bool mirrored;
        int own, pet;
        std::string ownIcon;
        int petIcons;
    } cases[] = {
        {"plain", false, 3, 8, "UIGame\\UIEffectIcon\\1.mgff", 4},
        {"mirrored", true, 3, 8, "UIGame\\UIEffectIcon\\2.mgff", 2},  // 3 reads 18, 8 reads 13
        {"no pet", false, 3, -1, "UIGame\\UIEffectIcon\\1.mgff", 0},
        {"no pet mirrored", true, 3, 255, "UIGame\\UIEffectIcon\\2.mgff", 0},
        {"own past 10", true, 12, 17, "", 3},  // not mirrored: 12 has 3, 17 has 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fight.mirrored = c.mirrored;
        fight.own = c.own;
        fight.pet = c.pet;
        d->Refresh();
        // An empty ownIcon marks the case where three icons are expected in place of one.
        if (!c.ownIcon.empty()) {
            ASSERT_EQ(1, d->m_pList->GetIconCount());
            EXPECT_EQ(c.ownIcon, d->m_pList->GetIcon(0)->name);
        } else {
            EXPECT_EQ(3, d->m_pList->GetIconCount());
        }
        EXPECT_EQ(c.petIcons, d->m_pPetList->GetIconCount());
    }
    // Mirroring swaps the rows of five, first with last and the middle two with each other, and
    // keeps the column: 9 is column 4 of the second row and becomes 10 + 4 = 14. Doing it twice
    // leads back. -1 and 255 are no positions and come back unchanged.
    const int mirrored[][2] = {{0, 15}, {4, 19}, {5, 10}, {9, 14}, {10, 5}, {14, 9}, {15, 0}, {19, 4}, {-1, -1}, {255, 255}};
    for (const auto& m : mirrored)
        EXPECT_EQ(m[1], UISelfEffectList::MirroredPosition(m[0])) << m[0];

    // Show switches the two inner lists through m_bActive, so both must follow.
    UISelfEffectList::Show(d, 0);
    EXPECT_EQ(0, d->m_pList->m_bActive);
    EXPECT_EQ(0, d->m_pPetList->m_bActive);
    UISelfEffectList::Show(d, 1);
    EXPECT_EQ(1, d->m_pPetList->m_bActive);
}

}  // namespace
