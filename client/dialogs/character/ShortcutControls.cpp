/*
 * Adds numbered images to two base controls: key labels over the cells of a slot list, and a page
 * digit on a twin button. Each loads its images when its grid or range is set, draws them over the
 * base's own picture, and frees them in FreeImages. AddPictureKey feeds the values that Draw
 * depends on into a key, so the two must change together.
 */
#include "client/dialogs/character/ShortcutControls.h"

#include <string>

#include "ui/controls/wsControlOps.h"

namespace {

const char kFolder[] = "UIGame\\UIShortcutBar";

// Numbered("Key", 1) gives "UIGame\UIShortcutBar\Key1.mgff".
std::string Numbered(const char* stem, int n) { return std::string(kFolder) + "\\" + stem + std::to_string(n) + ".mgff"; }

}  // namespace

// Inside a destructor the call reaches this class's own FreeImages; the base destructor could no
// longer reach the labels.
ShortcutSlotList::~ShortcutSlotList() { FreeImages(); }

int ShortcutSlotList::CreateGrid(int count, int columns, int rows, int iconWidth, int iconHeight, int labelMode) {
    if (!wsIconSlotList::CreateGrid(count, columns, rows)) {
        FreeImages();
        return 0;
    }
    for (int i = 0; i < kLabels; ++i) {
        // The old label goes first, so the grid can be created again without losing handles. Both
        // kinds are loaded whatever the mode, which lets m_nLabelMode change later without a
        // reload.
        wsReleaseImage(this, &m_nKeyLabels[i]);
        wsReleaseImage(this, &m_nFLabels[i]);
        m_nKeyLabels[i] = wsLoadImage(this, Numbered("Key", i + 1).c_str());
        m_nFLabels[i] = wsLoadImage(this, Numbered("f", i + 1).c_str());
    }
    m_nIconWidth = iconWidth;
    m_nIconHeight = iconHeight;
    m_nLabelMode = labelMode;
    return 1;
}

void ShortcutSlotList::FreeImages() {
    for (int i = 0; i < kLabels; ++i) {
        wsReleaseImage(this, &m_nKeyLabels[i]);
        wsReleaseImage(this, &m_nFLabels[i]);
    }
    wsIconSlotList::FreeImages();
}

void ShortcutSlotList::Draw(ekPixelBuffer* surface) {
    DrawBack(surface);
    DrawItems(surface);
    DrawFrames(surface);
    // An unknown mode draws no labels, the same as kNoLabels. The labels lie over the frames and
    // under the counts.
    const int* labels = m_nLabelMode == kKeyLabels ? m_nKeyLabels : m_nLabelMode == kFLabels ? m_nFLabels : nullptr;
    if (labels && m_pImageSource)
        for (int i = 0; i < kLabels && i < GetCellCount(); ++i) {
            const IconSlotCell* c = GetCell(i);
            m_pImageSource->DrawImage(labels[i], m_tWndRect.left + c->x + kLabelOffsetX, m_tWndRect.top + c->y,
                                      surface);
        }
    DrawCounts(surface);
}

ShortcutPageDigits::~ShortcutPageDigits() { FreeImages(); }

int ShortcutPageDigits::SetRange(int max, int mode) {
    if (!wsTwinButton::SetRange(max, mode))
        return 0;
    if (!m_pImageSource)
        return 0;
    for (int i = 0; i < kPages; ++i) {
        // In this array 0 means no image, unlike the labels above, which start at -1.
        if (m_nDigits[i] > 0)
            m_pImageSource->ReleaseImage(m_nDigits[i]);
        m_nDigits[i] = wsLoadImage(this, (std::string(kFolder) + "\\" + std::to_string(i + 1) + ".mgff").c_str());
        if (m_nDigits[i] < 0) {
            // A failed load is stored as 0 so that FreeImages and Draw skip it; the digits loaded
            // before it stay until FreeImages.
            m_nDigits[i] = 0;
            return 0;
        }
    }
    return 1;
}

void ShortcutPageDigits::FreeImages() {
    wsTwinButton::FreeImages();
    for (int& id : m_nDigits) {
        if (id > 0 && m_pImageSource)
            m_pImageSource->ReleaseImage(id);
        id = 0;
    }
}

void ShortcutPageDigits::Draw(ekPixelBuffer* surface) {
    wsTwinButton::Draw(surface);
    // The value counts from 0 and the files from 1, so value 0 shows "1.mgff".
    if (m_pImageSource && m_nValue >= 0 && m_nValue < kPages && m_nDigits[m_nValue] > 0)
        m_pImageSource->DrawImage(m_nDigits[m_nValue], m_tWndRect.left + m_nDigitX, m_tWndRect.top + m_nDigitY,
                                  surface);
}

void ShortcutSlotList::AddPictureKey(ekPictureKey& key) {
    // When KeyedAs refuses this object, the key is marked unknown instead of being filled with
    // only part of the picture.
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddSlotListKey(key);
    key.Add(m_nLabelMode);
    for (int i = 0; i < kLabels && i < GetCellCount(); ++i) {
        AddImageKey(key, m_nKeyLabels[i]);
        AddImageKey(key, m_nFLabels[i]);
        key.Add(GetCell(i)->x);
        key.Add(GetCell(i)->y);
    }
}

void ShortcutPageDigits::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddTwinKey(key);
    key.Add(m_nValue);
    key.Add(m_nDigitX);
    key.Add(m_nDigitY);
    if (m_nValue >= 0 && m_nValue < kPages)
        AddImageKey(key, m_nDigits[m_nValue]);
}
