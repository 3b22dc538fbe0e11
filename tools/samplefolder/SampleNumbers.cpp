/*
 * Paints the floating number pictures below "UIGame\NUMBER\": digits and signs in red and blue,
 * the letters m, i and s, a star and four word plates. A shape is a small function that says
 * whether a pixel is inside it. Add runs it over every pixel and Blend picks the colour for the
 * frame, so most glyphs start pale and settle on their own colour. AddNumberImages needs a valid
 * list and appends without looking for names already there.
 */
#include "tools/samplefolder/SampleNumbers.h"

#include <cstdlib>
#include <string>

#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

namespace {

const int kW = 14, kH = 20;  // glyphs stand 16 pixels apart
const int kFrames = 3;       // a pale flash settling on the glyph's colour

// Segments a to g of a seven-segment digit.
const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Bits 0x01 to 0x20 go clockwise from the top bar, and 0x40 is the middle bar. With mid = 10 and
// right = 11, digit 1 (0x06) sets only the two right bars: x 11 to 13, y 2 to 17. The upper and
// lower halves both include row 10, so the sides join without a break.
bool OnSegment(unsigned char bits, int x, int y) {
    const int mid = kH / 2, right = kW - 3;
    const bool across = x >= 2 && x <= right;
    const bool upper = y >= 2 && y <= mid, lower = y >= mid && y <= kH - 3;
    return ((bits & 0x01) && across && y >= 1 && y <= 2) || ((bits & 0x02) && x >= right && upper) ||
           ((bits & 0x04) && x >= right && lower) || ((bits & 0x08) && across && y >= kH - 3) ||
           ((bits & 0x10) && x <= 2 && lower) || ((bits & 0x20) && x <= 2 && upper) ||
           ((bits & 0x40) && across && std::abs(y - mid) <= 1);
}

// The amount added is 24, 12 and 0 for frames 0, 1 and 2. Red 0xF800 thus runs 0xFE18, 0xFB0C,
// 0xF800.
uint16_t Blend(uint16_t colour, int frame) {
    // Frame 0 nearly white, the last frame the colour itself.
    const int towards = (kFrames - 1 - frame) * 12;
    // Green has six bits against five for red and blue, so it gets twice the amount to brighten
    // evenly.
    int r = (colour >> 11) + towards, g = ((colour >> 5) & 63) + 2 * towards, b = (colour & 31) + towards;
    // Without the limits a sum over 31 or 63 would spill into the neighbouring colour's bits.
    r = r > 31 ? 31 : r;
    g = g > 63 ? 63 : g;
    b = b > 31 ? 31 : b;
    const uint16_t c = uint16_t(r << 11 | g << 5 | b);
    // A blended colour that happens to equal the see-through value would punch holes in the glyph,
    // so it moves down by one.
    return c == kSeeThrough ? uint16_t(kSeeThrough - 1) : c;
}

template <typename Shape>
void Add(std::vector<ekArchiveItem>* items, const std::string& name, int width, int height, int frames,
         uint16_t colour, Shape inside) {
    items->push_back({"UIGame\\NUMBER\\" + name + ".mgff", PaintedMgff(width, height, frames, [&](int f, int x, int y) {
                          return inside(x, y) ? Blend(colour, frames == kFrames ? f : kFrames - 1) : kSeeThrough;
                      }),
                      {}});
}

// Files are named by the character itself, such as "red\7.mgff" or "blue\+.mgff". The plus and
// minus share the same bar, x 2 to 11 and y 9 to 11.
void Glyphs(std::vector<ekArchiveItem>* items, const char* folder, uint16_t colour) {
    for (int d = 0; d < 10; ++d)
        Add(items, std::string(folder) + "\\" + std::to_string(d), kW, kH, kFrames, colour,
            [d](int x, int y) { return OnSegment(kSegments[d], x, y); });
    Add(items, std::string(folder) + "\\+", kW, kH, kFrames, colour, [](int x, int y) {
        return (std::abs(y - kH / 2) <= 1 && x >= 2 && x <= kW - 3) || (std::abs(x - kW / 2) <= 1 && y >= 5 && y <= 14);
    });
    Add(items, std::string(folder) + "\\-", kW, kH, kFrames, colour,
        [](int x, int y) { return std::abs(y - kH / 2) <= 1 && x >= 2 && x <= kW - 3; });
}

}  // namespace

void AddNumberImages(std::vector<ekArchiveItem>* items) {
    Glyphs(items, "red", 0xF800);
    Glyphs(items, "blue", 0x3A7F);
    const uint16_t white = 0xFFDF;
    // Three stems at x 0 to 1, 6 to 7 and 12 to 13, joined by a bar in rows 8 and 9. The three
    // letters all end on row 17.
    Add(items, "m", kW, kH, kFrames, white, [](int x, int y) {
        return y >= 8 && y <= kH - 3 && (x <= 1 || x == 6 || x == 7 || x >= kW - 2 || (y <= 9 && x <= kW - 2));
    });
    Add(items, "i", kW, kH, kFrames, white,
        [](int x, int y) { return x >= 6 && x <= 7 && ((y >= 8 && y <= kH - 3) || (y >= 3 && y <= 5)); });
    // Three bars across, joined at the left between the upper two and at the right between the
    // lower two.
    Add(items, "s", kW, kH, kFrames, white, [](int x, int y) {
        const bool across = x >= 3 && x <= kW - 4;
        return (across && (y == 8 || y == 9 || y == 12 || y == 13 || y == 16 || y == 17)) ||
               (x >= 3 && x <= 4 && y >= 8 && y <= 13) || (x >= kW - 5 && x <= kW - 4 && y >= 12 && y <= 17);
    });
    // The sparkle: a four-pointed star that grows over its frames.
    items->push_back({"UIGame\\NUMBER\\star.mgff", PaintedMgff(16, 16, 4, [](int f, int x, int y) {
                          const int dx = std::abs(x - 8), dy = std::abs(y - 8), reach = 2 + 2 * f;
                          return (dx + dy <= reach && (dx <= 1 || dy <= 1)) ? uint16_t(0xFFE0) : kSeeThrough;
                      }),
                      {}});
    // The words: a framed plate in the word's colour.
    const struct {
        const char* name;
        uint16_t colour;
    } words[] = {{"Resist", 0x801F}, {"Block", 0x8410}, {"immune", 0xFEA0}, {"Dodge", 0x07E0}};
    // The plates carry upright strokes instead of letters: x / 4 is odd for every second group of
    // four columns, as in 12 to 15. The 63 and 19 are the last column and row of 64 x 20, so they
    // change with that size.
    for (const auto& w : words)
        Add(items, w.name, 64, 20, kFrames, w.colour, [](int x, int y) {
            return x == 0 || y == 0 || x == 63 || y == 19 || (y >= 6 && y <= 13 && x >= 6 && x <= 57 && (x / 4) % 2);
        });
}

}  // namespace samplefolder
