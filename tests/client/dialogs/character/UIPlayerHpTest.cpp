// The fight UI's HP plate list: hiding only the entries with an id,
// destroying every window it holds, and an empty list.
#include <gtest/gtest.h>

#include "client/dialogs/character/UIPlayerHp.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsWndMgr.h"

namespace {

class UIPlayerHpTest : public uitest::UiFixture {
protected:
    PlayerHpEntry Entry(const char* name, int id) {
        PlayerHpEntry e;
        e.manager = &mgr();
        e.window = mgr().TCreateWindow<wsDialogBase>(name, 0, 0, 0, 70, 30);
        e.id = id;
        e.words[0] = 5;
        mgr().ShowWindow(e.window, 1);
        return e;
    }
};

TEST_F(UIPlayerHpTest, HideAllHidesOnlyEntriesWithAnIdAndDestroyAllFreesEveryWindow) {
    UIPlayerHp plates;
    plates.m_Entries = {Entry("a", 3), Entry("b", -1), Entry("c", 0)};
    plates.m_nCount = 3;
    wsDialogBase* windows[] = {plates.m_Entries[0].window, plates.m_Entries[1].window, plates.m_Entries[2].window};

    plates.HideAll();
    EXPECT_FALSE(windows[0]->IsVisible());
    EXPECT_TRUE(windows[1]->IsVisible()) << "an entry without an id keeps its window";
    EXPECT_FALSE(windows[2]->IsVisible());

    // One window already gone elsewhere is not destroyed twice.
    mgr().TDestroyWindow(windows[2]);
    plates.DestroyAll();
    for (wsDialogBase* w : windows)
        EXPECT_EQ(0, mgr().IsWindow(w));
    EXPECT_TRUE(plates.m_Entries.empty());
    EXPECT_EQ(0, plates.m_nCount);
}

TEST_F(UIPlayerHpTest, DestroyAllOnAnEmptyListOnlyResetsTheCount) {
    UIPlayerHp plates;
    plates.m_nCount = 4;
    wsDialogBase* other = mgr().TCreateWindow<wsDialogBase>("other", 0, 0, 0, 10, 10);
    plates.DestroyAll();
    EXPECT_EQ(0, plates.m_nCount);
    EXPECT_EQ(1, mgr().IsWindow(other));
    plates.HideAll();  // nothing to hide, nothing touched
    EXPECT_EQ(1, mgr().IsWindow(other));
}

}  // namespace
