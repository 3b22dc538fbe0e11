#include "tools/samplefolder/SampleFigures.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/raster/ekPixelBufferOps.h"
#include "tools/samplefolder/SampleImages.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace samplefolder {

namespace {

constexpr int kModels = 2;
constexpr int kDirections = 8;
// The figure's frame, its feet at the anchor.
constexpr int kWidth = 32, kHeight = 64;
constexpr int kAnchorX = 16, kAnchorY = 62;
// The slots drawn, back to front: body, shirt, hair.
constexpr int kBody = 0, kShirt = 5, kHair = 2;
constexpr int kShirtPieces = 8, kHairPieces = 10, kHairStyles = 2;

constexpr uint16_t kSkin = 0xFE94, kEyes = 0x2104, kTrousers = 0x2955, kSkirt = 0x3173, kShoes = 0x3186;
// Red and brown: the colour keys turn them into the other colours.
constexpr uint16_t kShirtColour = 0xC945, kShirtEdge = 0x8083, kHairColour = 0x6A23;

// The stand and walk actions get four frames a direction, the others two.
int FramesOf(int action) { return action < 2 ? 4 : 2; }

// Where direction d faces: x -1 left .. 1 right, y -1 away .. 1 toward
// the viewer (0 is up the screen, clockwise).
struct Facing {
    int x, y;
};
Facing FacingOf(int direction) {
    static const Facing kFacing[kDirections] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    return kFacing[direction & 7];
}

struct Pose {
    Facing facing;
    int bob;   // 0 or 1: the upper body lower by that
    int step;  // -1, 0, 1: which leg is lifted
};

Pose PoseOf(int action, int direction, int frame) {
    Pose p;
    p.facing = FacingOf(direction);
    p.bob = frame % 2;
    static const int kSteps[4] = {0, 1, 0, -1};
    p.step = action == 1 ? kSteps[frame % 4] : 0;
    return p;
}

class Canvas {
public:
    Canvas() : m_p(ekCreatePixelBuffer(kWidth, 2 * kWidth, kHeight)) {
        if (m_p)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) m_p->rows[y][x] = kSeeThrough;
    }
    ~Canvas() { ekFreePixelBuffer(&m_p); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    ekPixelBuffer* Get() const { return m_p; }
    void Dot(int x, int y, uint16_t c) {
        if (m_p && x >= 0 && y >= 0 && x < kWidth && y < kHeight)
            m_p->rows[y][x] = c;
    }
    void Rect(int x0, int y0, int x1, int y1, uint16_t c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Dot(x, y, c);
    }
    void Disc(int cx, int cy, int r, uint16_t c, const std::function<bool(int, int)>& keep = {}) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r + r && (!keep || keep(x, y)))
                    Dot(x, y, c);
    }

private:
    ekPixelBuffer* m_p;
};

constexpr int kHeadX = 16, kHeadY = 12, kHeadR = 7;

// Head, hands and legs: the skin, the trousers (a skirt for the women's
// model) and the shoes.
void PaintBody(Canvas& c, const Pose& p, bool woman) {
    const int lift = 2;
    for (int leg = 0; leg < 2; ++leg) {
        const int x = leg ? 17 : 11;
        const int bottom = 59 - ((leg ? -p.step : p.step) > 0 ? lift : 0);
        c.Rect(x, 42, x + 3, bottom, woman ? kSkin : kTrousers);
        c.Rect(x + (p.facing.x > 0 ? 0 : -1), bottom + 1, x + 4 + (p.facing.x > 0 ? 1 : 0) - 1, bottom + 2, kShoes);
    }
    if (woman)
        for (int y = 42; y <= 52; ++y) c.Rect(9 - (y - 42) / 3, y, 23 + (y - 42) / 3, y, kSkirt);
    const int b = p.bob;
    c.Disc(kHeadX + p.facing.x, kHeadY + b, kHeadR, kSkin);
    c.Rect(14, 18 + b, 18, 21 + b, kSkin);  // the neck
    c.Rect(5, 36 + b, 8, 39 + b, kSkin);    // the hands
    c.Rect(24, 36 + b, 27, 39 + b, kSkin);
    if (p.facing.y > 0 || p.facing.x != 0) {
        const int eyeY = kHeadY + 1 + b, at = kHeadX + p.facing.x * 3;
        if (p.facing.x == 0) {
            c.Rect(at - 3, eyeY, at - 2, eyeY + 1, kEyes);
            c.Rect(at + 2, eyeY, at + 3, eyeY + 1, kEyes);
        } else if (p.facing.y >= 0) {
            c.Rect(at + p.facing.x, eyeY, at + p.facing.x + 1, eyeY + 1, kEyes);
        }
    }
}

