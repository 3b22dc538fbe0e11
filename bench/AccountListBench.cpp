// Drawing the account item list walks only its visible rows: a list of
// 1,000 entries scrolled to the middle, showing 7, against one of just
// those 7 entries. Both hold the same icons where they show them, and both
// frames are checked to be the same before timing. The ratio is what the
// hidden entries cost (goal: within 1.2 x).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/BenchFillImages.h"
#include "bench/BenchRatio.h"
#include "client/dialogs/trade/AccountItemBar.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/core/wsDialogBase.h"

namespace {

constexpr int kW = 400, kH = 360, kShown = 7, kMany = 1000, kTop = 500;

std::unique_ptr<wsCellItem> MakeCell() { return std::make_unique<AccountItemCell>(); }

struct Scene {
    Scene() {
        dialog.m_tWndRect = ekRect{0, 0, kW, kH};
        dialog.Show(1);
        a = ekCreatePixelBuffer(kW, kW * 2, kH);
        b = ekCreatePixelBuffer(kW, kW * 2, kH);
        many = Make(kMany, kTop);
        few = Make(kShown, 0);
    }
    ~Scene() {
        ekFreePixelBuffer(&a);
        ekFreePixelBuffer(&b);
    }
    AccountItemListCtrl* Make(int entries, int top) {
        auto* list = dialog.TCreateControl<AccountItemListCtrl>("Bar", 20, 20, 358, 336);
        list->m_pImageSource = &images;
        list->SetRows(42, 6);
        for (int k = 0; k < entries; ++k) {
            // Entry top + i of the long list looks as entry i of the short one.
            const std::string icon(size_t(1 + ((k - top) % 7 + 7) % 7), 'i');
            wsCellItem* cell = list->FindOrAddCell(k + 1, &MakeCell);
            cell->SetImage(&images, icon.c_str());
            cell->SetText("item x1");
        }
        list->SetTopRow(top);
        list->Draw(a);  // the first draw settles the keys
        return list;
    }
    bool Same() {
        ekClearPixelBuffer(a);
        ekClearPixelBuffer(b);
        many->Draw(a);
        few->Draw(b);
        if (many->LastDrawn() != kShown || few->LastDrawn() != kShown)
            return false;
        return ekbench::SameFrames(a, b, kW, kH);
    }

    ekbench::FillImages images;
    wsDialogBase dialog;
    AccountItemListCtrl* many = nullptr;
    AccountItemListCtrl* few = nullptr;
    ekPixelBuffer* a = nullptr;
    ekPixelBuffer* b = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_AccountList_ThousandEntries(benchmark::State& state) {
    ekbench::TimeDraws(state, TheScene().many, TheScene().a);
}
BENCHMARK(BM_AccountList_ThousandEntries);

void BM_AccountList_SevenEntries(benchmark::State& state) {
    ekbench::TimeDraws(state, TheScene().few, TheScene().b);
}
BENCHMARK(BM_AccountList_SevenEntries);

}  // namespace

int main(int argc, char** argv) {
    ekbench::Require(TheScene().Same(), "the same frame from both lists, 7 rows drawn each");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        ekbench::PrintSlowdown(r, "account list of 1000 entries showing 7 / list of 7 entries (draw)",
                               "BM_AccountList_ThousandEntries", "BM_AccountList_SevenEntries", 1.2);
    });
}
