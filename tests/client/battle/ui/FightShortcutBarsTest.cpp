// The fight desktop's shortcut bars: where they stand, the page of slots
// shown with its counts, the keys, putting bag items, skills and magic on
// the bar, picking shortcuts up, moving them and dropping them on the
// battle view, right clicks with each hold, the pet's bar, and the masks
// the mouse and the current command draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/ui/FightDragImages.h"
#include "client/battle/ui/FightShortcutList.h"
#include "client/battle/ui/FightTargetSelection.h"
#include "client/shell/text/CHotKeyTable.h"
#include "engine/image/ekMGFF.h"
#include "tests/client/battle/ui/FightCommandFixture.h"
#include "ui/core/wsInput.h"

namespace {

using fightcmdtest::FightCommand;
using testserver::Record;
using namespace uitest;

// The desktop dialog the bars are built on: it hands their notices on.
class BarsDesktop : public wsDialogBase {
public:
    // The notice is recorded before it is passed on, with the control id first and the code
    // second, the reverse of the parameter order. Until SetUp has set the bars, notices are
    // recorded and go no further.
    void OnCtrlNotify(int code, int ctrlId, wsControl*) override {
        notes.push_back({ctrlId, code});
        if (bars)
            bars->OnCtrlNotify(code, ctrlId);
    }
    // Not owned; null while the bars are being built.
    FightShortcutBars* bars = nullptr;
    std::vector<std::pair<int, int>> notes;
};

// Masks 10 x 10 drawn 2 pixels into a cell: hover cyan, pressed yellow,
// drag source green, current command magenta; the disabled mask covers a
// cell in grey; item icons are blue, skill icons orange, digits red.
constexpr int kDeskX = 100, kDeskY = 300;
// The bars start at x 111 and 393, both at y 341. A mask covers offsets 2 to 11 of a cell, so the
// tests read offset 8, 8 to see a mask or the icon under it, and 20, 20 to see only what covers
// the whole cell.
constexpr int kBarX = kDeskX + 11, kPetBarX = kDeskX + 293, kBarY = kDeskY + 41;

// Bars, target selection and commands all share one pick record and one cursor here, as a shortcut
// lifted from a bar may be dropped by a click on the battle view. Mouse input runs through the
// desk dialog into the bars, and what the bars want done is recorded by the desktop, so a test can
// follow an action from the click to the request sent.
class FightShortcutBarsTest : public fightcmdtest::FightCommandFixture {
protected:
    void SetUp() override {
        FightCommandFixture::SetUp();
        const char* folder = "UIGame/UIFightDesktop/";
        const std::pair<const char*, uint16_t> masks[] = {{"iconmasknormal", kCyan},
                                                          {"iconmaskdown", kYellow},
                                                          {"iconmaskactive", kGreen},
                                                          {"iconmaskattach", kMagenta}};
        // The pictures must be in place before the bars are built and drawn further down.
        for (const auto& m : masks) PutImage(std::string(folder) + m.first, 10, 10, m.second);
        PutImage(std::string(folder) + "iconmaskdisable", 36, 36, kGrey);
        for (int i = 1; i <= 6; ++i) {
            PutImage("UIGame/UIShortcutBar/f" + std::to_string(i), 4, 4, kWhite);
            PutImage("UIGame/UIShortcutBar/Key" + std::to_string(i), 4, 4, kWhite);
        }
        for (const char* stem : {"快捷栏-翻页符上", "快捷栏-翻页符下"})
            for (const char* state : {"(normal)", "(pass)", "(down)", "(distable)"})
                PutImage(std::string(folder) + stem + state, 15, 12, kOrange);
        for (int id : {40, 41, 42, 43}) PutImage("UIGame/Icon/item" + std::to_string(id), 36, 36, kBlue);
        for (int id : {10, 11, 20}) PutImage("UIGame/Icon/learned" + std::to_string(id), 36, 36, kOrange);
        for (int id : {30, 31}) PutImage("UIGame/Icon/skill" + std::to_string(id), 36, 36, kOrange);
        // The digits are loaded as image ids owned by the fixture; the bars only borrow them, and
        // TearDown gives them back.
        for (int d = 0; d < 10; ++d)
            digits[d] = mgr().LoadImage(Image("digit" + std::to_string(d), 5, 7, kRed).c_str(), nullptr);

        ASSERT_EQ(1, dragCache.Init(1 << 20, 8));
        desk = OpenDialog<BarsDesktop>(kDeskX, kDeskY, 500, 90, "FightDesktop");
        ASSERT_NE(nullptr, desk);
        Render(1000);  // past the window's fade-in
        // The binding holds addresses of fixture members, so those have to live as long as the
        // bars do.
        FightShortcutBars::Binding binding;
        binding.data = &data;
        binding.pick = &pick;
        binding.cursor = cursor;
        binding.dragImages = &dragImages;
        binding.digits = digits;
        binding.desktop = &desktop;
        ASSERT_EQ(1, bars.Build(desk, binding));
        // The desk and the desktop both need the bars: the desk to hand on mouse notices, the
        // desktop to clear a slot when a shortcut is dropped on the battle view.
        desk->bars = &bars;
        desktop.bars = &bars;
        selection.Bind(&commands, &desktop, nullptr, &pick, cursor);
    }
    void TearDown() override {
        // The drag ends first, as a failed ASSERT can leave a test with an icon still on the
        // cursor, and the cursor belongs to the base fixture torn down last.
        cursor->EndDrag();
        for (int id : digits) mgr().ReleaseImage(id);
        // The key tables are static, so the defaults one test loads would otherwise still be there
        // for the next.
        CHotKeyTable::DestroyTables();
        FightCommandFixture::TearDown();
    }

