// Chat text and the other in-band code forms on untrusted bytes: help
// markup, formatted text laid out in a tip block, and chat documents laid
// out at a fixed width with faces, hit-tested, animated and drawn, and
// face names encoded. Nothing may read outside the text or take more than
// linear time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "include/IWinFont.h"
#include "ui/core/wsImageSource.h"
#include "ui/text/ChatFaceCache.h"
#include "ui/text/wsColorText.h"
#include "ui/text/wsRichText.h"
#include "ui/text/wsTextBlock.h"
#include "ui/text/wsTextCodes.h"

namespace {

// Every face loads, three frames, sizes varying with the face number
// (some 0 x 0).
class Faces final : public wsImageSource {
public:
    int LoadImage(const char*, const ekRecolorKey*) override { return ++m_next; }
    void ReleaseImage(int) override {}
    int GetFrameCount(int) override { return 3; }
    void SetFrame(int, int) override {}
    void AdvanceFrame(int, int) override {}
    void DrawImage(int, int, int, ekPixelBuffer*) override {}
    ekSprite* GetFrame(int) override { return nullptr; }
    ekMGFFFrame* GetFrameRecord(int) override { return nullptr; }
    int HitTestPixel(int, int, int) override { return 0; }
    void GetFrameSize(int id, int* w, int* h) override {
        *w = id % 5 * 9;
        *h = id % 3 * 11;
    }
    void GetFrameOffset(int, int*, int*) override {}
    int GetBlend() override { return 0; }
    void SetBlend(int) override {}
    int GetAlpha() override { return -1; }
    void SetAlpha(int) override {}
    ekMGFF* GetImageCache() override { return nullptr; }

private:
    int m_next = 0;
};

// Reads every text it is handed to its end, as a real font does.
class Font final : public IWinFont {
public:
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    int GetRefCount() override { return 1; }
    int GetVersion() override { return 2; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    int CreateFont(int, int, const char*) override { return 1; }
    void SetTarget(ekPixelBuffer*) override {}
    void ReleaseTarget() override {}
    int SetTransparent(int t) override { return t; }
    int IsTransparent() override { return 1; }
    void SetTextColor(int) override {}
    int GetTextColor() override { return 0; }
    void SetBkColor(int) override {}
    int GetBkColor() override { return 0; }
    int SetFontSize(int) override { return 1; }
    void DrawText(int, int, const char* text, int) override {
        while (*text)
            sum += static_cast<unsigned char>(*text++);
    }
    int GetCharWidth() override { return 12; }
    int GetCharHeight() override { return 12; }
    int GetCharset() override { return 134; }
    int GetCodePage() override { return 936; }
    void SetCodePage(int) override {}
    void AddStyle(int) override {}
    void RemoveStyle(int) override {}
    void SetStyleParam(int, int, int) override {}
    void SetOption(int, int) override {}
    unsigned sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    static Faces faces;
    static Font font;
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
    wsRichText::AnimateFaces(doc, 0);
    const int positions = size ? data[0] : -1;
    wsRichText::DrawLines(&font, doc, 0, 0, 12, 2, nullptr, 0, -1, nullptr, 0, positions, positions / 2, 9);
    wsRichText::DrawLines(&font, doc, 0, 0, 14, 0, nullptr, lines / 2, -1, nullptr, -1, -1, -1, 0);

    std::string names = cut;
    wsRichText::EncodeFaceNames(names);
    return 0;
}
