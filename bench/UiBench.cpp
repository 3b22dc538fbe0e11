// A desktop of 12 dialogs with 25 controls each (8 buttons with captions,
// 8 labels, 8 check boxes and a list box of 200 items) drawn into an
// 800 x 600 RGB565 frame by the window manager, with the real font and
// drawing plug-ins. The peer replays the very draw calls the window system
// made (sprites through the engine, text through the font) from a flat
// list, after checking that both give the same frame: the ratio is what
// the window system adds over the drawing itself. The closing lines give
// the frame's cost as a share of the 16.7 ms frame period.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/ekRegistry.h"
#include "bench/BenchRatio.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "include/IWinFont.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsListBox.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr int kW = 800, kH = 600, kDialogs = 12;
constexpr double kFramePeriodMs = 1000.0 / 60.0;

// One draw call of the window system, as the peer replays it.
struct DrawOp {
    // text decides which fields count: set, the op uses string, the colours and size; clear, it
    // uses image. The position serves both.
    bool text = false;
    int image = -1;
    int x = 0, y = 0;
    std::string string;
    int colour = 0, background = 0, transparent = 1, size = 12;
};
// Set only while Check draws its one frame. The font and the manager append to the same list,
// which keeps texts and images in the order drawn; where they overlap, that order decides the
// pixels.
std::vector<DrawOp>* g_pRecording = nullptr;

// Forwards to the real font and notes each text it draws.
class RecordingFont final : public IWinFont {
public:
    // Takes over the caller's reference to the real font and gives it back when its own count,
    // which starts at 1, reaches zero.
    explicit RecordingFont(IWinFont* real) : m_pReal(real) {}
    int AddRef() override { return ++m_nRef; }
    int Release() override {
        // Kept in a local because m_nRef is gone after delete this.
        const int n = --m_nRef;
        if (n == 0) {
            m_pReal->Release();
            delete this;
        }
        return n;
    }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 2; }
    // Answers null to every query, so nobody gets past the wrapper to the real font this way.
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    int CreateFont(int charset, int weight, const char* face) override { return m_pReal->CreateFont(charset, weight, face); }
    void SetTarget(ekPixelBuffer* target) override { m_pReal->SetTarget(target); }
    void ReleaseTarget() override { m_pReal->ReleaseTarget(); }
    int SetTransparent(int t) override { return m_pReal->SetTransparent(t); }
    int IsTransparent() override { return m_pReal->IsTransparent(); }
    void SetTextColor(int c) override { m_pReal->SetTextColor(c); }
    int GetTextColor() override { return m_pReal->GetTextColor(); }
    void SetBkColor(int c) override { m_pReal->SetBkColor(c); }
    int GetBkColor() override { return m_pReal->GetBkColor(); }
    int SetFontSize(int size) override {
        // Noted on the way through, since DrawText has to store the size with each op.
        m_nSize = size;
        return m_pReal->SetFontSize(size);
    }
    void DrawText(int x, int y, const char* text, int codePage) override {
        // The colours and transparency are read from the real font at the moment of the call,
        // because later calls may change them. Other state, such as styles and code page, is not
        // kept: a control whose drawing depends on it needs a new field here and a matching call
        // in Replay.
        if (g_pRecording) {
            DrawOp op;
            op.text = true;
            op.x = x;
            op.y = y;
            op.string = text;
            op.colour = m_pReal->GetTextColor();
            op.background = m_pReal->GetBkColor();
            op.transparent = m_pReal->IsTransparent();
            op.size = m_nSize;
            g_pRecording->push_back(op);
        }
        m_pReal->DrawText(x, y, text, codePage);
    }
    int GetCharWidth() override { return m_pReal->GetCharWidth(); }
    int GetCharHeight() override { return m_pReal->GetCharHeight(); }
    int GetCharset() override { return m_pReal->GetCharset(); }
    int GetCodePage() override { return m_pReal->GetCodePage(); }
    void SetCodePage(int codePage) override { m_pReal->SetCodePage(codePage); }
    void AddStyle(int bits) override { m_pReal->AddStyle(bits); }
    void RemoveStyle(int bits) override { m_pReal->RemoveStyle(bits); }
    void SetStyleParam(int kind, int a, int b) override { m_pReal->SetStyleParam(kind, a, b); }
    void SetOption(int kind, int value) override { m_pReal->SetOption(kind, value); }

    // Lets Replay draw on the real font directly, without the wrapper's extra call in the peer's
    // time.
    IWinFont* Real() const { return m_pReal; }

private:
    IWinFont* m_pReal;
    int m_nRef = 1;
    int m_nSize = 12;
};

