/*
 * Turns mouse and space key input into clicks and picks the look that matches. OnEvent records a
 * press in m_nPressState, and the release completes it through Click, which flips a toggle and
 * tells the parent. GetState reduces the enabled, pressed, on, focus and hover flags to one state,
 * and LookOf maps that to an image, offset and colour for both Draw and AddButtonKey, so the key
 * follows what is drawn. The blinking variant overrides GetState, so its highlight needs no
 * drawing code of its own.
 */
#include "ui/controls/wsButton.h"

#include <cstring>

#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

wsButton::wsButton() { m_pFont = wsQueryFont(); }

wsButton::~wsButton() {
    for (int& id : m_nImages)
        wsReleaseImage(this, &id);
    if (m_pFont)
        m_pFont->Release();
}

int wsButton::SetFocus(int flag) {
    m_nPressState = 0;
    return m_bFocus = flag != 0;
}

// The first match wins: disabled hides a press, and a press or a toggle that is on hides hover.
int wsButton::GetState() {
    if (!m_bEnabled)
        return kStateDisabled;
    if (m_nPressState == 2 || m_bOn)
        return kStatePressed;
    if (m_bFocus || m_bMouseOver)
        return kStateHover;
    return kStateNormal;
}

// States and image slots are numbered differently, so a state can't index m_nImages: state 2 is
// pressed, but slot 2 holds the disabled image.
wsButton::Look wsButton::LookOf(int state) const {
    switch (state) {
    case kStateHover:
        return {m_nImages[kImageHover], 0, m_wHoverColor};
    case kStatePressed:
        return {m_nImages[kImagePressed], m_nPressOffset, m_wPressedColor};
    case kStateDisabled:
        return {m_nImages[kImageDisabled], 0, m_wDisabledColor};
    default:
        return {m_nImages[kImageNormal], 0, uint16_t(m_dwTextColor)};
    }
}

void wsButton::Draw(ekPixelBuffer* surface) {
    const Look look = LookOf(GetState());
    const int image = look.image, offset = look.offset;
    const uint16_t colour = look.colour;
    const int x = m_tWndRect.left + offset, y = m_tWndRect.top + offset;
    if (m_pImageSource)
        m_pImageSource->DrawImage(image, x, y, surface);
    if (!m_bShowCaption || !m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    m_pFont->SetFontSize(m_nTextSize);
    m_pFont->SetTextColor(colour);
    // Each byte counts as half the font size: a GBK character as a whole.
    const int length = int(std::strlen(m_szName));
    // Centred both ways: a width of 80 with 4 bytes at size 12 makes the text 24 wide and starts
    // it 28 pixels in.
    m_pFont->DrawText(x + (Width() - length * m_nTextSize / 2) / 2, y + (Height() - m_nTextSize) / 2, m_szName, 0);
    m_pFont->ReleaseTarget();
}

void wsButton::Update(unsigned ms) {
    m_dwFrameTimer += ms;
    while (m_dwFrameTimer > 100) {
        m_dwFrameTimer -= 100;
        if (m_pImageSource)
            for (int id : m_nImages)
                m_pImageSource->AdvanceFrame(id, 0);
    }
}

void wsButton::Click() {
    // Flipped before the report, so the parent reads the new state from GetChecked.
    if (m_bToggle)
        m_bOn = !m_bOn;
    wsNotifyParent(this, kNotifyClick);
}

int wsButton::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const bool inside = wsInRect(m_tWndRect, wsEventX(data), wsEventY(data));
    if (m_bEnabled) {
        switch (code) {
        case kLButtonDown:
            if (inside) {
                // Focus comes first because SetFocus clears m_nPressState; the other way round,
                // taking it could wipe out the press.
                wsFocusSelf(this);
                m_nPressState = 2;
                return 1;
            }
            break;
        case kLButtonUp:
            if (m_nPressState) {
                m_nPressState = 0;
                if (!inside)
                    return 0;
                Click();
                return 1;
            }
            break;
        case kLButtonDrag:
            if (m_nPressState || m_bOn)
                return 1;
            break;
        case wsKeyDown(kScanSpace):
            if (m_bFocus) {
                m_nPressState = 2;
                return 1;
            }
            break;
        case wsKeyUp(kScanSpace):
            if (m_bFocus && m_nPressState) {
                m_nPressState = 0;
                Click();
            }
            return 0;
        default:
            break;
        }
    }
    // Also while disabled.
    if (m_bNotifyDblClk && code == kLButtonDblClk && inside) {
        // Ends a press still under way, so the release that follows a double click does not report
        // a click as well.
        m_nPressState = 0;
        wsNotifyParent(this, kNotifyDoubleClick);
        return 1;
    }
    return 0;
}

void wsButton::SetImages(const char* normal, const char* hover, const char* pressed, const char* disabled) {
    for (int& id : m_nImages)
        wsReleaseImage(this, &id);
    m_dwFrameTimer = 0;
    m_nImages[kImageNormal] = wsLoadImage(this, normal);
    m_nImages[kImageHover] = wsLoadImage(this, hover);
    m_nImages[kImagePressed] = wsLoadImage(this, pressed);
    m_nImages[kImageDisabled] = wsLoadImage(this, disabled);
}

void wsButton::SetToggle(int flag) {
    m_bToggle = flag;
    m_bOn = 0;
}

void wsButton::SetChecked(int flag) {
    if (m_bToggle)
        m_bOn = flag != 0;
}

void wsBlinkButton::Update(unsigned ms) {
    wsButton::Update(ms);
    if (!m_bBlinking || !m_dwBlinkPeriod)
        return;
    m_dwBlinkTimer += ms;
    if (m_dwBlinkTimer > m_dwBlinkPeriod) {
        // An odd number of whole periods flips the light, and an even number brings it back to
        // where it was. With a period of 500, 1600 ms is three periods: it flips and 100 ms are
        // kept.
        if ((m_dwBlinkTimer / m_dwBlinkPeriod) % 2)
            m_bLit = !m_bLit;
        m_dwBlinkTimer %= m_dwBlinkPeriod;
    }
}

int wsBlinkButton::GetState() {
    const int state = wsButton::GetState();
    return state == kStateNormal && m_bBlinking && m_bLit ? kStateHover : state;
}

void wsBlinkButton::SetBlink(int flag, unsigned periodMs) {
    if (!flag || !periodMs) {
        m_bBlinking = 0;
        return;
    }
    m_bBlinking = 1;
    // Starts unlit, so the highlight first shows after more than one period.
    m_bLit = 0;
    m_dwBlinkPeriod = periodMs;
    m_dwBlinkTimer = 0;
}

void wsButton::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddButtonKey(key);
}

// Through GetState, so that a blinking button's lit phase counts; only the
// state's own image, as the others may animate unseen.
void wsButton::AddButtonKey(ekPictureKey& key) {
    AddControlKey(key);
    const Look look = LookOf(GetState());
    AddImageKey(key, look.image);
    key.Add(look.offset);
    key.Add(look.colour);
    key.Add(m_bShowCaption);
}

// KeyedAs gets a wsBlinkButton pointer here; the inherited version would pass it a wsButton one.
void wsBlinkButton::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddButtonKey(key);
}
