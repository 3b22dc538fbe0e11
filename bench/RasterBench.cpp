// The raster core against its references, side by side in one run:
//   1000 colour-keyed 64 x 96 RLE sprites onto 800 x 600 RGB565, ours
//   against SDL2's RLE blitter, opaque and at 50%; a full-frame copy
//   against memcpy. The closing lines give speed ratios (reference time /
//   our time, so above 1 means ours is faster).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "engine/raster/ekSpriteDraw.h"

namespace {

constexpr int kW = 800, kH = 600, kSpriteW = 64, kSpriteH = 96, kSprites = 1000;
constexpr uint16_t kKey = 0xF81F;

struct Scene {
    ekPixelBuffer* frame = nullptr;
    ekPixelBuffer* picture = nullptr;
    ekSpritePtr sprite;
    SDL_Surface* sdlFrame = nullptr;
    SDL_Surface* sdlOpaque = nullptr;
    SDL_Surface* sdlHalf = nullptr;
    std::vector<SDL_Rect> places;

    Scene() {
        frame = ekCreatePixelBuffer(kW, 2 * kW, kH);
        picture = ekCreatePixelBuffer(kSpriteW, 2 * kSpriteW, kSpriteH);
        // An ellipse of shaded pixels on the key colour, the shape of a unit.
        for (int y = 0; y < kSpriteH; ++y)
            for (int x = 0; x < kSpriteW; ++x) {
                const float dx = (x - 31.5f) / 32.0f, dy = (y - 47.5f) / 48.0f;
                picture->rows[y][x] = dx * dx + dy * dy <= 1.0f ? uint16_t(0x0841 * ((x + y) & 31) + 0x2000) : kKey;
            }
        sprite = ekEncodeSprite(picture, kKey);
        sdlFrame = SDL_CreateRGBSurfaceWithFormatFrom(frame->rows[0], kW, kH, 16, frame->pitch, SDL_PIXELFORMAT_RGB565);
        sdlOpaque = MakeSdlSprite(255);
        sdlHalf = MakeSdlSprite(128);
        // Scattered over the frame, some cut by its edges.
        uint32_t seed = 12345;
        for (int i = 0; i < kSprites; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int x = int((seed >> 8) % (kW + kSpriteW / 2)) - kSpriteW / 4;
            seed = seed * 1103515245u + 12345u;
            const int y = int((seed >> 8) % (kH + kSpriteH / 2)) - kSpriteH / 4;
            places.push_back({x, y, kSpriteW, kSpriteH});
        }
    }

    SDL_Surface* MakeSdlSprite(uint8_t alpha) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSpriteW, kSpriteH, 16, SDL_PIXELFORMAT_RGB565);
        for (int y = 0; y < kSpriteH; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, picture->rows[y], kSpriteW * 2);
        SDL_SetColorKey(s, SDL_TRUE, kKey);
        if (alpha != 255) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(s, alpha);
        }
        SDL_SetSurfaceRLE(s, 1);
        return s;
    }

    void Backdrop() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) frame->rows[y][x] = uint16_t(x * 7 + y * 13);
    }
    void DrawOurs(uint8_t alpha) {
        for (const SDL_Rect& p : places) {
            if (alpha == 255)
                ekDrawSpriteOpaque(frame, sprite.get(), p.y, p.x);
            else
                ekDrawSprite(p.x, p.y, sprite.get(), frame, alpha);
        }
    }
    void DrawSdl(SDL_Surface* s) {
        for (const SDL_Rect& p : places) {
            SDL_Rect r = p;
            SDL_BlitSurface(s, nullptr, sdlFrame, &r);
        }
    }
    // Both blitters must give the same pixels for the timings to compare.
    bool Same(uint8_t alpha) {
        Backdrop();
        DrawOurs(alpha);
        std::vector<uint16_t> ours(frame->rows[0], frame->rows[0] + kW * kH);
        Backdrop();
        DrawSdl(alpha == 255 ? sdlOpaque : sdlHalf);
        return std::memcmp(ours.data(), frame->rows[0], ours.size() * 2) == 0;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_SpritesOpaque_Ours(benchmark::State& state) {
    Scene& s = TheScene();
    s.Backdrop();
    for (auto _ : state) {
        s.DrawOurs(255);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
void BM_SpritesOpaque_SDL(benchmark::State& state) {
    Scene& s = TheScene();
    s.Backdrop();
    for (auto _ : state) {
        s.DrawSdl(s.sdlOpaque);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
void BM_SpritesHalf_Ours(benchmark::State& state) {
    Scene& s = TheScene();
    s.Backdrop();
    for (auto _ : state) {
        s.DrawOurs(128);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
void BM_SpritesHalf_SDL(benchmark::State& state) {
    Scene& s = TheScene();
    s.Backdrop();
    for (auto _ : state) {
        s.DrawSdl(s.sdlHalf);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

struct Frames {
    ekPixelBuffer* a = ekCreatePixelBuffer(kW, 2 * kW, kH);
    ekPixelBuffer* b = ekCreatePixelBuffer(kW, 2 * kW, kH);
    Frames() {
        ekClearPixelBuffer(a);
        ekClearPixelBuffer(b);
    }
};
Frames& TheFrames() {
    static Frames f;
    return f;
}
void BM_FrameCopy_Ours(benchmark::State& state) {
    Frames& f = TheFrames();
    for (auto _ : state) {
        ekBltPixelBuffer(f.b, 0, 0, f.a, 255);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kW * kH * 2);
}
void BM_FrameCopy_memcpy(benchmark::State& state) {
    Frames& f = TheFrames();
    for (auto _ : state) {
        std::memcpy(f.b->rows[0], f.a->rows[0], size_t(kW) * kH * 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kW * kH * 2);
}

BENCHMARK(BM_SpritesOpaque_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesOpaque_SDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesHalf_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesHalf_SDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCopy_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCopy_memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!ekbench::InitializeRepeated(argc, argv)) return 1;
    Scene& scene = TheScene();
    std::printf("same pixels as SDL: opaque %s, 50%% %s\n", scene.Same(255) ? "yes" : "NO",
                scene.Same(128) ? "yes" : "NO");
    ekbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct {
        const char* what;
        const char* ours;
        const char* reference;
        double goal;
    } pairs[] = {{"colour-keyed sprites vs SDL_BlitSurface RLE", "BM_SpritesOpaque_Ours", "BM_SpritesOpaque_SDL", 1.0},
                 {"50% sprites vs SDL_BlitSurface RLE + alpha mod", "BM_SpritesHalf_Ours", "BM_SpritesHalf_SDL", 1.0},
                 {"800x600 frame copy vs memcpy", "BM_FrameCopy_Ours", "BM_FrameCopy_memcpy", 0.8}};
    for (auto& p : pairs) {
        const double ours = reporter.Time(p.ours), ref = reporter.Time(p.reference);
        if (ours <= 0 || ref <= 0) continue;
        const double ratio = ref / ours;
        std::printf("ratio %-48s %.2f (goal >= %.1f) %s\n", p.what, ratio, p.goal, ratio >= p.goal ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
