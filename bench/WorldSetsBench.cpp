// One map frame of the world sets: 512 players and 1,024 NPCs of the
// sample folder's figures, each with a title and a name, drawn through the
// object manager (figures, then labels) into an 800 x 600 RGB565 frame with
// the real font. The peer replays the very draws the sets made (each
// figure in the drawing order, each text with its size and colour) from a
// flat list, after checking that both give the same frame: the ratio is
// what the sets add over the drawing itself. The closing lines give the
// frame's share of the 16.7 ms frame period.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/GameMagic.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekCharPartDB.h"
#include "engine/actors/ekPlayerModel.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "engine/image/ekMGFFImageSource.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "plugins/glyphora/ekFont.h"
#include "tools/samplefolder/SampleFolder.h"

namespace {

// Changing a count changes the checks in main with it, but not the numbers spelled out in the
// printed goal texts.
constexpr int kW = 800, kH = 600, kPlayers = 512, kNpcs = 1024;
constexpr int kCameraX = 1000, kCameraY = 1000;
constexpr double kFramePeriodMs = 1000.0 / 60.0;

// The fixed seed gives the same sequence on each run, so the timings of two runs belong to the
// same scene.
struct Lcg {
    uint32_t s = 2024;
    int Next(int n) {
        // The state wraps modulo 2^32, as unsigned arithmetic does. The low bits of such a
        // generator repeat after short periods, so the shift drops eight of them before the
        // remainder picks 0 to n - 1; n must be positive.
        s = s * 1664525u + 1013904223u;
        return int((s >> 8) % uint32_t(n));
    }
};

// Passes every call to the real font; while recording, keeps each text
// drawn with the state it was drawn in.
class RecordingFont final : public IWinFont {
public:
    // Size and colour are not arguments of DrawText, so each text carries the values last set
    // before it. The string is a copy, because the caller's pointer need not outlive the call.
    struct Text {
        int x, y, size, colour;
        std::string text;
    };
    explicit RecordingFont(IWinFont* real) : m_pReal(real) {}

