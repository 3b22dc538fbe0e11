// Drawing an item grid walks only its visible rows: a grid of 1,000 rows
// scrolled to the middle, showing 4, against one of just those 4 rows.
// Both hold the same icons where they show them, and both frames are
// checked to be the same before timing. The ratio is what the hidden rows
// cost (goal: within 1.2 x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchRatio.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/core/wsDialogBase.h"

namespace {

constexpr int kW = 240, kH = 200, kColumns = 5, kShown = 4, kManyRows = 1000, kFirstRow = 500;

// Icons of 40 x 40 filled in one colour per id: a blit of that size.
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

struct Scene {
    Scene() {
        dialog.m_tWndRect = ekRect{0, 0, kW, kH};
        dialog.Show(1);
        a = ekCreatePixelBuffer(kW, kW * 2, kH);
        b = ekCreatePixelBuffer(kW, kW * 2, kH);
        many = Make(kManyRows, kFirstRow);
        few = Make(kShown, 0);
    }
    ~Scene() {
        ekFreePixelBuffer(&a);
        ekFreePixelBuffer(&b);
    }
    ItemGridCtrl* Make(int rows, int firstRow) {
        auto* grid = dialog.TCreateControl<ItemGridCtrl>("grid", 20, 20, 200, 160);
        grid->m_pImageSource = &images;
        grid->SetLayout(kColumns, rows, 40, 40);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                // Row firstRow + k of the long grid looks as row k of the short one.
                const std::string icon(size_t(1 + ((r - firstRow) % 7 + 7) % 7 + c), 'i');
                grid->SetCell(r * kColumns + c, icon.c_str(), "12");
            }
        grid->m_matrix.SetFirstVisible(firstRow, 0);
        grid->Draw(a);  // the first draw settles the indexes
        return grid;
    }
    bool Same() {
        ekClearPixelBuffer(a);
        ekClearPixelBuffer(b);
        many->Draw(a);
        few->Draw(b);
        for (int r = 0; r < kH; ++r)
            if (std::memcmp(a->rows[r], b->rows[r], size_t(kW) * 2) != 0)
                return false;
        return true;
    }

    FillImages images;
    wsDialogBase dialog;
    ItemGridCtrl* many = nullptr;
    ItemGridCtrl* few = nullptr;
    ekPixelBuffer* a = nullptr;
    ekPixelBuffer* b = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_ItemGrid_ThousandRows(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.many->Draw(s.a);
        benchmark::DoNotOptimize(s.a->rows[30][30]);
    }
}
BENCHMARK(BM_ItemGrid_ThousandRows);

void BM_ItemGrid_FourRows(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.few->Draw(s.b);
        benchmark::DoNotOptimize(s.b->rows[30][30]);
    }
}
BENCHMARK(BM_ItemGrid_FourRows);

}  // namespace

int main(int argc, char** argv) {
    ekbench::Require(TheScene().Same(), "the same frame from both grids");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        const double many = r.Seconds("BM_ItemGrid_ThousandRows"), few = r.Seconds("BM_ItemGrid_FourRows");
        const char* what = "grid of 1000 rows showing 4 / grid of 4 rows (draw)";
        if (many > 0 && few > 0)
            ekbench::PrintGoal(what, many / few, "<=", 1.2);
        else
            ekbench::PrintNotMeasured(what, "<=", 1.2);
    });
}
