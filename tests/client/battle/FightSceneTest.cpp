/*
 * Drives the battle scene through its life, from Init over Enter and Leave to ReleaseScene, and
 * judges it by what it asked of the objects around it. The UI, the commands, the audio and the map
 * scene each record their calls as strings, so the tests compare both what was called and in which
 * order. Init must have returned 1 before a test enters the scene. References on the task manager
 * and the marker's shared table show whether the scene gave back what it took.
 */
#include <gtest/gtest.h>

#include "tests/client/battle/FightSceneFixture.h"

namespace {

using fighttest::FightSceneFixture;

// The outer rows have a place in front of them: 2 gives 7, and 17 gives 12. The inner rows 5 to 14
// are in front already and give -1, as do numbers outside 0 to 19.
TEST(FightScene, FrontRowPositions) {
    for (int p = 0; p < 5; ++p) EXPECT_EQ(p + 5, FrontRowPosition(p)) << p;
    for (int p = 5; p < 15; ++p) EXPECT_EQ(-1, FrontRowPosition(p)) << p;
    for (int p = 15; p < 20; ++p) EXPECT_EQ(p - 5, FrontRowPosition(p)) << p;
    EXPECT_EQ(-1, FrontRowPosition(-1));
    EXPECT_EQ(-1, FrontRowPosition(20));
}

TEST_F(FightSceneFixture, ANullServiceBlockIsLoggedAndTouchesNothing) {
    EXPECT_EQ(0, scene->Init(&tasks, nullptr));
    EXPECT_EQ(0, scene->Init(nullptr, nullptr));
    EXPECT_TRUE(log.has("clGameFightRender::Init(task,pbase):Invalid param!"));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_TRUE(commands.calls.empty());
    // A count still at 1 shows that the parameters are checked before Init takes a reference.
    EXPECT_EQ(1, tasks.GetRefCount());
}

TEST_F(FightSceneFixture, InitMakesEveryModuleAndTheDefaultTarget) {
    ASSERT_EQ(1, Init());
    EXPECT_EQ("Init 800x600", ui.calls.at(0));
    EXPECT_EQ("Init", commands.calls.at(0));
    EXPECT_EQ(2, scene->GetDefaultTarget());
    EXPECT_EQ(1, scene->GetRoundFinished(0));
    EXPECT_EQ(20, scene->GetAfloat().GetEntryCount());
    EXPECT_EQ(&scene->GetSlots(), TargetMarker::State().table);
    EXPECT_FALSE(scene->GetNameTag().IsShown());

    // A mirrored view's default target is the same place on the other side.
    Setup(testserver::FightSetupRecord(-1, 3, 255, {Costar(12)}));
    ASSERT_TRUE(scene->GetMirror().Mirrored());
    ASSERT_EQ(1, Init());
    EXPECT_EQ(17, scene->GetDefaultTarget());
}

TEST_F(FightSceneFixture, AFailedUiOrCommandManagerFailsInit) {
    ui.initResult = 0;
    EXPECT_EQ(0, Init());
    EXPECT_TRUE(log.has("初始化战斗界面管理器失败!"));
    // Put back to success so that the next Init can fail only through the command manager.
    ui.initResult = 1;

    commands.initResult = 0;
    EXPECT_EQ(0, Init());
    EXPECT_TRUE(log.has("clGameFightRender::Init():CmdManager module init failed!"));
    commands.initResult = 1;

}

TEST_F(FightSceneFixture, EnterPausesTheMapMusicAndLeaveResumesItAfterTheBattleMusic) {
    ASSERT_EQ(1, Init());
    fighttest::RecordingMapScene map;
    scene->SetMapScene(&map);
    scene->Enter(3);
    EXPECT_EQ(std::vector<std::string>{"Pause 3"}, audio.calls);
    EXPECT_EQ(std::vector<std::string>{"lend"}, map.calls);
    // The fight dialogs come up, then the newbie help's battle tips.
    EXPECT_EQ((std::vector<std::string>{"Enter", "BattleHelp"}),
              std::vector<std::string>(ui.calls.end() - 2, ui.calls.end()));
    EXPECT_EQ("Clear", commands.calls.back());
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);

    // Leave stops this channel before it resumes the map music, and then sets it to -1.
    scene->SetMusicChannel(9);
    scene->Leave(3);
    EXPECT_EQ((std::vector<std::string>{"Pause 3", "Stop 9", "Resume 3"}), audio.calls);
    EXPECT_EQ(-1, scene->GetMusicChannel());
    // Back to the map, the detached chat stays.
    EXPECT_EQ(std::vector<std::string>{"lend"}, map.calls);
    // The status bonuses go before the fight dialogs hide.
    EXPECT_EQ((std::vector<std::string>{"ClearStatusBonuses", "Leave"}),
              std::vector<std::string>(ui.calls.end() - 2, ui.calls.end()));

    // Back to the login it goes, and the trade dialog hides.
    scene->Enter(3);
    scene->Leave(1);
    // The list has grown since the start of the test: one "lend" for each of the two Enters, then
    // the three calls that only Leave(1) makes.
    EXPECT_EQ((std::vector<std::string>{"lend", "lend", "destroy chat", "hide trade", "hide map dialog"}), map.calls);

    // Without map music nothing is paused.
    mapMusic = -1;
    audio.calls.clear();
    scene->Enter(3);
    scene->Leave(3);
    EXPECT_TRUE(audio.calls.empty());
}

TEST_F(FightSceneFixture, ReleaseGivesBackWhatInitTook) {
    ASSERT_EQ(1, Init());
    EXPECT_GT(tasks.GetRefCount(), 1);
    scene->ReleaseScene();
    EXPECT_EQ(1, tasks.GetRefCount());
    // The marker's state outlives the scene, so a table left in it would point to slots that are
    // gone.
    EXPECT_EQ(nullptr, TargetMarker::State().table);
    EXPECT_EQ(0, scene->GetAfloat().GetEntryCount());
}

}  // namespace
