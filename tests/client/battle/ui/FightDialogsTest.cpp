// The fight's own small windows: the messenger button window with its two
// buttons and the settings it opens, the desktop start-up button, and
// their creators.
#include <gtest/gtest.h>

#include <string>

#include "client/battle/ui/FightDialogCreators.h"
#include "client/battle/ui/UIQQSys.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "tests/client/data/TooltipFixture.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"

namespace {

using dialogtest::Rect;
using dialogtest::TestScene;

class FightDialogsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The base set-up has to run before this, because the window manager and the resource
        // folder used here belong to it.
        scene.m_pWndMgr = &mgr();
        scene.m_pListener = &listener;
        scene.m_nSceneKind = SceneDialogs::kFightScene;
        // Every string key is given itself as text, so a test can compare a tip with its key, as
        // with "STR_MAX" below.
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts());
    }

    // Declared ahead of the scene, so it is destroyed after it: the scene keeps a plain pointer to
    // it.
    uitest::NotifyLog listener;
    TestScene scene;
};

TEST_F(FightDialogsTest, TheMessengerWindowMakesTheSettingsOnceAndDestroysThemWithItself) {
    UIQQSys* qq = mgr().TCreateWindow<UIQQSys>("QQSys", 0, 755, 75, 31, 72);
    // A bystander window: it shows that tearing down the messenger window takes its settings along
    // and nothing else.
    wsDialogBase* other = mgr().TCreateWindow<wsDialogBase>("other", 0, 0, 0, 10, 10);
    UISystemSet* settings = qq->OpenSystemSet();
    ASSERT_NE(nullptr, settings);
    EXPECT_STREQ("System", settings->Name());
    // The settings are centred on an 800 x 600 screen: (800 - 322) / 2 = 239 and (600 - 211) / 2 =
    // 194, rounded down. The caption then starts at 284, 202.
    EXPECT_EQ(Rect((800 - 322) / 2, (600 - 211) / 2, 322, 211), Rect(settings->m_tWndRect));
    EXPECT_EQ(Rect((800 - 322) / 2 + 45, (600 - 211) / 2 + 8, 252, 22), Rect(settings->m_tCaption));
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_EQ(settings, qq->OpenSystemSet()) << "made only once";

    // Started only now, so its first step comes from the destruction and not from the opening
    // above.
    dialogtest::Journal journal;
    mgr().TDestroyWindow(qq);
    // From here on the settings pointer is only a value to look up; the window behind it is gone
    // and must not be dereferenced.
    EXPECT_FALSE(mgr().IsWindow(settings));
    ASSERT_FALSE(journal.steps.empty());
    EXPECT_EQ("UISystemSet::ResetFields", journal.steps.front()) << "its control pointers are cleared first";
    EXPECT_TRUE(mgr().IsWindow(other));

    // Destroyed before it ever opened the settings: no further window goes.
    UIQQSys* unopened = mgr().TCreateWindow<UIQQSys>("QQSys", 0, 755, 75, 31, 72);
    mgr().TDestroyWindow(unopened);
    EXPECT_TRUE(mgr().IsWindow(other));
    // One window left means the bystander alone: neither messenger window nor any settings stayed
    // in the list.
    EXPECT_EQ(1u, mgr().GetNormalList().size());
}

