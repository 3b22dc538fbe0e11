/*
 * Formats a header and one row per child of the shown node into the caller's scratch line, drawing
 * each before the next overwrites it.
 */
#include "client/shell/core/ProfileTable.h"

#include "base/ekFormat.h"
#include "engine/core/ekProfiler.h"
#include "include/IWinFont.h"

namespace {

constexpr int kProfileColour = 0x001F;
constexpr int kShownRows = 10;

}  // namespace

void DrawProfileTable(IWinFont& font, ekProfileNode& root, int x, int line, uint32_t frameCount, char* text,
                      size_t size) {
    font.SetTextColor(kProfileColour);
    int y = kProfileTableTop;
    ekFormatTo(text, size, "%s(%30s)    %20s(%%)     %15s(%%)    %10s    %10s    %4s", "名称", root.GetName(),
               "占用父节点时间", "占用总时间", "ms/帧", "ms/调用", "调用/帧");
    font.DrawText(x, y, text, 0);
    const double total = double(ekProfileManager::GetTimeSinceReset());
    // A node without a parent is measured against the whole time since the reset, so both
    // percentages agree there.
    const double parent = root.GetParent() ? double(root.GetTotalTime()) : total;
    const double frames = frameCount ? double(frameCount) : 1.0;
    int shown = 0;
    for (ekProfileNode* child = root.GetChild(); child && shown < kShownRows; child = child->GetSibling(), ++shown) {
        y += line;
        // Times are in seconds: 0.5 over 100 frames and 200 calls shows 5 ms a frame, 2.5 ms a
        // call and 2.00 calls a frame. Zero divisors show 0.
        const double t = child->GetTotalTime();
        const double calls = child->GetTotalCalls();
        ekFormatTo(text, size, "%-30s    %20f     %20f    %12f    %10f    %4.2f    ", child->GetName(),
                   parent > 0 ? t / parent * 100.0 : 0.0, total > 0 ? t / total * 100.0 : 0.0, t * 1000.0 / frames,
                   calls > 0 ? t * 1000.0 / calls : 0.0, calls / frames);
        font.DrawText(x, y, text, 0);
    }
}
