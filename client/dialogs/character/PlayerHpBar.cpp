/*
 * Draws a fighter's battle plate from images borrowed from a shared sprite cache and text written
 * with a shared font. Init must succeed before Draw shows anything: it stores the cache and font,
 * opens the images and measures the two bars. Draw then scales those measured widths by the
 * current public values, and Release closes the handles. The handles and m_pCache belong together,
 * as a handle can be closed only through the cache that opened it.
 */
#include "client/dialogs/character/PlayerHpBar.h"

#include <cstring>

#include "engine/image/ekMGFF.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/text/wsTextCopy.h"

namespace {

const char* const kImagePaths[PlayerHpBar::kImageCount] = {
    "UIGame\\UIPlayerHp\\Background.mgff",     "UIGame\\UIPlayerHp\\Hp.mgff",
    "UIGame\\UIPlayerHp\\Playerprem.mgff",     "UIGame\\UIPlayerHp\\PlayerTeamprem.mgff",
    "UIGame\\UIPlayerHp\\IsBeCatch.mgff",      "UIGame\\UIPlayerHp\\IsBeCatchDis.mgff",
};

// The right edge of -1 doubles as the unloaded mark: BarWidth gives 0 for it, so DrawBar draws
// nothing.
const ekRect kNoSource = {-1, -1, -1, -1};

}  // namespace

PlayerHpBar::PlayerHpBar() : m_tHpSource(kNoSource), m_tSecondSource(kNoSource) {
    // The array has no initialiser of its own, and Init starts with Release, which would close
    // whatever non-negative garbage it found here.
    for (int32_t& id : m_nImages) id = -1;
}

int PlayerHpBar::Init(ekMGFF* cache, IWinFont* font) {
    if (!cache || !font)
        return 0;
    // Closes the images of an earlier Init while m_pCache still names the cache they came from.
    Release();
    m_pCache = cache;
    m_pFont = ekRef<IWinFont>::Share(font);
    // Sizes are taken before the catch signs load, as the bars need them.
    for (int i = kBackground; i <= kTeamPrem; ++i) m_nImages[i] = cache->Open(kImagePaths[i]);
    const auto sizeOf = [cache](int handle, ekRect* out) {
        if (const ekSprite* s = handle >= 0 ? cache->GetCurrentSprite(handle) : nullptr)
            *out = {0, 0, s->width, s->height};
    };
    sizeOf(m_nImages[kHp], &m_tHpSource);
    sizeOf(m_nImages[kTeamPrem], &m_tSecondSource);
    for (int i = kCatch; i <= kCatchDis; ++i) m_nImages[i] = cache->Open(kImagePaths[i]);
    return 1;
}

void PlayerHpBar::Release() {
    for (int32_t& id : m_nImages) {
        if (id >= 0 && m_pCache)
            m_pCache->Close(id);
        id = -1;
    }
    m_tHpSource = m_tSecondSource = kNoSource;
    m_pFont.reset();
    m_pCache = nullptr;
}

void PlayerHpBar::SetName(const char* text) {
    if (text)
        wsCopyText(m_szName, sizeof m_szName, text);
}

int PlayerHpBar::BarWidth(int value, int maximum, int sourceWidth) {
    if (maximum == 0 || sourceWidth <= 0)
        return 0;
    // Worked in double, so value times width cannot overflow an int. With 50 of 120 on a 60 pixel
    // source the result is 25.
    const double width = double(value) / double(maximum) * double(sourceWidth);
    // Truncated; an HP above the maximum shows the whole bar, none below 0.
    if (!(width > 0))
        return 0;
    return width >= sourceWidth ? sourceWidth : int(width);
}

void PlayerHpBar::DrawImage(int which, int x, int y, ekPixelBuffer* surface) {
    const int handle = m_nImages[which];
    if (const ekSprite* s = handle >= 0 ? m_pCache->GetCurrentSprite(handle) : nullptr)
        ekDrawSprite(x, y, s, surface, 255);
}

void PlayerHpBar::DrawBar(int which, const ekRect& source, int width, int x, int y, ekPixelBuffer* surface) {
    const int handle = m_nImages[which];
    const ekSprite* s = handle >= 0 ? m_pCache->GetCurrentSprite(handle) : nullptr;
    if (!s || width <= 0)
        return;
    ekDrawSpriteRect(x, y, source.left, source.top, source.left + width, source.bottom, s, surface, 255);
}

void PlayerHpBar::Draw(int x, int y, ekPixelBuffer* surface) {
    if (!m_pFont || !m_pCache || !m_bShown || !surface)
        return;
    IWinFont* font = m_pFont.get();
    font->SetFontSize(kFontSize);
    font->SetTransparent(1);
    font->AddStyle(kFontStyleOutline);
    font->SetTarget(surface);
    if (m_szName[0]) {
        // The field is public and may have been filled without SetName, so the end is forced
        // before strlen reads it.
        m_szName[kNameBytes - 1] = 0;
        const int length = int(std::strlen(m_szName));
        font->SetTextColor(m_nNameColor);
        // The name's start moves left as it grows: 8 bytes at a character width of 14 give 112 / 4
        // = 28, so the text starts at x + 7.
        font->DrawText(x + 35 - length * font->GetCharWidth() / 4, y - 10, m_szName, 0);
    }
    DrawImage(kBackground, x, y + 10, surface);
    if (m_bCatchSign) {
        if (m_bCaught)
            DrawImage(kCatch, x - 20, y + 15, surface);
        else
            DrawImage(kCatchDis, x - 20, y + 12, surface);
    }
    DrawBar(kHp, m_tHpSource, BarWidth(m_nHp, m_nMaxHp, m_tHpSource.right), x + 18, y + 16, surface);
    // Both second-bar images are cut to the size measured on kTeamPrem, so they need the same
    // dimensions.
    DrawBar(m_bOwn ? kPlayerPrem : kTeamPrem, m_tSecondSource,
            BarWidth(m_nValue, m_nMaxValue, m_tSecondSource.right), x + 17, y + 22, surface);
    if (m_szText[0]) {
        // Whoever fills the text may use every byte of it.
        char text[kTextBytes + 1] = {};
        std::memcpy(text, m_szText, kTextBytes);
        font->SetTextColor(kTextColour);
        font->DrawText(x + 6, y + 14, text, 0);
    }
    // The font is shared, so its target and outline style are undone here; a return added after
    // SetTarget would skip this.
    font->ReleaseTarget();
    font->RemoveStyle(kFontStyleOutline);
}
