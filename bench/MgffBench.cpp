// MGFF loading and drawing, per frame, next to the raw sprite blit:
//   1000 typical 64 x 96 frames (50 files of 20 frames, as unit actions
//   are) read from a zlib archive and decoded into the cache, for each of
//   the three versions; then the 1000 cached frames drawn at their anchors
//   onto 800 x 600 RGB565, against drawing 1000 distinct encoded sprites of
//   the same pictures at the same places (the same pixels, checked first).
// The closing lines give nanoseconds per frame and the draw ratio (raw
// blit time / cached draw time; near 1 means the cache costs nothing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "bench/BenchRatio.h"
#include "engine/image/ekMGFF.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "tools/mgff/MgffWriter.h"

namespace {

constexpr int kW = 800, kH = 600, kFiles = 50, kFramesPerFile = 20, kFrames = kFiles * kFramesPerFile;
// The argument of BM_LoadDecode indexes this table, so its DenseRange has to match the number of
// entries.
const uint32_t kVersions[] = {kMGFFDirect, kMGFFPalette4, kMGFFPalette8};

// The archive is written and the cache opened with names from here, so the two cannot drift apart;
// the low four bits of the version keep the three sets apart.
std::string FileName(uint32_t version, int i) {
    return "object\\v" + std::to_string(version & 0xF) + "\\" + std::to_string(i) + ".mgff";
}

// Writes the archive, installs it as the archive manager and fixes where each frame is drawn. The
// caches open their files by name through that manager, so a Scene must exist before any of them
// opens one.
struct Scene {
    std::string folder;
    ekArchive archive;
    ekPixelBuffer* frame = ekCreatePixelBuffer(kW, 2 * kW, kH);
    std::vector<ekSpritePtr> raw;  // one block per frame drawn
    std::vector<std::pair<int, int>> places;

