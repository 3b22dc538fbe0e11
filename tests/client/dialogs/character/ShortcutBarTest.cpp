// The shortcut bar: pages and keys, what a drop on a cell does by what is
// held, right clicks on each kind of shortcut, the wide and narrow
// layouts, and the refresh that waits for the player's lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/CPlayerEquip.h"
#include "client/data/ShortcutSlots.h"
#include "client/data/SkillLists.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/ShortcutControls.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/controls/wsButton.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using tooltiptest::ItemRow;

// Drives a shortcut bar built on real windows by sending it its controls' notifications, and reads
// back what changed. SetUp writes the item rows, loads them and ties the bag, the equipment, the
// skill lists and the slots together; Make then creates the dialogs over those objects and must
// run before a window pointer is used. A test fills the shared cursor pick as if something were
// held, releases or right-presses on a cell, and checks the slots, the pick, the notices and the
// requests.
enum : int { kPotion = 5001, kWand = 5002, kCardItem = 5003, kBagItemKind2064 = 5004 };

class ShortcutBarTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The rows have to be written before Load reads the table. The second number of each added
        // row is the item kind, by which the bar decides whether a shortcut may be made and may
        // stay.
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(kPotion, 1024, "potion"),
                                  ItemRow(kWand, 2049, "wand"), ItemRow(kCardItem, 2080, "card"),
                                  ItemRow(kBagItemKind2064, 2064, "lure")});
        Load();
        boxtest::WriteBoxImages(dir());
        bartest::WriteBarImages(dir());
        player.m_Info.m_wLevel = 10;
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(20);
        equip.Init(&tables, &tooltip);
        slots.Init(&bag, &skills, &magics);
        // The second number is the level: this entry's 3 is the count the refresh test expects on
        // the skill's cell.
        skills.m_Lists[0].push_back({1, 3, "strike", "UIGame\\Icon\\strike.mgff", "a strike"});
        magics.m_Lists[0].push_back({1, 2, "fire", "UIGame\\Icon\\fire.mgff", "a fire"});
        // With these three flags set a refresh goes ahead; the refresh test clears one of them to
        // make it wait.
        for (int f : {CPlayerDataState::kBagLoaded, CPlayerDataState::kSkillLevelsLoaded,
                      CPlayerDataState::kMagicLevelsLoaded})
            state.m_bFlags[f] = 1;
        sound.Publish();
        Connect();
    }
    // The desktop size is set before the windows exist because the bar picks its layout from it:
    // the same 266 by 59 request ends up elsewhere on a 640 by 480 desktop.
    void Make(int width = 800, int height = 600) {
        mgr().SetDesktopSize(width, height);
        desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
        equipDlg = mgr().TCreateWindow<CUIEquipDlg>("EquipDlg", 0, 5, 5, 55, 205);
        ASSERT_EQ(1, equipDlg->Create(&bag, &equip, nullptr, nullptr, desc, &mgr(), &client));
        EquipSceneLinks links;
        // The equipment dialog and the bar get the same pick, so what one of them lifts the other
        // can take.
        links.pick = &pick;
        equipDlg->SetSceneLinks(links);
        book = mgr().TCreateWindow<UIMagicSkill>("MagicSkill", 0, 280, 100, 240, 401);
        bar = mgr().TCreateWindow<UIShortcutBar>("ShortcutBar", 0, 200, 0, 266, 59);
        ASSERT_EQ(1, bar->Create(&state, &slots, equipDlg, book, desc, &bag));
        ShortcutBarLinks barLinks;
        barLinks.pick = &pick;
        // The lambda reads the member at each call, so a test can open or close the stall after
        // Make.
        barLinks.stallOpen = [this] { return stall; };
        bar->SetLinks(barLinks);
        // Taking the requests empties the record, so a test sees only what its own steps send.
        Requests();
    }
    // A left release or right press on a cell of the shown page.
    void Drop(int cell) {
        *bar->m_pList->GetCurrentCell() = cell;
        // The notification goes straight to the handler, without mouse coordinates; the handler
        // finds the cell in the list's current cell, which is why that is written first.
        bar->OnCtrlNotify(wsIconSlotList::kNotifyRelease, UIShortcutBar::kListId, bar->m_pList);
    }
    void RightClick(int cell) {
        *bar->m_pList->GetCurrentCell() = cell;
        bar->OnCtrlNotify(wsIconSlotList::kNotifyRightPress, UIShortcutBar::kListId, bar->m_pList);
    }
    // Replaces whatever was held. The source carries the id of the list or control the thing came
    // from and its position there; the mode is written after Set, so the value given here is the
    // one that stands.
    void Hold(int mode, int kind, int sourceId, int value) {
        const SPickSource source{0, sourceId, value};
        pick.Set(kind, 1, 1, &source);
        pick.m_nMode = mode;
    }
    void HoldBagItem(int position) { Hold(CUIEquipDlg::kModeBag, CUIEquipDlg::kPickBagItem, 106, position); }
    std::vector<uint16_t> Types() {
        std::vector<uint16_t> types;
        for (const testserver::Record& r : Requests()) types.push_back(r.type);
        return types;
    }
    // The bag position an item shortcut names, -1 for another slot.
    int ItemAt(int slot) {
        // An item shortcut keeps a bag page counted from 1 and an index within its 20 positions:
        // value 1 with index 2 is position 2, value 2 with index 3 would be 23. The null check
        // lets a slot number without an entry also give -1.
        const SShortcutSlot* s = slots.GetSlot(slot);
        return s && s->m_nSource == SShortcutSlot::kItem ? (s->m_nValue - 1) * 20 + s->m_nIndex : -1;
    }

    uitest::RecordingSound sound;
    CPlayerBag bag;
    CPlayerEquip equip;
    SkillList skills;
    MagicList magics;
    ShortcutSlots slots;
    CPlayerDataState state;
    CursorPickState pick;
    // The window manager creates these windows and destroys them; the pointers are null until Make
    // fills them.
    ItemDescDlg* desc = nullptr;
    CUIEquipDlg* equipDlg = nullptr;
    UIMagicSkill* book = nullptr;
    UIShortcutBar* bar = nullptr;
    int stall = 0;
};

