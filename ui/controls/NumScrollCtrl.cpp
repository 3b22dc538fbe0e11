/*
 * Runs two arrow parts that step one number, wrapping at 0 and the maximum. OnEvent keeps a state
 * for each part from mouse moves, presses and releases, and Draw picks the image from that state.
 * The parts are placed relative to the control's rectangle, so hits and drawing follow the control
 * when it moves. The parent is told after the value has changed and can read it with GetValue.
 */
#include "ui/controls/NumScrollCtrl.h"

#include <algorithm>

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

NumScrollCtrl::~NumScrollCtrl() { FreeImages(); }

void NumScrollCtrl::SetLayout(int upX, int upY, int downX, int downY, int w, int h) {
    m_nUpX = upX;
    m_nUpY = upY;
    m_nDownX = downX;
    m_nDownY = downY;
    m_nPartW = w;
    m_nPartH = h;
}

void NumScrollCtrl::SetImages(const char* upNormal, const char* upHover, const char* upPressed, const char* upDisabled,
                              const char* downNormal, const char* downHover, const char* downPressed,
                              const char* downDisabled) {
    const char* paths[kImageCount] = {upNormal,   upHover,   upPressed,   upDisabled,
                                      downNormal, downHover, downPressed, downDisabled};
    for (int i = 0; i < kImageCount; ++i) {
        // The old image goes before its slot is overwritten, or its id would be lost. FreeImages
        // is not used here because it would also zero the maximum.
        wsReleaseImage(this, &m_nImages[i]);
        m_nImages[i] = wsLoadImage(this, paths[i]);
    }
}

// With a maximum of 5, 9 becomes 5 and -2 becomes 0. The upper limit is applied last, so it wins
// if the maximum is negative.
void NumScrollCtrl::SetValue(int value) { m_nValue = std::min(std::max(value, 0), m_nMax); }

void NumScrollCtrl::FreeImages() {
    for (int& id : m_nImages)
        wsReleaseImage(this, &id);
    m_nMax = 0;
}

bool NumScrollCtrl::InUp(int x, int y) const {
    const int left = m_tWndRect.left + m_nUpX, top = m_tWndRect.top + m_nUpY;
    return wsInRect(ekRect{left, top, left + m_nPartW, top + m_nPartH}, x, y);
}

bool NumScrollCtrl::InDown(int x, int y) const {
    const int left = m_tWndRect.left + m_nDownX, top = m_tWndRect.top + m_nDownY;
    return wsInRect(ekRect{left, top, left + m_nPartW, top + m_nPartH}, x, y);
}

int NumScrollCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    switch (code) {
    case kMouseMoved:
        // A move while a part is held turns it to hover: the release then
        // does not step.
        m_nUpState = InUp(x, y) ? kStateHover : kStateNormal;
        m_nDownState = InDown(x, y) ? kStateHover : kStateNormal;
        return 0;
    case kLButtonDown:
        if (InUp(x, y))
            m_nUpState = kStatePressed;
        else if (InDown(x, y))
            m_nDownState = kStatePressed;
        else
            return 0;
        wsFocusSelf(this);
        return 1;
    case kLButtonUp:
        if (m_nUpState == kStatePressed) {
            if (!InUp(x, y))
                return 0;
            m_nUpState = kStateNormal;
            // Any value at or above the maximum wraps, since SetMax can leave the value too high:
            // 9 with a maximum of 5 steps up to 0, but down to 8.
            m_nValue = m_nValue >= m_nMax ? 0 : m_nValue + 1;
        } else if (m_nDownState == kStatePressed) {
            if (!InDown(x, y))
                return 0;
            m_nDownState = kStateNormal;
            m_nValue = m_nValue <= 0 ? m_nMax : m_nValue - 1;
        } else {
            return 0;
        }
        wsNotifyParent(this, kNotifyStep);
        return 1;
    default:
        return 0;
    }
}

void NumScrollCtrl::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    // The state is the offset from the part's first slot: hover (1) gives slot 1 here and slot 5
    // for the down part.
    if (m_nUpState >= kStateNormal && m_nUpState <= kStateDisabled)
        m_pImageSource->DrawImage(m_nImages[kUpNormal + m_nUpState], m_tWndRect.left + m_nUpX,
                                  m_tWndRect.top + m_nUpY, surface);
    if (m_nDownState >= kStateNormal && m_nDownState <= kStateDisabled)
        m_pImageSource->DrawImage(m_nImages[kDownNormal + m_nDownState], m_tWndRect.left + m_nDownX,
                                  m_tWndRect.top + m_nDownY, surface);
}
