// MGFF loading and drawing, per frame, next to the raw sprite blit of the
// raster benchmark:
//   1000 typical 64 x 96 frames (50 files of 20 frames, as unit actions
//   are) read from a zlib archive and decoded into the cache, for each of
//   the three versions; then the 1000 cached frames drawn at their anchors
//   onto 800 x 600 RGB565, against drawing one encoded sprite 1000 times.
// The closing lines give nanoseconds per frame and the draw ratio (raw
// blit time / cached draw time; near 1 means the cache costs nothing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "engine/image/ekMGFF.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "tools/mgff/MgffWriter.h"

namespace {

constexpr int kW = 800, kH = 600, kFiles = 50, kFramesPerFile = 20, kFrames = kFiles * kFramesPerFile;
const uint32_t kVersions[] = {kMGFFDirect, kMGFFPalette4, kMGFFPalette8};

std::string FileName(uint32_t version, int i) {
    return "object\\v" + std::to_string(version & 0xF) + "\\" + std::to_string(i) + ".mgff";
}

struct Scene {
    std::string folder;
    ekArchive archive;
    ekPixelBuffer* frame = ekCreatePixelBuffer(kW, 2 * kW, kH);
    ekSpritePtr raw = mgff::PatternSprite(64, 96, 0, true);
    std::vector<std::pair<int, int>> places;

    Scene() {
        char tmpl[] = "/tmp/mgffbench.XXXXXX";
        folder = mkdtemp(tmpl);
        std::vector<ekSpritePtr> sprites;
        std::vector<mgff::Frame> frames;
        for (int i = 0; i < kFramesPerFile; ++i) {
            sprites.push_back(mgff::PatternSprite(64, 96, i, true));
            frames.push_back({32, 90, 96, 0, 0, sprites.back().get(), 0});
        }
        std::vector<ekArchiveItem> items;
        for (uint32_t v : kVersions) {
            mgff::Options o;
            o.version = v;
            std::string bytes;
            if (!mgff::BuildMgff(frames, o, &bytes)) std::abort();
            for (int i = 0; i < kFiles; ++i) items.push_back({FileName(v, i), bytes, {}});
        }
        const std::string path = folder + "/Game.Data";
        if (!ekWriteArchive(path.c_str(), items) || !archive.OpenArchive(path.c_str())) std::abort();
        ekSetArchiveManager(&archive);
        uint32_t seed = 12345;
        for (int i = 0; i < kFrames; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int x = int((seed >> 8) % (kW + 32)) - 16;
            seed = seed * 1103515245u + 12345u;
            const int y = int((seed >> 8) % (kH + 48)) - 24;
            places.push_back({x, y});
        }
    }
    ~Scene() {
        ekSetArchiveManager(nullptr);
        archive.CloseAll();
        std::remove((folder + "/Game.Data").c_str());
        rmdir(folder.c_str());
        ekFreePixelBuffer(&frame);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_LoadDecode(benchmark::State& state) {
    TheScene();
    const uint32_t v = kVersions[state.range(0)];
    ekMGFF cache;
    for (auto _ : state) {
        cache.Init(50u << 20, 1000);
        for (int i = 0; i < kFiles; ++i)
            if (cache.Open(FileName(v, i).c_str()) < 0) state.SkipWithError("open failed");
        benchmark::ClobberMemory();
        state.PauseTiming();
        for (int i = 0; i < kFiles; ++i) cache.Close(i);
        cache.Reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetLabel("version " + std::to_string(v & 0xF));
}

void BM_DrawCached(benchmark::State& state) {
    Scene& s = TheScene();
    ekMGFF cache;
    cache.Init(50u << 20, 1000);
    std::vector<int> handles;
    for (int i = 0; i < kFiles; ++i) handles.push_back(cache.Open(FileName(kMGFFPalette8, i).c_str()));
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const int h = handles[size_t(i / kFramesPerFile)];
            cache.SetFrame(h, i % kFramesPerFile);
            const ekMGFFFrame* f = cache.GetCurrentFrame(h);
            ekDrawSprite(s.places[size_t(i)].first + int32_t(f->left) - int32_t(f->anchorX),
                         s.places[size_t(i)].second + int32_t(f->top) - int32_t(f->anchorY), f->sprite, s.frame, 255);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    for (int h : handles) cache.Close(h);
}

void BM_DrawRawSprite(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        for (const auto& p : s.places) ekDrawSprite(p.first - 32, p.second - 90, s.raw.get(), s.frame, 255);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_LoadDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawRawSprite)->Unit(benchmark::kMicrosecond);

class PerFrameReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;  // real time per iteration, in ns
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                ns[r.benchmark_name()] = r.real_accumulated_time * 1e9 / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PerFrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nper frame (1000 frames of 64 x 96):\n");
    for (auto& [name, t] : reporter.ns) std::printf("  %-28s %10.1f ns\n", name.c_str(), t / kFrames);
    const double cached = reporter.ns["BM_DrawCached"], raw = reporter.ns["BM_DrawRawSprite"];
    if (cached > 0 && raw > 0) std::printf("draw ratio raw blit / cached draw: %.2f\n", raw / cached);
    benchmark::Shutdown();
    return 0;
}
