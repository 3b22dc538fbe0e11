/*
 * Shows one of several image sets and works as a button. CurrentImage turns the enabled, pressed,
 * focus and hover state into one image id, which both Draw and the picture key use, so the two
 * agree. Mouse and space key events change the press state, and a mouse release also moves to the
 * next set. The control owns its loaded images and releases them with their set or on destruction.
 */
#include "client/dialogs/common/MultiImageCtrl.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

MultiImageCtrl::~MultiImageCtrl() {
    for (ImageSet& set : m_Sets)
        Release(set);
}

void MultiImageCtrl::Release(ImageSet& set) {
    wsReleaseImage(this, &set.normal);
    wsReleaseImage(this, &set.hover);
    wsReleaseImage(this, &set.disabled);
    wsReleaseImage(this, &set.pressed);
}

int MultiImageCtrl::AddImageSet(const char* normal, const char* hover, const char* pressed, const char* disabled) {
    ImageSet set;
    set.normal = wsLoadImage(this, normal);
    set.hover = wsLoadImage(this, hover);
    set.pressed = wsLoadImage(this, pressed);
    set.disabled = wsLoadImage(this, disabled);
    // The set holds plain ids, so copying it into the vector neither loads nor releases an image.
    m_Sets.push_back(set);
    return int(m_Sets.size()) - 1;
}

void MultiImageCtrl::RemoveImageSet(int index) {
    if (index < 0 || index >= int(m_Sets.size()))
        return;
    // Must come before the erase: ImageSet has no destructor, so erasing alone would lose the ids
    // with their images still loaded.
    Release(m_Sets[size_t(index)]);
    m_Sets.erase(m_Sets.begin() + index);
    if (index == m_nSelected)
        m_nSelected = 0;
}

int MultiImageCtrl::CurrentImage() const {
    if (m_nSelected < 0 || m_nSelected >= int(m_Sets.size()))
        return -1;
    const ImageSet& set = m_Sets[size_t(m_nSelected)];
    int image = set.normal;
    // The first matching state wins: disabled, then pressed, then focus or hover.
    if (!m_bEnabled)
        image = set.disabled;
    else if (m_nPressState == 2)
        image = set.pressed;
    else if (m_bFocus || m_bMouseOver)
        image = set.hover;
    // A state without its own picture falls back to the normal one; the result is -1 only when
    // that is absent too.
    return image == -1 ? set.normal : image;
}

void MultiImageCtrl::Draw(ekPixelBuffer* surface) {
    const int image = CurrentImage();
    if (image != -1 && m_pImageSource)
        m_pImageSource->DrawImage(image, m_tWndRect.left, m_tWndRect.top, surface);
}

int MultiImageCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bEnabled || m_Sets.empty())
        return 0;
    const bool inside = wsInRect(m_tWndRect, wsEventX(data), wsEventY(data));
    switch (code) {
    case kLButtonDown:
        if (!inside)
            return 0;
        wsFocusSelf(this);
        m_nPressState = 2;
        return 1;
    case kLButtonUp:
        if (m_nPressState != 2)
            return 0;
        // Wraps around: with three sets the selection goes 0, 1, 2, 0. It changes before the
        // parent is notified, so a handler calling GetSelected sees the new set.
        m_nSelected = m_nSelected + 1 >= int(m_Sets.size()) ? 0 : m_nSelected + 1;
        m_nPressState = 0;
        if (!inside)
            return 0;
        wsNotifyParent(this, kNotifyClick);
        return 1;
    case kLButtonDrag:
        // Claims drags only while a press that began on this control is held.
        return m_nPressState == 2;
    case wsKeyDown(kScanSpace):
        if (!m_bFocus)
            return 0;
        m_nPressState = 2;
        return 1;
    case wsKeyUp(kScanSpace):
        if (m_bFocus && m_nPressState == 2) {
            m_nPressState = 0;
            wsNotifyParent(this, kNotifyClick);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void MultiImageCtrl::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    // Keyed by the image rather than the state, so a state change that draws the same picture adds
    // the same image to the key.
    AddImageKey(key, CurrentImage());
}