// The manager, noting each image it draws.
class RecordingMgr final : public wsWndMgr {
public:
    void DrawImage(int id, int x, int y, ekPixelBuffer* surface) override {
        // An id without a frame is not recorded, as Replay passes the frame straight to
        // ekDrawSprite. The base class still gets the call.
        if (g_pRecording && GetFrame(id)) {
            DrawOp op;
            op.image = id;
            op.x = x;
            op.y = y;
            g_pRecording->push_back(op);
        }
        wsWndMgr::DrawImage(id, x, y, surface);
    }
};

void WriteImage(const std::string& folder, const std::string& name, int w, int h, int seed) {
    ekSpritePtr sprite = mgff::PatternSprite(w, h, seed);
    mgff::Frame f;
    // A borrowed pointer: sprite must live until WriteMgff has returned.
    f.sprite = sprite.get();
    // Called for every image; a folder that already exists is no error.
    std::filesystem::create_directories(folder + "/UIGame/bench");
    if (!mgff::WriteMgff(folder + "/UIGame/bench/" + name + ".mgff", {f}, mgff::Options()))
        std::abort();
}

struct Desktop {
    std::string folder;
    RecordingMgr mgr;
    RecordingFont* font = nullptr;
    ekPixelBuffer* frame = ekCreatePixelBuffer(kW, 2 * kW, kH);
    ekPixelBuffer* replayFrame = ekCreatePixelBuffer(kW, 2 * kW, kH);
    std::vector<DrawOp> ops;

    Desktop() {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/uibench.XXXXXX";
        folder = mkdtemp(tmpl);
        WriteImage(folder, "back", 260, 200, 1);
        WriteImage(folder, "button", 64, 20, 2);
        WriteImage(folder, "off", 16, 16, 3);
        WriteImage(folder, "on", 16, 16, 4);
        WriteImage(folder, "highlight", 120, 12, 5);
        // The dialogs name their images by relative paths, so the process has to stand in this
        // folder before any of them is made.
        if (chdir(folder.c_str()) != 0)
            std::abort();

        ekCreateRegistry();
        IICF* registry = ekGetRegistry();
        if (!ekLoadLib("glyphora") || !ekLoadLib("pixelane"))
            std::abort();
        auto* real = static_cast<IWinFont*>(registry->CreateObject("font", "IWinFont", 2));
        if (!real || !real->CreateFont(134, 400, nullptr))
            std::abort();
        // Registered in place of the real font, so that text drawn through the registry's font
        // passes the recorder. The wrapper is not released here because Replay still needs it.
        font = new RecordingFont(real);
        registry->RegisterObject(font, "IWinFont");
        IEngineObject* graphics = registry->CreateObject("graphics", "IGraphicx", 1);
        registry->RegisterObject(graphics, "IGraphicx");
        graphics->Release();

        const ekSize size{kW, kH};
        const ekRect clip{0, 0, kW, kH - 32};
        if (!mgr.Init(nullptr, 1u << 24, 1024, &size, &clip))
            std::abort();
        // The manager must be initialised first, since it creates the dialogs.
        for (int d = 0; d < kDialogs; ++d)
            MakeDialog(d);
        // Past the fade-in, so that every window is drawn opaque.
        std::this_thread::sleep_for(std::chrono::milliseconds(wsDialogBase::kFadeMs + 50));
        Draw();
        Draw();  // warms the glyph caches
    }

    ~Desktop() { std::filesystem::remove_all(folder); }

    void MakeDialog(int d) {
        // Four columns by three rows, 190 pixels apart: dialog 5 goes to 200, 200. At 260 x 200
        // each overlaps its neighbours, and the last column, from 580 to 840, runs past the right
        // edge of the frame.
        wsDialogBase* dlg =
            mgr.TCreateWindow<wsDialogBase>("dialog", 0, 10 + (d % 4) * 190, 10 + (d / 4) * 190, 260, 200);
        dlg->SetBackImage("UIGame\\bench\\back.mgff");
        dlg->SetCaption(0, 0, 260, 20, 1);
        // Eight rows 21 pixels apart, from y 24; the last button ends at 191, inside the dialog's
        // 200. With three controls to a row, the list box below is the 25th.
        for (int i = 0; i < 8; ++i) {
            auto* b = dlg->TCreateControl<wsButton>("\xC8\xB7\xB6\xA8", 8, 24 + i * 21, 64, 20);  // 确定
            b->SetImages("UIGame\\bench\\button.mgff", nullptr, nullptr, nullptr);
            b->SetShowCaption(1);
            dlg->TCreateControl<wsLabel>("Level 12 / HP 340", 76, 24 + i * 21, 100, 14);
            auto* c = dlg->TCreateControl<wsCheckBox>("c", 240, 24 + i * 21, 16, 16);
            // Both states are created before their images are set. The odd rows are then put into
            // state 1, so both images get drawn.
            c->CreateStates(2);
            c->SetStateImages(0, "UIGame\\bench\\off.mgff", nullptr);
            c->SetStateImages(1, "UIGame\\bench\\on.mgff", nullptr);
            c->SetState(i % 2);
        }
        auto* list = dlg->TCreateControl<wsListBox>("list", 120, 40, 118, 150);
        list->SetSize(118, 150);
        list->SetSelectImage("UIGame\\bench\\highlight.mgff");
        for (int i = 0; i < 200; ++i)
            list->InsertItem(("player " + std::to_string(i)).c_str(), wsListBox::kAppend);
        // A selected row brings the highlight image into the frame.
        list->SetCurSel(3);
        mgr.ShowWindow(dlg, 1);
    }

