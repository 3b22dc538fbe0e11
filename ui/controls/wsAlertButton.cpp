/*
 * Shows one of five images chosen by m_nState, with a caption over it. SetAlert enters the alert
 * state, in which Update steps the image's frames; hovering leaves that state alone, while a press
 * or a release inside replaces it. States count from 1 and image slots from 0, so a state's image
 * is at state minus 1. The caption needs the font that Init fetches.
 */
#include "ui/controls/wsAlertButton.h"

#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

wsAlertButton::~wsAlertButton() {
    FreeImages();
    if (m_pFont)
        m_pFont->Release();
}

int wsAlertButton::Init() {
    m_nState = kStateNormal;
    // Already at the limit that Update must exceed, so the first millisecond spent alerting moves
    // on to the next frame.
    m_dwFrameTimer = 100;
    // A second Init gives back the font it held before taking another, which leaves one reference
    // for the destructor to release.
    if (m_pFont)
        m_pFont->Release();
    m_pFont = wsQueryFont();
    return 1;
}

void wsAlertButton::OnMouseEnter() {
    m_bMouseOver = 1;
    if (m_nState != kStateAlert)
        m_nState = kStateHover;
}

void wsAlertButton::OnMouseLeave() {
    m_bMouseOver = 0;
    if (m_nState != kStateAlert)
        m_nState = kStateNormal;
}

void wsAlertButton::SetImages(const char* normal, const char* hover, const char* pressed, const char* disabled,
                              const char* alert) {
    FreeImages();
    const char* paths[kStateCount] = {normal, hover, pressed, disabled, alert};
    for (int i = 0; i < kStateCount; ++i)
        m_nImages[i] = wsLoadImage(this, paths[i]);
    const int id = m_nImages[kStateAlert - 1];
    // Without a loaded alert image the count is 0, at which Update returns before its modulo can
    // divide by zero.
    m_nAlertFrames = id > 0 ? m_pImageSource->GetFrameCount(id) : 0;
    m_nAlertFrame = 0;
}

void wsAlertButton::SetAlert(int flag) { m_nState = flag ? kStateAlert : kStateNormal; }

void wsAlertButton::SetCaption(const char* text) {
    m_strCaption = text ? text : "";
    // Half the unused characters at 6 pixels each, rounded to whole characters: 4 bytes give 24, 5
    // give 18, and 14 give -6, which starts left of the button.
    m_nCaptionX = (12 - int(m_strCaption.size())) / 2 * 6;
}

void wsAlertButton::FreeImages() {
    for (int& id : m_nImages)
        wsReleaseImage(this, &id);
}

void wsAlertButton::Update(unsigned ms) {
    if (m_nState != kStateAlert || m_nAlertFrames < 1)
        return;
    m_dwFrameTimer += ms;
    // From a timer of 0, 250 ms moves two frames on and keeps 50; exactly 100 still waits.
    while (m_dwFrameTimer > 100) {
        m_dwFrameTimer -= 100;
        m_nAlertFrame = (m_nAlertFrame + 1) % m_nAlertFrames;
        if (m_pImageSource)
            m_pImageSource->SetFrame(m_nImages[kStateAlert - 1], m_nAlertFrame);
    }
}

int wsAlertButton::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const bool inside = wsInRect(m_tWndRect, wsEventX(data), wsEventY(data));
    switch (code) {
    case kLButtonDown:
        if (!inside)
            return 0;
        m_nState = kStatePressed;
        return 1;
    case kLButtonUp:
        if (!inside)
            return 0;
        m_nState = kStateNormal;
        wsNotifyParent(this, kNotifyClick);
        return 1;
    case kMouseMoved:
        if (m_nState != kStateAlert)
            m_nState = inside ? kStateHover : kStateNormal;
        return 0;
    default:
        return 0;
    }
}

void wsAlertButton::Draw(ekPixelBuffer* surface) {
    if (m_pImageSource && m_nState >= kStateNormal && m_nState <= kStateCount)
        m_pImageSource->DrawImage(m_nImages[m_nState - 1], m_tWndRect.left, m_tWndRect.top, surface);
    if (!m_pFont || m_strCaption.empty())
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    m_pFont->SetTextColor(0xFFFF);
    m_pFont->SetFontSize(wsGetDefaultFontSize());
    m_pFont->DrawText(m_tWndRect.left + m_nCaptionX, m_tWndRect.top + 3, m_strCaption.c_str(), 0);
    m_pFont->ReleaseTarget();
}

void wsAlertButton::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_nState);
    if (m_nState >= kStateNormal && m_nState <= kStateCount)
        AddImageKey(key, m_nImages[m_nState - 1]);
    key.AddText(m_strCaption);
    key.Add(m_nCaptionX);
    key.Add(wsGetDefaultFontSize());
}
