// The two map image controls' clean frames against their peers, side by
// side:
//   - the area map's control (621 x 453, nothing changed since the last
//     frame) against one ekBltPixelBuffer of a buffer of its size: the
//     ratio is what the control adds to the copy it cannot avoid;
//   - the little map's control (128 x 124 through a round mask) against
//     SDL2's colour-keyed blit of a 128 x 124 RGB565 surface keyed the same
//     way (the mask's outside in the key colour).
// Each closing line is our time over the peer's, with its goal.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/BenchRatio.h"
#include "client/dialogs/maps/AreaMapImageCtrl.h"
#include "client/dialogs/maps/MapImageCtrl.h"
#include "engine/raster/ekPixelBufferOps.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kAreaW = 621, kAreaH = 453;
constexpr int kLittleW = 128, kLittleH = 124;
constexpr uint16_t kKey = 0xF81F;

ekPixelBuffer* Frame() {
    static ekPixelBuffer* frame = [] {
        ekPixelBuffer* f = ekCreatePixelBuffer(kW, 2 * kW, kH);
        ekClearPixelBuffer(f);
        return f;
    }();
    return frame;
}

void Noise(ekPixelBuffer* b, uint32_t seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x)
            b->rows[y][x] = uint16_t(random() & 0xFFFF) == kKey ? 0 : uint16_t(random() & 0xFFFF);
}

bool InDisc(int x, int y) {
    const int dx = x - kLittleW / 2, dy = y - kLittleH / 2, r = kLittleH / 2;
    return dx * dx + dy * dy <= r * r;
}

// The area control, its buffer rendered once and noise drawn into it.
AreaMapImageCtrl& Area() {
    static AreaMapImageCtrl* area = [] {
        auto* c = new AreaMapImageCtrl();
        c->m_tWndRect = {32, 33, 32, 33};
        c->SetSize(kAreaW, kAreaH);
        c->Draw(Frame());  // the first frame renders; the rest are clean
        Noise(c->m_pBuffer, 1);
        return c;
    }();
    return *area;
}

MapImageCtrl& Little() {
    static MapImageCtrl* little = [] {
        auto* c = new MapImageCtrl();
        c->m_tWndRect = {600, 40, 600 + kLittleW, 40 + kLittleH};
        c->OnCreate();
        std::vector<uint8_t> bits(size_t(kLittleW) * kLittleH);
        for (int y = 0; y < kLittleH; ++y)
            for (int x = 0; x < kLittleW; ++x)
                bits[size_t(y) * kLittleW + size_t(x)] = InDisc(x, y) ? 1 : 0;
        c->SetMaskBits(kLittleW, kLittleH, std::move(bits));
        c->Draw(Frame());
        Noise(c->m_pBuffer, 2);
        return c;
    }();
    return *little;
}

void BM_AreaMapCleanFrame(benchmark::State& state) {
    AreaMapImageCtrl& area = Area();
    for (auto _ : state) {
        area.Draw(Frame());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AreaMapCleanFrame);

void BM_AreaMapPeerBlt(benchmark::State& state) {
    const ekPixelBuffer* buffer = Area().m_pBuffer;
    for (auto _ : state) {
        ekBltPixelBuffer(Frame(), 32, 33, buffer, 255);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AreaMapPeerBlt);

void BM_LittleMapCleanFrame(benchmark::State& state) {
    MapImageCtrl& little = Little();
    for (auto _ : state) {
        little.Draw(Frame());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LittleMapCleanFrame);

void BM_LittleMapPeerSdlKeyed(benchmark::State& state) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kLittleW, kLittleH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormatFrom(Frame()->rows[0], kW, kH, 16, Frame()->pitch, SDL_PIXELFORMAT_RGB565);
    if (!src || !dst) {
        state.SkipWithError("no SDL surfaces");
        return;
    }
    const ekPixelBuffer* buffer = Little().m_pBuffer;
    for (int y = 0; y < kLittleH; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < kLittleW; ++x)
            row[x] = InDisc(x, y) ? buffer->rows[y][x] : kKey;
    }
    SDL_SetColorKey(src, SDL_TRUE, kKey);
    for (auto _ : state) {
        SDL_Rect at{600, 40, kLittleW, kLittleH};
        SDL_BlitSurface(src, nullptr, dst, &at);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
}
BENCHMARK(BM_LittleMapPeerSdlKeyed);

void Ratio(const ekbench::RatioReporter& r, const char* what, const char* ours, const char* peer, double goal) {
    const double o = r.Seconds(ours), p = r.Seconds(peer);
    if (o > 0 && p > 0)
        ekbench::PrintGoal(what, o / p, "<=", goal);
    else
        ekbench::PrintNotMeasured(what, "<=", goal);
}

}  // namespace

int main(int argc, char** argv) {
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        Ratio(r, "area map clean frame / one ekBltPixelBuffer of its buffer", "BM_AreaMapCleanFrame",
              "BM_AreaMapPeerBlt", 1.2);
        Ratio(r, "little map clean frame / SDL2 colour-keyed blit 128 x 124", "BM_LittleMapCleanFrame",
              "BM_LittleMapPeerSdlKeyed", 1.5);
    });
}
