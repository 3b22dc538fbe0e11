// The parts the dialog folders share: the notes of the operations still to
// come, the bag listener adapter, the sub-window records, the equipment
// slot check and the window table's places and settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerEquip.h"
#include "client/dialogs/common/ChangeAdapter.h"
#include "tests/support/client/DialogCalls.h"
#include "client/dialogs/common/ItemSlotChecks.h"
#include "client/dialogs/common/TeardownJournal.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"

namespace {

using Strings = std::vector<std::string>;
using dialogtest::Rect;

// Checks small pieces that dialogs are assembled from: a bounded list of call notes, an adapter
// that turns listener notices into member calls, records that hold a window, a slot test and the
// making of windows from rows. Much of it is about lifetime: an adapter must leave its registry
// when rebound or destroyed, and a window record must go by what the manager knows before it
// destroys anything. Notes and teardown steps can flow into one watched vector. Placement is
// tested first as plain arithmetic, then through a real window.
TEST(DialogCalls, NotesNameTheirNumbersAndKeepTheLatest) {
    DialogCalls calls("UIX");
    calls.StandIn("Show", {1});
    calls.StandIn("ShowAt", {3, -4});
    calls.StandIn("Refresh");
    EXPECT_EQ((Strings{"Show(1)", "ShowAt(3,-4)", "Refresh"}), calls.List());
    EXPECT_EQ(1, calls.Count("Show")) << "a longer name is another operation";
    EXPECT_EQ("Refresh", calls.Last());

    // Ten more notes than fit: i starts at 0, so the last one is kKeep + 9, and the earliest are
    // dropped, the three from above among them.
    for (int i = 0; i < DialogCalls::kKeep + 10; ++i)
        calls.StandIn("Tick", {i});
    EXPECT_EQ(size_t(DialogCalls::kKeep), calls.List().size()) << "a long session keeps only the latest";
    EXPECT_EQ("Tick(" + std::to_string(DialogCalls::kKeep + 9) + ")", calls.Last());

    // The notes join the teardown journal while it is watched, in order
    // with the members' steps.
    Strings journal;
    // From here until Watch(nullptr) both sources append to the local vector, the notes with their
    // owner's name in front and the journal steps as given. The pointer must be taken back before
    // the vector goes out of scope.
    TeardownJournal::Watch(&journal);
    calls.StandIn("Destroy");
    TeardownJournal::Journal("UIX money box");
    TeardownJournal::Watch(nullptr);
    calls.StandIn("Unwatched");
    TeardownJournal::Journal("unwatched step");
    EXPECT_EQ((Strings{"UIX::Destroy", "UIX money box"}), journal);
}

struct Owner {
    void Changed() { ++changed; }
    int changed = 0;
};

TEST(ChangeAdapter, ForwardsTheNoticeAndNeverOutlivesItsRegistration) {
    ListenerRegistry<IChangeListener> bag, other;
    Owner owner;
    {
        // The null arguments leave the other notices without a handler, so OnChanged2 must be
        // accepted and dropped instead of being called through null.
        ChangeAdapter<Owner> adapter(&owner, &Owner::Changed, nullptr, nullptr);
        adapter.Bind(&bag);
        bag.Notify([](IChangeListener* l) {
            l->OnChanged();
            l->OnChanged2();  // no second notice: nothing
        });
        EXPECT_EQ(1, owner.changed);

        adapter.Bind(&other);
        EXPECT_EQ(0u, bag.Size()) << "binding again leaves the first registry";
        EXPECT_EQ(1u, other.Size());
    }
    EXPECT_EQ(0u, other.Size()) << "a destroyed adapter leaves no listener behind";
}

class WindowHoldersTest : public uitest::UiFixture {};

TEST_F(WindowHoldersTest, RecordsDestroyTheirWindowOnceAndOnlyWhileTheManagerKnowsIt) {
    UISysModalQuantity box;
    box.m_pManager = &mgr();
    box.m_pWindow = mgr().TCreateWindow<wsDialogBase>("Quant", 0, 0, 0, 10, 10);
    // Parent and window are the same pointer here, so Destroy has to clear both or one would
    // dangle.
    box.m_pParent = box.m_pWindow;
    box.m_nValue = 7;
    wsDialogBase* held = box.m_pWindow;
    // The result tells whether a window was really destroyed: 1 here, 0 below where none is left.
    EXPECT_EQ(1, box.Destroy());
    EXPECT_FALSE(mgr().IsWindow(held));
    EXPECT_EQ(nullptr, box.m_pWindow);
    EXPECT_EQ(nullptr, box.m_pParent);
    EXPECT_EQ(0, box.m_nValue);
    EXPECT_EQ(&mgr(), box.m_pManager) << "the manager stays for the next box";

    // A window the manager already destroyed is only forgotten.
    wsDialogBase* gone = mgr().TCreateWindow<wsDialogBase>("gone", 0, 0, 0, 10, 10);
    ASSERT_EQ(1, mgr().TDestroyWindow(gone));
    // This pointer is stale and may be compared but not followed, so the record has to rely on the
    // manager's answer.
    box.m_pWindow = gone;
    EXPECT_EQ(0, box.Destroy());
    EXPECT_EQ(nullptr, box.m_pWindow);

    // Kept outside the block because ref and its own pointer are gone by the time of the check.
    wsDialogBase* sub = nullptr;
    {
        wsDialogRef ref;
        ref.m_pManager = &mgr();
        ref.m_pWindow = sub = mgr().TCreateWindow<wsDialogBase>("sub", 0, 0, 0, 10, 10);
    }
    EXPECT_FALSE(mgr().IsWindow(sub)) << "the record destroys its window when it goes";
}

TEST(ItemSlotChecks, OnlySlotsZeroToNineThatHoldAnItemAreFilled) {
    CPlayerEquip equip;
    // State 1 makes the slot count as filled. Slots 0 and 9 are in range but left as constructed,
    // while -1 and 10 lie just outside it.
    equip.GetSlotRecord(3)->m_nState = 1;
    struct Case {
        int slot;
        bool filled;
    } cases[] = {{-1, false}, {0, false}, {3, true}, {9, false}, {10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.filled, IsEquipSlotFilled(c.slot, &equip)) << "slot " << c.slot;
    EXPECT_FALSE(IsEquipSlotFilled(3, nullptr));
}

TEST(WindowTable, AxesFollowTheDesktopAndTheWindowsSize) {
    // FromEnd counts from the far edge and leaves the size out: 1024 - 520 = 504. The halved forms
    // drop the remainder before a shift is added: (768 - 295) / 2 = 236, then 236 + 40 = 276.
    struct Case {
        PlaceAxis axis;
        int desktop, size, want;
    } cases[] = {
        {At(7), 1024, 1, 7},
        {FromEnd(-520), 1024, 240, 504},
        {Half(-401), 768, 401, 183},
        {Half(-324, -10), 1024, 324, 340},
        {Half(-295, 40), 768, 295, 276},
        {Centre(), 1024, 263, 380},
        {Centre(), 800, 900, -50},  // divided as integers, towards zero
        {Centre(), 601, 0, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, PlaceOnAxis(c.axis, c.desktop, c.size)) << c.desktop << " " << c.size;
}

class WindowTableTest : public uitest::UiFixture {};

TEST_F(WindowTableTest, AWindowIsMadeHiddenAtItsPlaceWithTheRowsSettings) {
    ImageAt("UIGame/rows/bg.mgff", "bg", 40, 30, uitest::kRed);
    uitest::NotifyLog listener;
    const WindowRow row{"Row", FromEnd(-100), Centre(), 80, 60, kRowListener | kRowDesktopParent,
                        kAnchorRight | kAnchorBottom, "UIGame\\rows\\bg.mgff", {5, 6, 70, 20}};
    // On a 1000 x 700 desktop the row lands at 1000 - 100 = 900 and (700 - 60) / 2 = 320. The
    // caption is given relative to the window, so {5, 6} becomes (905, 326).
    wsDialogBase* w = MakeWindow<wsDialogBase>(&mgr(), row, 1000, 700, &listener);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(Rect(900, 320, 80, 60), Rect(w->m_tWndRect));
    EXPECT_STREQ("Row", w->Name());
    EXPECT_FALSE(w->IsVisible());
    EXPECT_EQ(mgr().GetDesktop(), w->m_pParent);
    EXPECT_EQ(kAnchorRight | kAnchorBottom, w->m_nAnchor);
    EXPECT_GE(w->m_nBackImage, 1);
    EXPECT_EQ(Rect(905, 326, 70, 20), Rect(w->m_tCaption));
    EXPECT_EQ(0, w->m_bShowTitle);
    EXPECT_EQ(&listener, w->m_pListener);

    // Without kRowListener the listener passed in must be left out, and w is passed as parent to
    // show that kWndTip overrides it. A null picture leaves the background at -1.
    const WindowRow tip{"Tip", At(100), At(200), 0, 0, kWndTip, 0, nullptr, {}};
    wsDialogBase* t = MakeWindow<wsDialogBase>(&mgr(), tip, 800, 600, &listener, w);
    ASSERT_NE(nullptr, t);
    EXPECT_TRUE(mgr().IsTipWindow(t));
    EXPECT_EQ(nullptr, t->m_pParent) << "an overlay window has no parent";
    EXPECT_EQ(nullptr, t->m_pListener) << "the row asks for no listener";
    EXPECT_EQ(-1, t->m_nBackImage);
    EXPECT_EQ(nullptr, MakeWindow<wsDialogBase>(nullptr, tip, 800, 600));
}

}  // namespace