TEST_F(ShortcutBarTest, PagesKeysAndArrows) {
    Make();
    bag.SetSlot(4, kPotion, 3, 0);
    bag.GetSlot(4)->m_nKind = 1024;
    // A page holds six slots, so the slot is (page - 1) * 6 + key - 1: page 3 with F1 gives 12,
    // page 5 with F6 gives 29, the last slot of the fifth page.
    slots.SetSlot(12, SShortcutSlot::kItem, 1, 4);
    slots.SetSlot(29, SShortcutSlot::kItem, 1, 4);
    // F1 on page 3 uses slot 12; F6 on page 5 slot 29; a key on an empty
    // slot nothing. The potion waits for its target.
    const struct {
        int page, key;
        bool used;
    } cases[] = {{3, 1, true}, {5, 6, true}, {1, 1, false}, {3, 2, false}};
    for (const auto& c : cases) {
        // Without the reset a potion left waiting by the row before would make an unused key look
        // used.
        pick.Reset();
        bar->SetPage(c.page);
        bar->TriggerSlotByKey(c.key);
        EXPECT_EQ(c.used ? 4 : 0, pick.m_nKind) << c.page << " F" << c.key;
    }
    // Page 1 shows slots 0-5: the list's first item shown is 6 (p - 1).
    bar->SetPage(3);
    // Paging counts pages from 0, so page 3 is 2, and 2 * 6 is its first slot, 12.
    EXPECT_EQ(2, bar->m_pList->GetPaging()->current);

    // The arrows wrap: up on page 1 is page 5, down on page 5 page 1.
    bar->SetPage(1);
    bar->m_pFlip->m_nValue = 4;  // as the up part leaves it from 0
    // The handler takes the page from the button's value plus one, so the value is set first: 4
    // gives page 5, and 0 below gives page 1.
    bar->OnCtrlNotify(wsTwinButton::kNotifyStep, UIShortcutBar::kFlipId, bar->m_pFlip);
    EXPECT_EQ(5, bar->GetPage());
    bar->m_pFlip->m_nValue = 0;
    bar->OnCtrlNotify(wsTwinButton::kNotifyStep, UIShortcutBar::kFlipId, bar->m_pFlip);
    EXPECT_EQ(1, bar->GetPage());
}