TEST_F(FightDialogsTest, TheMessengerWindowsButtonsOpenTheSettingsAndTellTheListener) {
    // One colour per picture, so a single pixel in the middle of a button tells which button is
    // drawn and in which state.
    ImageAt("UIGame/UIFightSysQQ/战斗系统icon(normal).mgff", "sysNormal", 31, 33, uitest::kBlue);
    ImageAt("UIGame/UIFightSysQQ/战斗系统icon(pass).mgff", "sysPass", 31, 33, uitest::kRed);
    ImageAt("UIGame/UIFightSysQQ/战斗好友icon(normal).mgff", "qqNormal", 31, 33, uitest::kGreen);
    UIQQSys* qq = OpenDialog<UIQQSys>(755, 75, 31, 72, "QQSys");
    qq->m_pListener = &listener;
    ASSERT_EQ(1, qq->Build());
    ASSERT_NE(nullptr, qq->m_pSystemButton);
    ASSERT_NE(nullptr, qq->m_pQQButton);
    EXPECT_EQ(Rect(755, 75, 31, 33), Rect(qq->m_pSystemButton->m_tWndRect));
    EXPECT_EQ(Rect(755, 75 + 38, 31, 33), Rect(qq->m_pQQButton->m_tWndRect));
    EXPECT_EQ(1252, qq->m_pSystemButton->m_nCtrlId);
    EXPECT_EQ(1251, qq->m_pQQButton->m_nCtrlId);
    // Here Build has made the settings, without OpenSystemSet being called, which is why they
    // exist but stay hidden.
    UISystemSet* settings = qq->m_pSystemSet;
    ASSERT_NE(nullptr, settings);
    EXPECT_FALSE(settings->IsVisible()) << "made hidden";
    EXPECT_EQ(&listener, settings->m_pListener) << "its notices go where the window's go";
    EXPECT_EQ(Rect((800 - 322) / 2, (600 - 211) / 2, 322, 211), Rect(settings->m_tWndRect));
    for (int id : {UIQQSys::kSettingsGuideId, UIQQSys::kSettingsRestartId}) {
        ASSERT_NE(nullptr, settings->GetControl(id)) << id;
        EXPECT_FALSE(settings->GetControl(id)->m_bEnabled) << id << ": the battle has no use for it";
    }

    wsButton* system = qq->m_pSystemButton;
    // Building again must not replace the controls, or pointers taken earlier would no longer be
    // the window's own.
    EXPECT_EQ(1, qq->Build()) << "a second build keeps what is made";
    EXPECT_EQ(system, qq->m_pSystemButton);
    EXPECT_EQ(settings, qq->m_pSystemSet);

    Render(1000);
    DumpFrame();
    EXPECT_EQ(uitest::kBlue, Pixel(755 + 15, 75 + 16));
    EXPECT_EQ(uitest::kGreen, Pixel(755 + 15, 75 + 38 + 16));
    qq->m_pSystemButton->Enable(0);
    Render();
    EXPECT_EQ(uitest::kBlue, Pixel(755 + 15, 75 + 16)) << "disabled, the resting picture";
    qq->m_pSystemButton->Enable(1);
    // The button is enabled again before the mouse moves in, since a disabled one keeps its
    // resting picture.
    Move(755 + 15, 75 + 16);
    Render();
    EXPECT_EQ(uitest::kRed, Pixel(755 + 15, 75 + 16)) << "under the mouse";

    // Both buttons report to the listener, which hands them back; only
    // "System" acts here.
    Click(755 + 15, 75 + 38 + 16);
    // The lower button was clicked first, so the notes come in the order 1251, 1252. The settings
    // stay hidden meanwhile, because the listener only records.
    Click(755 + 15, 75 + 16);
    ASSERT_EQ(2u, listener.notes.size());
    EXPECT_EQ(1251, listener.notes[0].id);
    EXPECT_EQ(1252, listener.notes[1].id);
    qq->OnCtrlNotify(1, 1251, nullptr);
    EXPECT_FALSE(settings->IsVisible());
    // The system button's notice is a toggle: the first one shows the settings, the next hides
    // them.
    qq->OnCtrlNotify(1, 1252, nullptr);
    EXPECT_TRUE(settings->IsVisible());
    qq->OnCtrlNotify(1, 1252, nullptr);
    EXPECT_FALSE(settings->IsVisible());
    for (int id : {1114, 1115, 1116}) {
        ASSERT_NE(nullptr, settings->GetControl(id));
        EXPECT_FALSE(settings->GetControl(id)->m_bEnabled) << id << ": the screen sizes are locked in the battle";
    }

    // The reset forgets the buttons and destroys the settings; a build
    // after it makes them again.
    qq->Reset();
    EXPECT_EQ(nullptr, qq->m_pSystemButton);
    EXPECT_EQ(nullptr, qq->m_pSystemSet);
    EXPECT_FALSE(mgr().IsWindow(settings));
    // Destroying the window after a reset also covers the case where its buttons and settings are
    // already gone.
    mgr().TDestroyWindow(qq);
}

