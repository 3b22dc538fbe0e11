// The root of every window and control: a named rectangle with a parent,
// an image source, visibility, an enabled flag and text settings. All
// rectangles are absolute screen pixels with right and bottom exclusive.
#pragma once
#include <cstdint>

#include <typeinfo>

#include "engine/raster/ekPictureKey.h"
#include "include/ekPixelBuffer.h"

class wsDialogBase;
class wsImageSource;
class IWinFont;
struct ekSprite;
namespace platform {
class Window;
}

// The window raw messages come from (the main window).
using wsHwnd = platform::Window*;

// The UI-wide text settings every new window and control starts with.
int wsGetDefaultTextMode();   // 1: transparent around the glyphs
int wsGetDefaultFontSize();   // 12 until set
// A size outside [kMinFontSize, kMaxFontSize] (a damaged setting) is
// brought inside it, with a log line.
void wsSetDefaultFontSize(int size);
enum { kMinFontSize = 6, kMaxFontSize = 72 };
uint32_t wsGetDefaultTextColor();  // 0xFFFF: white text, black background

struct wsRect {
    // left <= x < right and top <= y < bottom.
    static int Contains(int x, int y, const ekRect* r);
};
// The same test on the low 16 bits of x and y (packed mouse words).
int wsPtInRect(uint32_t x, uint32_t y, int left, int top, int right, int bottom);

// Anchor bits: how a window or control follows a desktop resize.
enum wsAnchor {
    kAnchorHalfHeight = 1,  // with kAnchorBottom: half the change of height
    kAnchorHalfWidth = 2,   // with kAnchorRight: half the change of width
    kAnchorRight = 4,
    kAnchorBottom = 8,
};

class wsObject {
public:
    enum { kNameSize = 128 };

    wsObject();
    virtual ~wsObject();
    wsObject(const wsObject&) = delete;
    wsObject& operator=(const wsObject&) = delete;

    // At most 127 characters are kept; null gives an empty name.
    virtual void SetName(const char* text);
    // Copies the name cut to size - 1 characters; returns the smaller of
    // size and the name's length (0 for no buffer).
    virtual int GetName(char* buffer, int size);
    virtual uint32_t SetUserData(uint32_t value);
    virtual int Enable(int flag);
    virtual int Show(int flag);
    virtual int IsVisible();
    virtual ekRect* GetRect(ekRect* out);

    // The current frame of an image of the image source; null without one.
    ekSprite* GetImageFrame(int imageId);
    // The frame offset of an image; 0, 0 without an image source.
    void GetImageOffset(int imageId, int* x, int* y);
    // Text colour = colour, background black.
    uint16_t SetTextColor(uint16_t colour);
    // Moves left and top only: the size changes with them.
    void SetTopLeft(int left, int top);

    // Adds to key what the object's drawing reads. A class that knows its
    // drawing answers for its own type only (KeyedAs): a class derived from
    // it may draw more, so anything it does not cover leaves the key unknown.
    virtual void AddPictureKey(ekPictureKey& key);

    int Width() const { return m_tWndRect.right - m_tWndRect.left; }
    int Height() const { return m_tWndRect.bottom - m_tWndRect.top; }
    const char* Name() const { return m_szName; }

    wsDialogBase* m_pParent;
    wsImageSource* m_pImageSource;
    uint32_t m_dwUserData;
    int m_bEnabled;
    int m_bVisible;
    ekRect m_tWndRect;
    int m_nTextMode;
    int m_nTextSize;
    uint32_t m_dwTextColor;  // low 16 bits text, high 16 bits background (RGB565)
    char m_szName[kNameSize];
    int m_nAnchor;

protected:
    // Whether this object is of type T itself, not of a type derived from it.
    template <typename T>
    bool KeyedAs(const T* self) const {
        return typeid(*self) == typeid(T);
    }
    // The fields every object is drawn by: rectangle, state, text settings, name.
    void AddObjectKey(ekPictureKey& key) const;
    // An image as DrawImage would draw it now.
    void AddImageKey(ekPictureKey& key, int imageId);
};

// An image of a source as DrawImage would draw it now: id, current frame, offset.
void wsAddImageKey(ekPictureKey& key, wsImageSource* source, int imageId);

// 1 for a window that exists and answers IsVisible.
int wsIsWindowVisible(wsObject* window);

// The published "IWinFont" with one reference, or null.
IWinFont* wsQueryFont();
