// The captions of the sample pictures, drawn through the font plug-in
// "glyphora" as the client draws its own texts: the plug-in is loaded from
// the program's folder unless the registry already offers its font class.
// Without the plug-in the pictures stay without captions (one log line).
#pragma once
#include <cstdint>

#include "include/ekPixelBuffer.h"

class IWinFont;

namespace samplefolder {

class CaptionFont {
public:
    CaptionFont();
    ~CaptionFont();
    CaptionFont(const CaptionFont&) = delete;
    CaptionFont& operator=(const CaptionFont&) = delete;

    bool Ready() const { return m_pFont != nullptr; }
    // GBK text centred in (x, y, w, h) of picture, in colour, with a dark
    // rim on every side so that it reads on any panel.
    void Draw(ekPixelBuffer* picture, const char* text, int x, int y, int w, int h, int size, uint16_t colour);
    // The width of text at size: double-byte characters a whole cell, the
    // others half of one.
    static int Width(const char* text, int size);

private:
    IWinFont* m_pFont = nullptr;
    bool m_bOwnRegistry = false;
};

}  // namespace samplefolder
