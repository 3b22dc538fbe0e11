/*
 * Draws a picture button according to its state, brightening the normal frame under the pointer so
 * that no separate hover picture is needed.
 */
#include "client/dialogs/character/UIPetHeadControls.h"

#include "engine/raster/ekSpriteDraw.h"
#include "ui/core/wsImageSource.h"

void PetHeadButton::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    const int x = m_tWndRect.left, y = m_tWndRect.top;
    switch (GetState()) {
    case kStateDisabled:
        m_pImageSource->DrawImage(m_nImages[kImageDisabled], x, y, surface);
        break;
    case kStatePressed:
        m_pImageSource->DrawImage(m_nImages[kImagePressed], x + m_nPressOffset, y + m_nPressOffset, surface);
        break;
    case kStateHover:
        // Image number -1 stands for no picture. The frame is fetched directly here, so both the
        // number and the returned frame are tested, and nothing is drawn without them.
        if (const ekSprite* sprite = m_nImages[kImageNormal] != -1 ? m_pImageSource->GetFrame(m_nImages[kImageNormal])
                                                                     : nullptr)
            ekDrawSpriteBright(x, y, kHoverBrightness, sprite, surface);
        break;
    default:
        m_pImageSource->DrawImage(m_nImages[kImageNormal], x, y, surface);
        break;
    }
}