    int AddRef() override { return ++m_nRefs; }
    // Counts only: reaching zero frees nothing, since the scene holds this object by a plain
    // pointer.
    int Release() override { return --m_nRefs; }
    int GetRefCount() override { return m_nRefs; }
    int GetVersion() override { return 2; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    int CreateFont(int c, int w, const char* f) override { return m_pReal->CreateFont(c, w, f); }
    void SetTarget(ekPixelBuffer* t) override { m_pReal->SetTarget(t); }
    void ReleaseTarget() override { m_pReal->ReleaseTarget(); }
    int SetTransparent(int t) override { return m_pReal->SetTransparent(t); }
    int IsTransparent() override { return m_pReal->IsTransparent(); }
    void SetTextColor(int c) override {
        m_nColour = c;
        m_pReal->SetTextColor(c);
    }
    int GetTextColor() override { return m_pReal->GetTextColor(); }
    void SetBkColor(int c) override { m_pReal->SetBkColor(c); }
    int GetBkColor() override { return m_pReal->GetBkColor(); }
    int SetFontSize(int s) override {
        m_nSize = s;
        return m_pReal->SetFontSize(s);
    }
    void DrawText(int x, int y, const char* text, int codePage) override {
        // The code page is not kept, and the replay passes 0 for each text; the comparison of the
        // two frames in main would show it if that mattered.
        if (recording)
            texts.push_back({x, y, m_nSize, m_nColour, text});
        m_pReal->DrawText(x, y, text, codePage);
    }
    int GetCharWidth() override { return m_pReal->GetCharWidth(); }
    int GetCharHeight() override { return m_pReal->GetCharHeight(); }
    int GetCharset() override { return m_pReal->GetCharset(); }
    int GetCodePage() override { return m_pReal->GetCodePage(); }
    void SetCodePage(int c) override { m_pReal->SetCodePage(c); }
    void AddStyle(int b) override { m_pReal->AddStyle(b); }
    void RemoveStyle(int b) override { m_pReal->RemoveStyle(b); }
    void SetStyleParam(int k, int a, int b) override { m_pReal->SetStyleParam(k, a, b); }
    void SetOption(int k, int v) override { m_pReal->SetOption(k, v); }

    bool recording = false;
    std::vector<Text> texts;

private:
    IWinFont* m_pReal;
    int m_nRefs = 1;
    // Until the first SetFontSize and SetTextColor a text would be recorded with these two values.
    int m_nSize = 12;
    int m_nColour = 0;
};

// Building the scene is one chain of steps joined by ok: after a failed step the later ones are
// skipped or keep ok false, and main checks the flag once before anything is drawn.
struct Scene {
    Scene() {
        namespace fs = std::filesystem;
        // mkdtemp replaces the six X characters in place, so afterwards the string holds the real
        // folder name.
        folder = (fs::temp_directory_path() / "WorldSetsBench-XXXXXX").string();
        ok = mkdtemp(folder.data()) != nullptr;
        if (!ok)
            return;
        // The sample files are opened by relative names from here on, so the current directory has
        // to move first.
        fs::current_path(folder);
        ok = samplefolder::WriteLooseFiles(folder) && LoadCharPartDB("Reslib\\CharPartDB.csv") == 1 &&
             units.Init("NPC", 64 << 20) == 1;
        for (int i = 0; i < 2 && ok; ++i) {
            models[i].SetImageSource(&modelImages[i]);
            char name[32];
            std::snprintf(name, sizeof name, "NPC\\MLib%03d", i);
            ok = models[i].Initialize(32 << 20, name, 23, i) == 1;
        }
        // Both font objects are made even when an earlier step failed, because the SetFont calls
        // below run without looking at ok.
        real = new ekFont;
        ok = ok && real->CreateFont(134, 400, nullptr);
        font = new RecordingFont(real);
        ok = ok && players.Init(&emblems, &magic, &objects) && npcs.Init(&objects, &magic, &emblems);
        players.SetFont(font);
        npcs.SetFont(font);
        // The ids given out below start at 200000, so none of the 512 players counts as the own
        // player.
        players.SetOwnPlayerId(1);
        Lcg rng;
        for (int i = 0; i < kPlayers && ok; ++i) {
            ekPlayerObj* p = new ekPlayerObj();
            ok = p->Initialize(i % 2, &models[i % 2]) == 1;
            // World x runs from 1000 to 1799 and y from 1060 to 1599, which puts the figures
            // within the camera's 800 x 600 view, at least 60 rows below its top.
            p->SetPosition(float(kCameraX + rng.Next(kW)), float(kCameraY + 60 + rng.Next(kH - 60)));
            const int index = players.AddPlayer("玩家名字", 200000 + i, 0, p);
            players.SetTitle(index, "称号");
            // The levels cycle through 0 to 4, so the labels differ in more than their place.
            players.SetNameColorLevel(i % 5, index);
            ok = ok && index >= 0;
        }
        for (int i = 0; i < kNpcs && ok; ++i) {
            ekUnitObj* u = new ekUnitObj();
            ok = u->Initialize(&units, 0) == 1;
            u->SetPosition(float(kCameraX + rng.Next(kW)), float(kCameraY + 60 + rng.Next(kH - 60)));
            const int index = npcs.AddNpc(300000 + i, "村民", u, GameNpc::kKindNpc);
            npcs.SetTitleText(index, "商人");
            npcs.SetNameColor(index, 0xFFE0);
            ok = ok && index >= 0;
        }
        // One full sort: records in the order they were added, then by y.
        objects.SortDrawOrder();
        // Two bytes per RGB565 pixel make a row of 1,600 bytes.
        frame = ekCreatePixelBuffer(kW, 2 * kW, kH);
        ok = ok && frame;
    }
    ~Scene() {
        players.RemoveAll(0xFFFFFFFFu, -1);
        npcs.RemoveAll();
        players.ReleaseFont();
        npcs.ReleaseFont();
        delete font;
        if (real)
            real->Release();
        ekFreePixelBuffer(&frame);
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(folder, ec);
    }

