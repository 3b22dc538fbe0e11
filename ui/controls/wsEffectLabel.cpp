#include "ui/controls/wsEffectLabel.h"

#include "include/IWinFont.h"

void wsEffectLabel::Draw(ekPixelBuffer* surface) {
    if (!m_pFont)
        return;
    // The style is the shared font's: it goes again once the text is down.
    m_pFont->AddStyle(kFontStyleOutline);
    m_pFont->SetStyleParam(kFontParamOutline, 255, m_wOutlineColor);
    wsLabel::Draw(surface);
    m_pFont->RemoveStyle(kFontStyleOutline);
}

void wsEffectLabel::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddLabelKey(key);
    key.Add(m_wOutlineColor);
}
