// The path finders against a plain eight-direction A* on one 1000 x 1000
// block grid, for a goal walled off from the start and for a long
// diagonal; and the map loader thread's load of the sample map, from the
// request to its (8, 150), against reading the same files raw through
// ekFile.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "base/ekFile.h"
#include "bench/BenchRatio.h"
#include "client/world/CPathFinder.h"
#include "client/world/GamePathFinder.h"
#include "client/world/clMapLoad.h"
#include "engine/core/ITaskMgr.h"
#include "tools/devices/Counted.h"
#include "tools/devices/QuietTaskMgr.h"
#include "tools/mapdata/MapWriter.h"
#include "tools/samplefolder/SampleMap.h"

namespace {

constexpr int kSide = 1000;

// The textbook search: a priority queue of (f, cell) with lazy deletion,
// eight directions at costs 1 and sqrt(2), straight-line estimates, corner
// cutting allowed as in GamePathFinder. True when the goal was reached.
class PlainAStar {
public:
    explicit PlainAStar(const ekBarrierGrid& grid) : m_grid(grid) {}

    bool Find(int start, int goal) {
        const size_t n = size_t(m_grid.columns) * size_t(m_grid.rows);
        m_g.assign(n, INFINITY);
        m_closed.assign(n, 0);
        m_parent.assign(n, -1);
        using Entry = std::pair<double, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const int columns = m_grid.columns, gc = goal % columns, gr = goal / columns;
        auto h = [&](int i) {
            const double dc = i % columns - gc, dr = i / columns - gr;
            return std::sqrt(dc * dc + dr * dr);
        };
        m_g[size_t(start)] = 0;
        open.push({h(start), start});
        static const int kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
        while (!open.empty()) {
            const int i = open.top().second;
            open.pop();
            if (m_closed[size_t(i)]) continue;
            if (i == goal) return true;
            m_closed[size_t(i)] = 1;
            const int c = i % columns, r = i / columns;
            for (const auto& s : kSteps) {
                const int nc = c + s[0], nr = r + s[1];
                if (nc < 0 || nr < 0 || nc >= columns || nr >= m_grid.rows) continue;
                if (m_grid.rowTable[nr][nc] & 0x80) continue;
                const int j = nr * columns + nc;
                const double g = m_g[size_t(i)] + (s[0] && s[1] ? M_SQRT2 : 1.0);
                if (g < m_g[size_t(j)]) {
                    m_g[size_t(j)] = g;
                    m_parent[size_t(j)] = i;
                    open.push({g + h(j), j});
                }
            }
        }
        return false;
    }

private:
    const ekBarrierGrid& m_grid;
    std::vector<double> m_g;
    std::vector<uint8_t> m_closed;
    std::vector<int32_t> m_parent;
};

// A quarter of the cells blocked at random, a border, and a walled-in
// pocket around the unreachable goal.
struct BigGrid {
    BigGrid() {
        mapdata::GridPlan plan;
        plan.columns = plan.rows = kSide;
        plan.scatter = 0.25;
        plan.seed = 7;
        block = mapdata::GenerateGrid(plan);
        mapdata::MarkRing(&block, 900, 900, 910, 910, 0x80);
        for (int r = 0; r < kSide; ++r) rows.push_back(&block.cells[size_t(r) * kSide]);
        grid = {block.cellHeight, block.cellWidth, kSide, kSide, kSide, rows.data()};
        // The ends stand on free cells.
        for (int cell : {1 * kSide + 1, 998 * kSide + 998, 905 * kSide + 905}) block.cells[size_t(cell)] = 0;
    }
    mapdata::BarrierBlock block;
    std::vector<uint8_t*> rows;
    ekBarrierGrid grid;
};

BigGrid& Grid() {
    static BigGrid g;
    return g;
}

struct Route {
    int fromC, fromR, toC, toR;
};
const Route kRoutes[2] = {{1, 1, 905, 905}, {1, 1, 998, 998}};  // walled off, long diagonal

int Px(int c) { return c * 16 + 8; }
int Py(int r) { return r * 8 + 4; }

void BM_PlainAStar(benchmark::State& state) {
    const Route& r = kRoutes[state.range(0)];
    PlainAStar search(Grid().grid);
    for (auto _ : state) benchmark::DoNotOptimize(search.Find(r.fromR * kSide + r.fromC, r.toR * kSide + r.toC));
}

void BM_GamePathFinder(benchmark::State& state) {
    const Route& r = kRoutes[state.range(0)];
    ekNodePool pool(100);
    GamePathFinder finder(&pool);
    finder.Init(&Grid().grid);
    tPathList list;
    for (auto _ : state) {
        pool.FreeList(list.first);
        list = tPathList();
        benchmark::DoNotOptimize(finder.FindPath(Px(r.fromC), Py(r.fromR), Px(r.toC), Py(r.toR), &list));
    }
    pool.FreeList(list.first);
}

void BM_CPathFinder(benchmark::State& state) {
    const Route& r = kRoutes[state.range(0)];
    ekNodePool pool(100);
    CPathFinder finder(&pool);
    finder.Init(&Grid().grid);
    tPathList list;
    for (auto _ : state) {
        pool.FreeList(list.first);
        list = tPathList();
        int x = Px(r.fromC), y = Py(r.fromR);
        benchmark::DoNotOptimize(finder.FindPath(&x, &y, Px(r.toC), Py(r.toR), &list));
    }
    pool.FreeList(list.first);
}

// Both searches agree on whether the goal is reached.
bool SameAnswers() {
    bool same = true;
    for (const Route& r : kRoutes) {
        PlainAStar plain(Grid().grid);
        const bool reached = plain.Find(r.fromR * kSide + r.fromC, r.toR * kSide + r.toC);
        ekNodePool pool(100);
        GamePathFinder finder(&pool);
        finder.Init(&Grid().grid);
        tPathList list;
        finder.FindPath(Px(r.fromC), Py(r.fromR), Px(r.toC), Py(r.toR), &list);
        const ekPointNode* last = list.first;
        while (last && last->next) last = last->next;
        const bool ours = last && last->x == Px(r.toC) && last->y == Py(r.toR);
        same &= reached == ours;
        pool.FreeList(list.first);
    }
    return same;
}

// An event manager that keeps what the loader posts, and the task manager
// the loader asks for it.
class PostCounter final : public devices::Counted<ILogicTask> {
public:
    void Init(IEngine*) override {}
    void Update(int) override {}
    int IsQuit() override { return 0; }
    void PostEvent(uint32_t, uint32_t code, intptr_t param, int, IEventHandle*) override {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> guard(lock);
        postedAt = now;
        ++count;
        lastCode = code;
        lastParam = param;
        posted.notify_all();
    }
    int SendEvent(uint32_t, uint32_t, intptr_t, int, IEventHandle*) override { return 0; }
    int AddEventRange(uint32_t, uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int AddEvent(uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int RemoveEventRange(uint32_t, uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int RemoveEvent(uint32_t, uint32_t, IEventHandle*) override { return 1; }
    void RemoveAllEvents() override {}

    // Waits for the post after the first `seen`; its code.
    uint32_t WaitAfter(int seen) {
        std::unique_lock<std::mutex> guard(lock);
        posted.wait_for(guard, std::chrono::seconds(10), [&] { return count > seen; });
        return count > seen ? lastCode : 0;
    }

    std::mutex lock;
    std::condition_variable posted;
    int count = 0;
    std::chrono::steady_clock::time_point postedAt;  // of the last post
    uint32_t lastCode = 0;
    intptr_t lastParam = 0;
};

class Tasks final : public devices::Counted<devices::QuietTaskMgr> {
public:
    Tasks() { events = &logic; }

    PostCounter logic;
};

// The sample map's files in a scratch folder made the current one, as
// start-up makes the client folder current; removed at exit.
struct SampleFolder {
    SampleFolder() {
        char pattern[] = "/tmp/ekmapbench-XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
        path = pattern;
        for (const ekArchiveItem& item : samplefolder::MapFiles()) {
            std::string name = item.name;
            for (char& c : name)
                if (c == '\\') c = '/';
            const std::filesystem::path file = std::filesystem::path(path) / name;
            std::filesystem::create_directories(file.parent_path());
            FILE* f = std::fopen(file.c_str(), "wb");
            if (!f || std::fwrite(item.bytes.data(), 1, item.bytes.size(), f) != item.bytes.size()) std::abort();
            std::fclose(f);
            // What a load reads: the map, its tiles and its object images.
            if (name.rfind("map/map", 0) == 0 ? name.find(".map") != std::string::npos
                                              : name.rfind("tile/", 0) == 0 || name.find(".mgff") != std::string::npos)
                loaded.push_back(item.name);
        }
    }
    ~SampleFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
    std::vector<std::string> loaded;
};

SampleFolder& Folder() {
    static SampleFolder folder;
    return folder;
}

// Both sides run in the loader's rhythm: one load, then the loader's rest
// of 100 ms, so that neither finds the caches warmer than the other.
void Rest() { std::this_thread::sleep_for(std::chrono::milliseconds(clMapLoad::kSleepAfterLoadMs + 10)); }

void BM_RawMapFiles(benchmark::State& state) {
    std::vector<char> buffer;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& name : Folder().loaded) {
            ekFile file;
            if (!file.Open(name.c_str(), 1)) state.SkipWithError("a sample file does not open");
            buffer.resize(size_t(file.GetSize()));
            file.Read(buffer.data(), int(buffer.size()));
            benchmark::DoNotOptimize(buffer.data());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Rest();
    }
}

// From the request to the (8, 150) post, as the loader posts it: the scene
// takes it up on its next frame, so the waiting side's own wake-up is no
// part of the load.
void BM_LoaderThread(benchmark::State& state) {
    Folder();
    Tasks tasks;
    MapLoaderContext context;
    if (!context.Start(&tasks, nullptr, nullptr)) state.SkipWithError("the loader does not start");
    for (auto _ : state) {
        const int seen = tasks.logic.count;
        const auto start = std::chrono::steady_clock::now();
        context.RequestLoad(samplefolder::kSampleMapId);
        const uint32_t code = tasks.logic.WaitAfter(seen);
        std::chrono::steady_clock::time_point end;
        {
            std::lock_guard<std::mutex> guard(tasks.logic.lock);
            end = tasks.logic.postedAt;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (code != kMapLoadedEvent) {
            state.SkipWithError("the sample map did not load");
            break;
        }
        context.FreeHolder();
        Rest();
    }
    context.Stop();
}

// The thread's holder gets the whole sample map.
bool SampleLoads() {
    Folder();
    Tasks tasks;
    MapLoaderContext context;
    if (!context.Start(&tasks, nullptr, nullptr)) return false;
    context.RequestLoad(samplefolder::kSampleMapId);
    bool whole = false;
    if (tasks.logic.WaitAfter(0) == kMapLoadedEvent) {
        clMapLoad* holder = reinterpret_cast<clMapLoad*>(tasks.logic.lastParam);
        whole = holder->GetObjectMgr().GetLiveCount() == int(samplefolder::SampleMapFile().objects.size()) && holder->GetMap().GetTiles().GetLayerGrid(1) &&
                holder->GetMap().GetWidth() == samplefolder::kSampleMapColumns * 64;
    }
    context.Stop();
    return whole;
}

}  // namespace

BENCHMARK(BM_PlainAStar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePathFinder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CPathFinder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawMapFiles)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoaderThread)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const bool same = SameAnswers(), loads = SampleLoads();
    std::printf("both searches agree on reaching the goal: %s\n", same ? "yes" : "NO");
    std::printf("the loader thread loads the whole sample map: %s\n", loads ? "yes" : "NO");
    if (!same || !loads) return 1;
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        const char* routes[2] = {"walled-off goal", "long diagonal"};
        for (int i = 0; i < 2; ++i) {
            const std::string arg = "/" + std::to_string(i);
            const double plain = r.Seconds("BM_PlainAStar" + arg);
            if (plain <= 0) continue;
            ekbench::PrintGoal(("GamePathFinder / plain A*, " + std::string(routes[i]) + ", 1000 x 1000").c_str(),
                               r.Seconds("BM_GamePathFinder" + arg) / plain, "<=", 1.5);
            ekbench::PrintGoal(("CPathFinder / plain A*, " + std::string(routes[i]) + ", 1000 x 1000").c_str(),
                               r.Seconds("BM_CPathFinder" + arg) / plain, "<=", 1.0);
        }
        ekbench::PrintSlowdown(r, "sample map: loader request to (8, 150) / raw reads of its files",
                               "BM_LoaderThread", "BM_RawMapFiles", 2.0);
    });
}
