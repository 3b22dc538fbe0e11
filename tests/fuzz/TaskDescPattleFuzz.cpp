// "ResLib\TaskLib\TaskDescPattle.csv" on untrusted bytes, and task texts
// drawn with what it loaded: the input's first part is the pattern file,
// the second a task text (parts as in FuzzParts.h). A failed load leaves
// no pattern and no row; a loaded one holds one pattern per row. Every text
// cell drawn holds two bytes only when the first is a lead byte, and each
// coloured run takes a colour of the table (or white).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "client/data/CRixRtfCtrlWnd.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzParts.h"
#include "tests/support/ui/RecordingFont.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void EnterFolder() {
    static const bool ready = [] {
        static const char texts[] = "STR_UNFINAL=(unfinished)\r\nSTR_FINAL=(finished)\r\n";
        return !fuzz::Folder().empty() &&
               fuzz::WriteFile("ResLib/gamestring.txt", reinterpret_cast<const uint8_t*>(texts), sizeof texts - 1);
    }();
    if (!ready)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    EnterFolder();
    const std::vector<fuzz::Part> parts = fuzz::Split(data, size, 2);
    if (!fuzz::WriteFile("ResLib/TaskLib/TaskDescPattle.csv", parts[0]))
        std::abort();
    static ektest::RecordingFont font;
    font.drawn.clear();
    font.sizes.clear();

    CRixRtfCtrlWnd wnd;
    wnd.m_tWndRect = {0, 0, 240, 160};
    Check(wnd.OnCreate() != 0);
    font.AddRef();
    wnd.m_pFont = &font;
    wnd.AppendTaskText("x", 0);
    const int loaded = wnd.InitTaskDescPatterns();
    std::set<uint16_t> colours = {CRixRtfCtrlWnd::kWhite, CRixRtfCtrlWnd::kYellow, CRixRtfCtrlWnd::kGrey};
    if (!loaded) {
        Check(CRixRtfCtrlWnd::Patterns().empty() && wnd.GetRowCount() == 0);
    } else {
        for (const STaskDescPattern& p : CRixRtfCtrlWnd::Patterns()) {
            Check(p.code[1] == 0);
            colours.insert(p.colour);
        }
    }

    const std::string text(reinterpret_cast<const char*>(parts[1].data), parts[1].size);
    const int row = wnd.GetRowCount();
    wnd.AppendTaskText(text.c_str(), row);
    wnd.AppendUnfinishedText(row + 1, text.c_str(), int(text.size() % 300));
    wnd.AppendFinishedText(row + 2, text.c_str());
    wnd.RebuildRowFinished(row, text.c_str());
    for (int r = 0; r < wnd.GetRowCount(); ++r)
        for (const SRtfLine& line : wnd.GetRow(r)->lines)
            for (const SRtfCell& cell : line.cells) {
                Check(!cell.text[1] || uint8_t(cell.text[0]) >= 0x80);
                Check(colours.count(cell.colour) != 0);
            }
    wnd.RenderBuffer();
    CRixRtfCtrlWnd::Patterns().clear();
    return 0;
}
