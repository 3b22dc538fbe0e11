// The character and pet dialogs as their creators find them: the starting
// values of each class, what their teardown gives back, and the pet detail
// windows they make on demand.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "client/data/CPlayerBag.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/character/UIPetBank.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetFightDesktop.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "client/data/ShortcutSlots.h"
#include "client/data/CPlayerDataState.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/NullImageSource.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/tabledata/TableWriter.h"
#include "ui/controls/wsIconList.h"

namespace {

using dialogtest::Rect;

// Makes character and pet windows through the test window manager and checks the field values a
// new window starts with, what Reset or TDestroyWindow gives back, and which windows or controls a
// window creates by itself. Make builds each window with the same name and rectangle, so a case
// only names its class. The shortcut bar and the own effect list get their pictures or table
// written into the test folder before Create runs. The teardown tests plant small counting objects
// or a journal first and read them once the window has let go.
class CharacterDialogsTest : public uitest::UiFixture {
public:
    // The cases make their windows through it.
    template <class T>
    T* Make() {
        // The manager keeps the window, so a case may leave it undestroyed; the pointer is dead
        // once TDestroyWindow has taken it.
        return mgr().TCreateWindow<T>("dlg", 0, 10, 10, 100, 100);
    }
};

// Works for plain arrays and containers alike, as it only loops over values that convert to
// int32_t. An empty one passes.
template <class Array>
bool AllAre(const Array& values, int32_t v) {
    for (int32_t x : values)
        if (x != v)
            return false;
    return true;
}

TEST_F(CharacterDialogsTest, EachClassStartsWithItsOwnValues) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so the fixture comes in as the argument. Its type is the
        // fixture class and not the class TEST_F derives from it, and C++ refuses a protected
        // member through such a reference: Make has to stay public.
        std::function<void(CharacterDialogsTest&)> check;
    } cases[] = {
        {"UIHeadImage",
         [](CharacterDialogsTest& t) {
             UIHeadImage* d = t.Make<UIHeadImage>();
             EXPECT_EQ(800, d->m_nScreenWidth);
             EXPECT_EQ(600, d->m_nScreenHeight);
             EXPECT_EQ(255, d->m_nPlayTimeState) << "not determined: the first update sets the picture";
             EXPECT_FALSE(d->IsPKMode());
             EXPECT_FALSE(d->IsRobDartMode());
             EXPECT_EQ(1, d->Create(1024, 768));
             EXPECT_EQ(1024, d->m_nScreenWidth) << "the size Create is given replaces the start";
             EXPECT_EQ(768, d->m_nScreenHeight);
         }},
        {"UIPetBaseProperty",
         [](CharacterDialogsTest& t) {
             UIPetBaseProperty* d = t.Make<UIPetBaseProperty>();
             EXPECT_EQ(1, d->m_bActionsAllowed);
             // -1 stands for "no image held"; the release test below depends on these entries
             // being skipped.
             EXPECT_TRUE(AllAre(d->m_nSkillImages, -1));
             EXPECT_EQ(nullptr, d->m_pCommand);
             EXPECT_TRUE(d->m_SkillImageCache.empty());
         }},
        {"UIMagicSkill",
         [](CharacterDialogsTest& t) {
             UIMagicSkill* d = t.Make<UIMagicSkill>();
             EXPECT_EQ(0, d->m_nSceneKind) << "until its creator says which scene";
             EXPECT_EQ(1, d->m_nPrimary);
             EXPECT_EQ(-1, d->m_nHoverList);
             EXPECT_EQ(-1, d->m_nHoverEntry);
         }},
        {"CUIEquipDlg",
         [](CharacterDialogsTest& t) {
             CUIEquipDlg* d = t.Make<CUIEquipDlg>();
             EXPECT_EQ(0, d->m_nSceneKind);
             EXPECT_TRUE(AllAre(d->m_nSelected, -1));
         }},
        {"UIShortcutBar",
         [](CharacterDialogsTest& t) {
             UIShortcutBar* d = t.Make<UIShortcutBar>();
             EXPECT_EQ(-1, d->BackgroundId());
             EXPECT_EQ(-1, d->SmallBackgroundId());
             EXPECT_EQ(-1, d->m_nHoverSlot);
             EXPECT_EQ(-1, d->m_nHoverControl);
             EXPECT_EQ(1, d->GetPage());
         }},
        {"CUIPlayerDescry",
         [](CharacterDialogsTest& t) {
             CUIPlayerDescry* d = t.Make<CUIPlayerDescry>();
             EXPECT_TRUE(AllAre(d->m_nIds, -1));
             for (const SBagSlot& slot : d->m_Slots)
                 EXPECT_FALSE(slot.IsUsed());
             EXPECT_TRUE(AllAre(d->m_Info.m_nValues, 0));
         }},
        {"UIEffectList",
         [](CharacterDialogsTest& t) {
             UIEffectList* d = t.Make<UIEffectList>();
             EXPECT_EQ(-1, d->m_nSelectedId);
             EXPECT_EQ(-1, d->m_nSelectedPosition);
             EXPECT_EQ(-1, d->m_nHoverIndex);
             EXPECT_EQ(-1, d->m_nTipIndex);
             for (const UIEffectList::FighterStat& stat : d->m_Stats)
                 EXPECT_TRUE(AllAre(stat.m_nWords, 0));
             // The digit in a setter's name is the index into m_nWords and the position is the row
             // in m_Stats, so this call lands in m_Stats[19].m_nWords[1]. Row 19 is the last one:
             // 20 and -1 lie just outside the range and must be dropped.
             d->SetFighterStat1(19, 77);
             d->SetFighterStat3(20, 5);  // no such position
             d->SetFighterStat0(-1, 5);
             EXPECT_EQ(77, d->m_Stats[19].m_nWords[1]);
             // Still 0, so the write to position 20 was not clamped into the last row.
             EXPECT_EQ(0, d->m_Stats[19].m_nWords[3]);
         }},
        {"UIPetProperty", [](CharacterDialogsTest& t) { EXPECT_EQ(-1, t.Make<UIPetProperty>()->m_nSelected); }},
    };
    for (const Case& c : cases) {
        // A failed EXPECT does not stop the loop, so the trace tells which class a message belongs
        // to.
        SCOPED_TRACE(c.name);
        c.check(*this);
    }
}

