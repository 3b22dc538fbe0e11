// A chat document of 200 lines of mixed codes (colours, "##", links,
// hanging indents) and GBK text, laid out and drawn at size 12 into an
// RGB565 surface, against the same characters drawn as plain text through
// "IWinFont": one DrawText per run of one colour, at the same places. The
// pixels of both are compared first; the closing line gives the median
// time ratio (goal: layout and drawing together at most 1.5 times the
// plain text).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "plugins/glyphora/ekFont.h"
#include "ui/text/wsRichText.h"

namespace {

const int kLines = 200, kSize = 12, kWidth = 480, kLineGap = 2;
// 200 lines of 12 + 2 pixels take 2800 rows; the 16 spare rows make the height 2816.
const int kHeight = kLines * (kSize + kLineGap) + 16;

// An ekPixelBuffer over memory the Frame owns. buffer points at rows, and rows point into pixels,
// so neither vector may be resized and a Frame must not be copied: the copy's pointers would still
// lead to the source. The pixels start at zero.
struct Frame {
    Frame() : pixels(size_t(kWidth) * kHeight), rows(kHeight) {
        for (int y = 0; y < kHeight; ++y)
            rows[y] = pixels.data() + size_t(y) * kWidth;
        buffer = {kWidth, kHeight, kWidth * 2, rows.data()};
    }
    void Clear() { std::fill(pixels.begin(), pixels.end(), uint16_t(0)); }
    std::vector<uint16_t> pixels;
    std::vector<uint16_t*> rows;
    ekPixelBuffer buffer;
};

// GBK characters of the first level, different on every line.
std::string Hanzi(int line, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += static_cast<char>(0xB0 + (line + i) % 40);
        s += static_cast<char>(0xA1 + (line * 7 + i * 3) % 94);
    }
    return s;
}

std::string Document() {
    static const char* colors[] = {"#FFFF00#", "#00FF00#", "#FF8000#", "#80C0FF#"};
    std::string text;
    for (int l = 0; l < kLines; ++l) {
        text += colors[l % 4];
        text += "[Guild] ";
        text += Hanzi(l, 8);
        text += l % 3 ? " ok ##" : " [URL]Sword[/URL] ";
        text += Hanzi(l + 1, 6);
        if (l % 10 == 0)
            text += "[I]";
        else if (l % 10 == 1)
            text += "[/I]";
        text += "\n";
    }
    return text;
}

struct TextRun {
    int x, y, color;
    std::string text;
};

// The laid-out characters as runs of one colour per line.
std::vector<TextRun> PlainRuns(const wsRichText& doc) {
    std::vector<TextRun> runs;
    for (const SRichLine& line : doc.GetLines()) {
        // Reset for each line, so that a run cannot continue across a line break.
        TextRun* open = nullptr;
        int next = -1;
        for (const SRichItem& item : line.items) {
            // Skipped items leave next alone. If one took up width, the character after it no
            // longer starts at next and opens a new run.
            if (item.kind != SRichItem::kChar && item.kind != SRichItem::kDoubleChar)
                continue;
            // After a character at x 0 that is 12 wide, next is 12: one of the same colour at x 12
            // joins the run, one at x 14 starts another.
            if (!open || item.color != open->color || item.x != next) {
                // Items sit on the bottom of their line: in a line at y 28 that is 14 high, an
                // item 12 high starts at y 30.
                runs.push_back({item.x, line.y + line.height - item.height, item.color, {}});
                // Taken again after each push_back, which may move the vector's elements and leave
                // an older pointer dangling.
                open = &runs.back();
            }
            open->text += item.data.text;
            next = item.x + item.width;
        }
    }
    return runs;
}

struct Scene {
    // text is declared before the other members and filled first, because Layout() reads it in
    // this body. The runs are worked out once here, so DrawPlain pays for no layout.
    Scene() : text(Document()) {
        font = new ekFont;
        // If the font cannot be created, the size is not tried, ok stays false and Measure skips
        // both benchmarks.
        ok = font->CreateFont(134, 400, nullptr) && font->SetFontSize(kSize);
        wsRichText doc = Layout();
        runs = PlainRuns(doc);
    }
    ~Scene() { font->Release(); }
    // Builds a new document on every call, which puts the layout into each timed DrawRich.
    wsRichText Layout() const {
        wsRichText doc;
        doc.SetWidth(kWidth);
        doc.SetLineHeight(kSize);
        doc.lineGap = kLineGap;
        doc.SetText(text.c_str());
        return doc;
    }
    void DrawRich(Frame& f) {
        wsRichText doc = Layout();
        font->SetTarget(&f.buffer);
        wsRichText::DrawLines(font, doc, 0, 0, kSize, 0, &f.buffer, 0, -1, nullptr, -1, -1, -1, 0);
        font->ReleaseTarget();
    }
    void DrawPlain(Frame& f) {
        font->SetTarget(&f.buffer);
        font->SetFontSize(kSize);
        for (const TextRun& r : runs) {
            font->SetTextColor(r.color);
            font->DrawText(r.x, r.y, r.text.c_str(), 0);
        }
        font->ReleaseTarget();
    }
    bool Same() {
        // Both frames start out zeroed, so pixels that neither side draws compare equal.
        Frame a, b;
        DrawRich(a);
        DrawPlain(b);
        return a.pixels == b.pixels;
    }
    std::string text;
    ekFont* font;
    bool ok = false;
    std::vector<TextRun> runs;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Measure(benchmark::State& state, void (Scene::*draw)(Frame&)) {
    Scene& s = TheScene();
    if (!s.ok) {
        state.SkipWithError("no font");
        return;
    }
    // Allocated outside the timed loop and not cleared between passes; both sides draw over their
    // own last result.
    Frame frame;
    for (auto _ : state) {
        (s.*draw)(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_ChatDocument_LayoutAndDraw(benchmark::State& state) { Measure(state, &Scene::DrawRich); }
void BM_ChatDocument_PlainText(benchmark::State& state) { Measure(state, &Scene::DrawPlain); }

}  // namespace

BENCHMARK(BM_ChatDocument_LayoutAndDraw);
BENCHMARK(BM_ChatDocument_PlainText);

int main(int argc, char** argv) {
    Scene& scene = TheScene();
    std::printf("%zu plain runs\n", scene.runs.size());
    ekbench::Require(scene.Same(), "same pixels as plain text");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        const double ours = r.Seconds("BM_ChatDocument_LayoutAndDraw"), plain = r.Seconds("BM_ChatDocument_PlainText");
        const char* what = "chat document layout + draw / plain text (cost)";
        // A time that is not above zero counts as not measured, which also keeps zero out of the
        // division.
        if (ours > 0 && plain > 0)
            ekbench::PrintGoal(what, ours / plain, "<=", 1.5);
        else
            ekbench::PrintNotMeasured(what, "<=", 1.5);
    });
}