TEST_F(ShortcutBarTest, ADropOnACellByWhatIsHeld) {
    Make();
    bag.SetSlot(2, kPotion, 1, 0);
    bag.SetSlot(3, kPotion, 1, 0);
    bag.SetSlot(5, kWand, 1, 0);
    // Kept for the refusal table, where a held sword has to bring the tip notice.
    bag.SetSlot(6, 1001, 1, 0);  // a sword: no shortcut

    HoldBagItem(2);
    Drop(0);
    EXPECT_EQ(2, ItemAt(0));
    // An accepted drop empties the hand; a refused one keeps the pick, which is how the checks
    // below tell the two apart.
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    // The same item again, an unfit one, a worn one: refused and held.
    const struct {
        int mode, kind, value;
        const char* notice;
    } refusals[] = {{CUIEquipDlg::kModeBag, 1, 2, "STR_SHORT_NO_IQU"},
                    {CUIEquipDlg::kModeBag, 1, 6, "STR_SHORT_TIP"},
                    {CUIEquipDlg::kModeEquip, 23, 2, "STR_SHORT_NO_ITEM"}};
    // Cell 1 stays empty through all three rows, so no refusal can come from the cell itself. The
    // first row depends on cell 0 already naming bag position 2.
    for (const auto& r : refusals) {
        Hold(r.mode, r.kind, 106, r.value);
        Drop(1);
        EXPECT_EQ(2000, NoticeMs()) << r.notice;
        EXPECT_EQ(std::vector<std::string>{r.notice}, Notices());
        EXPECT_EQ(r.mode, pick.m_nMode) << "still held";
        EXPECT_FALSE(slots.IsSet(1));
    }
    pick.Reset();

    // Skills and magic keep their list id less 149.
    Hold(UIShortcutBar::kModeSkill, UIShortcutBar::kPickSkill, 155, 0);
    Drop(1);
    Hold(UIShortcutBar::kModeMagic, UIShortcutBar::kPickMagic, 159, 0);
    Drop(2);
    ASSERT_TRUE(slots.IsSet(1) && slots.IsSet(2));
    // 155 - 149 = 6 for the first skill list, and 159 - 149 = 10 for the first magic list; the
    // entry's position in its list is the index.
    EXPECT_EQ((std::vector<int>{SShortcutSlot::kSkill, 6, 0}),
              (std::vector<int>{slots.GetSlot(1)->m_nSource, slots.GetSlot(1)->m_nValue, slots.GetSlot(1)->m_nIndex}));
    EXPECT_EQ(10, slots.GetSlot(2)->m_nValue);

    // A shortcut dropped on its own cell stays, on a set cell swaps.
    Drop(0);
    // With an empty hand, a release on a set cell picks that shortcut up. The next release on the
    // same cell puts it down again.
    EXPECT_EQ(UIShortcutBar::kModeShortcut, pick.m_nMode);
    Drop(0);
    EXPECT_EQ(2, ItemAt(0));
    Drop(0);
    // The shortcut lifted from cell 0 lands on the skill in cell 1, and the skill moves back to
    // cell 0, so neither is lost.
    Drop(1);
    EXPECT_EQ(2, ItemAt(1));
    EXPECT_EQ(SShortcutSlot::kSkill, slots.GetSlot(0)->m_nSource);

    // Kind 2049 passes the drop and goes at the refresh it brings.
    HoldBagItem(5);
    Drop(3);
    EXPECT_FALSE(slots.IsSet(3));
    // The empty hand proves the drop was accepted: a refusal would have left the wand held and
    // brought a notice.
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
}

