// The skill study dialog: the teach list's tabs, lists and colours, the
// scroll bar's threshold, the learn request and result, leaving, and a
// teach list of an unknown kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ekPixel565.h"
#include "client/data/CGameDataSet.h"
#include "client/dialogs/character/UISkillStudy.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/CharacterPicturesFixture.h"
#include "tools/samplefolder/SampleCharacter.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsRangeScrollBar.h"
#include "ui/controls/wsSelectList.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"

namespace {

using tablestest::Columns;
using testserver::Record;

// Feeds the skill study dialog with teach lists and learn results built byte by byte, and checks
// its lists, colours, scroll bars and requests and the player's totals. Small builders make the
// table rows and the little-endian packet bodies; the fixture loads the rows, sets the player's
// level, points and money, and creates the dialog. Open hands it a teach list, Select and Press
// act on its controls, and the tests read the dialog and the recorded requests. A new teach list
// replaces the tabs, lists and bars, so pointers to them must be fetched again after Open.
Columns Skill(int id, int level, int category, const std::string& name) {
    return tablestest::Sample("SkillLib.csv", {{0, std::to_string(id)},
                                               {1, std::to_string(level)},
                                               {2, std::to_string(category)},
                                               {15, name},
                                               {16, "ic"}});
}

// Writes the low byte first: Le(0x01020304, 4) gives 04 03 02 01, and Le(5, 2) gives 05 00. The
// size must not exceed 4, as a larger shift is undefined for a 32-bit value.
std::string Le(uint32_t v, int size) {
    std::string s;
    for (int i = 0; i < size; ++i) s += char(v >> (8 * i));
    return s;
}

// One entry of a teach list: its costs, the skill id, the player level it requires, and the skill
// level being taught.
struct Teach {
    int32_t money, points, id;
    uint16_t required;
    uint8_t level;
};

// The teach list after the packet type.
std::string TeachList(uint32_t teacher, uint8_t kind, const std::vector<Teach>& entries) {
    // The header is 12 bytes: four zero bytes, the teacher, a two-byte count, the kind and a zero
    // byte. Each entry adds 16, so a list with one entry is 28 bytes long. The count comes from
    // the vector and so agrees with the entries that follow.
    std::string s = Le(0, 4) + Le(teacher, 4) + Le(uint32_t(entries.size()), 2) + char(kind) + '\0';
    for (const Teach& e : entries)
        s += Le(uint32_t(e.money), 4) + Le(uint32_t(e.points), 4) + Le(uint32_t(e.id), 4) + Le(e.required, 2) +
             char(e.level) + '\0';
    return s;
}

// The learn result after the packet type.
std::string Learned(int32_t id, int32_t money, int32_t points, uint16_t required, uint8_t kind, uint8_t level,
                    uint8_t finished) {
    // The fields add up to 4 * 4 + 2 + 3 = 21 bytes, with no filler at the end. The test of a
    // record cut short relies on this length.
    return Le(0, 4) + Le(uint32_t(id), 4) + Le(uint32_t(money), 4) + Le(uint32_t(points), 4) + Le(required, 2) +
           char(kind) + char(level) + char(finished);
}

// The pointer borrows the string's memory, so the string has to outlive the call it is passed to.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

class SkillStudyTest : public charactertest::CharacterPicturesFixture {
protected:
    void SetUp() override {
        CharacterPicturesFixture::SetUp();
        // Skills 1 to 13 of category 1 (the first tab); 20 of category 3
        // (the second); 21 at levels 1 and 2 of category 1.
        std::vector<Columns> rows;
        // Thirteen skills for one tab are more than the six rows a list shows, so the scroll bar
        // test can pass the limit.
        for (int id = 1; id <= 13; ++id)
            rows.push_back(Skill(id, 1, 1, "s" + std::to_string(id)));
        rows.push_back(Skill(20, 1, 3, "twenty"));
        rows.push_back(Skill(21, 1, 1, "one"));
        rows.push_back(Skill(21, 2, 1, "two"));
        // At two bytes a character, 150 characters make 300 bytes, more than the 255 a line may
        // hold.
        std::string longName;
        for (int i = 0; i < 150; ++i) longName += "技";
        rows.push_back(Skill(22, 1, 1, longName));
        WriteRows("SkillLib.csv", rows);
        Load();
        PutImage("UIGame/Icon/ic", 40, 40, 0x041F);
        ASSERT_EQ(1, set.Init(&player, &tables, &context));
        // The colour test is built around these three values: level 10, 50 points and 1000 money.
        // An entry that asks for more of one of them cannot be learned.
        player.m_Info.m_wLevel = 10;
        player.m_Info.m_nSP = 50;
        set.m_Bag.SetMoney(1000);
        Connect();
        dlg = mgr().TCreateWindow<UISkillStudy>("StudyDlg", 0, 280, 100, 240, 401);
        ASSERT_EQ(1, dlg->Create(&set, &player, nullptr, &client));
        // The pick is handed over after Create, once the dialog exists.
        dlg->SetPickState(&pick);
    }
    void Open(const std::string& list) { dlg->Refresh(Bytes(list), list.size()); }
    void Select(int category, int index) {
        wsSelectList* list = dlg->GetList(category);
        // SetSel moves the list's mark, and the notification then tells the dialog, as a click
        // would do both.
        list->SetSel(index);
        dlg->OnCtrlNotify(wsSelectList::kNotifySelect, list->m_nCtrlId, list);
    }
    void Press(int id) { dlg->OnCtrlNotify(wsButton::kNotifyClick, id, dlg->GetControl(id)); }
    // The colour of one of an entry's four lines (RGB565).
    int LineColour(int category, int index, int line) {
        const IconSlotTipLayout* layout = dlg->GetList(category)->GetEntryLayout(index);
        return layout->lines[size_t(2 * line)].color;
    }
    std::string LineText(int category, int index, int line) {
        return dlg->GetList(category)->GetEntryLayout(index)->lines[size_t(2 * line + 1)].text;
    }

