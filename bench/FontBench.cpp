// One 40-character GBK line at size 12 drawn into an 800 x 600 RGB565
// frame: through the font's warm glyph cache, against rendering the same
// glyphs through FreeType for every draw and painting them the same way
// (the same pixels, checked first). The cost per glyph is reported as
// "ns_per_glyph"; the outlined line is measured for the record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "plugins/glyphora/GlyphPainter.h"
#include "plugins/glyphora/GlyphSource.h"
#include "plugins/glyphora/ekFont.h"

namespace {

const int kWidth = 800, kHeight = 600, kSize = 12, kGlyphs = 40, kCodePage = 936, kX = 10, kY = 100;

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

void PerGlyph(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// The font, warm, drawing into its own frame.
struct CachedLine {
    Frame frame;
    ekFont* font = new ekFont;
    std::string text = Line();
    bool ok = false;
    explicit CachedLine(int style) {
        ok = font->CreateFont(134, 400, nullptr) && font->SetFontSize(kSize);
        font->SetTextColor(0xFFFF);
        font->AddStyle(style);
        font->SetStyleParam(1, 255, 0);
        font->SetTarget(&frame.buffer);
        Draw();  // warms the cache
    }
    ~CachedLine() {
        font->ReleaseTarget();
        font->Release();
    }
    void Draw() { font->DrawText(kX, kY, text.c_str(), 0); }
};

// Every glyph rasterised again by FreeType, then painted as the font does.
struct FreeTypeLine {
    Frame frame;
    std::unique_ptr<GlyphSource> source = ekDefaultGlyphSourceFactory().Create(134, kSize, 400, nullptr);
    const int wordsPerRow = (kSize + 31) / 32;
    std::vector<uint32_t> glyph = std::vector<uint32_t>(size_t(kSize) * size_t(wordsPerRow));
    std::string text = Line();
    GlyphPaint paint;
    FreeTypeLine() { paint.text = 0xFFFF; }
    void Draw() {
        int pen = kX;
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            const uint16_t code = uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1]));
            std::fill(glyph.begin(), glyph.end(), 0u);
            source->Render(kCodePage, code, glyph.data(), wordsPerRow);
            ekPaintGlyph(frame.buffer, glyph.data(), wordsPerRow, kSize, kSize, pen, kY, paint);
            pen += kSize;
        }
    }
};

// One line drawn per iteration; ok says whether the line has its font.
template <class Line>
void DrawEach(benchmark::State& state, Line& line, bool ok) {
    if (!ok) state.SkipWithError("no font");
    for (auto _ : state) {
        line.Draw();
        benchmark::DoNotOptimize(line.frame.pixels.data());
        benchmark::ClobberMemory();
    }
    PerGlyph(state);
}

void BM_DrawTextCached(benchmark::State& state) {
    CachedLine line(0);
    DrawEach(state, line, line.ok);
}

void BM_DrawTextFreeType(benchmark::State& state) {
    FreeTypeLine line;
    DrawEach(state, line, line.source != nullptr);
}

void BM_DrawTextOutline(benchmark::State& state) {
    CachedLine line(1);
    DrawEach(state, line, line.ok);
}

BENCHMARK(BM_DrawTextCached);
BENCHMARK(BM_DrawTextFreeType);
BENCHMARK(BM_DrawTextOutline);

// Both ways leave the same pixels.
bool SamePixels() {
    CachedLine cached(0);
    FreeTypeLine direct;
    if (!cached.ok || !direct.source) return false;
    cached.frame.pixels.assign(cached.frame.pixels.size(), 0);
    cached.Draw();
    direct.Draw();
    return cached.frame.pixels == direct.frame.pixels;
}

}  // namespace

int main(int argc, char** argv) {
    ekbench::Require(SamePixels(), "same pixels through the cache and through FreeType");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        for (const char* name : {"BM_DrawTextCached", "BM_DrawTextFreeType", "BM_DrawTextOutline"})
            std::printf("  %-28s %10.1f ns per glyph\n", name, r.Seconds(name) * 1e9 / kGlyphs);
        ekbench::PrintSpeedup(r, "warm glyph cache vs FreeType every time (speed)", "BM_DrawTextCached",
                            "BM_DrawTextFreeType", 10.0);
    });
}
