// One map frame of the object manager: 512 players and 1,024 NPCs among
// static objects, 10,536 objects in all as on today's maps and 50,000 to
// see the growth beyond them, updated, sorted and drawn into an 800 x 600
// RGB565 frame; and 500 actors joining and leaving. The closing lines give
// each one's share of the 16.7 ms frame period, and what the line every
// delete reports below the report's level costs against formatting it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ekReport.h"
#include "base/ekSpan565.h"
#include "bench/BenchRatio.h"
#include "engine/map/ekObjectMgr.h"

namespace {

const int kMapWidth = 6400, kMapHeight = 4800;
const int kViewWidth = 800, kViewHeight = 600;
const int kPlayers = 512, kNpcs = 1024;
// Objects in all, by benchmark argument.
const int kSizes[] = {10536, 50000};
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
        // A map lists its fixed objects row by row, so the set's own reads
        // follow the drawing order instead of missing the cache on each.
        if (isStatic)
            std::stable_sort(m_pos.begin(), m_pos.end(), [](const Pos& a, const Pos& b) { return a.y < b.y; });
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
    // What the view does not show is left at once, as the game's sprite
    // draws leave it.
    void Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int, int) override {
        const Pos& p = m_pos[index];
        const int left = std::max(p.x - x, 0), top = std::max(p.y - m_size - y, 0);
        const int right = std::min(p.x - x + m_size, dest->width);
        const int bottom = std::min(p.y - y, dest->height);
        if (left >= right || top >= bottom)
            return;
        const uint16_t color = uint16_t(m_color + frame);
        for (int row = top; row < bottom; ++row)
            ekSpanSet(dest->rows[row] + left, color, size_t(right - left));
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
    explicit Scene(int objects) : statics(objects - kPlayers - kNpcs, 16, true, 0x07E0, rng) {
        for (int i = 0; i < kViewHeight; ++i)
            rows.push_back(pixels.data() + i * kViewWidth);
        frame.rows = rows.data();
        mgr.Clear();
        for (int i = 0; i < objects - kPlayers - kNpcs; ++i)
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

    Lcg rng;
    BoxSet statics;
    BoxSet players{kPlayers, 12, false, 0xF800, rng};
    BoxSet npcs{kNpcs, 12, false, 0x001F, rng};
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kViewWidth * kViewHeight);
    std::vector<uint16_t*> rows;
    ekPixelBuffer frame = {kViewWidth, kViewHeight, kViewWidth * 2, nullptr};
    ekObjectMgr mgr;
};

Scene& TheScene(benchmark::State& state) {
    static Scene* scenes[2] = {};
    Scene*& s = scenes[state.range(0)];
    if (!s) s = new Scene(kSizes[state.range(0)]);
    return *s;
}

void Label(benchmark::State& state) { state.SetLabel(std::to_string(kSizes[state.range(0)]) + " objects"); }

// Update, sort and draw one frame; actors move every frame.
void BM_ObjectMgrFrame(benchmark::State& state) {
    Scene& scene = TheScene(state);
    int tick = 0;
    for (auto _ : state) {
        scene.players.Move(1);
        scene.npcs.Move(1);
        scene.mgr.Update(17);
        scene.DrawFrame(2800 + (tick++ & 63), 2100);
        benchmark::DoNotOptimize(scene.pixels.data());
    }
    Label(state);
}

void BM_ObjectMgrSort(benchmark::State& state) {
    Scene& scene = TheScene(state);
    for (auto _ : state)
        scene.mgr.SortDrawOrder();
    Label(state);
}

void BM_ObjectMgrUpdate(benchmark::State& state) {
    Scene& scene = TheScene(state);
    for (auto _ : state)
        scene.mgr.Update(17);
    Label(state);
}

void BM_ObjectMgrDraw(benchmark::State& state) {
    Scene& scene = TheScene(state);
    for (auto _ : state) {
        scene.DrawFrame(2800, 2100);
        benchmark::DoNotOptimize(scene.pixels.data());
    }
    Label(state);
}