    // A pixel of a visible cell of a bar, relative to the cell.
    uint16_t At(int cell, int dx, int dy, int barX = kBarX) {
        // Cells are 36 wide with a gap of 1, so cell 2 of the player's bar starts at 111 + 2 * 37
        // = 185. The cell counts from the left of the shown page and is not a slot number.
        return Pixel(barX + cell * (FightShortcutList::kCellSize + FightShortcutList::kGap) + dx, kBarY + dy);
    }
    // The middle of a cell: 37 per cell and half of 36, so cell 1 gives 111 + 37 + 18 = 166.
    int CellX(int cell, int barX = kBarX) { return barX + cell * 37 + 18; }
    static constexpr int kCellY = kBarY + 18;
    // The slot's {source, value, index}; all -1 for an empty one.
    std::vector<int> Slot(int index) {
        // GetSlot gives null for an empty slot, which has to be caught before its fields are read.
        const SShortcutSlot* s = data.m_Shortcuts.GetSlot(index);
        return s ? std::vector<int>{s->m_nSource, s->m_nValue, s->m_nIndex} : std::vector<int>{-1, -1, -1};
    }
    // Takes the cell's index in the whole matrix, not on the page: for the first cell of page 3 it
    // is 18, where At would want 0.
    std::string CellText(FightShortcutList* list, int cell) { return list->m_matrix.GetCell(cell)->GetText(); }
    // Fills the pick record as if something had been lifted from the given control. The reset
    // clears what an earlier hold left, and no icon is put on the cursor, so only the record is
    // put to the test.
    void Hold(int mode, int kind, int sourceCtrl, int value) {
        pick.Reset();
        const SPickSource from = {0, sourceCtrl, value};
        pick.Set(kind, 1, 1, &from);
        pick.m_nMode = mode;
    }
    // The codes are slot numbers, in the order issued, for one actor: 0 is the player and 1 the
    // pet. The list is not cleared between calls, so it grows through a test. The group is checked
    // for requests of both actors.
    std::vector<int> IssuedCodes(int actor) {
        std::vector<int> codes;
        for (const FightCmdRequest& r : desktop.issued) {
            EXPECT_EQ(kCmdGroupSlot, r.group);
            if (r.actor == actor)
                codes.push_back(r.code);
        }
        return codes;
    }

