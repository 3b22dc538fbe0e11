// The battle scene playing a round back through its own frames: the
// record comes in through the packet handler and every frame runs the
// playback once.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/ekPixel565.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/GameAfloat.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/client/battle/FightSceneFixture.h"
#include "tests/support/FrameDump.h"
#include "tools/testserver/BattleRecords.h"

namespace {

constexpr int kFrameMs = 16;

class FightScenePlaybackTest : public fighttest::FightSceneFixture {
protected:
    void SetUp() override {
        FightSceneFixture::SetUp();
        ASSERT_EQ(1, Init());
        surface = ekCreatePixelBuffer(800, 1600, 600);
        ASSERT_NE(nullptr, surface);
    }
    void TearDown() override {
        ekFreePixelBuffer(&surface);
        FightSceneFixture::TearDown();
    }
    // Without a map scene there is no battle background to cover the
    // last frame.
    void Frame() {
        ekClearPixelBuffer(surface);
        scene->Render(surface, 0, kFrameMs);
    }
    void Dump(const char* name) { ektest::DumpFrame(*surface, std::string("FightScenePlayback-") + name); }
    uint16_t Pixel(int x, int y) const {
        return surface->rows[y][x];
    }
    // Pixels other than black in the box around a point.
    int Lit(int cx, int cy, int half) const {
        int n = 0;
        for (int y = cy - half; y < cy + half; ++y)
            for (int x = cx - half; x < cx + half; ++x)
                if (x >= 0 && y >= 0 && x < surface->width && y < surface->height && Pixel(x, y) != 0)
                    ++n;
        return n;
    }
    // Strongly red pixels in the rectangle.
    int Red(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint16_t p = Pixel(x, y);
                if ((p >> 11) >= 24 && ((p >> 5) & 63) < 16 && (p & 31) < 8)
                    ++n;
            }
        return n;
    }
    void Round(const SKelGPBeginActionG& round) {
        const std::string bytes = testserver::BeginActionRecord(round).bytes;
        ASSERT_EQ(1, scene->DispatchPacket(PacketType::KELGP_G_TYPE_BEGINACTION,
                                           reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0));
    }

    ekPixelBuffer* surface = nullptr;
};

// The own player (12) winds up, runs to the monster (7), strikes and runs
// back; the strike takes the monster's whole HP: the red loss rises over
// it, it falls, fades for about two seconds and leaves its slot.
TEST_F(FightScenePlaybackTest, AStrikeThatKillsShowsTheLossAndTheMonsterFadesOut) {
    testserver::SetupFighter wolf = Monster(7);
    wolf.maxHp = wolf.hp = 80;
    scene->BeginBattle(0);
    // Without a map scene the battle keeps no layout of its own.
    const ekSize screen{800, 600};
    scene->GetSlots().ResetLayout(&screen);
    Setup(testserver::FightSetupRecord(-1, 12, 255, {wolf}));
    ASSERT_EQ(FighterSlot::kKindOwnPlayer, Slot(12).m_nKind);
    ASSERT_TRUE(Slot(7).HasActor());
    // Past the entry transition.
    for (int i = 0; i < 70; ++i) Frame();
    const int wx = Slot(7).m_nScreenX, wy = Slot(7).m_nScreenY;
    const int standing = Lit(wx, wy - 30, 60);
    Dump("before");
    ASSERT_GT(standing, 0);
    // Below the HP plate, where the loss rises to, nothing red yet.
    const int lossTop = wy - 130 + 38, lossBottom = wy - 130 + 46;
    EXPECT_EQ(0, Red(wx - 40, lossTop, wx + 40, lossBottom));

    SKelGPBeginActionG round;
    SFightStartEntry windUp;
    windUp.pos = 12, windUp.code = 2, windUp.start = 0, windUp.end = 200;
    SFightMoveEntry run;
    run.first = 12, run.second = 7, run.kind = SFightMoveEntry::kRunTo, run.start = 200, run.end = 600;
    SFightExecuteEntry strike;
    strike.actor = 12, strike.target = 7, strike.code = 2, strike.start = 600, strike.end = 1200;
    SFightPassiveEntry hit;
    hit.pos = 7, hit.hit = 3, hit.start = 700, hit.end = 1100;
    hit.attributes = {{60002, 80, 0}};
    SFightMoveEntry back;
    back.first = 7, back.second = 12, back.kind = SFightMoveEntry::kRunBack, back.start = 1200, back.end = 1600;
    round.starts = {windUp};
    round.moves = {run, back};
    round.executes = {strike};
    round.passives = {hit};
    Round(round);
    EXPECT_FALSE(scene->GetPlayback().IsIdle());

    int ms = 0, fellAt = -1, goneAt = -1, dimmedAt = -1, floatedAt = -1;
    bool ranOut = false, floated = false;
    float ownX0 = 0, ownY0 = 0;
    ASSERT_TRUE(scene->GetSlots().GetActorPosition(12, &ownX0, &ownY0));
    for (; ms < 6000 && goneAt < 0; ms += kFrameMs) {
        Frame();
        float x = 0, y = 0;
        if (scene->GetSlots().GetActorPosition(12, &x, &y) && (x != ownX0 || y != ownY0))
            ranOut = true;
        const AfloatEntry* e = scene->GetAfloat().GetEntry(7);
        if (!floated && e && !e->texts.empty()) {
            floated = true;
            floatedAt = ms;
            const AfloatText& t = e->texts.front();
            ASSERT_EQ(3, t.glyphCount);
            EXPECT_EQ(GameAfloat::kRedMinus, t.glyphs[0].image);
            EXPECT_EQ(8, t.glyphs[1].image);
            EXPECT_EQ(0, t.glyphs[2].image);
        }
        if (floatedAt >= 0 && ms - floatedAt == 20 * kFrameMs) {
            Dump("loss");
            EXPECT_GT(Red(wx - 40, lossTop, wx + 40, lossBottom), 10);
        }
        if (fellAt < 0 && Slot(7).m_nHp == 0 && Slot(7).HasActor()) {
            fellAt = ms;
            EXPECT_TRUE(floated);
        }
        if (fellAt >= 0 && dimmedAt < 0 && ms - fellAt >= 1000) {
            dimmedAt = ms;
            Dump("fading");
            EXPECT_GT(Lit(wx, wy - 30, 60), 0);
        }
        if (fellAt >= 0 && !Slot(7).HasActor())
            goneAt = ms;
    }
    EXPECT_TRUE(ranOut);
    ASSERT_GE(fellAt, 0);
    ASSERT_GE(goneAt, 0);
    EXPECT_NEAR(2000, goneAt - fellAt, 100);
    EXPECT_EQ(-1, Slot(7).m_nId);

    // The own player is back home, and nothing stands where the monster was
    // once the loss has floated away.
    for (int i = 0; i < 200; ++i) Frame();
    Dump("after");
    float x = 0, y = 0;
    ASSERT_TRUE(scene->GetSlots().GetActorPosition(12, &x, &y));
    EXPECT_FLOAT_EQ(ownX0, x);
    EXPECT_FLOAT_EQ(ownY0, y);
    EXPECT_EQ(0, Lit(wx, wy - 30, 60));
    EXPECT_TRUE(scene->GetPlayback().IsIdle());
}

}  // namespace