// 500 actors join and leave again, each placed in and taken out of the
// drawing order on its own.
void BM_ObjectMgrAddRemove500(benchmark::State& state) {
    Scene& scene = TheScene(state);
    Lcg rng;
    BoxSet extra{500, 12, false, 0xFFE0, rng};
    std::vector<int> records(500);
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            records[i] = scene.mgr.AddObject(&extra, 3, i);
        for (int i = 0; i < 500; ++i)
            scene.mgr.DelObject(records[i]);
    }
    Label(state);
}

// The line every object delete reports at level 0, below the report's
// level as the client runs (50): dropped before formatting, against
// formatting it, which is what a dropped line used to cost.
const char kDeleteLine[] = "ekObjectMgr::DelObject (index = %d):Object(type = %d,index = %d) be deleted!";

void BM_ReportBelowLevel(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        ekReport(0, kDeleteLine, i, 3, i);
        benchmark::DoNotOptimize(++i);
    }
}

void BM_FormatReportLine(benchmark::State& state) {
    char line[kReportLineSize + 1];
    int i = 0;
    for (auto _ : state) {
        std::snprintf(line, sizeof line, kDeleteLine, i, 3, i);
        benchmark::DoNotOptimize(line);
        ++i;
    }
}

BENCHMARK(BM_ReportBelowLevel);
BENCHMARK(BM_FormatReportLine);

BENCHMARK(BM_ObjectMgrFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectMgrSort)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectMgrUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectMgrDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectMgrAddRemove500)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The order after the 500 come and go is the one a full sort gives.
bool OrderHolds() {
    Scene scene(kSizes[0]);
    Lcg rng;
    BoxSet extra{500, 12, false, 0xFFE0, rng};
    std::vector<int> records(500);
    for (int i = 0; i < 500; ++i) records[i] = scene.mgr.AddObject(&extra, 3, i);
    for (int i = 0; i < 500; i += 2) scene.mgr.DelObject(records[i]);
    auto drawn = [&] {
        std::fill(scene.pixels.begin(), scene.pixels.end(), 0);
        scene.DrawFrame(2800, 2100);
        return scene.pixels;
    };
    const std::vector<uint16_t> placed = drawn();
    scene.mgr.SortDrawOrder();
    return drawn() == placed;
}

}  // namespace

int main(int argc, char** argv) {
    ekbench::Require(OrderHolds(), "same picture as after a full sort");
    // The report as the client has it: a file (in a scratch folder made
    // current, as the file layer writes only below it), level 50.
    namespace fs = std::filesystem;
    std::string scratch = (fs::temp_directory_path() / "ObjectMgrBench-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return 1;
    const fs::path previous = fs::current_path();
    fs::current_path(scratch);
    ekSetReportFilename("ObjectMgrBench.log");
    ekSetReportLevel(50);
    fs::current_path(previous);
    struct Remove {
        std::string path;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } remove{scratch};
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        auto share = [&](const std::string& name) { return r.Seconds(name) * 1000 / kFramePeriodMs * 100; };
        for (int i = 0; i < 2; ++i) {
            const std::string arg = "/" + std::to_string(i), n = std::to_string(kSizes[i]);
            ekbench::PrintGoal(("500 actors added and removed among " + n + " objects, % of a frame").c_str(),
                             share("BM_ObjectMgrAddRemove500" + arg), "<", 12.0);
            ekbench::PrintGoal(("one frame, update + draw, " + n + " objects, % of a frame").c_str(),
                             share("BM_ObjectMgrFrame" + arg), "<", 12.0);
        }
        const double dropped = r.Seconds("BM_ReportBelowLevel"), formatted = r.Seconds("BM_FormatReportLine");
        const char* what = "a line below the report's level / formatting it (cost)";
        if (dropped > 0 && formatted > 0)
            ekbench::PrintGoal(what, dropped / formatted, "<=", 0.1);
        else
            ekbench::PrintNotMeasured(what, "<=", 0.1);
    });
}
