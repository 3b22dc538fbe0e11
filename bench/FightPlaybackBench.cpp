// One frame of a battle's playback at 800 x 600, as the battle scene runs
// it: the playback's update (the action pass over 20 fighters that run to
// their foes and back or waver, the effect pass over 1,024 magic effects,
// the fade-out pass), then the object manager's frame step and the drawing
// of the fighters and the free-standing effects. The effects are the
// sample folder's spell 2 (three 400 ms tracks of a 16 x 16 picture): half
// spot effects in their cast track, half flights crossing the field, their
// ages spread so that some end in every frame; what ends is topped up
// between the timed frames, so each frame starts with 1,024.
//
// The peer is a plain clear and copy of the 800 x 600 RGB565 frame buffer
// (memset and memcpy), the least any frame costs. The closing lines give
// the frame's share of the 16.7 ms frame period against its goal and its
// time against the peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/ekObjectImpl.h"
#include "base/ekRegistry.h"
#include "bench/BenchRatio.h"
#include "bench/BenchSampleFolder.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightActionCode.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/world/GameAfloat.h"
#include "client/world/GameMagic.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/image/ekMGFFImageSource.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/I3DAudio.h"
#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "tools/devices/Quiet3DAudio.h"

namespace {

const double kFramePeriodMs = 16.7;
const double kGoalPercent = 30.0;
constexpr int kWidth = 800, kHeight = 600;
constexpr int kFighters = kFightPositionCount;
constexpr int kEffects = GameMagic::kMaxSlots;  // 1,024
constexpr int kSpell = 2;
constexpr uint32_t kDelta = 16;

class SilentSound final : public ekObjectImpl<SilentSound, devices::Quiet3DAudio> {
public:
    static constexpr const char* kInterfaceName = "I3DAudio";
    static constexpr int kVersion = 1;
};

struct Scene final : IFightPlaybackScene {
    int GetScreenWidth() const override { return kWidth; }
    int GetScreenHeight() const override { return kHeight; }
    float GetSceneOffsetX() const override { return 0; }
    float GetSceneOffsetY() const override { return 0; }
    uint32_t GetFightClock() const override { return 0; }
    int GetOwnFightPosition() const override { return -1; }
    int GetOwnPetPosition() const override { return -1; }
    int64_t GetOwnId() const override { return -1; }
};

struct Battle {
    Battle() {
        // The HP plates write their names through the font plug-in.
        ok = ekbench::OpenSampleRegistry("FightPlaybackBench", &folder, &font, &graphics);
        if (!ok)
            return;
        IICF* registry = ekGetRegistry();
        SilentSound* sound = new SilentSound();
        registry->RegisterObject(sound, "I3DAudio");
        sound->Release();
        unitImages.reset(new ekMGFFImageSource());
        units.SetImageSource(unitImages.get());
        ok = units.Init("NPC", 8 << 20) == 1 && slots.Init(&magic) == 1 && magic.Init(&objects) == 1 &&
             source.Init() == 1 && afloat.Init(&objects, kFighters) == 1;
        if (!ok)
            return;
        magic.SetMagicSource(&source);
        const ekSize screen{kWidth, kHeight};
        slots.ResetLayout(&screen);
        for (int pos = 0; pos < kFighters; ++pos) ok = ok && AddFighter(pos);
        FightPlaybackSources s;
        s.slots = &slots;
        s.objects = &objects;
        s.magic = &magic;
        s.afloat = &afloat;
        s.scene = &scene;
        playback.Bind(s, FightActionSources());
        frame = ekCreatePixelBuffer(kWidth, 2 * kWidth, kHeight);
        background = ekCreatePixelBuffer(kWidth, 2 * kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) background->rows[y][x] = uint16_t(0x2104 + ((x >> 4) ^ (y >> 4)));
        ok = ok && frame && background;
        TopUp();
    }

    bool AddFighter(int pos) {
        ekUnitObj* actor = new ekUnitObj();
        if (actor->Initialize(&units, 1) != 1) {
            delete actor;
            return false;
        }
        const FighterSlot* place = slots.GetSlot(pos);
        actor->SetPosition(float(place->m_nScreenX), float(place->m_nScreenY));
        actor->ChangeAction(FightPlayback::kRestAction);
        if (slots.SetFighter(pos, FighterSlot::kKindNpc, actor, pos + 1, "wolf", -1) != 1)
            return false;
        FighterSlot* s = slots.GetSlot(pos);
        s->m_nHp = s->m_nMaxHp = 100;
        slots.SetDrawEntry(pos, objects.AddObject(&slots, 4, pos));
        return s->m_nDrawEntry >= 0;
    }

