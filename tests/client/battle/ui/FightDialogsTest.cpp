// The fight's own small windows: the messenger button window with the
// settings it opens on demand, the desktop start-up button, and their
// creators.
#include <gtest/gtest.h>

#include <string>

#include "client/battle/ui/FightDialogCreators.h"
#include "client/battle/ui/UIQQSys.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"

namespace {

using dialogtest::Rect;
using dialogtest::TestScene;

class FightDialogsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scene.m_pWndMgr = &mgr();
        scene.m_pListener = &listener;
        scene.m_nSceneKind = SceneDialogs::kFightScene;
    }

    uitest::NotifyLog listener;
    TestScene scene;
};

TEST_F(FightDialogsTest, TheMessengerWindowMakesTheSettingsOnceAndDestroysThemWithItself) {
    UIQQSys* qq = mgr().TCreateWindow<UIQQSys>("QQSys", 0, 755, 75, 31, 72);
    wsDialogBase* other = mgr().TCreateWindow<wsDialogBase>("other", 0, 0, 0, 10, 10);
    UISystemSet* settings = qq->OpenSystemSet();
    ASSERT_NE(nullptr, settings);
    EXPECT_STREQ("System", settings->Name());
    EXPECT_EQ(Rect((800 - 322) / 2, (600 - 211) / 2, 322, 211), Rect(settings->m_tWndRect));
    EXPECT_EQ(Rect((800 - 322) / 2 + 45, (600 - 211) / 2 + 8, 252, 22), Rect(settings->m_tCaption));
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_EQ(settings, qq->OpenSystemSet()) << "made only once";

    dialogtest::Journal journal;
    mgr().TDestroyWindow(qq);
    EXPECT_FALSE(mgr().IsWindow(settings));
    ASSERT_FALSE(journal.steps.empty());
    EXPECT_EQ("UISystemSet::ResetFields", journal.steps.front()) << "its control pointers are cleared first";
    EXPECT_TRUE(mgr().IsWindow(other));

    // Destroyed before it ever opened the settings: no further window goes.
    UIQQSys* unopened = mgr().TCreateWindow<UIQQSys>("QQSys", 0, 755, 75, 31, 72);
    mgr().TDestroyWindow(unopened);
    EXPECT_TRUE(mgr().IsWindow(other));
    EXPECT_EQ(1u, mgr().GetNormalList().size());
}

template <class T>
struct Refusing : T {
    int OnCreate() override { return 0; }
};

TEST_F(FightDialogsTest, TheCreatorsPlaceTheFightsButtonsAtTheRightEdge) {
    UIQQSys* qq = nullptr;
    UIFightDesktopStartUp* startUp = nullptr;
    ASSERT_EQ(1, CreateQQSys(scene, qq));
    ASSERT_EQ(1, CreateFightDesktopStartUp(scene, startUp));
    EXPECT_EQ(Rect(800 - 45, 75, 31, 72), Rect(qq->m_tWndRect));
    EXPECT_EQ(kAnchorRight, qq->m_nAnchor);
    EXPECT_EQ(&listener, qq->m_pListener);
    EXPECT_EQ(Rect(800 - 218, 600 - 28, 28, 25), Rect(startUp->m_tWndRect));
    EXPECT_EQ(kAnchorRight | kAnchorBottom, startUp->m_nAnchor);
    EXPECT_EQ(&listener, startUp->m_pListener);
    EXPECT_STREQ("FightDesktopStartUp", startUp->Name());

    ASSERT_EQ(1, CreateHelpDlg(scene));
    UIQQSys* refused = qq;
    EXPECT_EQ(0, (CreateSceneWindow<UIQQSys, Refusing<UIQQSys>>(scene, DialogId::QQSys, refused)));
    EXPECT_EQ(nullptr, refused);
    EXPECT_EQ(1, scene.releases) << "the fight's dialogs go before the creator fails";
    EXPECT_EQ(nullptr, scene.m_pHelpDlg);

    TestScene map;
    map.m_pWndMgr = &mgr();
    UIQQSys* none = nullptr;
    EXPECT_EQ(0, CreateQQSys(map, none)) << "the map scene has no such window";
    mgr().TDestroyWindow(qq);
    mgr().TDestroyWindow(startUp);
}

}  // namespace