// The torso and the sleeves.
void PaintShirt(Canvas& c, const Pose& p) {
    const int b = p.bob;
    c.Rect(9, 20 + b, 23, 43, kShirtEdge);
    c.Rect(10, 21 + b, 22, 42, kShirtColour);
    c.Rect(5, 21 + b, 8, 35 + b, kShirtColour);
    c.Rect(24, 21 + b, 27, 35 + b, kShirtColour);
}

// Style 0 a short cap of hair, style 1 long hair to the shoulders; seen
// from behind it covers the whole head.
void PaintHair(Canvas& c, const Pose& p, int style) {
    const int b = p.bob, cx = kHeadX + p.facing.x, cy = kHeadY + b;
    const bool back = p.facing.y < 0;
    c.Disc(cx, cy, kHeadR + 1, kHairColour, [&](int x, int y) {
        if (back)
            return true;
        // The face stays free on the side it looks to.
        return y < cy - 2 || (p.facing.x != 0 && (x - cx) * p.facing.x < -2 && y < cy + 3);
    });
    if (style == 1) {
        c.Rect(cx - kHeadR - 1, cy, cx - kHeadR + 1, cy + 12, kHairColour);
        c.Rect(cx + kHeadR - 1, cy, cx + kHeadR + 1, cy + 12, kHairColour);
        if (back)
            c.Rect(cx - kHeadR + 1, cy, cx + kHeadR - 1, cy + 12, kHairColour);
    }
}

// One part image of an action: every direction's frames.
std::string PartImage(int action, const std::function<void(Canvas&, const Pose&)>& paint) {
    std::vector<std::unique_ptr<Canvas>> canvases;
    std::vector<MgffPicture> frames;
    for (int d = 0; d < kDirections; ++d)
        for (int f = 0; f < FramesOf(action); ++f) {
            canvases.push_back(std::make_unique<Canvas>());
            paint(*canvases.back(), PoseOf(action, d, f));
            frames.push_back({canvases.back()->Get(), kAnchorX, kAnchorY});
        }
    return MgffOf(frames, true);
}

// Body, shirt, hair at the back; every other slot after them.
std::array<int8_t, unitdata::kParts> Ranks() {
    std::array<int8_t, unitdata::kParts> rank{};
    int next = 3;
    for (int part = 0; part < unitdata::kParts; ++part)
        rank[size_t(part)] = int8_t(part == kBody ? 0 : part == kShirt ? 1 : part == kHair ? 2 : next++);
    return rank;
}

}  // namespace

std::vector<ekArchiveItem> FigureFiles() {
    std::vector<ekArchiveItem> items;
    for (int action = 0; action < unitdata::kActions; ++action) {
        const std::vector<uint8_t> table =
            unitdata::BuildUniformActionTable(kDirections, uint8_t(FramesOf(action)), Ranks());
        const std::string shirt = PartImage(action, PaintShirt);
        std::string hair[kHairStyles];
        for (int style = 0; style < kHairStyles; ++style)
            hair[style] = PartImage(action, [style](Canvas& c, const Pose& p) { PaintHair(c, p, style); });
        // Model 0 the women's, model 1 the men's.
        for (int model = 0; model < kModels; ++model) {
            char folder[64];
            std::snprintf(folder, sizeof folder, "NPC\\MLib%03d\\ACT%02d\\", model, action);
            const std::string at(folder);
            items.push_back({at + "action.pof", std::string(table.begin(), table.end()), {}});
            items.push_back({at + "PART00\\0000.mgff",
                             PartImage(action, [model](Canvas& c, const Pose& p) { PaintBody(c, p, model == 0); }),
                             {}});
            items.push_back({at + "PART05\\0000.mgff", shirt, {}});
            for (int style = 0; style < kHairStyles; ++style)
                items.push_back({at + "PART02\\000" + std::to_string(style) + ".mgff", hair[style], {}});
        }
    }
    return items;
}

std::string FigurePartTable() {
    // Hair colours by (hue, lightness, saturation): brown, black, fair,
    // red, grey.
    static const int kHairKeys[5][3] = {{0, 0, 0}, {0, -90, 0}, {15, 70, 0}, {-25, 0, 60}, {0, 50, -200}};
    std::string lines;
    for (int model = 0; model < kModels; ++model) {
        lines += unitdata::CharPartLine(kBody, 0, model, 0);
        // Piece 3, the shirt new roles wear, stays red.
        for (int piece = 0; piece < kShirtPieces; ++piece)
            lines += unitdata::CharPartLine(kShirt, piece, model, 0, ((piece + 5) % kShirtPieces) * 45);
        // The men's pieces 0..4 short, the women's 5..9 long, in five colours.
        for (int piece = 0; piece < kHairPieces; ++piece) {
            const int* key = kHairKeys[piece % 5];
            lines += unitdata::CharPartLine(kHair, piece, model, piece / 5, key[0], key[1], key[2]);
        }
    }
    return lines;
}

}  // namespace samplefolder