    // Idle fighters get their next round: even positions run to a foe on
    // the other side and back, odd ones waver; effects that ended are
    // replaced. Not timed.
    void TopUp() {
        const int32_t now = int32_t(playback.GetPlaybackClock());
        for (int pos = 0; pos < kFighters; ++pos) {
            FighterSlot* s = slots.GetSlot(pos);
            if (!s->m_Actions.empty() || s->m_btAction != FighterSlot::kIdle)
                continue;
            FightAction a;
            a.code = kFightAttack;
            if (pos % 2 == 0) {
                a.target = uint8_t((pos + kSideSize) % kFighters);
                a.phase = FightAction::kAdvance;
                a.start = now, a.end = now + 600;
                s->m_Actions.push_back(a);
                a.phase = FightAction::kReturn;
                a.start = now + 600, a.end = now + 1200;
                s->m_Actions.push_back(a);
            } else {
                a.phase = FightAction::kWaver;
                a.start = now, a.end = now + 1200;
                s->m_Actions.push_back(a);
            }
        }
        while (magic.GetLiveCount() < kEffects) {
            const int n = next++;
            const float x = float(40 + (n * 37) % (kWidth - 80)), y = float(40 + (n * 53) % (kHeight - 80));
            const int slot = playback.PlayEffectAt(kSpell, x, y);
            ekMagicObj* m = magic.GetEffect(slot);
            if (!m)
                break;
            if (n % 2 == 1) {
                // A flight of its own across the field.
                m->Play(1, ekMagicObj::kPlayTrack, 0);
                m->SetState(1);
                m->SetTarget(float(kWidth) - x, float(kHeight) - y);
                m->SetSpeed(400);
            }
            m->AddElapsed(uint32_t(n * 7) % 400);
        }
    }

    void Frame() {
        playback.Update(kDelta);
        objects.Update(kDelta);
        objects.Draw(0, 0, frame);
    }

    bool ok = false;
    std::string folder;
    IWinFont* font = nullptr;
    IGraphicx* graphics = nullptr;
    std::unique_ptr<ekMGFFImageSource> unitImages;
    ekUnitImageMgr units;
    ekMagicSource source;
    GameMagic magic;
    FighterSlotTable slots;
    ekObjectMgr objects;
    GameAfloat afloat;
    Scene scene;
    FightPlayback playback;
    ekPixelBuffer* frame = nullptr;
    ekPixelBuffer* background = nullptr;
    int next = 0;
};

Battle& TheBattle() {
    static Battle* battle = new Battle();
    return *battle;
}

void BM_PlaybackFrame(benchmark::State& state) {
    Battle& b = TheBattle();
    for (auto _ : state) {
        state.PauseTiming();
        b.TopUp();
        state.ResumeTiming();
        b.Frame();
        benchmark::DoNotOptimize(b.frame->rows[0][0]);
    }
}
BENCHMARK(BM_PlaybackFrame)->Unit(benchmark::kMicrosecond);

void BM_ClearAndCopy(benchmark::State& state) {
    Battle& b = TheBattle();
    const size_t bytes = size_t(b.frame->pitch) * kHeight;
    for (auto _ : state) {
        std::memset(b.frame->rows[0], 0, bytes);
        std::memcpy(b.frame->rows[0], b.background->rows[0], bytes);
        benchmark::DoNotOptimize(b.frame->rows[0][0]);
    }
}
BENCHMARK(BM_ClearAndCopy)->Unit(benchmark::kMicrosecond);

// One untimed frame moves the fighters and draws the spell's colour.
bool FrameShowsTheBattle(Battle& b) {
    std::memset(b.frame->rows[0], 0, size_t(b.frame->pitch) * kHeight);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    b.slots.GetActorPosition(0, &x0, &y0);
    b.Frame();
    b.Frame();
    b.slots.GetActorPosition(0, &x1, &y1);
    // The 20 fighters cover at most 20 x 32 x 28 pixels; the effects most
    // of the field.
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) drawn += b.frame->rows[y][x] != 0;
    b.TopUp();
    std::printf("moved from (%.0f, %.0f) to (%.0f, %.0f), %d pixels drawn\n", x0, y0, x1, y1, drawn);
    return (x0 != x1 || y0 != y1) && drawn > 100000;
}

}  // namespace

int main(int argc, char** argv) {
    Battle& b = TheBattle();
    ekbench::Require(b.ok, "the sample folder, 20 fighters and the magic source are set up");
    ekbench::Require(b.magic.GetLiveCount() == kEffects, "1,024 effects play");
    ekbench::Require(FrameShowsTheBattle(b), "a frame moves the fighters and draws the effects");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        const double ours = r.Seconds("BM_PlaybackFrame"), peer = r.Seconds("BM_ClearAndCopy");
        const char* share = "playback frame, 20 fighters, 1,024 effects: % of 16.7 ms";
        if (ours > 0)
            ekbench::PrintGoal(share, ours * 1000 / kFramePeriodMs * 100, "<", kGoalPercent);
        else
            ekbench::PrintNotMeasured(share, "<", kGoalPercent);
        if (ours > 0 && peer > 0)
            std::printf("%-62s %8.2f\n", "playback frame time / clear and copy of the 800 x 600 frame", ours / peer);
    });
}
