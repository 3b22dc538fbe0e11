#include "tools/samplefolder/SampleScenery.h"

#include <cmath>
#include <utility>

#include "engine/raster/ekPixelBufferOps.h"
#include "tools/mgff/MgffWriter.h"
#include "tools/samplefolder/SampleCanvas.h"
#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

namespace {

// A small repeatable noise: the same (x, y, seed) gives the same number.
uint32_t Noise(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

class Picture : public SampleCanvas {
public:
    using SampleCanvas::SampleCanvas;
    // An ellipse lit from the top left, with a mottle of seed.
    void Blob(double cx, double cy, double rx, double ry, uint16_t c, int seed = 0) {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy > 1.0)
                    continue;
                const double light = -0.55 * dx - 0.75 * dy;
                int step = light > 0.5 ? 4 : light > 0.1 ? 1 : light < -0.5 ? -5 : -1;
                if (seed && Noise(x, y, seed) % 7 == 0)
                    step += Noise(x, y, seed + 1) % 2 ? 3 : -3;
                Dot(x, y, Shade(c, step));
            }
    }
    void Outline(uint16_t c) {
        Rim(c, [this](int x, int y) { return In(x, y); });
    }
    // A soft shadow on the ground under the object: a dither of dark
    // pixels in an ellipse, under what is drawn later.
    void Shadow(double cx, double cy, double rx, double ry) {
        for (int y = int(cy - ry); y <= int(cy + ry); ++y)
            for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0 && (x + y) % 2 == 0)
                    Dot(x, y, 0x0000);
            }
    }

    std::string Mgff(int anchorX, int anchorY, uint32_t depth) const {
        ekSpritePtr sprite = ekEncodeSprite(m_p, kSeeThrough);
        mgff::Frame frame;
        frame.anchorX = anchorX;
        frame.anchorY = anchorY;
        frame.depth = depth;
        frame.sprite = sprite.get();
        std::string bytes;
        return sprite && mgff::BuildMgff({frame}, mgff::Options(), &bytes) ? bytes : std::string();
    }

private:
    bool In(int x, int y) const {
        const uint16_t c = At(x, y);
        return c != kSeeThrough && c != 0x0000;
    }
};

constexpr uint16_t kRim = 0x1082;

}  // namespace