    SEffectContext context;
    CGameDataSet set;
    CursorPickState pick;
    UISkillStudy* dlg = nullptr;
};

TEST_F(SkillStudyTest, LinesAreColouredByWhatThePlayerLacksAndLearnFollowsTheSelection) {
    // Each entry but the second lacks exactly one thing, so each red line can be traced to a
    // single cause.
    Open(TeachList(9, 1, {{100, 10, 1, 20, 1},      // level too low
                          {100, 10, 2, 5, 1},       // learnable
                          {5000, 10, 3, 5, 1},      // too little money
                          {100, 60, 4, 5, 1}}));    // too few points
    // Skill lists have four categories. Both counts are asserted because the lines below read
    // lists and entries by index.
    ASSERT_EQ(4, dlg->GetCategoryCount());
    ASSERT_EQ(4, dlg->GetList(0)->GetCount());
    const int red = ekRgb888To565(0xFF0000), blocked = ekRgb888To565(0x966464), white = 0xFFFF;
    const struct {
        // The line that names what is missing is red and the other three take the blocked colour.
        // Entry 2 costs 5000 with 1000 in the bag, so its money line alone is red.
        int entry;
        int name, level, money, points;
    } rows[] = {{0, blocked, red, blocked, blocked},
                {1, white, white, white, white},
                {2, blocked, blocked, red, blocked},
                {3, blocked, blocked, blocked, red}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.entry);
        EXPECT_EQ(r.name, LineColour(0, r.entry, UISkillStudy::kNameLine));
        EXPECT_EQ(r.level, LineColour(0, r.entry, UISkillStudy::kLevelLine));
        EXPECT_EQ(r.money, LineColour(0, r.entry, UISkillStudy::kMoneyLine));
        EXPECT_EQ(r.points, LineColour(0, r.entry, UISkillStudy::kPointsLine));
    }
    EXPECT_EQ("s1", LineText(0, 0, UISkillStudy::kNameLine));
    EXPECT_EQ("FMF_LEVEL2_D", LineText(0, 0, UISkillStudy::kLevelLine).substr(0, 12));
    EXPECT_FALSE(dlg->GetLearnButton()->m_bEnabled) << "nothing selected";
    Select(0, 0);
    // An entry that cannot be learned can still be selected; the button stays off while the
    // selection itself is kept.
    EXPECT_FALSE(dlg->GetLearnButton()->m_bEnabled);
    EXPECT_EQ(0, dlg->m_nSelected);
    Select(0, 1);
    EXPECT_TRUE(dlg->GetLearnButton()->m_bEnabled);
    Select(0, 2);
    EXPECT_FALSE(dlg->GetLearnButton()->m_bEnabled);
    // Changing tabs forgets the selection.
    wsTabCtrl* tab = dlg->GetTab();
    tab->SelectTab(1);
    dlg->OnCtrlNotify(wsTabCtrl::kNotifySelect, tab->m_nCtrlId, tab);
    // -1 stands for no selection. A row kept from the old tab would point at another entry in the
    // new one.
    EXPECT_EQ(-1, dlg->m_nSelected);
    EXPECT_EQ(1, dlg->m_nCategory);
    EXPECT_FALSE(dlg->GetLearnButton()->m_bEnabled);
    // Goes back to the tab with the four coloured entries, so the dumped frame shows them.
    tab->SelectTab(0);
    dlg->OnCtrlNotify(wsTabCtrl::kNotifySelect, tab->m_nCtrlId, tab);