// Counts what a window gives back through its image source.
struct ReleaseLog : uitest::NullImageSource {
    void ReleaseImage(int id) override { released.insert(id); }
    // A multiset keeps repeats, so an id given back twice would show up as a difference.
    std::multiset<int> released;
};

// The count lives outside the object, so it can still be read after the object is deleted.
struct CountedCommand : UIPetBaseProperty::Command {
    explicit CountedCommand(int* gone) : m_pGone(gone) {}
    ~CountedCommand() override { ++*m_pGone; }
    int* m_pGone;
};

TEST_F(CharacterDialogsTest, APetDetailWindowGivesBackOnlyTheSkillImagesItHolds) {
    UIPetBaseProperty* d = Make<UIPetBaseProperty>();
    int gone = 0;
    d->m_pCommand.reset(new CountedCommand(&gone));
    ReleaseLog log;
    // The ids 7 and 12 are made up. With the log as image source they are only recorded and never
    // reach the manager, which did not hand them out.
    d->m_pImageSource = &log;
    d->m_nSkillImages[2] = 7;
    d->m_nSkillImages[9] = 12;
    d->Reset();
    // Exactly the two ids set above: the entries left at -1 cause no release call.
    EXPECT_EQ((std::multiset<int>{7, 12}), log.released);
    EXPECT_TRUE(AllAre(d->m_nSkillImages, -1));
    EXPECT_EQ(1, gone) << "the command object is deleted";
    // The manager must be the source again before the real image is loaded and the window
    // destroyed; otherwise the log would swallow that release and the manager's image would stay
    // held.
    d->m_pImageSource = &mgr();

    // Through the window manager, the real images come back with the window
    // (the fixture checks that every image was given back).
    const std::string path = Image("skill", 8, 8, uitest::kRed);
    d->m_nSkillImages[4] = mgr().LoadImage(path.c_str(), nullptr);
    ASSERT_GE(d->m_nSkillImages[4], 1);
    EXPECT_EQ(1, mgr().TDestroyWindow(d));
}

TEST_F(CharacterDialogsTest, PetRowsOpenTheirDetailWindowOnceAndTakeItAlong) {
    // The pet window's rows open theirs only for a pet (its own test).
    UIPetProperty* pets = Make<UIPetProperty>();
    // No pet has been given to this window, so there is nothing to open and the call returns null.
    // The fight desktop below behaves the same.
    EXPECT_EQ(nullptr, pets->OpenPetDetails(1));

    UIPetFightDesktop* bar = Make<UIPetFightDesktop>();
    EXPECT_EQ(nullptr, bar->OpenPetDetails(2));

    UIPetBank* bank = Make<UIPetBank>();
    // Unlike the two windows above, the bank opens its detail window without any pet being set.
    UIPetBaseProperty* banked = bank->OpenPetProperty(UIPetBank::kCarried);
    ASSERT_NE(nullptr, banked);
    EXPECT_STREQ("CUIPetBankPetProperty", banked->Name());
    EXPECT_EQ(Rect(170, 100, 460, 400), Rect(banked->m_tWndRect));
    EXPECT_EQ(0, banked->m_bActionsAllowed) << "a banked pet is only looked at";

    // Only the three owners are destroyed here; the bank has to take the detail window it opened
    // along.
    mgr().TDestroyWindow(pets);
    mgr().TDestroyWindow(bar);
    mgr().TDestroyWindow(bank);
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(banked)})
        EXPECT_FALSE(mgr().IsWindow(w));
}

