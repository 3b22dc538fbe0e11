// "IWinFont" (version 2): GBK text drawn into RGB565 surfaces with a text
// colour, an optional background and plain, alpha or outline styles.
#pragma once
#include <cstdint>
#include "include/ekObject.h"
#include "include/ekPixelBuffer.h"

enum ekFontStyle {
    kFontStyleOutline = 1,
    kFontStyleAlpha = 2,
};

enum ekFontStyleParam {
    kFontParamOutline = 1,  // a: sides mask (1 left, 2 top, 4 right, 8 bottom), b: RGB565 colour
    kFontParamAlpha = 2,    // a: alpha 0..255
};

// SetOption kinds.
enum ekFontOption {
    kFontOptionKeepLines = 2,  // 1 (the default): a line drawn again is copied from its kept picture; 0: never
};

class IWinFont : public IEngineObject {
public:
    // 1 when the first cell (size 12) was made. charset -1 means 1.
    virtual int CreateFont(int charset, int weight, const char* face) = 0;
    virtual void SetTarget(ekPixelBuffer* target) = 0;
    virtual void ReleaseTarget() = 0;
    virtual int SetTransparent(int transparent) = 0;
    virtual int IsTransparent() = 0;
    virtual void SetTextColor(int color) = 0;
    virtual int GetTextColor() = 0;
    virtual void SetBkColor(int color) = 0;
    virtual int GetBkColor() = 0;
    // Non-zero when a cell of that size is current; 0 when none can be made.
    virtual int SetFontSize(int size) = 0;
    // codePage 0 means the font's own.
    virtual void DrawText(int x, int y, const char* text, int codePage) = 0;
    // The advance of a double-byte character; single-byte ones take half.
    virtual int GetCharWidth() = 0;
    virtual int GetCharHeight() = 0;
    virtual int GetCharset() = 0;
    virtual int GetCodePage() = 0;
    virtual void SetCodePage(int codePage) = 0;
    virtual void AddStyle(int bits) = 0;
    virtual void RemoveStyle(int bits) = 0;
    virtual void SetStyleParam(int kind, int a, int b) = 0;
    virtual void SetOption(int kind, int value) = 0;

protected:
    ~IWinFont() = default;
};