    // Clearing is part of both ways of drawing, so it weighs the same on each side of the ratio.
    // The overlay pass comes last and puts the labels over all the figures.
    void DrawSets() {
        ekClearPixelBuffer(frame);
        objects.Draw(kCameraX, kCameraY, frame);
        objects.DrawOverlay(kCameraX, kCameraY, frame);
    }
    // The recorded frame's draws, from the flat lists.
    void DrawReplay() {
        ekClearPixelBuffer(frame);
        for (const Figure& f : figures) {
            if (f.player) {
                // The frame number goes in before each draw, from the recorded value, so the
                // figure shows the same picture as in the sets' frame.
                f.player->SetFrame(f.frame);
                f.player->Draw(kCameraX, kCameraY, 0, 0, frame);
            } else {
                f.unit->SetFrame(f.frame);
                f.unit->Draw(kCameraX, kCameraY, 0, 0, frame);
            }
        }
        // The replay talks to the real font, not to the wrapper, so nothing is recorded again and
        // no forwarding is timed. One target serves all the texts.
        real->SetTarget(frame);
        for (const RecordingFont::Text& t : font->texts) {
            real->SetFontSize(t.size);
            real->SetTextColor(t.colour);
            real->DrawText(t.x, t.y, t.text.c_str(), 0);
        }
        real->ReleaseTarget();
    }
    // What a frame of the sets draws: the figures in the drawing order (a
    // stable sort by y of the records) and the texts as the font saw them.
    void Record() {
        // The key is y + z and the record number is the tie-break through the stable sort: records
        // 3 and 7 with key 1100 stay in that order, and a record 9 with key 1080 comes before
        // both. Free records, with index -1, are left out.
        struct Entry {
            int key, record;
        };
        std::vector<Entry> order;
        for (int r = 0; r < objects.GetUsedCount(); ++r)
            if (const ekObjectRecord* rec = objects.GetRecord(r))
                if (rec->index != -1)
                    order.push_back({rec->y + rec->z, r});
        std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        for (const Entry& e : order) {
            const ekObjectRecord* rec = objects.GetRecord(e.record);
            // Starting from null pointers matters: DrawReplay takes a figure for a player when its
            // player pointer is set, and for a unit otherwise.
            Figure f{};
            f.frame = rec->frame;
            if (rec->kind == GamePlayer::kDrawKind)
                f.player = players.GetActor(rec->index);
            else
                f.unit = npcs.GetActor(rec->index);
            figures.push_back(f);
        }
        // The texts start afresh, but the figures are appended to, so one call per scene is the
        // rule. The frame drawn here stays in the buffer for Pixels to copy.
        font->texts.clear();
        font->recording = true;
        DrawSets();
        font->recording = false;
    }
    // Copies 800 pixels from each of the 600 rows through the row pointers, 480,000 values in all,
    // so bytes beyond the visible width would not enter the comparison.
    std::vector<uint16_t> Pixels() const {
        std::vector<uint16_t> out;
        for (int y = 0; y < kH; ++y) out.insert(out.end(), frame->rows[y], frame->rows[y] + kW);
        return out;
    }

    struct Figure {
        ekPlayerObj* player;
        ekUnitObj* unit;
        int frame;
    };

    bool ok = false;
    std::string folder;
    // Declared before units, whose initialiser takes its address; members are built in this order
    // and destroyed in reverse.
    ekMGFFImageSource unitImages;
    ekMGFFImageSource modelImages[2];
    ekUnitImageMgr units{&unitImages};
    ekPlayerModel models[2];
    ekFont* real = nullptr;
    RecordingFont* font = nullptr;
    ekObjectMgr objects;
    GameMagic magic;
    CFamilyIconCache emblems;
    GamePlayer players;
    GameNpc npcs;
    ekPixelBuffer* frame = nullptr;
    std::vector<Figure> figures;
};

// Built on the first call, which main makes before the benchmarks run, so the set-up is in no
// timed loop.
Scene& TheScene() {
    static Scene* scene = new Scene();
    return *scene;
}

void BM_WorldSetsFrame(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        // The sets still draw through the wrapper with recording off, so its forwarding call and
        // one test per text are in this time.
        s.DrawSets();
        benchmark::DoNotOptimize(s.frame->rows[0]);
    }
}

void BM_ReplayedFrame(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.DrawReplay();
        benchmark::DoNotOptimize(s.frame->rows[0]);
    }
}

BENCHMARK(BM_WorldSetsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Scene& s = TheScene();
    ekbench::Require(s.ok, "the sample figures, the font and the 1,536 records are set up");
    s.Record();
    // This copy has to be taken before DrawReplay, which clears and redraws the same buffer.
    const std::vector<uint16_t> sets = s.Pixels();
    s.DrawReplay();
    // One title and one name per figure: 512 x 2 + 1,024 x 2 = 3,072 texts.
    ekbench::Require(size_t(kPlayers * 2 + kNpcs * 2) == s.font->texts.size(), "every figure has its two labels");
    ekbench::Require(s.Pixels() == sets, "the replay draws the same frame");
    // Two equal but blank frames would pass the check above. Fewer than 432,000 of the 480,000
    // pixels may be zero, so more than 48,000 must carry colour.
    ekbench::Require(std::count(sets.begin(), sets.end(), 0) < long(sets.size()) * 9 / 10, "the figures show");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        const double sets = r.Seconds("BM_WorldSetsFrame");
        // A time of zero means the benchmark has no result, and the goal is then printed as not
        // measured. Otherwise seconds become a share of the period: 0.002 s is 2 ms, or 12 % of
        // 16.67 ms.
        if (sets > 0)
            ekbench::PrintGoal("frame share of 16.7 ms, 512 players + 1,024 NPCs (%)", sets * 1000 / kFramePeriodMs * 100,
                               "<", 25);
        else
            ekbench::PrintNotMeasured("frame share of 16.7 ms, 512 players + 1,024 NPCs (%)", "<", 25);
        const double replay = r.Seconds("BM_ReplayedFrame");
        if (sets > 0 && replay > 0)
            std::printf("%-62s %8.2f\n", "sets / replay of the same draws", sets / replay);
    });
}
