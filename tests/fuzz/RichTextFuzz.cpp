// Chat text and the other in-band code forms on untrusted bytes: help
// markup, formatted text laid out in a tip block, and chat documents laid
// out at a fixed width with faces, hit-tested, animated and drawn, and
// face names encoded. Nothing may read outside the text or take more than
// linear time; a selection maps back to the text's own bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/ui/NullImageSource.h"
#include "tests/support/ui/RecordingFont.h"
#include "ui/text/ChatFaceCache.h"
#include "ui/text/wsColorText.h"
#include "ui/text/wsRichText.h"
#include "ui/text/wsTextBlock.h"
#include "ui/text/wsTextCodes.h"

namespace {

// Every face loads, three frames, sizes varying with the face number
// (some 0 x 0). The recording font copies every text it is handed.
class Faces final : public uitest::NullImageSource {
public:
    int LoadImage(const char*, const ekRecolorKey*) override { return ++m_next; }
    int GetFrameCount(int) override { return 3; }
    void GetFrameSize(int id, int* w, int* h) override {
        *w = id % 5 * 9;
        *h = id % 3 * 11;
    }

private:
    int m_next = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    static Faces faces;
    static ektest::RecordingFont font;
    ChatFaceCache::Create(&faces);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cut = text.substr(0, text.find('\0'));

    wsParseHexColor(cut.c_str());
    wsCountWordLetters(cut.c_str());

    wsColorText markup;
    markup.Parse(text);
    for (const SColorTextRun& run : markup.runs())
        if (run.start < 0 || run.end > int(text.size()) || run.start > run.end)
            __builtin_trap();

    wsCodedText coded;
    wsParseTextCodes(text, coded);
    wsTextBlock block;
    block.lineGap = 4;
    block.wrapWidth = 192;
    block.AddCodedText(coded);
    block.AddCodedText(coded);
    STextDrawContext at{&font, 0, 0};
    block.Draw(at);

    wsRichText doc;
    doc.SetWidth(200);
    doc.lineGap = 2;
    doc.SetText(cut.c_str());
    const uint32_t lines = static_cast<uint32_t>(doc.GetLines().size());
    for (uint32_t first : {0u, lines / 2, lines})
        for (int y = -1; y < 40; y += 7)
            for (int x = -1; x < 220; x += 13)
                if (const SRichItem* item = wsRichText::ItemAt(doc, x, y, first))
                    doc.GetLink(item->link);
    // Each item keeps its own bytes of the text, in order and apart; only a
    // "$" that makes no face lies between them. A selection copies them.
    size_t next = 0;
    int32_t total = 0;
    for (const SRichLine& line : doc.GetLines())
        for (const SRichItem& item : line.items) {
            if (item.offset < next || size_t(item.offset) + item.length > cut.size())
                __builtin_trap();
            for (size_t i = next; i < item.offset; ++i)
                if (cut[i] != '$')
                    __builtin_trap();
            next = size_t(item.offset) + item.length;
            total += item.count;
        }
    if (doc.TextOfPositions(0, total).size() > cut.size())
        __builtin_trap();
    doc.TextOfPositions(size ? data[0] : 0, size > 1 ? data[1] : 0);
    wsRichText::AnimateFaces(doc, 0);
    const int positions = size ? data[0] : -1;
    wsRichText::DrawLines(&font, doc, 0, 0, 12, 2, nullptr, 0, -1, nullptr, 0, positions, positions / 2, 9);
    wsRichText::DrawLines(&font, doc, 0, 0, 14, 0, nullptr, lines / 2, -1, nullptr, -1, -1, -1, 0);

    std::string names = cut;
    wsRichText::EncodeFaceNames(names);
    font.drawn.clear();
    return 0;
}