TEST_F(FightDialogsTest, TheStartUpBarsOpenButtonTellsTheListener) {
    ImageAt("UIGame/UIFightDesktop/快捷栏-最大化(normal).mgff", "maxNormal", 28, 25, uitest::kBlue);
    UIFightDesktopStartUp* bar = OpenDialog<UIFightDesktopStartUp>(582, 572, 28, 25, "FightDesktopStartUp");
    bar->m_pListener = &listener;
    ASSERT_EQ(1, bar->Build());
    ASSERT_NE(nullptr, bar->m_pOpen);
    wsButton* open = bar->m_pOpen;
    EXPECT_EQ(1, bar->Build());
    EXPECT_EQ(open, bar->m_pOpen);
    // The count would be 2 if the second build had added another button beside the first.
    EXPECT_EQ(1, bar->GetControlCount());
    // The button fills the bar's window exactly, so the whole window takes the click.
    EXPECT_EQ(Rect(582, 572, 28, 25), Rect(open->m_tWndRect));
    EXPECT_STREQ("STR_MAX", open->GetTipText());
    Render(1000);
    DumpFrame();
    EXPECT_EQ(uitest::kBlue, Pixel(582 + 14, 572 + 12));
    Click(582 + 14, 572 + 12);
    ASSERT_EQ(1u, listener.notes.size());
    EXPECT_EQ(558, listener.notes[0].id);
    EXPECT_EQ(bar, listener.notes[0].dialog);
    mgr().TDestroyWindow(bar);
}

template <class T>
struct Refusing : T {
    // A zero from OnCreate makes the creation fail, which drives the creator's failure path with
    // an otherwise unchanged dialog.
    int OnCreate() override { return 0; }
};

TEST_F(FightDialogsTest, TheCreatorsPlaceTheFightsButtonsAtTheRightEdge) {
    UIQQSys* qq = nullptr;
    UIFightDesktopStartUp* startUp = nullptr;
    ASSERT_EQ(1, CreateQQSys(scene, qq));
    ASSERT_EQ(1, CreateFightDesktopStartUp(scene, startUp));
    // 800 - 45 = 755 and, for the start-up bar, 800 - 218 = 582 and 600 - 28 = 572: the same
    // places the tests above use.
    EXPECT_EQ(Rect(800 - 45, 75, 31, 72), Rect(qq->m_tWndRect));
    EXPECT_EQ(kAnchorRight, qq->m_nAnchor);
    EXPECT_EQ(&listener, qq->m_pListener);
    EXPECT_EQ(Rect(800 - 218, 600 - 28, 28, 25), Rect(startUp->m_tWndRect));
    EXPECT_EQ(kAnchorRight | kAnchorBottom, startUp->m_nAnchor);
    EXPECT_EQ(&listener, startUp->m_pListener);
    EXPECT_STREQ("FightDesktopStartUp", startUp->Name());

    // The help dialog gives the scene something to release, so its cleared pointer proves that the
    // release really happened.
    ASSERT_EQ(1, CreateHelpDlg(scene));
    // Starts as a copy of a live pointer, so the null afterwards must come from the creator. The
    // original stays in qq for the destruction at the end.
    UIQQSys* refused = qq;
    EXPECT_EQ(0, (CreateSceneWindow<UIQQSys, Refusing<UIQQSys>>(scene, DialogId::QQSys, refused)));
    EXPECT_EQ(nullptr, refused);
    EXPECT_EQ(1, scene.releases) << "the fight's dialogs go before the creator fails";
    EXPECT_EQ(nullptr, scene.m_pHelpDlg);

    // Its scene kind is left at the default, unlike the fixture's scene, and that alone makes the
    // creator refuse.
    TestScene map;
    map.m_pWndMgr = &mgr();
    UIQQSys* none = nullptr;
    EXPECT_EQ(0, CreateQQSys(map, none)) << "the map scene has no such window";
    mgr().TDestroyWindow(qq);
    mgr().TDestroyWindow(startUp);
}

}  // namespace
