/*
 * Gives the progress bar a shifting colour: Retint picks two random values, Update replaces them
 * on a timer, and DrawBarPart passes them to the recolouring sprite draw.
 */
#include "ui/controls/wsTintBar.h"

#include <cstdlib>

#include "engine/raster/ekRecolor.h"
#include "engine/raster/ekSpriteDraw.h"

void wsTintBar::SetTintKind(int kind) {
    m_nTintKind = kind;
    Retint();
}

void wsTintBar::Retint() {
    // rand() is not negative, so this gives -18 to 17 and the next line -20 to 179.
    m_nTint[0] = std::rand() % 36 - 18;
    m_nTint[1] = std::rand() % 200 - 20;
    m_nTint[2] = 0;
}

void wsTintBar::Update(unsigned ms) {
    wsProgressBar::Update(ms);
    m_dwTintTime += ms;
    if (m_dwTintTime >= kRetintMs) {
        m_dwTintTime = 0;
        Retint();
    }
}

void wsTintBar::DrawBarPart(int x, int y, const ekRect& r, const ekSprite* sprite, ekPixelBuffer* surface,
                            uint8_t alpha) {
    const ekRecolorKey key{m_nTint[0], m_nTint[1], m_nTint[2]};
    ekDrawSpriteRectRecolor(x, y, r.left, r.top, r.right, r.bottom, sprite, surface, key, 0, alpha, &m_Recolor);
}

void wsTintBar::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddBarKey(key);
    // Keyed so that a retint changes the key even while the bar's progress stands still.
    key.Add(m_nTint);
}
