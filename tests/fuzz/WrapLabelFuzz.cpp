// The wrapping label on any GBK bytes at line widths 1 to 40. Input: the
// width (first byte), then the text. The lines join into the text up to
// its first zero, none is empty or longer than the width and three (a run
// met two bytes into a line may end past it), and no
// double-byte character is split between lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/dialogs/common/WrapLabel.h"

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int width = data[0] % 40 + 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    static WrapLabel* label = new WrapLabel();
    label->Clear();
    label->SetLineChars(width);
    label->SetText(text.c_str());
    const std::string expected(text.c_str());
    std::string joined;
    for (const std::string& line : label->m_vecLines) {
        Check(!line.empty() && line.size() <= size_t(width) + 3);
        for (size_t i = 0; i < line.size(); ++i)
            if (static_cast<unsigned char>(line[i]) & 0x80) {
                // A lead byte keeps its trail, unless it is the text's last byte.
                Check(i + 1 < line.size() || joined.size() + line.size() == expected.size());
                ++i;
            }
        joined += line;
    }
    Check(joined == expected);
    return 0;
}
