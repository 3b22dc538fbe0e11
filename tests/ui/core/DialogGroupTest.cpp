#include "ui/core/DialogGroup.h"

#include <gtest/gtest.h>

#include "tests/support/ui/UiFixture.h"

namespace {

using namespace uitest;

class DialogGroupTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        group.m_pManager = &mgr();
    }
    DialogGroup group;
};

TEST_F(DialogGroupTest, OnlyLiveWindowsOfTheManagerJoin) {
    wsDialogBase* a = OpenDialog(10, 10, 100, 100, "a");
    DialogGroup lonely;
    EXPECT_EQ(0, lonely.Add(a)) << "no manager";
    EXPECT_EQ(nullptr, lonely.FindFirstVisible());

    wsDialogBase* gone = OpenDialog(20, 20, 100, 100, "gone");
    ASSERT_EQ(1, mgr().TDestroyWindow(gone));
    EXPECT_EQ(0, group.Add(gone));
    EXPECT_EQ(0, group.Add(nullptr));
    EXPECT_EQ(1, group.Add(a));
    EXPECT_EQ(1, group.Add(a));
    EXPECT_EQ(a, group.FindTopVisible());
}

TEST_F(DialogGroupTest, HiddenAndDestroyedMembersAreNotFound) {
    wsDialogBase* a = OpenDialog(10, 10, 100, 100, "a");
    wsDialogBase* b = OpenDialog(20, 20, 100, 100, "b");
    group.Add(a);
    group.Add(b);
    mgr().ShowWindow(a, 0);
    mgr().ShowWindow(b, 0);
    EXPECT_EQ(nullptr, group.FindFirstVisible());
    EXPECT_EQ(nullptr, group.FindTopVisible());

    mgr().ShowWindow(b, 1);
    EXPECT_EQ(b, group.FindTopVisible());
    // Members stay in the group after they are destroyed; the finds skip them.
    mgr().TDestroyWindow(b);
    EXPECT_EQ(nullptr, group.FindTopVisible());
    mgr().ShowWindow(a, 1);
    EXPECT_EQ(a, group.FindFirstVisible());
    group.Remove(a);
    EXPECT_EQ(nullptr, group.FindFirstVisible());
}

TEST_F(DialogGroupTest, TopVisibleIsTheFrontMemberWhateverTheAddresses) {
    wsDialogBase* a = OpenDialog(10, 10, 100, 100, "a");
    wsDialogBase* b = OpenDialog(20, 20, 100, 100, "b");
    wsDialogBase* other = OpenDialog(30, 30, 100, 100, "other");
    group.Add(a);
    group.Add(b);
    // Both orders, so that the front member has the lower address once.
    for (wsDialogBase* front : {a, b, a}) {
        mgr().TBringWindowToTop(front);
        mgr().TBringWindowToTop(other);  // not a member: passed over
        EXPECT_EQ(front, group.FindTopVisible());
    }
}

TEST_F(DialogGroupTest, TopMostMembersAreInFrontAndChildWindowsDoNotLoop) {
    wsDialogBase* normal = OpenDialog(10, 10, 100, 100, "normal");
    wsDialogBase* top = OpenDialog(20, 20, 100, 100, "top", kWndTopMost);
    wsDialogBase* child = OpenDialog(30, 30, 50, 50, "child", 0, top);
    ASSERT_NE(nullptr, child);
    group.Add(normal);
    group.Add(top);
    mgr().TBringWindowToTop(normal);
    EXPECT_EQ(top, group.FindTopVisible());
    // A walk that starts at the child leads back into the top-most list;
    // which member is met last then depends on where the walk starts (the
    // lowest address), but it ends, in front of the normal window.
    group.Add(child);
    wsDialogBase* found = group.FindTopVisible();
    EXPECT_TRUE(found == child || found == top);
}

}  // namespace