TEST_F(ShortcutBarTest, RightClicksUseItemsOnlyAndNotInAStall) {
    Make();
    bag.SetSlot(2, kPotion, 1, 0);
    slots.SetSlot(0, SShortcutSlot::kItem, 1, 2);
    slots.SetSlot(1, SShortcutSlot::kSkill, 6, 0);
    slots.SetSlot(2, SShortcutSlot::kMagic, 10, 0);
    // The slots were filled behind the bar's back, so it has to read them again before its cells
    // are clicked.
    bar->RefreshSlots();
    RightClick(1);
    RightClick(2);
    EXPECT_EQ((std::vector<std::string>{"STR_SHORT_NO_SKILL", "STR_SHORT_NO_MAGIC"}), Notices());
    stall = 1;
    RightClick(0);
    // The same click succeeds a few lines on with the stall closed, so the stall alone stopped
    // this one.
    EXPECT_EQ(0, pick.m_nKind);
    stall = 0;
    RightClick(0);
    EXPECT_EQ(4, pick.m_nKind) << "the potion waits for its target";
    EXPECT_EQ(IconSlotCell::kRightSelected, bar->m_pList->GetCell(0)->state);
    // Holding something, a right press lets it go.
    RightClick(3);
    // Cell 3 is empty, so the press can only have cancelled the waiting potion.
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    // Choosing the potion sends nothing by itself, as it still waits for a target.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ShortcutBarTest, TheRefreshWaitsForTheListsAndDropsWhatMayNotStay) {
    Make();
    bag.SetSlot(2, kBagItemKind2064, 1, 0);
    slots.SetSlot(0, SShortcutSlot::kItem, 1, 2);
    slots.SetSlot(1, SShortcutSlot::kSkill, 6, 0);
    // Neither slot holds magic, yet the missing magic levels hold back the whole refresh, so the
    // item of kind 2064 stays for now.
    state.m_bFlags[CPlayerDataState::kMagicLevelsLoaded] = 0;
    bar->RefreshSlots();
    EXPECT_TRUE(slots.IsSet(0)) << "the magic levels have not come";
    state.m_bFlags[CPlayerDataState::kMagicLevelsLoaded] = 1;
    bar->RefreshSlots();
    EXPECT_FALSE(slots.IsSet(0));
    // Value 6 with index 0 leads to list 155, the first skill list, and its first entry, whose
    // level is 3.
    EXPECT_EQ(3, bar->m_pList->GetItem(1)->count) << "the skill's level";
}

TEST_F(ShortcutBarTest, WideAndNarrowLayouts) {
    const struct {
        int width, height;
        ekRect rect;
        int closeShown;
    } cases[] = {{800, 600, {200, 0, 466, 59}, 1}, {640, 480, {0, 432, 266, 480}, 0}};
    for (const auto& c : cases) {
        Make(c.width, c.height);
        EXPECT_EQ(c.rect.left, bar->m_tWndRect.left) << c.width;
        EXPECT_EQ(c.rect.top, bar->m_tWndRect.top) << c.width;
        EXPECT_EQ(c.rect.right, bar->m_tWndRect.right) << c.width;
        EXPECT_EQ(c.rect.bottom, bar->m_tWndRect.bottom) << c.width;
        EXPECT_EQ(c.closeShown, bar->m_pClose->IsVisible()) << c.width;
        // The flags follow the layout just as the close button does: 1 when wide, 0 when narrow.
        EXPECT_EQ(c.closeShown, bar->m_nFlags) << c.width;
        Render();
        DumpFrame();
        if (c.width >= 800) {
            // Folding hides the list and shows the open button in its place; pressing that button
            // brings the list back.
            bar->OnCtrlNotify(wsButton::kNotifyClick, UIShortcutBar::kCloseId, bar->m_pClose);
            EXPECT_FALSE(bar->m_pList->IsVisible());
            EXPECT_TRUE(bar->m_pOpen->IsVisible());
            Render();
            DumpFrame();
            bar->OnCtrlNotify(wsButton::kNotifyClick, UIShortcutBar::kOpenId, bar->m_pOpen);
            EXPECT_TRUE(bar->m_pList->IsVisible());
        } else {
            EXPECT_FALSE(bar->m_pOpen->IsVisible()) << "never folded";
        }
        // The next round's Make creates windows with the same names, so all four of this round
        // have to go first.
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(bar), static_cast<wsDialogBase*>(book),
                                static_cast<wsDialogBase*>(equipDlg), static_cast<wsDialogBase*>(desc)})
            mgr().TDestroyWindow(w);
    }
}

}  // namespace
