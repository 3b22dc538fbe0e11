// Help markup from the data files fed into a rich-text window the way the
// help dialogs do it: plain texts inserted, coloured runs appended,
// pictures placed. The window is then drawn, scrolled, hit-tested and
// emptied row by row. No line of two or more cells may be wider than the
// window, and a text cell holds two bytes only when the first is a lead
// byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/ui/NullImageSource.h"
#include "tests/support/ui/RecordingFont.h"
#include "ui/controls/wsRtfWnd.h"
#include "ui/text/wsColorText.h"

namespace {

// Every picture loads, sized by its id (some 0 wide, some wider than the
// window).
class Pictures final : public uitest::NullImageSource {
public:
    int LoadImage(const char* path, const ekRecolorKey*) override { return path && *path ? ++m_next : -1; }
    void GetFrameSize(int id, int* w, int* h) override {
        *w = id % 7 * 41;
        *h = id % 4 * 9;
    }

private:
    int m_next = 0;
};

constexpr int kWidth = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    static Pictures pictures;
    static ektest::RecordingFont font;
    // The font records every text drawn: what one input drew is not kept
    // for the next.
    font.drawn.clear();
    font.sizes.clear();
    const std::string markup(reinterpret_cast<const char*>(data), size);
    wsColorText runs;
    runs.Parse(markup);

    wsRtfWnd wnd;
    wnd.m_tWndRect = {0, 0, kWidth, 120};
    wnd.m_pImageSource = &pictures;
    if (!wnd.OnCreate())
        __builtin_trap();
    font.AddRef();
    wnd.m_pFont = &font;
    int row = 0;
    for (const SColorTextRun& run : runs.runs()) {
        const std::string text = markup.substr(size_t(run.start), size_t(run.end - run.start));
        if (run.picture)
            wnd.InsertImage(row, text.c_str(), 0, nullptr, text.size() % 2);
        else if (run.plain)
            wnd.InsertText(row, text.c_str(), int(text.size()), 0, run.color, run.size);
        else
            wnd.AppendText(row, text.c_str(), int(text.size()), 0, run.color, run.size);
        if (text.find('\n') != std::string::npos)
            row = wnd.GetRowCount();
    }

    for (int r = 0; r < wnd.GetRowCount(); ++r)
        for (const SRtfLine& line : wnd.GetRow(r)->lines) {
            if (line.cells.size() > 1 && wnd.GetLineWidth(line) > kWidth)
                __builtin_trap();
            for (const SRtfCell& cell : line.cells)
                if (!cell.IsImage() && cell.text[1] && uint8_t(cell.text[0]) < 0x80)
                    __builtin_trap();
        }

    const int lines = wnd.GetLineCount();
    for (int top : {0, lines / 2, lines - 1}) {
        wnd.SetTopLine(top);
        wnd.RenderBuffer();
        for (int y = -1; y < 125; y += 9)
            for (int x = -1; x < kWidth + 5; x += 11) {
                wnd.GetCellFlagsAt(x, y);
                wnd.FindCellAt(x, y);
            }
    }
    while (wnd.GetRowCount() > 0)
        wnd.DeleteRow(wnd.GetRowCount() / 2);
    wnd.RenderBuffer();
    return 0;
}
