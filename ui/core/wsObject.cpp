/*
 * Holds the state shared by windows and controls: name, rectangle, flags, text settings and image
 * source. It also supplies the pieces from which derived classes build their picture keys. Image
 * queries go through the object's source and give null or zero without one.
 */
#include "ui/core/wsObject.h"

#include <algorithm>
#include <cstring>

#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "include/IWinFont.h"
#include "ui/core/wsImageSource.h"

namespace {
int g_nDefaultFontSize = 12;
}  // namespace

int wsGetDefaultTextMode() { return 1; }
int wsGetDefaultFontSize() { return g_nDefaultFontSize; }
void wsSetDefaultFontSize(int size) {
    const int usable = std::clamp(size, int(kMinFontSize), int(kMaxFontSize));
    if (usable != size)
        ekReport(kLevelWarning, "wsSetDefaultFontSize(): a font size of %d cannot be used; %d it is", size, usable);
    g_nDefaultFontSize = usable;
}
uint32_t wsGetDefaultTextColor() { return 0xFFFF; }

int wsRect::Contains(int x, int y, const ekRect* r) {
    // Left and top are inside, right and bottom outside: a rectangle from 10 to 20 holds 10 to 19,
    // and one of zero width holds nothing.
    return r && r->left <= x && x < r->right && r->top <= y && y < r->bottom;
}

int wsPtInRect(uint32_t x, uint32_t y, int left, int top, int right, int bottom) {
    const ekRect r{left, top, right, bottom};
    // Only the low 16 bits of the point count, so a coordinate of -1 is tested as 65535.
    return wsRect::Contains(int(x & 0xFFFF), int(y & 0xFFFF), &r);
}

// The text defaults are read once here, so a later wsSetDefaultFontSize leaves existing objects as
// they are.
wsObject::wsObject()
    : m_pParent(nullptr),
      m_pImageSource(nullptr),
      m_dwUserData(0),
      m_bEnabled(1),
      m_bVisible(1),
      m_tWndRect{0, 0, 0, 0},
      m_nTextMode(wsGetDefaultTextMode()),
      m_nTextSize(wsGetDefaultFontSize()),
      m_dwTextColor(wsGetDefaultTextColor()),
      m_szName{},
      m_nAnchor(0) {}

wsObject::~wsObject() = default;

void wsObject::SetName(const char* text) {
    if (!text) {
        m_szName[0] = 0;
        return;
    }
    std::strncpy(m_szName, text, kNameSize);
    // strncpy writes no terminator when the text fills the buffer.
    m_szName[kNameSize - 1] = 0;
}

int wsObject::GetName(char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    const int length = int(std::strlen(m_szName));
    const int copied = std::min(size - 1, length);
    std::memcpy(buffer, m_szName, size_t(copied));
    buffer[copied] = 0;
    // A cut name returns size, one more than the characters copied: "Button" into 4 bytes stores
    // "But" and returns 4.
    return std::min(size, length);
}

uint32_t wsObject::SetUserData(uint32_t value) {
    const uint32_t previous = m_dwUserData;
    m_dwUserData = value;
    return previous;
}

int wsObject::Enable(int flag) { return m_bEnabled = flag != 0; }
int wsObject::Show(int flag) { return m_bVisible = flag != 0; }
int wsObject::IsVisible() { return m_bVisible; }

ekRect* wsObject::GetRect(ekRect* out) {
    if (out)
        *out = m_tWndRect;
    return out;
}

// Unknown by default, so a class that does not describe its picture is never taken for unchanged.
void wsObject::AddPictureKey(ekPictureKey& key) { key.MarkUnknown(); }

// Parent, user data and anchor are left out: a change to them alone does not change the key. A
// derived picture that depends on them must add them itself.
void wsObject::AddObjectKey(ekPictureKey& key) const {
    key.Add(this);
    key.Add(m_pImageSource);
    key.Add(m_bEnabled);
    key.Add(m_bVisible);
    key.Add(m_tWndRect);
    key.Add(m_nTextMode);
    key.Add(m_nTextSize);
    key.Add(m_dwTextColor);
    key.AddText(m_szName);
}

void wsObject::AddImageKey(ekPictureKey& key, int imageId) { wsAddImageKey(key, m_pImageSource, imageId); }

// Adds the same five entries with or without a source. The sprite pointer and offsets make a
// change of frame show in the key.
void wsAddImageKey(ekPictureKey& key, wsImageSource* source, int imageId) {
    key.Add(imageId);
    key.Add(source ? source->GetImageSerial(imageId) : 0u);
    key.Add(source ? source->GetFrame(imageId) : nullptr);
    // Zeroed first because GetFrameOffset leaves its outputs untouched when there is no frame.
    int x = 0, y = 0;
    if (source)
        source->GetFrameOffset(imageId, &x, &y);
    key.Add(x);
    key.Add(y);
}

ekSprite* wsObject::GetImageFrame(int imageId) {
    return m_pImageSource ? m_pImageSource->GetFrame(imageId) : nullptr;
}

void wsObject::GetImageOffset(int imageId, int* x, int* y) {
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    if (m_pImageSource)
        m_pImageSource->GetFrameOffset(imageId, x, y);
}

uint16_t wsObject::SetTextColor(uint16_t colour) {
    m_dwTextColor = colour;
    return colour;
}

// Moves only this corner; right and bottom stay, so the size changes unless the caller sets them
// too.
void wsObject::SetTopLeft(int left, int top) {
    m_tWndRect.left = left;
    m_tWndRect.top = top;
}

int wsIsWindowVisible(wsObject* window) { return window && window->IsVisible() ? 1 : 0; }

IWinFont* wsQueryFont() {
    return ekGetPublished<IWinFont>("IWinFont");
}
