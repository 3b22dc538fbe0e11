/*
 * Plays magic 1 through GameMagic and checks the slots it hands out, the references it holds on
 * the source's entry and its movement towards a target. The fixture publishes a silent sound
 * object, prepares the source and the effect set, then joins them before a test plays anything.
 */
#include <gtest/gtest.h>

#include "base/ekObjectImpl.h"
#include "base/ekRegistry.h"
#include "include/I3DAudio.h"
#include "client/world/GameMagic.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/client/world/WorldFixture.h"
#include "tools/devices/Quiet3DAudio.h"

namespace {

// A 3D-sound object that plays nothing, published once as the client's.
class SilentSound final : public ekObjectImpl<SilentSound, devices::Quiet3DAudio> {
public:
    static constexpr const char* kInterfaceName = "I3DAudio";
    static constexpr int kVersion = 1;

};

void PublishSound() {
    // The static runs the lambda on the first call only, so later tests do not register a second
    // object under the name.
    static const bool once = [] {
        ekCreateRegistry();
        ekGetRegistry()->RegisterObject(new SilentSound, "I3DAudio");
        return true;
    }();
    (void)once;
}

// The sample folder's magic 1 ("Sample") on the main scene's set.
class MagicEffectTest : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        PublishSound();
        ASSERT_EQ(1, source.Init());
        ASSERT_EQ(1, magic.Init(&objects));
        magic.SetMagicSource(&source);
    }

    ekMagicSource source;
    ekObjectMgr objects;
    GameMagic magic;
};

TEST_F(MagicEffectTest, PlayingKeepsTheStageAndRefusesOthersQuietly) {
    const int slot = magic.PlayEffect(1, 0, 2, GameMagic::kPlayState);
    ASSERT_EQ(0, slot);
    EXPECT_EQ(2, magic.GetEffect(slot)->GetState());
    EXPECT_EQ(1, magic.GetSlot(slot)->key);
    EXPECT_EQ(5, objects.GetRecord(magic.GetSlot(slot)->drawRecord)->kind);

    log.clear();
    // Stages 3 and -1 are refused without a log line, a live effect or a reference; the unknown
    // magic 51 below does log.
    for (int stage : {3, -1}) EXPECT_EQ(-1, magic.PlayEffect(1, 0, stage, GameMagic::kPlayState));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(1, magic.GetLiveCount());
    EXPECT_EQ(1, source.GetEntry(magic.GetEffect(slot)->GetProjectIndex())->references);

    EXPECT_EQ(-1, magic.PlayEffect(51, 0, 0, GameMagic::kPlayState));
    EXPECT_TRUE(log.has("播放51法术效果失败"));
    magic.RemoveAt(slot);
    EXPECT_EQ(0, source.GetEntry(0)->references);
}

TEST_F(MagicEffectTest, StepsStopWithinAPixelOfTheDestination) {
    const int slot = magic.PlayEffect(1, 0, 1, GameMagic::kPlayState);
    ekMagicObj* m = magic.GetEffect(slot);
    ASSERT_NE(nullptr, m);
    m->SetPosition(0, 0);
    m->SetTarget(100, 0);
    m->SetSpeed(1000);
    // At speed 1000, a step of 50 moves 1000 * 50 / 1000 = 50 pixels.
    magic.SetEffectParam(slot, 50);
    EXPECT_FLOAT_EQ(50, m->GetX());
    m->SetPosition(99.5f, 0.5f);
    // The target is half a pixel away on each axis, so x stays at 99.5.
    magic.SetEffectParam(slot, 50);
    EXPECT_FLOAT_EQ(99.5f, m->GetX());
    // No effect lives in the next slot; the call must simply return.
    magic.SetEffectParam(slot + 1, 50);
}

}  // namespace
