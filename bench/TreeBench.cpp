// A clean frame of the tree control is one colour-keyed copy of its
// buffer, however many nodes it holds: a tree of 500 nodes (every folder
// open, laid out and drawn once) against one ekBltColorKey of the same
// rectangle from a buffer of the same picture. The ratio is what the
// control adds on top of the copy (goal: within 1.1 x).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ekRegistry.h"
#include "bench/BenchRatio.h"
#include "client/dialogs/common/TreeCtrl.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "ui/core/wsDialogBase.h"

namespace {

// 50 folders with 9 leaves each make 50 + 450 = 500 nodes. At 29, 60 the tree covers columns 29 to
// 256 and rows 60 to 424 of the frame.
constexpr int kW = 800, kH = 600, kTreeW = 228, kTreeH = 365, kFolders = 50, kLeaves = 9;

struct Scene {
    // The dialog member is constructed before this body runs, so before the registry exists. The
    // tree is created only after the font and graphics objects have been registered.
    Scene() {
        ekCreateRegistry();
        IICF* registry = ekGetRegistry();
        // Without the plug-ins, the font or the tree there is nothing to measure, so each of these
        // failures ends the process.
        if (!ekLoadLib("glyphora") || !ekLoadLib("pixelane"))
            std::abort();
        auto* font = static_cast<IWinFont*>(registry->CreateObject("font", "IWinFont", 2));
        if (!font || !font->CreateFont(134, 400, nullptr))
            std::abort();
        registry->RegisterObject(font, "IWinFont");
        font->Release();
        IEngineObject* graphics = registry->CreateObject("graphics", "IGraphicx", 1);
        registry->RegisterObject(graphics, "IGraphicx");
        graphics->Release();

        dialog.m_tWndRect = ekRect{0, 0, kW, kH};
        dialog.Show(1);
        tree = dialog.TCreateControl<TreeCtrl>("Help", 29, 60, kTreeW, kTreeH, 1200);
        if (!tree)
            std::abort();
        for (int f = 0; f < kFolders; ++f) {
            TreeNodeDesc d;
            d.data = f;
            d.text = "topic " + std::to_string(f);
            TreeNode* folder = TreeNode::Create(tree->GetRoot(), d);
            for (int l = 0; l < kLeaves; ++l) {
                // The description is reused with only its text changed, so every leaf carries its
                // folder's number in data.
                d.text = "page " + std::to_string(f) + "." + std::to_string(l);
                TreeNode::Create(folder, d);
            }
            TreeNode::SetExpanded(folder, 1);
        }
        a = ekCreatePixelBuffer(kW, 2 * kW, kH);
        b = ekCreatePixelBuffer(kW, 2 * kW, kH);
        // The picture is cut out of this frame below, so whatever the tree leaves unpainted has to
        // be zero, the colour key that Peer uses.
        ekClearPixelBuffer(a);
        // Done here so that the timed frames find the tree already laid out.
        tree->Draw(a);  // lays out and renders once
        // The peer's source: the tree's picture at its own place.
        picture = ekCreatePixelBuffer(kTreeW, 2 * kTreeW, kTreeH);
        const ekRect r{29, 60, 29 + kTreeW, 60 + kTreeH};
        // Copies 365 rows of 228 pixels, 456 bytes each, starting at column 29.
        for (int y = 0; y < kTreeH; ++y)
            std::memcpy(picture->rows[y], a->rows[r.top + y] + r.left, size_t(kTreeW) * 2);
    }
    ~Scene() {
        ekFreePixelBuffer(&a);
        ekFreePixelBuffer(&b);
        ekFreePixelBuffer(&picture);
    }
    // Key 0 skips the pixels the tree left unpainted. A pixel painted as 0 is skipped too, which
    // makes no difference on the cleared frame that Same compares.
    void Peer(ekPixelBuffer* target) {
        const ekRect all{0, 0, kTreeW, kTreeH};
        ekBltColorKey(target, 29, 60, picture, &all, 0);
    }
    bool Same() {
        ekClearPixelBuffer(a);
        ekClearPixelBuffer(b);
        tree->Draw(a);
        Peer(b);
        // Two blank frames would also match, so at least one pixel must be non-zero. The scan
        // stops at the first one found.
        bool any = false;
        for (int y = 0; y < kH; ++y) {
            if (std::memcmp(a->rows[y], b->rows[y], size_t(kW) * 2) != 0)
                return false;
            for (int x = 0; x < kW && !any; ++x) any = a->rows[y][x] != 0;
        }
        return any;
    }

    wsDialogBase dialog;
    TreeCtrl* tree = nullptr;
    ekPixelBuffer* a = nullptr;
    ekPixelBuffer* b = nullptr;
    ekPixelBuffer* picture = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Nothing changes the tree between passes, so each Draw is a clean frame. The pixel at 100, 100
// lies inside the tree's rectangle.
void BM_Tree_CleanFrame(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.tree->Draw(s.a);
        benchmark::DoNotOptimize(s.a->rows[100][100]);
    }
}
BENCHMARK(BM_Tree_CleanFrame);

void BM_Tree_OneKeyedCopy(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.Peer(s.b);
        benchmark::DoNotOptimize(s.b->rows[100][100]);
    }
}
BENCHMARK(BM_Tree_OneKeyedCopy);

}  // namespace

int main(int argc, char** argv) {
    // Also builds the scene, which keeps its set-up out of the timings.
    ekbench::Require(TheScene().Same(), "the same picture from the tree and from the copy");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        const double tree = r.Seconds("BM_Tree_CleanFrame"), copy = r.Seconds("BM_Tree_OneKeyedCopy");
        const char* what = "clean frame of a 500-node tree / one keyed copy of its rectangle";
        // Both times must be above zero, or the ratio would mean nothing.
        if (tree > 0 && copy > 0)
            ekbench::PrintGoal(what, tree / copy, "<=", 1.1);
        else
            ekbench::PrintNotMeasured(what, "<=", 1.1);
    });
}
