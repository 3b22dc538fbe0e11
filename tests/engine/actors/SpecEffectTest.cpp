/*
 * Tests effects read from a config file, shadows chosen by type and direction, and a few flags,
 * all drawn into a small pixel buffer. ekSpecEffect is used through static calls and keeps its
 * state between them, so the fixture sets the image source before each test and releases
 * everything afterwards. Loading fills the tables, Update() moves frames on by elapsed time, and
 * drawing uses the frame reached, except that a PK flag takes its frame from the caller's counter.
 * Effects are numbered by load order, and bit sets pick them by that number.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/raster/ekPixelBufferOps.h"
#include "engine/actors/ekSpecEffect.h"
#include "tests/engine/FakeImages.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace {

using unitdata::EffectRecord;

struct BufferFree {
    void operator()(ekPixelBuffer* b) const { ekFreePixelBuffer(&b); }
};

class SpecEffectTest : public ::testing::Test {
protected:
    // Flags and shadows are found by fixed paths, not through the config, so their images are
    // added for every test. Pixel colours rise with the frame number, which lets a test read off
    // the frame drawn. Only type 3, direction 5 has its own shadow.
    SpecEffectTest() : dir(true), screen(ekCreatePixelBuffer(32, 64, 32)) {
        ekClearPixelBuffer(screen.get());
        ekSpecEffect::SetImageSource(&images);
        images.Add("object\\magic\\FreePKFlag.mgff", 5, FakeFrame{2, 2, 0x1000, 1, 1, 0, 0});
        images.Add("object\\magic\\FreePKFlag(friend).mgff", 3, FakeFrame{2, 2, 0x2000, 0, 0, 0, 0});
        images.Add("UIGame\\TeamLeader.mgff", 4, FakeFrame{1, 1, 0x3000, 0, 0, 0, 0});
        images.Add("UIGame\\UIStall\\StallFlag.mgff", 2);
        images.Add("object\\magic\\shadow\\shadow.mgff", 1, FakeFrame{1, 1, 0x0100, 0, 0, 0, 0});
        images.Add("object\\magic\\shadow\\SHADOW_3_5.mgff", 1, FakeFrame{1, 1, 0x0200, 0, 0, 0, 0});
    }
    ~SpecEffectTest() override {
        // Release() hands images back to the source, so it must run before the source is cleared.
        // The images member still exists at this point.
        ekSpecEffect::Release();
        ekSpecEffect::SetImageSource(nullptr);
    }
    void WriteConfig(const std::string& text) { unitdata::WriteFile(dir.file("ResLib/effect.ini"), text); }
    uint16_t At(int x, int y) const { return screen->rows[y][x]; }

    ektest::TempDir dir;
    FakeImages images;
    std::unique_ptr<ekPixelBuffer, BufferFree> screen;
};

TEST_F(SpecEffectTest, LoadsFieldsByPositionWithLaterRecordDefaults) {
    images.Add("object\\magic\\glow.mgff", 4);
    images.Add("object\\magic\\fire.mgff", 6);
    // The two-field record below has no name, so its path becomes this one. Without the image,
    // adding the effect would fail and the load with it.
    images.Add("object\\magic\\.mgff", 1);
    images.Add("object\\magic\\fast.mgff", 5);
    WriteConfig("// effects\n" + EffectRecord(0, 10, 0, 0, "glow") + EffectRecord(3, 0, 1, 1, "fire") +
                "9, 10;\n" + EffectRecord(2, 2000, 0, 1, "fast"));
    ektest::ReportCapture log;
    ASSERT_EQ(1, ekSpecEffect::LoadAll(52428800));
    EXPECT_EQ(52428800u, images.budget);
    EXPECT_EQ(1000, images.handleCount);
    ASSERT_EQ(4, ekSpecEffect::GetEffectCount());

    const ekEffectRecord* glow = ekSpecEffect::GetEffect(0);
    // 10 frames per second give 1000 / 10 = 100 ms a frame.
    EXPECT_EQ(100, glow->period);
    EXPECT_EQ(0, glow->front);
    EXPECT_EQ(0, glow->additive);
    EXPECT_EQ(4, glow->frameCount);
    EXPECT_EQ(400, glow->duration);

    // Numbered by position, not by its 3; fps 0 counts as 1.
    const ekEffectRecord* fire = ekSpecEffect::GetEffect(1);
    EXPECT_EQ(1000, fire->period);
    EXPECT_EQ(1, fire->front);
    EXPECT_EQ(1, fire->additive);
    EXPECT_EQ(6, fire->frameCount);

    // Two fields: logged, added with front 0 and additive 1 (the default
    // after the first record) and an empty name.
    const ekEffectRecord* shortRec = ekSpecEffect::GetEffect(2);
    EXPECT_EQ(100, shortRec->period);
    EXPECT_EQ(0, shortRec->front);
    EXPECT_EQ(1, shortRec->additive);
    EXPECT_TRUE(log.has("Error data record in effect index file!"));

    // 2000 fps would be a period of 0.
    EXPECT_EQ(1, ekSpecEffect::GetEffect(3)->period);
    EXPECT_TRUE(log.has("ekSpecEffect::LoadEffectConfig(effect.ini): 4 effect loaded!"));
}

TEST_F(SpecEffectTest, RefusesBadRecords) {
    images.Add("object\\magic\\a.mgff", 1);
    // Each case makes the load return 0: a sixth field, a blank field, a missing image, and a
    // quoted field where a number belongs. The last follows a good record, which does not save the
    // load. A record with too few fields, as in the test above, is only logged.
    struct Case { std::string text, message; } cases[] = {
        {"1,2,3,4,a,5;", "Too much data in one record!"},
        {"1,,3,4,a;", "error data in record 0!"},
        {"1,2,0,0,missing;", "Call AddEffect() error!"},
        {"1,2,0,0,a;\n1,2,\"\",0,a;", "Load index data failed!"},
    };
    for (const Case& c : cases) {
        WriteConfig(c.text);
        ektest::ReportCapture log;
        EXPECT_EQ(0, ekSpecEffect::LoadEffectConfig("effect.ini")) << c.text;
        EXPECT_TRUE(log.has(c.message)) << c.text;
    }
    EXPECT_EQ(0, ekSpecEffect::LoadEffectConfig(""));
    EXPECT_EQ(0, ekSpecEffect::LoadEffectConfig("absent.ini"));
}

TEST_F(SpecEffectTest, UpdateAdvancesByPeriodAndAlwaysEnds) {
    images.Add("object\\magic\\a.mgff", 5);
    ASSERT_EQ(1, ekSpecEffect::AddEffect("a", 100, 0, 0));
    ASSERT_EQ(1, ekSpecEffect::AddEffect("a", 0, 0, 0));  // made 1 ms
    ekSpecEffect::Update(250);
    const ekEffectRecord* e = ekSpecEffect::GetEffect(0);
    // A frame ends only when more than its period has passed: 250 ms make two steps and leave 50.
    EXPECT_EQ(2, e->frame);
    EXPECT_EQ(50, e->elapsed);
    ekSpecEffect::Update(50);  // 100 is not past the period
    EXPECT_EQ(2, e->frame);
    // The 100 ms already held plus 400 make 500. Four steps leave 100, which is not past the
    // period, and frame 2 + 4 = 6 wraps to 1 of 5.
    ekSpecEffect::Update(400);  // 450: four more, wrapping
    EXPECT_EQ(1, e->frame);

    ekSpecEffect::Update(1000000000);
    const ekEffectRecord* fast = ekSpecEffect::GetEffect(1);
    EXPECT_EQ(1, fast->elapsed);
    EXPECT_LT(fast->frame, 5);
}

TEST_F(SpecEffectTest, UpdateTakesAStallUpToTheIntLimit) {
    images.Add("object\\magic\\a.mgff", 5);
    ASSERT_EQ(1, ekSpecEffect::AddEffect("a", 100, 0, 0));
    ekSpecEffect::Update(50);
    // The sum exceeds INT32_MAX, so it needs more than 32 bits. The steps come to (2147483697 - 1)
    // / 100 = 21474836; the - 1 keeps an exact multiple of the period from counting as past it.
    ekSpecEffect::Update(INT32_MAX);  // 2147483697 ms: 21474836 frames on, 97 ms left
    const ekEffectRecord* e = ekSpecEffect::GetEffect(0);
    EXPECT_EQ(97, e->elapsed);
    EXPECT_EQ(21474836 % 5, e->frame);
    ekSpecEffect::Update(INT32_MAX);
    EXPECT_GT(e->elapsed, 0);
    EXPECT_LE(e->elapsed, 100);
}

TEST_F(SpecEffectTest, FarFrameOffsetsCancelOrDrawNothing) {
    // Offsets as a file may hold them: only their sum places the frame.
    struct Case {
        int left, anchor;
        bool drawn;
    } cases[] = {
        {0x7FFFFFF0, 0x7FFFFFEE, true},            // left - anchor = 2
        {INT32_MIN + 3, INT32_MIN + 1, true},      // 2 again
        {INT32_MAX, INT32_MIN, false},             // 2^32 - 1 to the right
        {INT32_MIN, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        images.Add("object\\magic\\far.mgff", 1, FakeFrame{1, 1, 0x0777, c.anchor, 0, c.left, 0});
        ekClearPixelBuffer(screen.get());
        // Drops the effect of the case before, so that number 0 is the one added next, opened with
        // the new offsets.
        ekSpecEffect::Release();
        ASSERT_EQ(1, ekSpecEffect::AddEffect("far", 100, 0, 0));
        ekSpecEffect::DrawEffect(ekSpecEffect::GetEffect(0)->handle, 5, 3, screen.get(), 0);
        ekSpecEffect::DrawEffect(ekSpecEffect::GetEffect(0)->handle, 5, 3, screen.get(), 1);
        // In the drawn cases 3 plus the offset of 2 gives 5. A difference of 2^32 - 1 does not fit
        // in 32 bits, where wrapping would turn it into -1 and bring the pixel back on screen.
        EXPECT_EQ(c.drawn, At(5, 5) != 0) << c.left << " " << c.anchor;
    }
}

TEST_F(SpecEffectTest, ShadowsFallBackToTheSharedImage) {
    WriteConfig("");
    ASSERT_EQ(1, ekSpecEffect::LoadAll(1024));
    const int shared = ekSpecEffect::GetShadowHandle(0, 0);
    ASSERT_GE(shared, 0);
    EXPECT_EQ("object\\magic\\shadow\\shadow.mgff", images.Find(shared)->path);
    // Entries without a file of their own hold the same handle, so one open image serves them all.
    for (int d = 0; d < 8; ++d) EXPECT_EQ(shared, ekSpecEffect::GetShadowHandle(7, d));
    const int own = ekSpecEffect::GetShadowHandle(3, 5);
    EXPECT_EQ("object\\magic\\shadow\\SHADOW_3_5.mgff", images.Find(own)->path);
    EXPECT_EQ(-1, ekSpecEffect::GetShadowHandle(8, 0));

    ekSpecEffect::DrawShadow(0, 3, 4, 6, 5, screen.get());
    EXPECT_EQ(0x0200, At(4, 6));
    ekSpecEffect::DrawShadow(0, 9, 5, 6, 5, screen.get());  // outside the table: nothing
    ekSpecEffect::DrawShadow(0, 3, 5, 6, -1, screen.get());
    EXPECT_EQ(0, At(5, 6));

    // Without the shared image the entries stay empty.
    images.images.erase("object\\magic\\shadow\\shadow.mgff");
    ektest::ReportCapture log;
    // Only entries that relied on the shared image become -1; (3, 5) still loads its own file.
    ekSpecEffect::LoadAll(1024);
    EXPECT_EQ(-1, ekSpecEffect::GetShadowHandle(0, 0));
    EXPECT_GE(ekSpecEffect::GetShadowHandle(3, 5), 0);
    EXPECT_TRUE(log.has("Can't find NPC Shadow file! type=0,dir=0"));
}

TEST_F(SpecEffectTest, ReleaseGivesEveryImageBackBeforeTheReset) {
    images.Add("object\\magic\\glow.mgff", 4);
    WriteConfig(EffectRecord(0, 10, 0, 0, "glow"));
    ASSERT_EQ(1, ekSpecEffect::LoadAll(1024));
    ASSERT_FALSE(images.handles.empty());
    const int resets = images.resets;
    ekSpecEffect::Release();
    // No handle may be left open, and the source is reset exactly once.
    EXPECT_TRUE(images.handles.empty());
    EXPECT_EQ(resets + 1, images.resets);
    EXPECT_EQ(-1, ekSpecEffect::GetShadowHandle(0, 0));
}

TEST_F(SpecEffectTest, FlagsDrawAtTheirFrames) {
    WriteConfig("");
    ASSERT_EQ(1, ekSpecEffect::LoadAll(1024));
    int counter = 13;
    // The counter belongs to the caller and is written back reduced to the flag's 5 frames: 13
    // becomes 3. The negative value further down becomes 0.
    ekSpecEffect::DrawPKFlag(0, &counter, screen.get(), 10, 10, 255);
    EXPECT_EQ(3, counter);
    // Anchor (1, 1): the 2 x 2 sprite covers (9..10, 9..10).
    EXPECT_EQ(0x1003, At(9, 9));
    EXPECT_EQ(0x1003, At(10, 10));
    EXPECT_EQ(0, At(11, 11));
    counter = -4;
    ekSpecEffect::DrawPKFlag(1, &counter, screen.get(), 0, 0, 255);
    EXPECT_EQ(0, counter);
    EXPECT_EQ(0x2000, At(0, 0));

    // 151 rather than 150, since a frame changes only once its time is exceeded.
    ekSpecEffect::Update(151);  // leader flag: 150 ms a frame
    ekSpecEffect::DrawTeamLeaderFlag(20, 20, screen.get(), 255);
    EXPECT_EQ(0x3001, At(20, 20));

    // A missing flag logs and draws nothing.
    images.images.erase("object\\magic\\FreePKFlag.mgff");
    ektest::ReportCapture log;
    ekSpecEffect::LoadAll(1024);
    EXPECT_TRUE(log.has("找不到标志自由PK的玩家的图标(对手)"));
    // With a frame count of 0 the counter cannot be reduced modulo the count, so drawing has to
    // stop before that step.
    EXPECT_EQ(0, ekSpecEffect::GetFlag(0).frameCount);
    counter = 1;
    ekSpecEffect::DrawPKFlag(0, &counter, screen.get(), 25, 25, 255);
    EXPECT_EQ(0, At(24, 24));
}

TEST_F(SpecEffectTest, BitSetChoosesBackAndFrontEffects) {
    images.Add("object\\magic\\back.mgff", 1, FakeFrame{1, 1, 0x0011, 0, 0, 0, 0});
    images.Add("object\\magic\\front.mgff", 1, FakeFrame{1, 1, 0x0022, 0, 0, 0, 0});
    images.Add("object\\magic\\add.mgff", 1, FakeFrame{1, 1, 0x0001, 0, 0, 0, 0});
    // These take numbers 0 to 64, which puts the next two in the second 64-bit word: 65 is word 1,
    // bit 1.
    for (int i = 0; i < 65; ++i) ASSERT_EQ(1, ekSpecEffect::AddEffect("back", 100, 0, 0));
    ASSERT_EQ(1, ekSpecEffect::AddEffect("front", 100, 1, 0));  // 65
    ASSERT_EQ(1, ekSpecEffect::AddEffect("add", 100, 1, 1));    // 66

    ekEffectBitSet bits(2);
    bits.Set(65);
    // Effect 65 is marked as front, so the back pass skips it although its bit is set.
    ekSpecEffect::DrawBackEffects(bits.Bits(), 3, 3, screen.get());
    EXPECT_EQ(0, At(3, 3));
    ekSpecEffect::DrawFrontEffects(bits.Bits(), 3, 3, screen.get());
    EXPECT_EQ(0x0022, At(3, 3));

    bits.Set(64);
    bits.Set(66);
    ekSpecEffect::DrawBackEffects(bits.Bits(), 4, 4, screen.get());
    EXPECT_EQ(0x0011, At(4, 4));
    ekSpecEffect::DrawFrontEffects(bits.Bits(), 4, 4, screen.get());
    // Effects are drawn in rising number: 65 writes 0x0022 over the back effect, then 66 adds
    // 0x0001. In the other order 0x0022 would cover the sum.
    EXPECT_EQ(0x0023, At(4, 4));  // front, then added

    // One word only: effects 64 and up are not in the set.
    ekEffectBitSet one(1);
    // Bit 65 needs a second word, so setting it in a one-word set has no effect.
    one.Set(65);
    ekSpecEffect::DrawFrontEffects(one.Bits(), 5, 5, screen.get());
    EXPECT_EQ(0, At(5, 5));
    // A null set has to be accepted; the test asks only that the call returns.
    ekSpecEffect::DrawFrontEffects(nullptr, 5, 5, screen.get());
}

}  // namespace
