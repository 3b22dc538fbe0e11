/*
 * Draws outlined captions into pixel buffers through a font object obtained from the registry. The
 * constructor tries the registry first and loads the plug-in only if that fails; without a font,
 * Draw does nothing.
 */
#include "tools/samplefolder/CaptionFont.h"

#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "include/IWinFont.h"

namespace samplefolder {

namespace {

// GB2312, the charset the game's own font is made with.
constexpr int kCharset = 134;
constexpr uint16_t kRim = 0x0000;

IWinFont* MakeFont(IICF* registry) {
    return static_cast<IWinFont*>(registry->CreateObject("font", "IWinFont", 2));
}

}  // namespace

CaptionFont::CaptionFont() {
    // Remembers whether the registry was created here, since only then may the destructor release
    // it.
    if (!ekGetRegistry()) {
        ekCreateRegistry();
        m_bOwnRegistry = true;
    }
    IICF* registry = ekGetRegistry();
    if (!registry)
        return;
    m_pFont = MakeFont(registry);
    if (!m_pFont && ekLoadLib("glyphora"))
        m_pFont = MakeFont(registry);
    if (m_pFont && !m_pFont->CreateFont(kCharset, 400, "宋体")) {
        m_pFont->Release();
        m_pFont = nullptr;
    }
    if (!m_pFont)
        ekReport(kLevelWarning, "samplefolder: no font from glyphora; the pictures carry no captions");
}

CaptionFont::~CaptionFont() {
    if (m_pFont)
        m_pFont->Release();
    if (m_bOwnRegistry)
        if (IICF* registry = ekGetRegistry())
            registry->Release();
}

int CaptionFont::Width(const char* text, int size) {
    int width = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        // The test of p[1] keeps a lone lead byte at the end from carrying p past the terminator;
        // it counts as half a cell.
        if (*p >= 0x80 && p[1]) {
            width += size;
            p += 2;
        } else {
            width += size / 2;
            ++p;
        }
    }
    return width;
}

void CaptionFont::Draw(ekPixelBuffer* picture, const char* text, int x, int y, int w, int h, int size,
                       uint16_t colour) {
    if (!m_pFont || !picture || !text || !m_pFont->SetFontSize(size))
        return;
    m_pFont->SetTarget(picture);
    m_pFont->SetTransparent(1);
    m_pFont->SetTextColor(colour);
    m_pFont->AddStyle(kFontStyleOutline);
    m_pFont->SetStyleParam(kFontParamOutline, 15, kRim);
    // Centres by the computed width: four double-byte characters at size 12 are 48 wide and start
    // 16 into a box of 80.
    m_pFont->DrawText(x + (w - Width(text, size)) / 2, y + (h - size) / 2, text, 0);
    m_pFont->RemoveStyle(kFontStyleOutline);
    m_pFont->ReleaseTarget();
}

}  // namespace samplefolder
