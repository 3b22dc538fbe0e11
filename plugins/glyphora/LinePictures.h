// Kept pictures of text lines: a line drawn the same way again (same text,
// size, colours, style and outline) is copied from the pixels it put the
// last time instead of being painted glyph by glyph. Only lines that put
// fixed colours are kept (no alpha blending), so the copy puts exactly what
// the painting would. A picture not drawn for a sweep period is dropped.
// A picture is kept row by row from the first to the last pixel the line
// puts, with a colour the line never puts standing for the pixels it
// leaves, so a row goes in one keyed copy rather than stroke by stroke.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "include/ekPixelBuffer.h"

class LinePictures {
public:
    enum { kMaxLines = 4096, kSweepMs = 2000 };

    // Paints a line with its top-left glyph box corner at (x, y) into a
    // surface.
    using Paint = std::function<void(const ekPixelBuffer& surface, int x, int y)>;

    // Draws the line named by key (its text and everything that decides
    // its pixels) at (x, y): from its picture when the line was drawn
    // before, else through paint, noting the line (and making its picture
    // on its second drawing). width and height: the glyph boxes' extent;
    // the picture holds one pixel more on every side for the outline.
    // A line whose picture would not lie wholly inside the target is
    // always painted. now: the time in milliseconds.
    void Draw(const std::string& key, int width, int height, const ekPixelBuffer& target, int x, int y, uint32_t now,
              const Paint& paint);
    void Clear() { m_lines.clear(); }
    size_t Count() const { return m_lines.size(); }
    size_t PictureCount() const;

private:
    struct Span {
        int16_t row, col;
        uint16_t count;
        uint32_t at;  // into colours
    };
    struct Line {
        uint32_t lastUse = 0;
        bool made = false;
        // False when the line puts every colour there is: no key is left,
        // and it is painted each time.
        bool keyed = false;
        uint16_t key = 0;
        std::vector<uint16_t> colours;
        std::vector<Span> spans;
    };

    void Make(Line& line, int width, int height, const Paint& paint);
    void Sweep(uint32_t now);

    std::unordered_map<std::string, Line> m_lines;
    uint32_t m_lastSweep = 0;
    bool m_swept = false;
    std::vector<uint16_t> m_scratch[2];
    std::vector<uint16_t*> m_rows[2];
};