    Render();
    DumpFrame();
}

TEST_F(SkillStudyTest, SixEntriesShowNoScrollBarSevenDo) {
    std::vector<Teach> entries;
    // The first thirteen all belong to the first tab, so cutting the vector at 6 or 7 sets that
    // list's length exactly.
    for (int id = 1; id <= 13; ++id) entries.push_back({1, 1, id, 1, 1});
    entries.push_back({1, 1, 20, 1, 1});  // the second tab's one
    Open(TeachList(9, 1, std::vector<Teach>(entries.begin(), entries.begin() + 6)));
    EXPECT_EQ(6, dlg->GetList(0)->GetCount());
    EXPECT_FALSE(dlg->GetScrollBar(0)->IsVisible());
    EXPECT_TRUE(dlg->GetList(0)->IsVisible());
    Open(TeachList(9, 1, std::vector<Teach>(entries.begin(), entries.begin() + 7)));
    ASSERT_EQ(7, dlg->GetList(0)->GetCount());
    wsRangeScrollBar* bar = dlg->GetScrollBar(0);
    EXPECT_TRUE(bar->IsVisible());
    // The bar's maximum is the number of entries, not the number of steps it can move.
    EXPECT_EQ(7, bar->m_nMax);
    // The bar moves the list, which keeps its last row filled.
    dlg->OnCtrlNotify(wsRangeScrollBar::kNotifyPageDown, bar->m_nCtrlId, bar);
    // Six rows fit, so with seven entries the top row can go no further than 7 - 6 = 1, even for a
    // whole page.
    EXPECT_EQ(1, dlg->GetList(0)->GetTopIndex());
    EXPECT_EQ(1, bar->m_nPos);
    dlg->OnCtrlNotify(wsRangeScrollBar::kNotifyTop, bar->m_nCtrlId, bar);
    EXPECT_EQ(0, dlg->GetList(0)->GetTopIndex());
    // The wheel reaches the list through the dialog's own event handler, not through a
    // notification from the bar.
    dlg->OnEvent(kInputWheelDown, 0, 0);
    EXPECT_EQ(1, dlg->GetList(0)->GetTopIndex());
    // A tab with one entry keeps its bar hidden when it is chosen.
    wsTabCtrl* tab = dlg->GetTab();
    tab->SelectTab(1);
    dlg->OnCtrlNotify(wsTabCtrl::kNotifySelect, tab->m_nCtrlId, tab);
    // The first tab still has its seven entries, but its bar must not stay on screen over another
    // tab's list.
    EXPECT_FALSE(bar->IsVisible());
    Open(TeachList(9, 1, entries));
    // Open has built new controls, so the tab fetched before it may no longer be used.
    tab = dlg->GetTab();
    tab->SelectTab(1);
    dlg->OnCtrlNotify(wsTabCtrl::kNotifySelect, tab->m_nCtrlId, tab);
    EXPECT_EQ(1, dlg->GetList(1)->GetCount());
    EXPECT_FALSE(dlg->GetScrollBar(1)->IsVisible());
    EXPECT_FALSE(dlg->GetScrollBar(0)->IsVisible());
}

