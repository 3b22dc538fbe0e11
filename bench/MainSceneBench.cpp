// One frame of the map scene on the sample folder's map 1: the scene's
// whole Render (packet pump, world update of every figure, the ten tile
// layers, the object manager's static layer, figures and labels, the name
// tag, notice strip, windows, fade and cursor) with 9,000 static objects
// over the map, 512 players (the own one among them) and 1,024 NPCs around
// the own player, at 800 x 600 and 1024 x 768. The peer is the drawing of
// the same frame without the scene: the tile layers and the object
// manager's passes at the same camera; and the same frame with its names
// and titles painted glyph by glyph instead of copied from their kept
// pictures; and, for the record, the same frame with none of the objects
// that later ones wholly cover left out, and the same frame with the view
// moving, which makes the cover pass anew each time. The closing lines give the
// frame's share of the 16.7 ms frame period against the goal of half of
// it, and against the goals of a fifth (800 x 600) and a quarter
// (1024 x 768) with the kept pictures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/ekRegistry.h"
#include "bench/BenchRatio.h"
#include "bench/BenchSampleFolder.h"
#include "client/app/clGameRes.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/world/clMapLoad.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "include/IGraphicx.h"
#include "include/IInput.h"
#include "include/IWinFont.h"
#include "platform/window/InputDevice.h"
#include "platform/window/Presenter.h"
#include "tools/devices/Counted.h"
#include "tools/devices/Quiet3DAudio.h"
#include "tools/devices/QuietAudio.h"
#include "tools/devices/QuietTaskMgr.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/samplefolder/SampleMap.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr int kObjects = 9000, kPlayers = 512, kNpcs = 1024;
constexpr int kOwnX = 1200, kOwnY = 900;
constexpr double kFramePeriodMs = 1000.0 / 60.0;

struct Lcg {
    uint32_t s = 41;
    int Next(int n) {
        s = s * 1664525u + 1013904223u;
        return int((s >> 8) % uint32_t(n));
    }
};

using devices::Counted;

// No key or button is held.
class StillInput final : public Counted<IInput> {
public:
    int Init(void*, platform::Window*, IVideo*) override { return 1; }
    void Shutdown() override {}
    void Update() override {}
    void Reset() override {}
    int GetKeyCode() override { return 0; }
    int IsKeyDown(int) override { return 0; }
    uint32_t GetKeyEvent() override { return 0; }
    int SetMouseMode(int) override { return 0; }
    int GetMouseMode() override { return 0; }
    void SetMouseClip(const ekRect*) override {}
    const ekRect* GetMouseClip() override { return nullptr; }
    int GetMouseCode() override { return 0; }
    int IsMouseButtonDown(uint32_t) override { return 0; }
    void SetCursorPos(int, int) override {}
    void GetCursorPos(int* x, int* y) override { *x = *y = 0; }
    void GetMousePos(int* x, int* y) override { *x = *y = 0; }
    uint32_t GetMouseEvent() override { return 0; }
    platform::Window* GetVideoHwnd() override { return nullptr; }
    int SetVideo(IVideo*) override { return 1; }
    platform::Window* GetHwnd() override { return nullptr; }
};

using SilentMusic = Counted<devices::QuietAudio>;
using SilentSound = Counted<devices::Quiet3DAudio>;

