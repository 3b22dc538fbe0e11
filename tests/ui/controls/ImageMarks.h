// Small solid images of known colours and a reader that finds where each
// was drawn: the top-left corner of every block of a known colour, as
// "name@x,y" relative to an origin, ordered by x, then y.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "include/ekPixelBuffer.h"

namespace uitest {

// Colours far from the black background and the white of text.
inline uint16_t DigitColour(int d) { return uint16_t(0x0841 * (d + 1) + 0x2000); }

class ImageMarks {
public:
    void Add(const std::string& name, uint16_t colour) { m_names[colour] = name; }

    // Blocks whose corner lies in area.
    std::string Read(const ekPixelBuffer& frame, const ekRect& area, int originX, int originY) const {
        std::vector<std::tuple<int, int, std::string>> found;
        auto at = [&](int x, int y) -> int {
            return x < 0 || y < 0 || x >= frame.width || y >= frame.height ? -1 : frame.rows[y][x];
        };
        for (int y = std::max(area.top, 0); y < std::min(area.bottom, frame.height); ++y)
            for (int x = std::max(area.left, 0); x < std::min(area.right, frame.width); ++x) {
                const int p = at(x, y);
                auto it = m_names.find(uint16_t(p));
                if (it == m_names.end() || at(x - 1, y) == p || at(x, y - 1) == p)
                    continue;
                found.emplace_back(x - originX, y - originY, it->second);
            }
        std::sort(found.begin(), found.end());
        std::string out;
        for (const auto& [x, y, name] : found) {
            if (!out.empty())
                out += ' ';
            out += name + "@" + std::to_string(x) + "," + std::to_string(y);
        }
        return out;
    }

private:
    std::map<uint16_t, std::string> m_names;
};

}  // namespace uitest
