// Chat texts of any bytes (GBK, colour and face codes) laid out at any
// width, -1 included, and drawn. Input: width (2 bytes, 0xFFFF is -1), line
// start, signed right margin, font size, then the text. Every text
// element's pieces cover its bytes in order, never splitting a double-byte
// character, and the height keeps both margins.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/world/ChatRichText.h"
#include "tests/support/ui/RecordingFont.h"

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    static ektest::RecordingFont font;
    ChatLayout p;
    p.font = &font;
    const int width = data[0] | data[1] << 8;
    p.maxWidth = width == 0xFFFF ? -1 : width;
    p.lineStartX = data[2];
    p.rightMargin = int8_t(data[3]);
    p.topMargin = 16;
    p.bottomMargin = 16;
    p.fontSize = data[4];
    const std::string text(reinterpret_cast<const char*>(data + 5), size - 5);

    ChatRichText rt;
    ChatRichText::Build(text, rt, p);
    Check(rt.GetHeight() >= 32);
    for (const CChatElement* e : rt.GetElements()) {
        const auto* t = dynamic_cast<const ChatTextElement*>(e);
        if (!t)
            continue;
        uint32_t at = 0;
        for (const auto& piece : t->GetPieces()) {
            Check(piece.first == at && piece.end > piece.first && piece.end <= t->GetText().size());
            Check(!t->IsDbcs() || piece.first % 2 == 0);
            at = piece.end;
        }
        Check(at == t->GetText().size());
    }
    ChatRichText::Update(100, rt);
    font.drawn.clear();
    ChatRichText::Draw(rt, 0, 0, nullptr);
    return 0;
}
