// The painter of the sample folder's window pictures: panels with a
// lighter rim, framed fields and captions, and buttons with one shade per
// state, each added once under its name.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tools/samplefolder/CaptionFont.h"
#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {
namespace boxpaint {

inline constexpr uint16_t kPanel = 0x3186, kButton = 0x0210, kFieldColour = 0x0841, kFieldRim = 0x8C71;

inline uint16_t Lighter(uint16_t c, int step) {
    int r = (c >> 11) + step, g = ((c >> 5) & 63) + 2 * step, b = (c & 31) + step;
    r = r > 31 ? 31 : r;
    g = g > 63 ? 63 : g;
    b = b > 31 ? 31 : b;
    const uint16_t out = uint16_t(r << 11 | g << 5 | b);
    return out == kSeeThrough ? uint16_t(kSeeThrough - 1) : out;
}

struct Words {
    const char* text;
    int x, y, w, h;
    int size = 12;
    uint16_t colour = kCaptionColour;
};
struct Field {
    int x, y, w, h;
};

class BoxPainter {
public:
    explicit BoxPainter(std::vector<ekArchiveItem>* out) : m_pOut(out) {}

    // A panel with a lighter rim, its fields framed and its words on it.
    void Panel(const std::string& name, int w, int h, uint16_t colour, const std::vector<Field>& fields,
               const std::vector<Words>& words) {
        if (Has(name))
            return;
        ekPixelBuffer* picture = ekCreatePixelBuffer(w, 2 * w, h);
        if (!picture)
            return;
        const uint16_t rim = Lighter(colour, 8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture->rows[y][x] = x == 0 || y == 0 || x == w - 1 || y == h - 1 ? rim : colour;
        for (const Field& f : fields)
            for (int y = f.y; y < f.y + f.h && y < h; ++y)
                for (int x = f.x; x < f.x + f.w && x < w; ++x) {
                    const bool edge = x == f.x || y == f.y || x == f.x + f.w - 1 || y == f.y + f.h - 1;
                    picture->rows[y][x] = edge ? kFieldRim : kFieldColour;
                }
        if (!words.empty() && !m_pFont)
            m_pFont = std::make_unique<CaptionFont>();
        for (const Words& t : words) m_pFont->Draw(picture, t.text, t.x, t.y, t.w, t.h, t.size, t.colour);
        m_pOut->push_back({name, MgffOf({{picture, 0, 0}}), {}});
        ekFreePixelBuffer(&picture);
    }
    // One picture per state name, a shade darker each, every one captioned.
    void Button(const std::string& folder, const std::string& stem, const std::vector<std::string>& states, int w,
                int h, const char* caption, int size = 12) {
        uint16_t colour = kButton;
        for (const std::string& state : states) {
            Panel(folder + stem + state + ".mgff", w, h, colour, {}, {{caption, 0, 0, w, h, size}});
            colour = Lighter(colour, 3);
        }
    }

    std::vector<ekArchiveItem>* Out() { return m_pOut; }

private:
    bool Has(const std::string& name) const {
        for (const ekArchiveItem& item : *m_pOut)
            if (item.name == name)
                return true;
        return false;
    }

    std::vector<ekArchiveItem>* m_pOut;
    std::unique_ptr<CaptionFont> m_pFont;
};


}  // namespace boxpaint
}  // namespace samplefolder
