/*
 * Holds a set of images, draws the one its current index picks, and reports clicks to the parent
 * without changing the index itself. SetSlotCount has to come first, since images for slots that
 * do not exist are ignored.
 */
#include "client/dialogs/social/StatePicture.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

StatePicture::~StatePicture() {
    for (Slot& slot : m_Slots)
        wsReleaseImage(this, &slot.image);
}

void StatePicture::SetSlotCount(int count) {
    if (m_Slots.empty() && count > 0)
        m_Slots.resize(size_t(count));
}

void StatePicture::SetSlotImage(int slot, const char* path) {
    if (slot < 0 || slot >= GetSlotCount())
        return;
    Slot& s = m_Slots[size_t(slot)];
    wsReleaseImage(this, &s.image);
    s.path.clear();
    if (!path || !*path)
        return;
    // At most 127 characters are kept, and the image is loaded from this shortened copy.
    s.path.assign(path, 0, kPathChars - 1);
    s.image = wsLoadImage(this, s.path.c_str());
}

const char* StatePicture::GetSlotPath(int slot) const {
    return slot >= 0 && slot < GetSlotCount() ? m_Slots[size_t(slot)].path.c_str() : "";
}

int StatePicture::CurrentImage() const { return m_nState >= 0 && m_nState < GetSlotCount() ? m_Slots[size_t(m_nState)].image : -1; }

void StatePicture::Draw(ekPixelBuffer* surface) {
    const int image = CurrentImage();
    if (image != -1 && m_pImageSource)
        m_pImageSource->DrawImage(image, m_tWndRect.left, m_tWndRect.top, surface);
}

int StatePicture::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bEnabled)
        return 0;
    const bool inside = wsInRect(m_tWndRect, wsEventX(data), wsEventY(data));
    switch (code) {
    case kLButtonDown:
        if (!inside)
            return 0;
        m_bPressed = 1;
        return 1;
    case kLButtonUp:
        // A release counts only after a press that began inside, so a drag in from outside is no
        // click.
        if (!m_bPressed)
            return 0;
        m_bPressed = 0;
        // Releasing outside ends the press without a report, which lets the player cancel.
        if (inside)
            wsNotifyParent(this, kNotifyClick);
        return inside ? 1 : 0;
    default: return 0;
    }
}
