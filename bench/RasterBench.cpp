// The RLE sprite blitters against SDL2's RLE blitter, side by side in one
// run: colour-keyed sprites whose pixel runs are about 5, 15 and 50 pixels
// long, at 16 x 24, 64 x 96 and 256 x 384, drawn scattered over an
// 800 x 600 RGB565 frame (some cut by its edges), opaque and at 50%. Both
// sides must give the same pixels first. The closing lines give speed
// ratios (SDL's time / ours, so above 1 means ours is faster). Beside
// them, the video object's frame clear against memset.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ekSpan565.h"
#include "bench/BenchRatio.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "engine/raster/ekSpriteDraw.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr uint16_t kKey = 0xF81F;
const int kRuns[] = {5, 15, 50};
struct Size {
    int w, h, count;  // sprites drawn per frame
};
const Size kSizes[] = {{16, 24, 2000}, {64, 96, 1000}, {256, 384, 60}};
enum Mode { kOpaque, kHalf };

uint32_t Next(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// Rows of pixel runs of about run pixels (run - 1 .. run + 1) between
// gaps about half as long, each row starting at its own offset.
ekPixelBuffer* Picture(int w, int h, int run, uint32_t seed) {
    ekPixelBuffer* p = ekCreatePixelBuffer(w, 2 * w, h);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        bool solid = Next(seed) % 2 == 0;
        while (x < w) {
            const int len = solid ? run - 1 + int(Next(seed) % 3) : std::max(1, run / 2 - 1 + int(Next(seed) % 3));
            for (int i = 0; i < len && x < w; ++i, ++x)
                p->rows[y][x] = solid ? uint16_t(0x0841 * ((x + y) & 31) + 0x2000 + (Next(seed) & 0x3F)) : kKey;
            solid = !solid;
        }
    }
    return p;
}

struct Case {
    ekPixelBuffer* picture = nullptr;
    ekSpritePtr sprite;
    SDL_Surface* sdl[2] = {};  // opaque, 50%
    std::vector<SDL_Rect> places;

    Case(const Size& size, int run) {
        picture = Picture(size.w, size.h, run, uint32_t(run * 7919 + size.w));
        sprite = ekEncodeSprite(picture, kKey);
        for (int mode = 0; mode < 2; ++mode) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 16, SDL_PIXELFORMAT_RGB565);
            for (int y = 0; y < size.h; ++y)
                std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, picture->rows[y], size_t(size.w) * 2);
            SDL_SetColorKey(s, SDL_TRUE, kKey);
            if (mode == kHalf) {
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceAlphaMod(s, 128);
            }
            SDL_SetSurfaceRLE(s, 1);
            sdl[mode] = s;
        }
        uint32_t seed = 12345;
        for (int i = 0; i < size.count; ++i) {
            const int x = int(Next(seed) % uint32_t(kW + size.w / 2)) - size.w / 4;
            const int y = int(Next(seed) % uint32_t(kH + size.h / 2)) - size.h / 4;
            places.push_back({x, y, size.w, size.h});
        }
    }
};

struct Scene {
    ekPixelBuffer* frame = ekCreatePixelBuffer(kW, 2 * kW, kH);
    SDL_Surface* sdlFrame =
        SDL_CreateRGBSurfaceWithFormatFrom(frame->rows[0], kW, kH, 16, frame->pitch, SDL_PIXELFORMAT_RGB565);
    std::unique_ptr<Case> cases[3][3];  // [run][size]

