// The short-text layout of item tips and names on untrusted bytes: the
// first byte picks the wrap width, the rest is the text. Items must stay
// inside the text, never start past the wrap width unless one alone is
// wider, and the extent must agree with them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/text/wsTextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    wsTextLayout layout;
    layout.InitDefaults();
    layout.GetWrapInfo().width = data[0] * 2;
    layout.SetText(text.c_str());
    const int w = layout.GetFontMetrics().charWidth, wrap = layout.GetWrapInfo().width;
    size_t bytes = 0;
    int lastLine = 0;
    bool breakLast = false;  // a break at the end opens an empty last line
    for (const wsTextLayoutItem& item : layout.GetItems()) {
        if (item.kind < wsTextLayoutItem::kColor || item.kind > wsTextLayoutItem::kBreak || item.line < lastLine)
            __builtin_trap();
        lastLine = item.line;
        breakLast = item.kind == wsTextLayoutItem::kBreak;
        if (item.kind != wsTextLayoutItem::kChar && item.kind != wsTextLayoutItem::kDoubleChar)
            continue;
        bytes += item.text.size();
        const int width = item.kind == wsTextLayoutItem::kChar ? w / 2 : w;
        if (item.text.empty() || item.text.size() > 2 || item.x < 0 || (item.x > 0 && item.x + width > wrap))
            __builtin_trap();
    }
    if (bytes > text.size() || layout.GetExtent().lines != lastLine + 1 + (breakLast ? 1 : 0))
        __builtin_trap();
    // Ranges from the caller are checked against the text.
    layout.LayoutRange(int(text.size()) + 1, 0);
    layout.LayoutRange(0, 1);
    layout.LayoutRange(int(text.size()), int(text.size()) / 2);
    return 0;
}