TEST_F(CharacterDialogsTest, TheShortcutBarLetsGoOfTheBagBeforeItsBaseGoes) {
    bartest::WriteBarImages(dir());
    CPlayerBag bag;
    CPlayerDataState state;
    ShortcutSlots slots;
    UIShortcutBar* bar = Make<UIShortcutBar>();
    ASSERT_EQ(1, bar->Create(&state, &slots, Make<CUIEquipDlg>(), Make<UIMagicSkill>(), Make<ItemDescDlg>(), &bag));
    // Create has registered one listener with the bag, the one the notification below reaches.
    EXPECT_EQ(1u, bag.ItemListeners().Size());
    // All three flags are raised before the notification, so the refresh runs with bag, skill
    // levels and magic levels marked as loaded.
    for (int flag : {CPlayerDataState::kBagLoaded, CPlayerDataState::kSkillLevelsLoaded,
                     CPlayerDataState::kMagicLevelsLoaded})
        state.m_bFlags[flag] = 1;
    // The bag was just made and holds nothing, so this item shortcut points at an empty position
    // and the refresh has to clear it.
    slots.SetSlot(0, SShortcutSlot::kItem, 1, 0);
    bag.ItemListeners().Notify([](IChangeListener* l) { l->OnChanged(); });
    EXPECT_FALSE(slots.IsSet(0)) << "the bar refreshed: the shortcut of the empty bag position went";
    bar->TCreateControl<dialogtest::BaseMark>("mark", 0, 0, 1, 1);
    // Watching starts only now, so the journal holds nothing but steps of the teardown.
    dialogtest::Journal journal;
    mgr().TDestroyWindow(bar);
    // The adapter's note must come before the base's: while the base destructor deletes the
    // controls, the bag can no longer call into a half-destroyed bar.
    EXPECT_EQ((std::vector<std::string>{"UIShortcutBar adapter", "base"}), journal.steps);
    // The bag outlives the bar here, so a listener left behind would be called on a deleted object
    // at the next notification.
    EXPECT_EQ(0u, bag.ItemListeners().Size());
}

TEST_F(CharacterDialogsTest, TheOwnEffectListMakesItsTwoIconListsOnce) {
    ASSERT_TRUE(tabledata::WriteTable(dir().path(), tabledata::kEffectListPath, tabledata::EffectListFile()));
    UISelfEffectList* d = Make<UISelfEffectList>();
    ASSERT_EQ(1, d->Create());
    ASSERT_NE(nullptr, d->m_pPetList);
    ASSERT_NE(nullptr, d->m_pList);
    EXPECT_EQ(Rect(10, 10, 93, 114), Rect(d->m_pPetList->m_tWndRect));
    EXPECT_EQ(Rect(145, 18, 93, 114), Rect(d->m_pList->m_tWndRect));
    // Both lists get the same options, with 23 pixel cells; the drawing test of the effect lists
    // counts its rows and columns in that size.
    for (wsIconList* list : {d->m_pPetList, d->m_pList}) {
        EXPECT_EQ(0, list->m_bShowLabels);
        EXPECT_EQ(0, list->m_bPressLight);
        EXPECT_EQ(1, list->m_bActive) << "the third option stays";
        EXPECT_EQ(23, list->m_nRowHeight);
        EXPECT_EQ(23, list->m_nCellWidth);
        EXPECT_EQ(23, list->m_nLabelX);
    }
    // A second Create succeeds without adding controls: the count stays at the two lists.
    EXPECT_EQ(1, d->Create());
    EXPECT_EQ(2, d->GetControlCount()) << "made only when missing";

    // Reset has to remove the controls as well as clear the pointers. If only the pointers went,
    // the next Create would find them null and add a second pair beside the first.
    d->Reset();
    EXPECT_EQ(nullptr, d->m_pPetList);
    EXPECT_EQ(0, d->GetControlCount()) << "a list Reset forgets does not stay behind";
    mgr().TDestroyWindow(d);
}

}  // namespace