    Case& Get(int run, int size) {
        if (!cases[run][size]) cases[run][size].reset(new Case(kSizes[size], kRuns[run]));
        return *cases[run][size];
    }
    void Backdrop() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) frame->rows[y][x] = uint16_t(x * 7 + y * 13);
    }
    void DrawOurs(const Case& c, int mode) {
        const ekSprite* s = c.sprite.get();
        if (mode == kOpaque)
            for (const SDL_Rect& p : c.places) ekDrawSpriteOpaque(frame, s, p.y, p.x);
        else
            for (const SDL_Rect& p : c.places) ekDrawSprite(p.x, p.y, s, frame, 128);
    }
    void DrawSdl(const Case& c, int mode) {
        for (const SDL_Rect& p : c.places) {
            SDL_Rect r = p;
            SDL_BlitSurface(c.sdl[mode], nullptr, sdlFrame, &r);
        }
    }
    // Both blitters must give the same pixels for the timings to compare.
    bool Same(int run, int size, int mode) {
        Case& c = Get(run, size);
        Backdrop();
        DrawOurs(c, mode);
        std::vector<uint16_t> ours(frame->rows[0], frame->rows[0] + kW * kH);
        Backdrop();
        DrawSdl(c, mode);
        return std::memcmp(ours.data(), frame->rows[0], ours.size() * 2) == 0;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Arguments: mode, run length index, size index. draw(scene, case, mode)
// is the side measured.
template <class Draw>
void DrawEach(benchmark::State& state, Draw draw) {
    Scene& s = TheScene();
    Case& c = s.Get(int(state.range(1)), int(state.range(2)));
    s.Backdrop();
    for (auto _ : state) {
        draw(s, c, int(state.range(0)));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(c.places.size()));
}

void BM_Ours(benchmark::State& state) {
    DrawEach(state, [](Scene& s, const Case& c, int mode) { s.DrawOurs(c, mode); });
}

void BM_SDL(benchmark::State& state) {
    DrawEach(state, [](Scene& s, const Case& c, int mode) { s.DrawSdl(c, mode); });
}

void AllCases(benchmark::internal::Benchmark* b) {
    for (int mode = 0; mode < 2; ++mode)
        for (int run = 0; run < 3; ++run)
            for (int size = 0; size < 3; ++size) b->Args({mode, run, size});
}

BENCHMARK(BM_Ours)->Apply(AllCases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SDL)->Apply(AllCases)->Unit(benchmark::kMicrosecond);

// The frame clear of the video object (ekSpanSet over the whole render
// buffer) against memset of the same bytes, the widest stores there are,
// and for the record the 16-bit store loop it replaced.
constexpr uint16_t kClearColour = 0x39E7;  // two unlike bytes: memset cannot make it

void BM_ClearFrame(benchmark::State& state) {
    std::vector<uint16_t> frame(size_t(kW) * kH);
    for (auto _ : state) {
        ekSpanSet(frame.data(), kClearColour, frame.size());
        benchmark::ClobberMemory();
    }
}

void BM_ClearMemset(benchmark::State& state) {
    std::vector<uint16_t> frame(size_t(kW) * kH);
    for (auto _ : state) {
        std::memset(frame.data(), 0x39, frame.size() * 2);
        benchmark::ClobberMemory();
    }
}

void BM_ClearStoreLoop(benchmark::State& state) {
    std::vector<uint16_t> frame(size_t(kW) * kH);
    for (auto _ : state) {
        uint16_t* p = frame.data();
        for (size_t i = 0, n = frame.size(); i < n; ++i) {
            p[i] = kClearColour;
            benchmark::DoNotOptimize(p);  // one store at a time, as std::fill compiled here
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearMemset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearStoreLoop)->Unit(benchmark::kMicrosecond);

std::string Args(int mode, int run, int size) {
    return "/" + std::to_string(mode) + "/" + std::to_string(run) + "/" + std::to_string(size);
}

}  // namespace

int main(int argc, char** argv) {
    Scene& scene = TheScene();
    bool same = true;
    for (int mode = 0; mode < 2; ++mode)
        for (int run = 0; run < 3; ++run)
            for (int size = 0; size < 3; ++size) {
                if (scene.Same(run, size, mode)) continue;
                std::printf("different pixels: %s, runs of %d, %d x %d\n", mode ? "50%" : "opaque", kRuns[run],
                            kSizes[size].w, kSizes[size].h);
                same = false;
            }
    ekbench::Require(same, "same pixels as SDL in every case");
    std::vector<uint16_t> cleared(size_t(kW) * kH);
    ekSpanSet(cleared.data(), kClearColour, cleared.size());
    ekbench::Require(std::all_of(cleared.begin(), cleared.end(), [](uint16_t p) { return p == kClearColour; }),
                     "the frame clear sets every pixel");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        for (int mode = 0; mode < 2; ++mode)
            for (int run = 0; run < 3; ++run)
                for (int size = 0; size < 3; ++size) {
                    char what[96];
                    std::snprintf(what, sizeof what, "%s, runs of %d, %d x %d, vs SDL RLE (speed)",
                                  mode ? "50%" : "opaque", kRuns[run], kSizes[size].w, kSizes[size].h);
                    // Opaque: never slower than SDL; 1.3x where runs are short
                    // enough for the per-run cost to count, on pictures from
                    // 64 x 96 up; long runs are the stores themselves on both
                    // sides, so parity.
                    const double goal = mode == kHalf || (kRuns[run] < 50 && size > 0) ? 1.3 : 1.0;
                    ekbench::PrintSpeedup(r, what, "BM_Ours" + Args(mode, run, size), "BM_SDL" + Args(mode, run, size),
                                          goal);
                }
        ekbench::PrintSpeedup(r, "800 x 600 frame clear vs memset of the same bytes (speed)", "BM_ClearFrame",
                              "BM_ClearMemset", 0.9);
        const double loop = r.Seconds("BM_ClearStoreLoop"), ours = r.Seconds("BM_ClearFrame");
        if (loop > 0 && ours > 0)
            std::printf("%-62s %8.2f (for the record)\n", "  frame clear vs the 16-bit store loop it replaced (speed)",
                        loop / ours);
    });
}