    int32_t digits[10] = {};
    ekMGFF dragCache;
    FightDragImages dragImages{&dragCache};
    BarsDesktop* desk = nullptr;
    FightShortcutBars bars;
    FightTargetSelection selection;
};

TEST_F(FightShortcutBarsTest, TheBarsStandBesideEachOtherWithTheirKeysAndHiddenMasks) {
    FightShortcutList* list = bars.GetShortcutList();
    FightShortcutList* pet = bars.GetPetSkillList();
    // Places are relative to the desk. The masks stand 2 right of and 2 below their bars, and an
    // id of -1 means that the id is not checked.
    const struct {
        wsControl* control;
        int id, x, y, w, h;
    } places[] = {
        {list, 555, 11, 41, 222, 36},
        {bars.GetPageSelector(), 556, 240, 42, 15, 35},
        {pet, 557, 293, 41, 185, 36},
        {bars.GetShortcutMask(), -1, 13, 43, 222, 36},
        {bars.GetPetSkillMask(), -1, 295, 43, 185, 36},
    };
    for (const auto& p : places) {
        ASSERT_NE(nullptr, p.control) << p.x;
        const ekRect& r = p.control->m_tWndRect;
        // Window rectangles are in screen coordinates with right and bottom edges, so the desk's
        // origin is added and the sizes are worked out from the edges.
        EXPECT_EQ((std::vector<int>{kDeskX + p.x, kDeskY + p.y, p.w, p.h}),
                  (std::vector<int>{r.left, r.top, r.right - r.left, r.bottom - r.top}))
            << p.x;
        if (p.id >= 0) {
            EXPECT_EQ(p.id, p.control->m_nCtrlId);
        }
    }
    // Five pages of six slots. The list is only 222 wide, 6 * 37, so one page is in view at a
    // time.
    EXPECT_EQ(30, list->m_matrix.GetCount());
    EXPECT_EQ(5, pet->m_matrix.GetCount());
    EXPECT_FALSE(bars.GetShortcutMask()->IsVisible());
    EXPECT_FALSE(bars.GetPetSkillMask()->IsVisible());
    Render();
    // The key labels over the first cells of both bars, nothing else.
    EXPECT_EQ(kWhite, At(0, 2, 2));
    EXPECT_EQ(kWhite, At(5, 2, 2));
    EXPECT_EQ(kBlack, At(0, 8, 8));
    EXPECT_EQ(kWhite, At(4, 2, 2, kPetBarX));
    // Offset 5 * 37 = 185 is the first pixel column past the pet bar's width, plus the 2 asked
    // for.
    EXPECT_EQ(kBlack, At(5, 2, 2, kPetBarX)) << "the pet bar has five keys";

    // Off: the disabled masks show and the bar takes no clicks.
    bars.EnablePlayerBar(0);
    bars.EnablePetBar(0);
    Render();
    EXPECT_EQ(kGrey, At(0, 20, 20));
    EXPECT_EQ(kGrey, At(4, 20, 20, kPetBarX));
    // A right click is the one that would issue a command at once, so an empty list afterwards
    // shows that the click was kept from the bar.
    Mouse(kRButtonDown, CellX(0), kCellY);
    Mouse(kRButtonUp, CellX(0), kCellY);
    EXPECT_TRUE(desktop.issued.empty());
    // Turning one bar on must leave the other as it was.
    bars.EnablePlayerBar(1);
    Render();
    EXPECT_EQ(kBlack, At(0, 20, 20));
    EXPECT_EQ(kGrey, At(4, 20, 20, kPetBarX));
}

TEST_F(FightShortcutBarsTest, APageShowsSixSlotsWithCountsFromTwoAndTheKeysUseThem) {
    Bag(0, 40, 1);
    Bag(1, 40, 2);
    Bag(2, 41, 12);
    Learn(true, 1, 10, 1);
    ShortcutSlots& slots = data.m_Shortcuts;
    slots.SetSlot(0, SShortcutSlot::kItem, 1, 0);
    slots.SetSlot(1, SShortcutSlot::kItem, 1, 1);
    slots.SetSlot(2, SShortcutSlot::kItem, 1, 2);
    // A skill slot names a list and a place in it, not the skill's id. The skill learnt above as
    // 10 is found at list 6, place 0, and slot 18 is the first of page 3.
    slots.SetSlot(18, SShortcutSlot::kSkill, 6, 0);
    slots.SetSlot(23, SShortcutSlot::kItem, 1, 5);  // an empty bag place
    bars.RefreshShortcutBar();
    FightShortcutList* list = bars.GetShortcutList();
    EXPECT_EQ("", CellText(list, 0)) << "a single item shows no count";
    EXPECT_EQ("2", CellText(list, 1));
    EXPECT_EQ("12", CellText(list, 2));
    EXPECT_EQ("", CellText(list, 18));
    EXPECT_FALSE(slots.IsSet(23)) << "a slot naming nothing is emptied";
    Render();
    EXPECT_EQ(kBlue, At(0, 8, 8));
    // This is where the last digit of a count would be, so blue here means that only the icon was
    // drawn.
    EXPECT_EQ(kBlue, At(0, 26, 23));
    EXPECT_EQ(kRed, At(1, 26, 23));
    // Counts are aligned to the right: "12" reaches back to offset 19, while a single digit needs
    // only the place at 26.
    EXPECT_EQ(kRed, At(2, 19, 23));
    EXPECT_EQ(kRed, At(2, 26, 23));
    EXPECT_EQ(kBlack, At(3, 8, 8));

    // Page 3 shows slots 18 to 23, since 3 * 6 = 18, and the selector has to follow the page when
    // it is set from code.
    bars.SetShortcutPage(3);
    EXPECT_EQ(3, bars.GetPageSelector()->GetState());
    Render();
    EXPECT_EQ(kOrange, At(0, 8, 8)) << "slot 18 first";
    EXPECT_EQ(kBlack, At(5, 8, 8));
    EXPECT_EQ(1, bars.OnHotKey(FightShortcutBars::kKeyShortcutF1));
    // Slot 23 was emptied above, yet its key still passes the slot on: the bar does not look
    // whether there is something in it.
    EXPECT_EQ(1, bars.OnHotKey(FightShortcutBars::kKeyShortcutF1 + 5));
    EXPECT_EQ((std::vector<int>{18, 23}), IssuedCodes(0));

    CHotKeyTable::LoadDefaults();
    int shiftF5 = 0;
    // The id is looked up by its key text, so the test does not depend on the number. Pages count
    // from 0, so F5 turns to page 4, whose first slot is 4 * 6 = 24.
    for (const auto& e : CHotKeyTable::GetFightTable().GetEntries())
        if (e.second.keyText == "SHIFT+F5")
            shiftF5 = e.first;
    EXPECT_EQ(1, bars.OnHotKey(shiftF5));
    EXPECT_EQ(4, bars.GetShortcutPage());
    EXPECT_EQ(1, bars.OnHotKey(FightShortcutBars::kKeyShortcutF1));
    EXPECT_EQ(24, IssuedCodes(0).back());
    // Pages outside 0-4 are ignored; the selector's notice turns the page.
    bars.SetShortcutPage(5);
    bars.SetShortcutPage(-1);
    EXPECT_EQ(4, bars.GetShortcutPage());
    // The notice carries no page number; the bars read the page from the selector's state, so the
    // state is set first.
    bars.GetPageSelector()->SetState(1);
    EXPECT_EQ(1, bars.OnCtrlNotify(wsTwinButton::kNotifyStep, FightShortcutBars::kPageSelectorId));
    EXPECT_EQ(1, bars.GetShortcutPage());
    EXPECT_EQ(0, bars.OnHotKey(61)) << "no sixth pet key";
    // 554 is none of the bars' three controls, 555 to 557, and a zero says that the notice was not
    // taken.
    EXPECT_EQ(0, bars.OnCtrlNotify(2048, 554));
}

TEST_F(FightShortcutBarsTest, HeldItemsSkillsAndMagicArePutOnTheBar) {
    Bag(3, 40);
    Bag(4, 41);
    Bag(5, 43);  // a kind the bar does not take
    Learn(true, 2, 11, 1);
    Learn(false, 1, 20, 3);
    const std::vector<int> none = {-1, -1, -1};
    // The cases build on each other and must keep their order: "the same again" needs bag place 3
    // already on the bar, and "another item over it" replaces what the first case put down. A
    // refused drop leaves the thing in hand, an accepted one lets it go.
    const struct {
        const char* what;
        int mode, kind, source, value, cell;
        const char* notice;
        std::vector<int> slot;  // the cell's slot afterwards
        bool letGo;
    } cases[] = {
        {"bag item", kPickBagItem, 1, 106, 3, 0, nullptr, {1, 1, 3}, true},
        {"the same again", kPickBagItem, 1, 106, 3, 1, "STR_ALERY_PUT_SHORT", none, false},
        {"not from the bag grid", kPickBagItem, 1, 107, 4, 1, nullptr, none, false},
        {"a kind the bar refuses", kPickBagItem, 1, 106, 5, 1, "STR_CANT_PUT_SHORT", none, false},
        {"an item in use", kPickBagItem, 2, 106, 4, 1, nullptr, none, false},
        {"another item over it", kPickBagItem, 1, 106, 4, 0, nullptr, {1, 1, 4}, true},
        {"equipment", kPickEquipment, 1, 0, 0, 1, "STR_CANT_PUT_EQU_SHORT", none, false},
        {"a skill", kPickSkill, 33, 156, 11, 2, nullptr, {2, 7, 0}, true},
        {"a skill of another list", kPickSkill, 33, 155, 11, 3, nullptr, none, false},
        {"a skill from elsewhere", kPickSkill, 33, 154, 11, 3, nullptr, none, false},
        {"a magic", kPickMagic, 34, 159, 20, 3, nullptr, {3, 10, 0}, true},
        {"a magic from elsewhere", kPickMagic, 34, 162, 20, 4, nullptr, none, false},
        {"targeting", kPickFight, 0, 0, 0, 4, nullptr, none, false},
    };
    for (const auto& c : cases) {
        // Each case starts with a fresh hold, so one still in hand after a refusal does not reach
        // the next.
        Hold(c.mode, c.kind, c.source, c.value);
        bars.OnShortcutDrop(c.cell);
        EXPECT_EQ(c.slot, Slot(c.cell)) << c.what;
        EXPECT_EQ(c.letGo ? kPickNothing : c.mode, pick.m_nMode) << c.what;
        if (c.notice) {
            EXPECT_EQ(2000, NoticeMs()) << c.what;
        }
        // Only this case's own notice may show up, and silent refusals expect an empty list.
        EXPECT_EQ(c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{}, Notices()) << c.what;
    }
    EXPECT_EQ((std::vector<int>{1, 1, 4}), Slot(0)) << "the refused drops left the first cell alone";
    // The comma renders first and then reads the pixel. The test makes no refresh call of its own,
    // so the blue must come from the drop.
    EXPECT_EQ(kBlue, (Render(), At(0, 8, 8))) << "the bar was refreshed";
    EXPECT_EQ(kOrange, At(2, 8, 8));
    EXPECT_TRUE(desktop.issued.empty());
}

TEST_F(FightShortcutBarsTest, ShortcutsArePickedUpMovedAndDroppedOnTheBattleView) {
    Bag(0, 40);
    Learn(true, 1, 10, 1);
    ShortcutSlots& slots = data.m_Shortcuts;
    slots.SetSlot(0, SShortcutSlot::kItem, 1, 0);
    slots.SetSlot(1, SShortcutSlot::kSkill, 6, 0);
    // SetSlot changes only the data; the refresh brings the cells' pictures in line with it.
    bars.RefreshShortcutBar();
    FightShortcutList* list = bars.GetShortcutList();

    bars.OnShortcutDrop(5);
    EXPECT_EQ(kPickNothing, pick.m_nMode) << "an empty cell gives nothing";
    // The same call lifts and drops: with nothing in hand it picks the cell's shortcut up, with
    // one in hand it puts it down.
    bars.OnShortcutDrop(0);
    EXPECT_EQ(kPickShortcut, pick.m_nMode);
    EXPECT_EQ(32, pick.m_nKind);
    EXPECT_EQ(1, pick.m_nCount);
    EXPECT_EQ(1, pick.m_nFlag);
    EXPECT_EQ(555, pick.m_Source.slot);
    // For a shortcut the source value is its slot number, which the next drop needs to find the
    // slot to swap or empty.
    EXPECT_EQ(0, pick.m_Source.value);
    EXPECT_EQ(1, cursor->IsDragging()) << "the icon travels with the cursor";
    EXPECT_EQ(1, cursor->GetDragFrameCount());
    // The travelling icon takes one entry in the drag cache until the drop; an entry kept longer
    // would pile up with each drag.
    EXPECT_EQ(1, dragCache.GetUsedCount());
    EXPECT_EQ(0, list->m_nDragSource);
    Render();
    EXPECT_EQ(kGreen, At(0, 8, 8));

    // Onto a set cell: the two swap.
    bars.OnShortcutDrop(1);
    EXPECT_EQ((std::vector<int>{2, 6, 0}), Slot(0));
    EXPECT_EQ((std::vector<int>{1, 1, 0}), Slot(1));
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_EQ(-1, list->m_nDragSource);
    EXPECT_EQ(0, cursor->IsDragging());
    EXPECT_EQ(0, dragCache.GetUsedCount()) << "the icon let go with the drop";
    // Onto an empty one: it moves.
    bars.OnShortcutDrop(1);
    // The item now sits in slot 1 after the swap, so the call before this lifted it and this one
    // lays it in slot 4.
    bars.OnShortcutDrop(4);
    EXPECT_EQ((std::vector<int>{-1, -1, -1}), Slot(1));
    EXPECT_EQ((std::vector<int>{1, 1, 0}), Slot(4));
    Render();
    EXPECT_EQ(kBlue, At(4, 8, 8));
    EXPECT_EQ(kBlack, At(1, 8, 8));

    // Let go over the battle view: the shortcut is deleted.
    bars.OnShortcutDrop(4);
    // With nobody under the cursor, the click falls on the view itself. It then runs from the
    // selection through the desktop, which notes the slot, to the bars, which empty it.
    selection.SetHovered(-1);
    EXPECT_EQ(1, selection.OnBattleLeftClick());
    EXPECT_EQ(std::vector<int>{4}, desktop.cleared);
    EXPECT_FALSE(slots.IsSet(4));
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_EQ(0, cursor->IsDragging());
    EXPECT_EQ(-1, list->m_nDragSource);
    Render();
    EXPECT_EQ(kBlack, At(4, 8, 8));
    // Valid slots are 0 to 29; a number on either side of that range is ignored.
    bars.ClearShortcutSlot(30);
    bars.ClearShortcutSlot(-1);
    EXPECT_TRUE(slots.IsSet(0));
    // Arranging the bar is a local matter: no request goes out for a lift, a swap or a deletion.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FightShortcutBarsTest, ARightClickUsesTheCellUnlessSomethingIsHeld) {
    Bag(0, 41);  // a bomb
    Learn(true, 1, 10, 1);
    data.m_Shortcuts.SetSlot(0, SShortcutSlot::kItem, 1, 0);
    // With a target already selected, the bomb needs no further click and goes straight to 7, the
    // first record expected below.
    Select(7);
    bars.OnShortcutRightClick(0);
    EXPECT_EQ(std::vector<int>{0}, IssuedCodes(0));

    // A skill waits for its target: the cell's command takes its place.
    Select(255);
    // With 255 selected there is no target to use, so the skill is held back and the cursor
    // changes to show the wait.
    ASSERT_EQ(1, Issue(0, 1, 2, Skill(1, 1, 0)));
    EXPECT_EQ(0x2001, cursor->GetCurrentId());
    bars.OnShortcutRightClick(0);
    EXPECT_EQ(kPickFight, pick.m_nMode);
    EXPECT_EQ(0x1007, cursor->GetCurrentId()) << "now the item waits";
    // Choosing 2 completes the item's command, not the skill's: the skill that was waiting is
    // dropped without a request.
    EXPECT_EQ(1, commands.OnTargetChosen(2));

    // An item held on the cursor is only let go.
    Hold(kPickBagItem, 1, 106, 0);
    bars.OnShortcutRightClick(0);
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_EQ(0x1000, cursor->GetCurrentId());
    // Still two codes after three right clicks, as the third only emptied the hand.
    EXPECT_EQ((std::vector<int>{0, 0}), IssuedCodes(0));
    const std::vector<Record> expected = {FightCommand(7, 0, 0, 0), FightCommand(2, 0, 0, 0)};
    EXPECT_EQ(expected, Requests());
}

TEST_F(FightShortcutBarsTest, ThePetBarShowsTheFightPetsSkillsAndUsesThemByRightClickOrKey) {
    FightShortcutList* pet = bars.GetPetSkillList();
    bars.RefreshPetSkillBar();
    // The key counts as handled even without a fight pet, but nothing is issued.
    EXPECT_EQ(1, bars.OnHotKey(FightShortcutBars::kKeyPetShortcut1));
    EXPECT_TRUE(desktop.issued.empty()) << "no fight pet";

    // Each entry packs the skill's id into the upper 16 bits: 30 << 16 | 2 is 1966082, and its
    // picture is that of skill 30.
    FightPet(501, 10, 10, {30u << 16 | 2, 31u << 16 | 1});
    bars.RefreshPetSkillBar();
    Render();
    EXPECT_EQ(kOrange, At(0, 8, 8, kPetBarX));
    EXPECT_EQ(kOrange, At(1, 8, 8, kPetBarX));
    EXPECT_EQ(kBlack, At(2, 8, 8, kPetBarX));

    // The notice does not say which cell was clicked; the bars read it from the list, so the field
    // is set by hand before the call.
    pet->m_nSelected = 0;
    bars.OnCtrlNotify(CellListCtrl::kNotifyClick, FightShortcutBars::kPetBarId);
    EXPECT_TRUE(desktop.issued.empty()) << "a left click does nothing";
    // Only cell 1 lies on the bar: 5 is one past the last of its five cells and -1 means none, so
    // neither issues anything.
    for (int cell : {1, 5, -1}) {
        pet->m_nRightSelected = cell;
        bars.OnCtrlNotify(CellListCtrl::kNotifyRightClick, FightShortcutBars::kPetBarId);
    }
    EXPECT_EQ(1, bars.OnHotKey(FightShortcutBars::kKeyPetShortcut1));
    // Cell 4 holds no skill, as the pet has two, yet the key is passed on like that of an empty
    // player slot.
    EXPECT_EQ(1, bars.OnHotKey(FightShortcutBars::kKeyPetShortcut5));
    EXPECT_EQ((std::vector<int>{1, 0, 4}), IssuedCodes(1));

    // -1 means that no pet fights; the refresh must then clear the cells, or the old pet's skills
    // would stay on show.
    data.m_Pets.SetFightPetIndex(-1);
    bars.RefreshPetSkillBar();
    Render();
    EXPECT_EQ(kBlack, At(0, 8, 8, kPetBarX));
}

TEST_F(FightShortcutBarsTest, TheMouseOverTheBarReportsAndDrawsItsMasks) {
    Bag(0, 40);
    Learn(true, 1, 10, 1);
    // The tip is given to the skill learnt just above, the last in its list, so the tip text shows
    // which cell the list looked up.
    data.m_Skills.m_Lists[0].back().m_strTooltip = "tip10";
    data.m_Shortcuts.SetSlot(0, SShortcutSlot::kItem, 1, 0);
    data.m_Shortcuts.SetSlot(1, SShortcutSlot::kSkill, 6, 0);
    bars.RefreshShortcutBar();
    FightShortcutList* list = bars.GetShortcutList();
    // Gives the codes of the player's bar since the last call and then clears the notes of every
    // control, so each call covers only its own stretch.
    auto notes = [&] {
        std::vector<int> codes;
        for (const auto& n : desk->notes)
            if (n.first == FightShortcutBars::kShortcutBarId)
                codes.push_back(n.second);
        desk->notes.clear();
        return codes;
    };
    Render();
    // The mouse goes to cell 2 first and then to cell 1, which makes exactly two changes of the
    // hovered cell.
    Move(CellX(2), kCellY);
    Render();
    Move(CellX(1), kCellY);
    EXPECT_EQ(1, list->m_nHover);
    EXPECT_EQ("tip10", list->GetTipLayout().GetText());
    Render();
    EXPECT_EQ(kCyan, At(1, 8, 8));
    const std::vector<int> hovers = notes();
    EXPECT_EQ(2, std::count(hovers.begin(), hovers.end(), 129)) << "each change of the hovered cell";

    // A left press shows the pressed mask; its release picks the slot up.
    Mouse(kLButtonDown, CellX(0), kCellY);
    EXPECT_EQ(-1, list->m_nHover);
    Render();
    EXPECT_EQ(kYellow, At(0, 8, 8));
    EXPECT_EQ(kOrange, At(1, 8, 8)) << "no hover while pressing";
    // The release, not the press, reaches the bars as a click and lifts the shortcut, the same
    // path as OnShortcutDrop above.
    Mouse(kLButtonUp, CellX(0), kCellY);
    EXPECT_EQ(kPickShortcut, pick.m_nMode);
    // A right click while it is held drops the hold; the next one uses it.
    Mouse(kRButtonDown, CellX(0), kCellY);
    Mouse(kRButtonUp, CellX(0), kCellY);
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_TRUE(desktop.issued.empty());
    Mouse(kRButtonDown, CellX(0), kCellY);
    Mouse(kRButtonUp, CellX(0), kCellY);
    EXPECT_EQ(std::vector<int>{0}, IssuedCodes(0));
    // Wheel, double click and leaving are told and change nothing.
    ResetFightPick(&pick);
    Mouse(kInputWheelUp, CellX(0), kCellY);
    Mouse(kInputWheelDown, CellX(0), kCellY);
    Mouse(kLButtonDblClk, CellX(0), kCellY);
    // 105, 380 is still inside the desk but below the bar, which ends at y 377, so the bar sees
    // the mouse leave.
    Move(kDeskX + 5, kDeskY + 80);
    const std::vector<int> codes = notes();
    for (int code : {2048, 2049, 4224, 4225, 130, 2050})
        EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), code)) << code;
    // The one command is from the second right click above; neither the wheel nor the double click
    // added to it.
    EXPECT_EQ(1u, IssuedCodes(0).size());

    // The current command's cell, on either bar.
    bars.SetCurrentCell(kCmdActorPlayer, 2);
    bars.SetCurrentCell(kCmdActorPet, 0);
    Render();
    EXPECT_EQ(kMagenta, At(2, 8, 8));
    EXPECT_EQ(kMagenta, At(0, 8, 8, kPetBarX));
    bars.SetCurrentCell(kCmdActorPlayer, -1);
    // 9 lies beyond the pet bar's five cells and takes its mask away just as -1 does for the
    // player's bar.
    bars.SetCurrentCell(kCmdActorPet, 9);
    Render();
    EXPECT_EQ(kBlack, At(2, 8, 8));
    EXPECT_EQ(kBlack, At(0, 8, 8, kPetBarX));
}

}  // namespace
