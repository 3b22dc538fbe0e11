// Drawing an item grid walks only its visible rows: a grid of 1,000 rows
// scrolled to the middle, showing 4, against one of just those 4 rows.
// Both hold the same icons where they show them, and both frames are
// checked to be the same before timing. The ratio is what the hidden rows
// cost (goal: within 1.2 x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchFillImages.h"
#include "bench/BenchRatio.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/core/wsDialogBase.h"

namespace {

constexpr int kW = 240, kH = 200, kColumns = 5, kShown = 4, kManyRows = 1000, kFirstRow = 500;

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
        return ekbench::SameFrames(a, b, kW, kH);
    }

    ekbench::FillImages images;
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
    ekbench::TimeDraws(state, TheScene().many, TheScene().a);
}
BENCHMARK(BM_ItemGrid_ThousandRows);

void BM_ItemGrid_FourRows(benchmark::State& state) {
    ekbench::TimeDraws(state, TheScene().few, TheScene().b);
}
BENCHMARK(BM_ItemGrid_FourRows);

}  // namespace

int main(int argc, char** argv) {
    ekbench::Require(TheScene().Same(), "the same frame from both grids");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        ekbench::PrintSlowdown(r, "grid of 1000 rows showing 4 / grid of 4 rows (draw)",
                               "BM_ItemGrid_ThousandRows", "BM_ItemGrid_FourRows", 1.2);
    });
}