// Posts go nowhere; the scene's event manager.
class QuietLogic final : public Counted<ILogicTask> {
public:
    void Init(IEngine*) override {}
    void Update(int) override {}
    int IsQuit() override { return 0; }
    void PostEvent(uint32_t, uint32_t, intptr_t, int, IEventHandle*) override {}
    int SendEvent(uint32_t, uint32_t, intptr_t, int, IEventHandle*) override { return 0; }
    int AddEventRange(uint32_t, uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int AddEvent(uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int RemoveEventRange(uint32_t, uint32_t, uint32_t, IEventHandle*) override { return 1; }
    int RemoveEvent(uint32_t, uint32_t, IEventHandle*) override { return 1; }
    void RemoveAllEvents() override {}
};

class Tasks final : public Counted<devices::QuietTaskMgr> {
public:
    Tasks() { events = &logic; }

    QuietLogic logic;
};

// A window that is never shown: the cursor only needs one to exist.
class HiddenWindow final : public platform::Window {
public:
    void Show(bool) override {}
    bool IsVisible() override { return false; }
    void SetTitle(const char*) override {}
    void SetClientSize(int, int) override {}
    bool GetClientRect(platform::Rect* r) override {
        *r = {0, 0, 1024, 768};
        return true;
    }
    void Centre() override {}
    void MoveIntoWorkArea() override {}
    void MoveTo(const platform::Rect&) override {}
    void SetMinimumSize(int, int) override {}
    void CaptureMouse(bool) override {}
    bool SetFullScreen(bool, int, int) override { return false; }
    bool IsFullScreen() override { return false; }
    bool GetDisplaySize(int* w, int* h) override {
        *w = 1024, *h = 768;
        return true;
    }
    bool IsActive() override { return true; }
    void* GetNativeHandle() override { return nullptr; }
    std::unique_ptr<platform::Presenter> OpenPresenter(int, int, int*) override { return nullptr; }
    std::unique_ptr<platform::InputDevice> OpenInput() override { return nullptr; }
};

struct World {
    World() {
        ok = ekbench::OpenSampleRegistry("MainSceneBench", &folder, &font, &graphics);
        if (!ok)
            return;
        IICF* registry = ekGetRegistry();
        registry->RegisterObject(&input, "IInput");
        registry->RegisterObject(&music, "IAudio");
        registry->RegisterObject(&sound, "I3DAudio");
        tasks.mainWnd = &window;
        registry->RegisterObject(&tasks, "ITaskMgr");
        const ekSize desktop{1024, 768};
        const ekRect clip{0, 0, 1024, 768 - 32};
        ok = windows.Init(nullptr, 1u << 24, 1024, &desktop, &clip) == 1 && wsMessageBoxDlg::Init(&windows) == 1 &&
             res.InitAllResource() == 1;
        if (!ok)
            return;
        res.SetOwnPlayerId(1);
        ok = scene.Init(&tasks, SceneContext{&windows, &res, &client}) == 1;
        if (!ok)
            return;
        scene.Enter(kStepRoleSel);
        // Map 1 loaded here and swapped in as the loader's thread would.
        MapLoadRequest load;
        load.map = &holder.GetMap();
        load.objects = &holder.GetObjects();
        load.objectMgr = &holder.GetObjectMgr();
        load.tables = &res.m_IDParseTool;
        ok = holder.GetMap().Init() == 1 && holder.GetObjects().Init(nullptr) == 1 &&
             clMapLoad::LoadMap(load, samplefolder::kSampleMapId) == 1;
        scene.m_MapToLoad.x = kOwnX;
        scene.m_MapToLoad.y = kOwnY;
        ok = ok && scene.NetEventInitMap(reinterpret_cast<intptr_t>(&holder)) == 1 && scene.GetOwnIndex() >= 0;
        if (!ok)
            return;
        Lcg rng;
        // The statics up to 9,000, over the whole map.
        clGameObject& statics = res.m_GameObject;
        const char* const names[2][3] = {{"house1", "house2", "house3"}, {"tree1", "tree2", "tree3"}};
        for (int i = int(statics.GetSlots().size()); i < kObjects && ok; ++i) {
            const int type = i % 2;
            const int slot = statics.AddGameObject(type, 1000 + i, names[type][i % 3], float(rng.Next(2560)),
                                                   float(rng.Next(1920)), nullptr);
            ok = slot >= 0 && res.m_ObjectMgr.AddObjectNoSort(&statics, 0, slot) >= 0;
        }
        // The others around the own player, each with its name and title.
        for (int i = 1; i < kPlayers && ok; ++i) {
            auto* p = new ekPlayerObj();
            ok = p->Initialize(i % 2, &res.m_PlayerModels[i % 2]) == 1;
            p->SetPosition(float(kOwnX - 512 + rng.Next(1024)), float(kOwnY - 384 + 60 + rng.Next(768 - 60)));
            const int index = res.m_GamePlayer.AddPlayer("玩家名字", 200000 + uint32_t(i), 0, p);
            res.m_GamePlayer.SetTitle(index, "称号");
            ok = ok && index >= 0;
        }
        for (int i = 0; i < kNpcs && ok; ++i) {
            auto* u = new ekUnitObj();
            ok = u->Initialize(&res, 0) == 1;
            u->SetPosition(float(kOwnX - 512 + rng.Next(1024)), float(kOwnY - 384 + 60 + rng.Next(768 - 60)));
            const int index = res.m_GameNpc.AddNpc(300000 + i, "村民", u, GameNpc::kKindNpc);
            res.m_GameNpc.SetTitleText(index, "商人");
            ok = ok && index >= 0;
        }
        res.m_ObjectMgr.SortDrawOrder();
        for (int size = 0; size < 2 && ok; ++size) {
            frames[size] = ekCreatePixelBuffer(kSizes[size][0], 2 * kSizes[size][0], kSizes[size][1]);
            ok = frames[size] != nullptr;
        }
    }
    ~World() {
        for (ekPixelBuffer*& f : frames) ekFreePixelBuffer(&f);
    }

    // The scene's frame at one of the two sizes.
    void SceneFrame(int size) {
        ekClearPixelBuffer(frames[size]);
        scene.Render(frames[size], 0, 16);
    }
    // The labels over the map alone, nothing moved.
    const ekPixelBuffer* Labels(int size) {
        ekPixelBuffer* f = frames[size];
        ekClearPixelBuffer(f);
        const clGameCamera& camera = res.m_GameMap.GetCamera();
        res.m_ObjectMgr.DrawOverlay(int(camera.GetX()), int(camera.GetY()), f);
        return f;
    }
    // The same drawing without the scene.
    const ekPixelBuffer* DrawnFrame(int size) {
        ekPixelBuffer* f = frames[size];
        ekClearPixelBuffer(f);
        const clGameCamera& camera = res.m_GameMap.GetCamera();
        const int cx = int(camera.GetX()), cy = int(camera.GetY());
        for (int layer = 0; layer < kTileLayerCount; ++layer) res.m_GameMap.GetTiles().DrawLayer(cx, cy, layer, f);
        res.m_ObjectMgr.Update(16);
        res.m_ObjectMgr.DrawStaticLayer(cx, cy, f);
        res.m_ObjectMgr.Draw(cx, cy, f);
        res.m_ObjectMgr.DrawOverlay(cx, cy, f);
        return f;
    }

    static constexpr int kSizes[2][2] = {{800, 600}, {1024, 768}};
    bool ok = false;
    std::string folder;
    IWinFont* font = nullptr;
    IGraphicx* graphics = nullptr;
    StillInput input;
    SilentMusic music;
    SilentSound sound;
    HiddenWindow window;
    Tasks tasks;
    wsWndMgr windows;
    clGameRes res;
    CKelGameClient client{64, 5, 4096, 4096};
    clMainGameRender scene;
    clMapLoad holder;
    ekPixelBuffer* frames[2] = {};
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

void BM_SceneFrame(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        w.SceneFrame(int(state.range(0)));
        benchmark::DoNotOptimize(w.frames[state.range(0)]->rows[0]);
    }
}

// The same frame with every name and title painted glyph by glyph, as
// before lines were kept as pictures.
void BM_SceneFramePainted(benchmark::State& state) {
    World& w = TheWorld();
    w.font->SetOption(kFontOptionKeepLines, 0);
    for (auto _ : state) {
        w.SceneFrame(int(state.range(0)));
        benchmark::DoNotOptimize(w.frames[state.range(0)]->rows[0]);
    }
    w.font->SetOption(kFontOptionKeepLines, 1);
}

// The same frame with every object drawn, none left out as covered.
void BM_SceneFrameUncovered(benchmark::State& state) {
    World& w = TheWorld();
    w.res.m_ObjectMgr.SetCoverPass(false);
    for (auto _ : state) {
        w.SceneFrame(int(state.range(0)));
        benchmark::DoNotOptimize(w.frames[state.range(0)]->rows[0]);
    }
    w.res.m_ObjectMgr.SetCoverPass(true);
}

// The same frame with the view a pixel off the last one's each time (as
// while walking): the cover pass is made anew every frame.
void BM_SceneFrameMoving(benchmark::State& state) {
    World& w = TheWorld();
    clGameCamera& camera = w.res.m_GameMap.GetCamera();
    const float x = camera.GetTargetX() + 40, y = camera.GetTargetY();
    int n = 0;
    for (auto _ : state) {
        camera.SetPosition(x + float(++n & 1), y);
        w.SceneFrame(int(state.range(0)));
        benchmark::DoNotOptimize(w.frames[state.range(0)]->rows[0]);
    }
    camera.SetPosition(x - 40, y);
}

void BM_DrawnFrame(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        w.DrawnFrame(int(state.range(0)));
        benchmark::DoNotOptimize(w.frames[state.range(0)]->rows[0]);
    }
}

BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFramePainted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameUncovered)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameMoving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    World& w = TheWorld();
    ekbench::Require(w.ok, "the sample folder, the scene and map 1 are set up");
    ekbench::Require(w.res.m_GameObject.GetSlots().size() == size_t(kObjects), "9,000 static objects");
    ekbench::Require(w.res.m_GamePlayer.GetCount() == kPlayers && w.res.m_GameNpc.GetCount() == kNpcs,
                     "512 players and 1,024 NPCs");
    // Kept lines must give the very pixels painted ones do: the labels of
    // every figure over the map, drawn with the world standing still.
    bool same = true;
    for (int size = 0; size < 2; ++size) {
        std::vector<uint16_t> painted;
        for (int pass = 0; pass < 4; ++pass) {
            w.font->SetOption(kFontOptionKeepLines, pass == 0 ? 0 : 1);
            const ekPixelBuffer* f = w.Labels(size);
            for (int y = 0; y < f->height; ++y) {
                if (pass == 0)
                    painted.insert(painted.end(), f->rows[y], f->rows[y] + f->width);
                else
                    same = same && std::equal(f->rows[y], f->rows[y] + f->width, painted.begin() + size_t(y) * f->width);
            }
        }
    }
    ekbench::Require(same, "the frame with kept lines equals the painted one");
    // Leaving out the objects the later ones cover must not change a pixel
    // of the objects' pass.
    bool sameCovered = true;
    for (int size = 0; size < 2; ++size) {
        std::vector<uint16_t> whole;
        for (int pass = 0; pass < 2; ++pass) {
            w.res.m_ObjectMgr.SetCoverPass(pass == 1);
            const ekPixelBuffer* f = w.DrawnFrame(size);
            for (int y = 0; y < f->height; ++y) {
                if (pass == 0)
                    whole.insert(whole.end(), f->rows[y], f->rows[y] + f->width);
                else
                    sameCovered = sameCovered && std::equal(f->rows[y], f->rows[y] + f->width,
                                                            whole.begin() + size_t(y) * f->width);
            }
        }
    }
    ekbench::Require(sameCovered, "the frame with covered objects left out equals the one drawing them all");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        for (int size = 0; size < 2; ++size) {
            char what[96];
            std::snprintf(what, sizeof what, "frame share of 16.7 ms at %d x %d (%%)", World::kSizes[size][0],
                          World::kSizes[size][1]);
            const std::string arg = "/" + std::to_string(size);
            const double scene = r.Seconds("BM_SceneFrame" + arg);
            if (scene > 0)
                ekbench::PrintGoal(what, scene * 1000 / kFramePeriodMs * 100, "<", 50);
            else
                ekbench::PrintNotMeasured(what, "<", 50);
            const double painted = r.Seconds("BM_SceneFramePainted" + arg);
            std::snprintf(what, sizeof what, "frame share at %d x %d, labels kept as pictures (%%)",
                          World::kSizes[size][0], World::kSizes[size][1]);
            const double goal = size == 0 ? 20 : 25;
            if (scene > 0 && painted > 0) {
                ekbench::PrintGoal(what, scene * 1000 / kFramePeriodMs * 100, "<", goal);
                std::snprintf(what, sizeof what, "  the same frame painted glyph by glyph / kept (speed)");
                std::printf("%-62s %8.2f (for the record)\n", what, painted / scene);
            }
            const double uncovered = r.Seconds("BM_SceneFrameUncovered" + arg);
            if (scene > 0 && uncovered > 0) {
                std::snprintf(what, sizeof what, "  the same frame drawing every object / covered left out");
                std::printf("%-62s %8.2f (for the record)\n", what, uncovered / scene);
            }
            const double moving = r.Seconds("BM_SceneFrameMoving" + arg);
            if (scene > 0 && moving > 0) {
                std::snprintf(what, sizeof what, "  the same frame with the view moving / still");
                std::printf("%-62s %8.2f (for the record)\n", what, moving / scene);
            }
            const double drawn = r.Seconds("BM_DrawnFrame" + arg);
            std::snprintf(what, sizeof what, "scene frame / its drawing alone at %d x %d", World::kSizes[size][0],
                          World::kSizes[size][1]);
            if (scene > 0 && drawn > 0)
                std::printf("%-62s %8.2f\n", what, scene / drawn);
        }
    });
}
