// One map frame of the object manager: 9,000 static objects, 512 players
// and 1,024 NPCs updated, sorted and drawn into an 800 x 600 RGB565 frame,
// and the cost of actors coming and going. The frame's share of the
// 16.7 ms frame period is reported as "frame_%"; the goal is below 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/map/ekObjectMgr.h"

namespace {

const int kMapWidth = 6400, kMapHeight = 4800;
const int kViewWidth = 800, kViewHeight = 600;
const int kStatics = 9000, kPlayers = 512, kNpcs = 1024;
const double kFramePeriodMs = 16.7;

struct Lcg {
    uint32_t s = 12345;
    int Next(int n) {
        s = s * 1664525u + 1013904223u;
        return int((s >> 8) % uint32_t(n));
    }
};

// Objects of one kind; each draws a small filled rectangle when it is in view.
class BoxSet : public IMapObjectSet {
public:
    BoxSet(int count, int size, bool isStatic, uint16_t color, Lcg& rng)
        : m_size(size), m_static(isStatic), m_color(color) {
        for (int i = 0; i < count; ++i)
            m_pos.push_back({rng.Next(kMapWidth), rng.Next(kMapHeight)});
        m_bounds.resize(count);
    }
    void Move(int dx) {
        for (auto& p : m_pos)
            p.x = (p.x + dx) % kMapWidth;
    }
    void GetPosition(int index, int* x, int* y, int* z) override {
        *x = m_pos[index].x;
        *y = m_pos[index].y;
        *z = m_static ? 0 : 1;
    }
    int GetFrameCount(int) override { return 8; }
    const ekRect* GetBounds(int index) override {
        const Pos& p = m_pos[index];
        m_bounds[index] = {p.x, p.y - m_size, p.x + m_size, p.y};
        return &m_bounds[index];
    }
    int HitTest(int, int, int) override { return 0; }
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int, int) override {
        const Pos& p = m_pos[index];
        int left = std::max(p.x - x, 0), top = std::max(p.y - m_size - y, 0);
        int right = std::min(p.x - x + m_size, dest->width);
        int bottom = std::min(p.y - y, dest->height);
        uint16_t color = uint16_t(m_color + frame);
        for (int row = top; row < bottom; ++row)
            std::fill(dest->rows[row] + left, dest->rows[row] + std::max(left, right), color);
    }
    void DrawOverlay(int, int, int, ekPixelBuffer*) override {}

private:
    struct Pos {
        int x, y;
    };
    std::vector<Pos> m_pos;
    std::vector<ekRect> m_bounds;
    int m_size;
    bool m_static;
    uint16_t m_color;
};

struct Scene {
    Lcg rng;
    BoxSet statics{kStatics, 16, true, 0x07E0, rng};
    BoxSet players{kPlayers, 12, false, 0xF800, rng};
    BoxSet npcs{kNpcs, 12, false, 0x001F, rng};
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kViewWidth * kViewHeight);
    std::vector<uint16_t*> rows;
    ekPixelBuffer frame = {kViewWidth, kViewHeight, kViewWidth * 2, nullptr};
    ekObjectMgr mgr;

    Scene() {
        for (int i = 0; i < kViewHeight; ++i)
            rows.push_back(pixels.data() + i * kViewWidth);
        frame.rows = rows.data();
        mgr.Clear();
        for (int i = 0; i < kStatics; ++i)
            mgr.AddObjectNoSort(&statics, 0, i);
        for (int i = 0; i < kPlayers; ++i)
            mgr.AddObjectNoSort(&players, 2, i);
        for (int i = 0; i < kNpcs; ++i)
            mgr.AddObjectNoSort(&npcs, 1, i);
        mgr.SortDrawOrder();
    }
    void DrawFrame(int cx, int cy) {
        mgr.DrawStaticLayer(cx, cy, &frame);
        mgr.Draw(cx, cy, &frame);
        mgr.DrawOverlay(cx, cy, &frame);
    }
};

void ReportShare(benchmark::State& state, double totalMs) {
    double perFrame = totalMs / double(state.iterations());
    state.counters["frame_ms"] = perFrame;
    state.counters["frame_%"] = perFrame / kFramePeriodMs * 100.0;
}

// Update, sort and draw one frame; actors move every frame.
void BM_ObjectMgrFrame(benchmark::State& state) {
    Scene scene;
    double totalMs = 0;
    int tick = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.players.Move(1);
        scene.npcs.Move(1);
        scene.mgr.Update(17);
        scene.DrawFrame(2800 + (tick++ & 63), 2100);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(scene.pixels.data());
    }
    ReportShare(state, totalMs);
}
BENCHMARK(BM_ObjectMgrFrame)->Unit(benchmark::kMicrosecond);

void BM_ObjectMgrSort(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        scene.mgr.SortDrawOrder();
}
BENCHMARK(BM_ObjectMgrSort)->Unit(benchmark::kMicrosecond);

void BM_ObjectMgrUpdate(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        scene.mgr.Update(17);
}
BENCHMARK(BM_ObjectMgrUpdate)->Unit(benchmark::kMicrosecond);

void BM_ObjectMgrDraw(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.DrawFrame(2800, 2100);
        benchmark::DoNotOptimize(scene.pixels.data());
    }
}
BENCHMARK(BM_ObjectMgrDraw)->Unit(benchmark::kMicrosecond);

// 500 actors join (each add re-sorts) and leave again (each delete re-sorts).
void BM_ObjectMgrAddRemove500(benchmark::State& state) {
    Scene scene;
    Lcg rng;
    BoxSet extra{500, 12, false, 0xFFE0, rng};
    std::vector<int> records(500);
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            records[i] = scene.mgr.AddObject(&extra, 3, i);
        for (int i = 0; i < 500; ++i)
            scene.mgr.DelObject(records[i]);
    }
}
BENCHMARK(BM_ObjectMgrAddRemove500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
