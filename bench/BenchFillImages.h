// Icons of 40 x 40 filled in one colour per id, for the benchmarks that
// draw lists of them: each draw is a blit of that size.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "ui/core/wsImageSource.h"

namespace ekbench {

class FillImages final : public wsImageSource {
public:
    int LoadImage(const char* path, const ekRecolorKey*) override { return path ? 1 + int(std::strlen(path)) : -1; }
    void ReleaseImage(int) override {}
    int GetFrameCount(int) override { return 1; }
    void SetFrame(int, int) override {}
    void AdvanceFrame(int, int) override {}
    void DrawImage(int id, int x, int y, ekPixelBuffer* s) override {
        for (int r = y; r < y + 40 && r < s->height; ++r)
            for (int c = x; c < x + 40 && c < s->width; ++c) s->rows[r][c] = uint16_t(id * 977);
    }
    ekSprite* GetFrame(int) override { return nullptr; }
    ekMGFFFrame* GetFrameRecord(int) override { return nullptr; }
    int HitTestPixel(int, int, int) override { return 0; }
    void GetFrameSize(int, int* w, int* h) override { *w = *h = 40; }
    void GetFrameOffset(int, int* x, int* y) override { *x = *y = 0; }
    int GetBlend() override { return 0; }
    void SetBlend(int) override {}
    int GetAlpha() override { return -1; }
    void SetAlpha(int) override {}
    ekMGFF* GetImageCache() override { return nullptr; }
};

// Whether the two frames of w x h pixels are the same.
inline bool SameFrames(const ekPixelBuffer* a, const ekPixelBuffer* b, int w, int h) {
    for (int r = 0; r < h; ++r)
        if (std::memcmp(a->rows[r], b->rows[r], size_t(w) * 2) != 0)
            return false;
    return true;
}

// Times the control's draws into the surface.
template <class Control>
void TimeDraws(benchmark::State& state, Control* control, ekPixelBuffer* surface) {
    for (auto _ : state) {
        control->Draw(surface);
        benchmark::DoNotOptimize(surface->rows[30][30]);
    }
}

}  // namespace ekbench
