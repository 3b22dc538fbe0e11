// One 40-character GBK line at size 12 drawn from a warm glyph cache into
// an 800 x 600 RGB565 frame: the cost per glyph is reported as
// "ns_per_glyph". The reference fills the same 480 x 12 pixels with one
// colour, the least any text drawing must touch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/glyphora/ekFont.h"

namespace {

const int kWidth = 800, kHeight = 600, kSize = 12, kGlyphs = 40;

struct Frame {
    Frame() : pixels(size_t(kWidth) * kHeight), rows(kHeight) {
        for (int y = 0; y < kHeight; ++y)
            rows[y] = pixels.data() + size_t(y) * kWidth;
        buffer = {kWidth, kHeight, kWidth * 2, rows.data()};
    }
    std::vector<uint16_t> pixels;
    std::vector<uint16_t*> rows;
    ekPixelBuffer buffer;
};

// 40 distinct GBK characters of the first level (lead 0xB0.., trail 0xA1..).
std::string Line() {
    std::string text;
    for (int i = 0; i < kGlyphs; ++i) {
        text += static_cast<char>(0xB0 + i / 16);
        text += static_cast<char>(0xA1 + i % 16 * 5);
    }
    return text;
}

void PerGlyph(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_glyph"] = ns / (double(state.iterations()) * kGlyphs);
}

void Draw(benchmark::State& state, int style) {
    ekFont* font = new ekFont;
    if (!font->CreateFont(134, 400, nullptr) || !font->SetFontSize(kSize)) {
        state.SkipWithError("no font");
        font->Release();
        return;
    }
    Frame frame;
    const std::string text = Line();
    font->SetTextColor(0xFFFF);
    font->AddStyle(style);
    font->SetStyleParam(1, 255, 0);
    font->SetTarget(&frame.buffer);
    font->DrawText(10, 100, text.c_str(), 0);  // warms the cache
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        font->DrawText(10, 100, text.c_str(), 0);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    font->ReleaseTarget();
    font->Release();
    PerGlyph(state, start);
}

void BM_DrawTextPlain(benchmark::State& state) { Draw(state, 0); }
void BM_DrawTextOutline(benchmark::State& state) { Draw(state, 1); }

void BM_ReferenceFill(benchmark::State& state) {
    Frame frame;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int y = 100; y < 100 + kSize; ++y)
            std::fill(frame.rows[y] + 10, frame.rows[y] + 10 + kGlyphs * kSize, uint16_t(0xFFFF));
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    PerGlyph(state, start);
}

}  // namespace

BENCHMARK(BM_DrawTextPlain);
BENCHMARK(BM_DrawTextOutline);
BENCHMARK(BM_ReferenceFill);
BENCHMARK_MAIN();
