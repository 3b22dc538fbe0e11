// The action driver: when queued actions start, what a frame does with the
// resting states, fallen NPCs fading out, and the screen shake.
#include <gtest/gtest.h>

#include "client/battle/playback/FightActionCode.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/client/battle/playback/PlaybackFixture.h"

namespace {

using playbacktest::PlaybackFixture;

class FightPlaybackTest : public PlaybackFixture {};

TEST_F(FightPlaybackTest, AHeadDueLaterWaitsThenStartsInTheFrameTheClockPassesIt) {
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    Queue(12, Action(kFightDefend, FightAction::kExecute, 500, 900));
    // A frame's pass runs before its own milliseconds join the clock, so these five passes see 0,
    // 100, 200, 300 and 400, all short of the start at 500.
    for (int t = 0; t < 500; t += 100) {
        Frame(100);
        EXPECT_EQ(FighterSlot::kIdle, Slot(12).m_btAction) << t;
    }
    Frame(100);  // the clock stands at 500 when this frame's pass runs
    EXPECT_EQ(kFightDefend, Slot(12).m_btAction);
    EXPECT_EQ(1, Slot(12).m_bDefending);
}

TEST_F(FightPlaybackTest, AnEndInThePastStartsWithOneMillisecond) {
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    Wolf(2, FighterSlot::kKindNpc, 1, 100);
    playback.SetPlaybackClock(1000);
    // Both times lie behind the clock of 1000, so no duration is left to take from them.
    Queue(12, Action(kFightAttack, FightAction::kAdvance, 0, 10, 2));
    Frame(16);  // started: the whole way in 1 ms
    Frame(16);
    float x = 0, y = 0;
    slots.GetActorPosition(12, &x, &y);
    // The second frame brings 16 ms against a way of 1 ms, so the fighter must already stand at
    // the target's front; the tolerance of one pixel covers rounding.
    EXPECT_NEAR(float(Slot(2).m_nFrontX), x, 1.0f);
    EXPECT_NEAR(float(Slot(2).m_nFrontY), y, 1.0f);
}

TEST_F(FightPlaybackTest, TheNextDueActionStartsInTheFrameThePreviousEnds) {
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    Queue(12, Action(kFightDefend, FightAction::kExecute, 0, 100));
    // Due at 50, in the middle of the pose, but it waits behind the head of the queue until that
    // ends at 100.
    Queue(12, Action(kFightEscape, FightAction::kExecute, 50, 400, 0, 9));
    Frame(100);
    EXPECT_EQ(kFightDefend, Slot(12).m_btAction);
    Frame(16);  // clock 100: the pose ends and the escape starts at once
    EXPECT_EQ(kFightEscape, Slot(12).m_btAction);
    // A running action stays at the front of the queue until it ends, so the one entry left is the
    // escape itself.
    EXPECT_EQ(1u, Slot(12).m_Actions.size());
}

TEST_F(FightPlaybackTest, ActionsNothingCouldEndLeaveTheQueueAtOnce) {
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    // No routine would finish code 9, nor a defend in its advance phase below. If they stayed
    // until their end time, they would block the queue for 100000 ms.
    Queue(12, Action(9, FightAction::kExecute, 0, 100000));
    Queue(12, Action(kFightDefend, FightAction::kAdvance, 0, 100000));
    Queue(12, Action(kFightDefend, FightAction::kExecute, 0, 100));
    Frame(16);
    Frame(16);
    Frame(16);
    EXPECT_EQ(kFightDefend, Slot(12).m_btAction);
    // Three frames make 48 ms, so the last defend, 100 ms long, is still running and still queued.
    EXPECT_EQ(1u, Slot(12).m_Actions.size());
    EXPECT_EQ(FightAction::kExecute, Slot(12).m_Actions.front().phase);
}

TEST_F(FightPlaybackTest, ChargingAndChantingShowTheirBars) {
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    Wolf(13, FighterSlot::kKindNpc, 1, 100);
    FighterSlot* chant = slots.GetSlot(12);
    // Nothing is queued here: the frame has only the resting state to work from.
    chant->m_btState = chant->m_btAction = FighterSlot::kIntonating;
    chant->m_nStateTime = 1000;
    chant->m_nStateTotal = 3000;
    FighterSlot* charge = slots.GetSlot(13);
    charge->m_btState = charge->m_btAction = FighterSlot::kCumulating;
    charge->m_nStateTime = 1000;
    scene.fightClock = 2500;
    Frame(16);
    // The bar shows the time since the state began, 2500 - 1000 = 1500; the total of 3000 does not
    // enter the value.
    EXPECT_EQ(1500, slots.GetHpBar(12)->m_nValue);
    EXPECT_EQ(FightPlayback::kWindUpAction, slots.GetActorAction(12));
    EXPECT_EQ(1500, slots.GetHpBar(13)->m_nValue);
}

TEST_F(FightPlaybackTest, AFallenNpcFadesAndLeavesInThe128thFrame) {
    Wolf(3, FighterSlot::kKindNpc, 1, 0);
    slots.GetSlot(3)->m_bDown = 1;
    const int entry = Slot(3).m_nDrawEntry;
    for (int frame = 1; frame < 128; ++frame) {
        playback.FadeDeadFighters(16);
        // Each call takes 2 off, so call 127 leaves 255 - 254 = 1. The next would fall below zero,
        // and the fighter is removed instead.
        ASSERT_EQ(255 - 2 * frame, Slot(3).m_nFadeAlpha) << frame;
        EXPECT_EQ(1, objects.GetRecord(entry)->drawMode);
        EXPECT_EQ(255 - 2 * frame, objects.GetRecord(entry)->drawValue);
    }
    playback.FadeDeadFighters(16);
    EXPECT_EQ(-1, Slot(3).m_nDrawEntry);
    EXPECT_FALSE(Slot(3).HasActor());
    EXPECT_EQ(0, slots.GetHpBar(3)->m_bShown);
}

TEST_F(FightPlaybackTest, TheShakeGoesUpAndDownForNineFrames) {
    const int expected[] = {3, 0, -3, 0, 3, 0, -3, 0, 3};
    for (int i = 0; i < 9; ++i) {
        int d = 99;
        // The ninth call returns false yet still delivers its offset, so a caller must apply the
        // value before it stops.
        EXPECT_EQ(i < 8, playback.ShakeStep(&d)) << i;
        EXPECT_EQ(expected[i], d) << i;
    }
    int d = 99;
    playback.ShakeStep(&d);
    // Had the count run on, the tenth call would have given 0.
    EXPECT_EQ(3, d);  // a new shake starts from rest
}

TEST_F(FightPlaybackTest, IdleTimeGrowsOnlyWhenNoRoutineRuns) {
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    Queue(12, Action(kFightDefend, FightAction::kExecute, 0, 100));
    Frame(16);
    Frame(16);
    EXPECT_EQ(16u, playback.GetIdleTime());  // the first frame only started it
    EXPECT_FALSE(playback.IsIdle());
    // Ten more frames add 160 ms, enough to carry the clock past the pose's end at 100 and empty
    // the queue.
    for (int i = 0; i < 10; ++i) Frame(16);
    EXPECT_TRUE(playback.IsIdle());
}

}  // namespace