    Scene() {
        char tmpl[] = "/tmp/mgffbench.XXXXXX";
        folder = mkdtemp(tmpl);
        std::vector<ekSpritePtr> sprites;
        // Holds bare pointers to the pictures owned by sprites, so sprites must live until the
        // last BuildMgff call.
        std::vector<mgff::Frame> frames;
        for (int i = 0; i < kFramesPerFile; ++i) {
            sprites.push_back(mgff::PatternSprite(64, 96, i, true));
            frames.push_back({32, 90, 96, 0, 0, sprites.back().get(), 0});
        }
        // The pictures repeat every 20 frames, but each frame gets its own block, so the raw side
        // also walks through 1000 separate sprites instead of reusing 20 that stay in the
        // processor's cache.
        for (int i = 0; i < kFrames; ++i) raw.push_back(mgff::PatternSprite(64, 96, i % kFramesPerFile, true));
        std::vector<ekArchiveItem> items;
        for (uint32_t v : kVersions) {
            mgff::Options o;
            o.version = v;
            std::string bytes;
            if (!mgff::BuildMgff(frames, o, &bytes)) std::abort();
            // All 50 files of a version hold the same bytes under different names, which makes 150
            // items in the archive.
            for (int i = 0; i < kFiles; ++i) items.push_back({FileName(v, i), bytes, {}});
        }
        const std::string path = folder + "/Game.Data";
        if (!ekWriteArchive(path.c_str(), items) || !archive.OpenArchive(path.c_str())) std::abort();
        ekSetArchiveManager(&archive);
        uint32_t seed = 12345;
        for (int i = 0; i < kFrames; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Anchors fall from -16 to 815 across and, below, from -24 to 623 down, so some
            // sprites are clipped at the edges. The shift drops the generator's low bits, which
            // repeat after short periods; the fixed seed gives the same places on every run.
            const int x = int((seed >> 8) % (kW + 32)) - 16;
            seed = seed * 1103515245u + 12345u;
            const int y = int((seed >> 8) % (kH + 48)) - 24;
            places.push_back({x, y});
        }
    }
    // The manager is unhooked before its archive closes, so it never points at a closed one; the
    // file goes before the folder, which must be empty for rmdir.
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
        // Every iteration starts from a cache that was just reset, so all 50 files are read and
        // decoded again and not found already loaded.
        cache.Init(50u << 20, 1000);
        for (int i = 0; i < kFiles; ++i)
            if (cache.Open(FileName(v, i).c_str()) < 0) state.SkipWithError("open failed");
        benchmark::ClobberMemory();
        // Closing and resetting are kept out of the time, which covers Init and the 50 opens.
        state.PauseTiming();
        // Closes by index, which relies on a fresh cache numbering its handles 0 to 49 in the
        // order of opening.
        for (int i = 0; i < kFiles; ++i) cache.Close(i);
        cache.Reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetLabel("version " + std::to_string(v & 0xF));
}

// The cache with every palette-8 file open.
struct Cached {
    ekMGFF cache;
    std::vector<int> handles;
    Cached() {
        cache.Init(50u << 20, 1000);
        for (int i = 0; i < kFiles; ++i) handles.push_back(cache.Open(FileName(kMGFFPalette8, i).c_str()));
    }
    ~Cached() {
        for (int h : handles) cache.Close(h);
    }
    void Draw(Scene& s) {
        for (int i = 0; i < kFrames; ++i) {
            const int h = handles[size_t(i / kFramesPerFile)];
            // The current frame belongs to the handle, so it has to be set before GetCurrentFrame
            // is asked for it.
            cache.SetFrame(h, i % kFramesPerFile);
            const ekMGFFFrame* f = cache.GetCurrentFrame(h);
            // The casts keep the sum signed, since an anchor larger than the offset, or a place
            // near the left or top edge, gives a negative corner.
            ekDrawSprite(s.places[size_t(i)].first + int32_t(f->left) - int32_t(f->anchorX),
                         s.places[size_t(i)].second + int32_t(f->top) - int32_t(f->anchorY), f->sprite, s.frame, 255);
        }
    }
};

// 32 and 90 are the anchor given to every frame in Scene, so both must change together: a place of
// (100, 200) puts the corner at (68, 110).
void DrawRaw(Scene& s) {
    for (int i = 0; i < kFrames; ++i)
        ekDrawSprite(s.places[size_t(i)].first - 32, s.places[size_t(i)].second - 90, s.raw[size_t(i)].get(), s.frame,
                     255);
}

void BM_DrawCached(benchmark::State& state) {
    Scene& s = TheScene();
    // Opened before the loop, so the time holds only the frame lookup and the drawing, not the
    // decoding.
    Cached cached;
    for (auto _ : state) {
        cached.Draw(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_DrawRawSprites(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        DrawRaw(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_LoadDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawRawSprites)->Unit(benchmark::kMicrosecond);

// Both draws leave the same pixels on the same backdrop.
bool SamePixels() {
    Scene& s = TheScene();
    // The colour changes from pixel to pixel, so a picture that is shifted or wrongly transparent
    // shows up in the comparison. It is painted again before the second draw, or pixels left by
    // the first could hide a difference.
    auto backdrop = [&] {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) s.frame->rows[y][x] = uint16_t(x * 7 + y * 13);
    };
    Cached cached;
    backdrop();
    cached.Draw(s);
    // Copies the frame as one run of 480000 pixels, which holds because the pitch of 2 * kW leaves
    // no gap between rows.
    std::vector<uint16_t> fromCache(s.frame->rows[0], s.frame->rows[0] + kW * kH);
    backdrop();
    DrawRaw(s);
    return std::equal(fromCache.begin(), fromCache.end(), s.frame->rows[0]);
}

}  // namespace

int main(int argc, char** argv) {
    ekbench::Require(SamePixels(), "same pixels from the cache and from the raw sprites");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        std::printf("per frame (1000 frames of 64 x 96):\n");
        // One iteration handles 1000 frames, so a pass of 2 ms prints as 2000 ns per frame.
        for (const char* name : {"BM_LoadDecode/0", "BM_LoadDecode/1", "BM_LoadDecode/2", "BM_DrawCached",
                                 "BM_DrawRawSprites"})
            std::printf("  %-28s %10.1f ns\n", name, r.Seconds(name) * 1e9 / kFrames);
        // Raw time is divided by cached time, so a slower cache gives a value below 1.
        const double cached = r.Seconds("BM_DrawCached"), raw = r.Seconds("BM_DrawRawSprites");
        if (cached > 0 && raw > 0)
            std::printf("%-62s %8.2f (near 1: the cache costs nothing)\n", "draw ratio, raw sprites / cached frames",
                        raw / cached);
    });
}
