// One frame of each battle entry transition at 800 x 600 and 1024 x 768:
// the new picture handed in, the effect advanced by 16 ms (restarting after
// its second, as each battle does) and drawn onto the screen. The peer is
// SDL2 copying the same full RGB565 frame (SDL_BlitSurface), the least any
// transition's frame costs; the two give the same screen once the dissolve
// has ended. The closing lines give each effect's share of the 16.7 ms
// frame period and its time against the peer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchRatio.h"
#include "client/battle/ScreenTransitionSet.h"
#include "engine/raster/ekPixelBufferOps.h"

namespace {

const double kFramePeriodMs = 16.7;
const int kSizes[][2] = {{800, 600}, {1024, 768}};
// Indexed by an effect's place in the transition set, so the order must follow the set's.
// SameScreen relies on the dissolve being number 4.
const char* const kNames[] = {"ragged wipe", "row wipe", "middle opening", "square opening", "dissolve", "zoom"};

ekPixelBuffer* Picture(int w, int h, uint16_t seed) {
    ekPixelBuffer* p = ekCreatePixelBuffer(w, 2 * w, h);
    // A gradient that wraps at 16 bits. With seed 0x8421, the pixel at x 2, y 1 is 0x8421 + 6 + 7
    // = 0x842E. The two seeds keep the old and new pictures apart.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->rows[y][x] = uint16_t(seed + x * 3 + y * 7);
    return p;
}

// The SDL surfaces wrap the memory of newPicture and screen without copying it, so both peers read
// the same source and write the same screen. This needs rows that lie one after another, pitch
// bytes apart. The members are initialised in the order declared: the sizes and buffers must stay
// ahead of the surfaces that use them.
struct Frame {
    int w, h;
    ekPixelBuffer* oldPicture;
    ekPixelBuffer* newPicture;
    ekPixelBuffer* screen;
    SDL_Surface* sdlNew;
    SDL_Surface* sdlScreen;

    explicit Frame(int size)
        : w(kSizes[size][0]),
          h(kSizes[size][1]),
          oldPicture(Picture(w, h, 0x1234)),
          newPicture(Picture(w, h, 0x8421)),
          screen(ekCreatePixelBuffer(w, 2 * w, h)),
          sdlNew(SDL_CreateRGBSurfaceWithFormatFrom(newPicture->rows[0], w, h, 16, newPicture->pitch,
                                                    SDL_PIXELFORMAT_RGB565)),
          sdlScreen(SDL_CreateRGBSurfaceWithFormatFrom(screen->rows[0], w, h, 16, screen->pitch,
                                                       SDL_PIXELFORMAT_RGB565)) {}
    ~Frame() {
        // The surfaces go first, as they point into the buffers freed below.
        SDL_FreeSurface(sdlNew);
        SDL_FreeSurface(sdlScreen);
        ekFreePixelBuffer(&oldPicture);
        ekFreePixelBuffer(&newPicture);
        ekFreePixelBuffer(&screen);
    }
};

Frame& FrameOf(int size) {
    // Each element is built in place. A copied Frame would share its pointers, and the destructors
    // would free them twice.
    static Frame frames[] = {Frame(0), Frame(1)};
    return frames[size];
}

ScreenTransitionSet& Set() {
    static ScreenTransitionSet set;
    // Init runs only while the set is empty, so later calls return the same effects with whatever
    // state they were left in.
    if (set.GetCount() == 0)
        set.Init();
    return set;
}

void RunFrame(ScreenTransitionEffect* e, Frame& f) {
    // Steps of 16 ms reach 1008 after 63 frames, so the next call starts the effect over, and the
    // timings average over its whole course.
    if (e->GetTime() >= 1000)
        e->Reset();
    // Handed over on every frame, after a possible Reset, so this cost is part of the time
    // measured.
    e->SetOldPicture(f.oldPicture);
    e->SetNewPicture(f.newPicture);
    e->Update(16);
    e->Draw(f.screen);
}

void BM_Transition(benchmark::State& state) {
    auto* e = dynamic_cast<ScreenTransitionEffect*>(Set().GetAt(int(state.range(0))));
    Frame& f = FrameOf(int(state.range(1)));
    // The effects are shared by all the benchmarks; this starts each one from the beginning,
    // whatever ran before.
    e->Reset();
    for (auto _ : state) {
        RunFrame(e, f);
        benchmark::DoNotOptimize(f.screen->rows[0][0]);
    }
}
// Six effects by two sizes make twelve benchmarks, with names such as BM_Transition/4/1. main
// builds the same names to look up their times, so the order of the arguments matters there too.
BENCHMARK(BM_Transition)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_SDLCopy(benchmark::State& state) {
    Frame& f = FrameOf(int(state.range(0)));
    for (auto _ : state) {
        SDL_BlitSurface(f.sdlNew, nullptr, f.sdlScreen, nullptr);
        benchmark::DoNotOptimize(f.screen->rows[0][0]);
    }
}
BENCHMARK(BM_SDLCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The dissolve past its second and SDL's copy leave the same screen.
bool SameScreen() {
    auto* e = dynamic_cast<ScreenTransitionEffect*>(Set().GetAt(4));
    for (int size = 0; size < 2; ++size) {
        Frame& f = FrameOf(size);
        e->Reset();
        e->SetOldPicture(f.oldPicture);
        e->SetNewPicture(f.newPicture);
        // One step to the end of the effect, where only the new picture should show.
        e->Update(1000);
        e->Draw(f.screen);
        std::string ours(size_t(f.screen->pitch) * size_t(f.h), '\0');
        std::memcpy(ours.data(), f.screen->rows[0], ours.size());
        // Wiped so that SDL has to write the whole picture itself; pixels left from the dissolve
        // would otherwise pass the comparison.
        std::memset(f.screen->rows[0], 0, ours.size());
        SDL_BlitSurface(f.sdlNew, nullptr, f.sdlScreen, nullptr);
        if (std::memcmp(ours.data(), f.screen->rows[0], ours.size()) != 0)
            return false;
    }
    // Leaves the shared effect at its start for the benchmarks.
    e->Reset();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool same = SameScreen();
    std::printf("same screen as SDL's copy once the dissolve has ended: %s\n", same ? "yes" : "NO");
    if (!same)
        return 1;
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        for (int size = 0; size < 2; ++size) {
            const double peer = r.Seconds("BM_SDLCopy/" + std::to_string(size));
            for (int effect = 0; effect < 6; ++effect) {
                const std::string name = "BM_Transition/" + std::to_string(effect) + "/" + std::to_string(size);
                const double ours = r.Seconds(name);
                char what[96];
                std::snprintf(what, sizeof what, "%s at %d x %d, time / SDL full-frame copy", kNames[effect],
                              kSizes[size][0], kSizes[size][1]);
                // The ratio to the peer is printed without a goal, and only if the peer was timed.
                if (peer > 0)
                    std::printf("%-62s %8.2f\n", what, ours / peer);
                std::snprintf(what, sizeof what, "%s at %d x %d, %% of a frame", kNames[effect], kSizes[size][0],
                              kSizes[size][1]);
                // Seconds to a percentage of the period: 0.00167 s is 1.67 ms, or 10%. The goal of
                // 20% allows 3.34 ms.
                ekbench::PrintGoal(what, ours * 1000 / kFramePeriodMs * 100, "<", 20.0);
            }
        }
    });
}