    void Draw() {
        // The clear is part of the timed frame; Replay clears its own frame as well, so it weighs
        // on both sides.
        ekClearPixelBuffer(frame);
        mgr.Render(frame, 16);
    }

    void Replay() {
        ekClearPixelBuffer(replayFrame);
        IWinFont* f = font->Real();
        // Set once for the whole list, where the window system may do so more often; such savings
        // are part of what the ratio shows.
        f->SetTarget(replayFrame);
        for (const DrawOp& op : ops) {
            if (!op.text) {
                // Always at full opacity, which matches the window system only once the dialogs
                // have faded in.
                ekDrawSprite(op.x, op.y, mgr.GetFrame(op.image), replayFrame, 255);
                continue;
            }
            // The font keeps its state between calls, so each text sets all four values again and
            // depends on no earlier op.
            f->SetTransparent(op.transparent);
            f->SetTextColor(op.colour);
            f->SetBkColor(op.background);
            f->SetFontSize(op.size);
            f->DrawText(op.x, op.y, op.string.c_str(), 0);
        }
        f->ReleaseTarget();
    }

    // Records one frame's calls and checks that replaying them gives it.
    bool Check() {
        // Emptied first, so a second check does not add to the old list. The list then stays as it
        // is for the timed replays.
        ops.clear();
        g_pRecording = &ops;
        Draw();
        // Left set, every timed Draw would go on adding ops, slowing the desktop side and
        // lengthening the replay.
        g_pRecording = nullptr;
        Replay();
        for (int y = 0; y < kH; ++y)
            if (std::memcmp(frame->rows[y], replayFrame->rows[y], size_t(kW) * 2) != 0)
                return false;
        // With nothing recorded, two cleared frames would match, so an empty list fails the check.
        return !ops.empty();
    }
};

Desktop& TheDesktop() {
    static Desktop d;
    return d;
}

void BM_DesktopFrame(benchmark::State& state) {
    Desktop& d = TheDesktop();
    for (auto _ : state) {
        d.Draw();
        benchmark::ClobberMemory();
    }
}

void BM_ReplayDrawCalls(benchmark::State& state) {
    Desktop& d = TheDesktop();
    // Reports the length of the list beside the time, to tell how many calls one replay makes.
    state.counters["draw_calls"] = double(d.ops.size());
    for (auto _ : state) {
        d.Replay();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayDrawCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The peer must draw the same frame before either is timed.
    ekbench::Require(TheDesktop().Check(), "same frame from the replayed draw calls");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        // Times in milliseconds, to go with kFramePeriodMs.
        const double desktop = r.Seconds("BM_DesktopFrame") * 1e3, replay = r.Seconds("BM_ReplayDrawCalls") * 1e3;
        const char* what = "12 dialogs x 25 controls, 800 x 600, % of the frame period";
        if (desktop <= 0) {
            ekbench::PrintNotMeasured(what, "<", 10.0);
            return;
        }
        std::printf("12 dialogs x 25 controls: %.3f ms per frame, period %.1f ms\n", desktop, kFramePeriodMs);
        // A frame of 1 ms is 6% of the 16.67 ms period; the goal of 10% allows about 1.67 ms.
        ekbench::PrintGoal(what, desktop / kFramePeriodMs * 100.0, "<", 10.0);
        // The replay may have no time of its own, and it only feeds this line; the goal above does
        // not depend on it.
        if (replay > 0)
            std::printf("%-62s %8.2f (for the record)\n", "window system / replayed draw calls (cost)", desktop / replay);
    });
}