std::vector<uint16_t> GrassTile(int i, int size) {
    std::vector<uint16_t> pixels(size_t(size) * size_t(size));
    const uint16_t grass = 0x3386;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The tiles join seamlessly: the noise runs on the map's pixel
            // grid only in the tile's own seed, so edges match in shade.
            const uint32_t n = Noise(x, y, 17 + i);
            uint16_t c = Shade(grass, int(n % 3) - 1);
            if (n % 23 == 0)
                c = Shade(grass, 5);  // a lit blade
            else if (n % 29 == 0)
                c = Shade(grass, -5);
            pixels[size_t(y) * size_t(size) + size_t(x)] = c;
        }
    // A few flowers on some tiles.
    if (i % 3 == 0)
        for (int k = 0; k < 3; ++k) {
            const int fx = 8 + int(Noise(k, i, 5) % uint32_t(size - 16)), fy = 8 + int(Noise(i, k, 6) % uint32_t(size - 16));
            const uint16_t petal = k % 2 ? 0xFFE0 : 0xFFFF;
            for (const auto& d : {std::pair<int, int>{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
                pixels[size_t(fy + d.second) * size_t(size) + size_t(fx + d.first)] = petal;
            pixels[size_t(fy) * size_t(size) + size_t(fx)] = 0xFD20;
        }
    return pixels;
}

ekSpritePtr PathPiece(int i, int size) {
    Picture p(size, size);
    const uint16_t earth = 0x9B27;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t n = Noise(x, y, 300 + i % 5);
            uint16_t c = Shade(earth, int(n % 3) - 1);
            if (n % 31 == 0)
                c = Shade(earth, -6);  // ruts and dents
            p.Dot(x, y, c);
        }
    // Pebbles, each lit on its top left.
    for (int k = 0; k < 5; ++k) {
        const int px = 4 + int(Noise(k, i, 9) % uint32_t(size - 8)), py = 4 + int(Noise(i, k, 10) % uint32_t(size - 8));
        p.Blob(px, py, 2.5, 1.8, 0xAD55);
    }
    return ekEncodeSprite(p.Get(), kSeeThrough);
}

std::string HouseImage(int variant, uint32_t depth) {
    constexpr int kW = 120, kH = 112;
    Picture p(kW, kH);
    const uint16_t walls[3] = {0xD6B2, 0xC618, 0xE71C};
    const uint16_t roofs[3] = {0xA145, 0x4A8A, 0x8B03};
    const uint16_t wall = walls[(variant - 1) % 3], roof = roofs[(variant - 1) % 3];
    const int left = 14, right = kW - 15, top = 50, foot = kH - 6;
    p.Shadow(kW / 2 + 6, foot, 56, 6);
    // The front wall, lit on the left, the timber frame, door and windows.
    for (int y = top; y <= foot; ++y)
        for (int x = left; x <= right; ++x) p.Dot(x, y, Shade(wall, x < left + 4 ? 3 : x > right - 6 ? -4 : 0));
    p.Rect(left, top, right, top + 2, 0x6A02);
    p.Rect(left, foot - 2, right, foot, 0x5182);
    for (int x : {left, (left + right) / 2, right}) p.Rect(x - 1, top, x + 1, foot, 0x6A02);
    const int doorX = (left + right) / 2 + 10;
    p.Rect(doorX, foot - 30, doorX + 16, foot - 3, 0x5A03);
    p.Rect(doorX + 2, foot - 28, doorX + 14, foot - 3, 0x7AC4);
    p.Dot(doorX + 12, foot - 16, 0xFFE0);
    for (int wx : {left + 10, (left + right) / 2 - 26}) {
        p.Rect(wx, top + 14, wx + 18, top + 30, 0x6A02);
        p.Rect(wx + 2, top + 16, wx + 16, top + 28, 0x5D1F);
        p.Rect(wx + 9, top + 16, wx + 9, top + 28, 0x6A02);
        p.Rect(wx + 2, top + 22, wx + 16, top + 22, 0x6A02);
        p.Rect(wx + 3, top + 17, wx + 5, top + 19, 0xBF3F);  // a glint
    }
    // The roof: eaves wider than the walls, rows of tiles, a ridge.
    for (int y = 4; y < top + 4; ++y) {
        const int inset = (top + 4 - y) * 38 / (top);
        for (int x = left - 10 + inset; x <= right + 10 - inset; ++x) {
            int step = (y % 7 == 0) ? -5 : 0;
            if (x < (left + right) / 2 - 10)
                step += 3;
            if ((x + (y / 7) * 4) % 9 == 0)
                step -= 3;
            p.Dot(x, y, Shade(roof, step));
        }
    }
    p.Rect(left + 28, 3, right - 28, 6, Shade(roof, -7));
    // A chimney on the first and third.
    if (variant != 2) {
        p.Rect(right - 30, 0, right - 22, 14, 0x8410);
        p.Rect(right - 31, 0, right - 21, 2, 0x6B4D);
    }
    p.Outline(kRim);
    return p.Mgff(kW / 2, foot, depth);
}

std::string TreeImage(int variant, uint32_t depth) {
    constexpr int kW = 72, kH = 104;
    Picture p(kW, kH);
    const int foot = kH - 5, cx = kW / 2;
    p.Shadow(cx + 6, foot, 26, 5);
    // The trunk, lit on its left, a root on each side.
    for (int y = 56; y <= foot; ++y)
        for (int x = cx - 5; x <= cx + 5; ++x) p.Dot(x, y, Shade(0x7A44, x < cx - 2 ? 3 : x > cx + 2 ? -4 : 0));
    p.Rect(cx - 8, foot - 2, cx - 5, foot, 0x6A03);
    p.Rect(cx + 5, foot - 2, cx + 8, foot, 0x5182);
    // The crown: clusters of leaves, darker below and behind.
    const uint16_t leaves[3] = {0x2C45, 0x3D06, 0x2BE9};
    const uint16_t leaf = leaves[(variant - 1) % 3];
    const int seed = 40 + variant;
    p.Blob(cx - 14, 50, 16, 14, Shade(leaf, -3), seed);
    p.Blob(cx + 14, 50, 16, 14, Shade(leaf, -3), seed + 1);
    p.Blob(cx, 30, 24, 22, leaf, seed + 2);
    p.Blob(cx - 10, 22, 12, 10, Shade(leaf, 2), seed + 3);
    if (variant == 3)  // a fruit tree
        for (int k = 0; k < 6; ++k)
            p.Blob(cx - 16 + int(Noise(k, 1, seed) % 32), 24 + int(Noise(k, 2, seed) % 28), 2, 2, 0xE8A4);
    p.Outline(kRim);
    return p.Mgff(cx, foot, depth);
}

std::string RockImage(int variant, uint32_t depth) {
    constexpr int kW = 56, kH = 40;
    Picture p(kW, kH);
    const int foot = kH - 4;
    p.Shadow(kW / 2 + 4, foot, 24, 4);
    const uint16_t stone = variant == 2 ? 0x8C51 : 0x9CD3;
    p.Blob(kW / 2 - 6, foot - 12, 16, 12, stone, 70 + variant);
    p.Blob(kW / 2 + 10, foot - 8, 11, 8, Shade(stone, -2), 72 + variant);
    if (variant == 3)
        p.Blob(kW / 2 - 20, foot - 5, 6, 5, Shade(stone, 1), 74);
    // A crack and a tuft of moss.
    for (int k = 0; k < 7; ++k) p.Dot(kW / 2 - 8 + k, foot - 16 + (k % 3), Shade(stone, -8));
    p.Rect(kW / 2 - 14, foot - 3, kW / 2 - 9, foot - 2, 0x3C46);
    p.Outline(kRim);
    return p.Mgff(kW / 2, foot, depth);
}

std::string FenceImage(uint32_t depth) {
    constexpr int kW = 20, kH = kFenceStep + 30;
    Picture p(kW, kH);
    const int foot = kH - 3;
    const uint16_t wood = 0x9A86;
    // Two rails up to the post above, then the post itself with its cap.
    for (int y = 8; y < foot - 10; ++y) {
        p.Dot(6, y, Shade(wood, 2));
        p.Dot(7, y, wood);
        p.Dot(12, y, wood);
        p.Dot(13, y, Shade(wood, -3));
    }
    for (int y = foot - 28; y <= foot; ++y)
        for (int x = 5; x <= 14; ++x) p.Dot(x, y, Shade(wood, x < 8 ? 3 : x > 11 ? -4 : 0));
    p.Rect(4, foot - 30, 15, foot - 28, Shade(wood, 5));
    p.Outline(kRim);
    return p.Mgff(kW / 2, foot, depth);
}

}  // namespace samplefolder