TEST_F(SkillStudyTest, EachTeachListReplacesTheControlsOfTheLast) {
    const std::string list = TeachList(9, 1, {{1, 1, 1, 1, 1}, {1, 1, 20, 1, 1}});
    Open(list);
    const int controls = dlg->GetControlCount();
    // 3 + 1 + 2 * 4 = 12. Two more lists must leave the number unchanged; if old controls were
    // kept, it would grow with each Open.
    EXPECT_EQ(3 + 1 + 2 * 4, controls) << "three buttons, the tabs, a list and a bar per category";
    Open(list);
    Open(list);
    EXPECT_EQ(controls, dlg->GetControlCount());
}

TEST_F(SkillStudyTest, LearnSendsTheEntryAndTheResultUpdatesItOrTakesItAway) {
    // The teacher id has four different bytes, so a wrong byte order in the request would show.
    // Skill 21 sits in the middle, with an entry below it to move up later.
    Open(TeachList(0x01020304, 1, {{100, 10, 1, 5, 1}, {300, 20, 21, 5, 1}, {100, 10, 2, 5, 1}}));
    Select(0, 1);
    Press(dlg->LearnId());
    std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_STUDYLEARN, sent[0].type);
    // The body is 14 bytes: four zeros, the teacher from the list, the skill id, then two single
    // bytes that are both 1 here.
    EXPECT_EQ(Le(0, 4) + Le(0x01020304, 4) + Le(21, 4) + char(1) + char(1), sent[0].bytes);

    // A level more can be learned: the entry takes the next level's costs.
    const std::string more = Learned(21, 400, 45, 8, 1, 1, 0);
    dlg->OnLearnResult(Bytes(more), more.size());
    EXPECT_EQ(1, player.GetSkillLevels()[21]);
    // The player pays the entry's old costs, not the ones in the result: 1000 - 300 = 700 money
    // and 50 - 20 = 30 points. The 400 and 45 in the record are the price of the next level, so
    // the payment has to come before the entry is overwritten.
    EXPECT_EQ(700, set.m_Bag.GetMoney());
    EXPECT_EQ(30, player.m_Info.m_nSP);
    const SStudyEntry* e = dlg->EntryOfRow(0, 1);
    ASSERT_NE(nullptr, e);
    // The result reports level 1 as learned, so the entry now offers level 2.
    EXPECT_EQ(2, e->m_nLevel);
    EXPECT_EQ(400, e->m_nMoney);
    EXPECT_EQ(45, e->m_nPotential);
    EXPECT_EQ(8, e->m_nRequiredLevel);
    EXPECT_EQ(ekRgb888To565(0xFF0000), LineColour(0, 1, UISkillStudy::kPointsLine)) << "45 points, 30 left";
    // The row is still selected, but the new price needs 45 points, so the button is worked out
    // again and goes off.
    EXPECT_FALSE(dlg->GetLearnButton()->m_bEnabled);

    // The last level: the entry goes, the one below moves up and is
    // selected; the costs lower money and points to 0, never below.
    set.m_Bag.SetMoney(100);
    // The final 1 marks the skill as finished. The entry now costs 400 money and 45 points,
    // against 100 and 30 in hand.
    const std::string last = Learned(21, 0, 0, 0, 1, 2, 1);
    dlg->OnLearnResult(Bytes(last), last.size());
    EXPECT_EQ(2, player.GetSkillLevels()[21]);
    EXPECT_EQ(0, set.m_Bag.GetMoney());
    EXPECT_EQ(0, player.m_Info.m_nSP);
    ASSERT_EQ(2, dlg->GetList(0)->GetCount());
    // Row 1 stays selected, but it now holds skill 2, which stood below the entry removed.
    EXPECT_EQ(1, dlg->GetList(0)->GetSel());
    EXPECT_EQ(1, dlg->m_nSelected);
    EXPECT_EQ(2, dlg->EntryOfRow(0, 1)->m_nId);
    // The bar's maximum has to follow the shorter list, or it would count a row that is gone.
    EXPECT_EQ(2, dlg->GetScrollBar(0)->m_nMax);

    // An unknown id and a record cut short change nothing.
    set.m_Bag.SetMoney(500);
    player.m_Info.m_nSP = 40;
    const std::string unknown = Learned(99, 0, 0, 0, 1, 3, 1);
    // 20 of the 21 bytes: the record lacks just its last one, the finished mark, and is dropped
    // whole.
    const std::string shortOne = Learned(2, 0, 0, 0, 1, 3, 1).substr(0, 20);
    for (const std::string* r : {&unknown, &shortOne}) {
        dlg->OnLearnResult(Bytes(*r), r->size());
        EXPECT_EQ(500, set.m_Bag.GetMoney());
        EXPECT_EQ(40, player.m_Info.m_nSP);
        EXPECT_EQ(2, dlg->GetList(0)->GetCount());
    }
    // count is used because reading with [] would insert the id if the levels are a standard map.
    EXPECT_EQ(0u, player.GetSkillLevels().count(2));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SkillStudyTest, LeaveCloseAndEscapeSendTheLeaveRequestWithThePressedControl) {
    const std::string list = TeachList(9, 1, {{1, 1, 1, 1, 1}});
    const struct {
        const char* name;
        std::function<void()> act;
        int id;
    } rows[] = {
        {"Leave", [&] { Press(dlg->LeaveId()); }, dlg->LeaveId()},
        {"close", [&] { Press(dlg->CloseId()); }, dlg->CloseId()},
        {"Escape", [&] { dlg->OnEvent(wsKeyDown(kScanEscape), 0, 0); }, dlg->CloseId()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The row before has hidden the dialog, so each row opens it again.
        Open(list);
        ASSERT_TRUE(dlg->IsVisible());
        r.act();
        EXPECT_FALSE(dlg->IsVisible());
        EXPECT_EQ(0, dlg->m_bShown);
        const std::vector<Record> sent = Requests();
        // Exactly one request: hiding the dialog must not send a second one.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(PacketType::KELGP_C_TYPE_STUDYCLOSE, sent[0].type);
        // The whole body is the id of the control, as four bytes.
        EXPECT_EQ(Le(uint32_t(r.id), 4), sent[0].bytes);
    }
    // Hiding, as a map change does, tells the server nothing.
    Open(list);
    dlg->Hide();
    EXPECT_FALSE(dlg->IsVisible());
    // Hide closes the window alone; telling the server is the part of the button and key handlers.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SkillStudyTest, ATeachListOfAnotherKindShowsAnEmptyDialog) {
    for (uint8_t kind : {uint8_t(2), uint8_t(255)}) {
        SCOPED_TRACE(int(kind));
        Open(TeachList(9, kind, {{1, 1, 1, 1, 1}}));
        EXPECT_TRUE(dlg->IsVisible());
        // Without a model there are no categories, so the three buttons are all that is left; the
        // tab pointer is null and callers have to expect that.
        EXPECT_EQ(nullptr, dlg->GetModel());
        EXPECT_EQ(nullptr, dlg->GetTab());
        EXPECT_EQ(0, dlg->GetCategoryCount());
        EXPECT_EQ(3, dlg->GetControlCount());
        // Pressing Learn with no list must neither fail nor send anything; the check at the end of
        // the test covers both kinds.
        Press(dlg->LearnId());
    }
    // Magic lists have three tabs.
    Open(TeachList(9, 0, {}));
    // Kind 0 is the magic list. Its tabs come from the kind and not from the entries, as this list
    // is empty.
    EXPECT_EQ(3, dlg->GetCategoryCount());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SkillStudyTest, ALongNameIsCutBetweenCharacters) {
    Open(TeachList(9, 1, {{1, 1, 22, 1, 1}}));
    ASSERT_EQ(1, dlg->GetList(0)->GetCount());
    const std::string name = LineText(0, 0, UISkillStudy::kNameLine);
    // At two bytes a character the longest whole name within 255 bytes is 127 characters, 254
    // bytes. A plain cut at 255 would leave half a character at the end, which the check for an
    // even length catches.
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(0u, name.size() % 2) << "two bytes a character: none is split";
    EXPECT_GT(name.size(), 200u) << "the name is kept up to the limit";
}

}  // namespace
