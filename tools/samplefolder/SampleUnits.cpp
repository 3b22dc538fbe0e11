#include "tools/samplefolder/SampleUnits.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/raster/ekPixelBufferOps.h"
#include "tools/samplefolder/SampleCanvas.h"
#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

namespace {

class Figure : public SampleCanvas {
public:
    using SampleCanvas::SampleCanvas;
    // An ellipse lit from the top left: lighter above, darker below.
    void Blob(double cx, double cy, double rx, double ry, uint16_t c) {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy > 1.0)
                    continue;
                const double light = -0.5 * dx - 0.8 * dy;
                Dot(x, y, Shade(c, light > 0.45 ? 3 : light < -0.45 ? -4 : 0));
            }
    }
    // A leg or an arm: a thick line from (x0, y0) to (x1, y1).
    void Limb(double x0, double y0, double x1, double y1, double width, uint16_t c) {
        const int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps, x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            for (int dy = 0; dy < int(width); ++dy)
                for (int dx = 0; dx < int(width); ++dx) Dot(int(x) + dx, int(y) + dy, c);
        }
    }
    // A dark outline round everything drawn.
    void Outline(uint16_t c) {
        Rim(c, [this](int x, int y) { return At(x, y) != kSeeThrough; });
    }
};

struct Facing {
    int x, y;  // -1 left / away .. 1 right / towards the viewer
};
Facing EightWay(int d) {
    static const Facing kFacing[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    return kFacing[d & 7];
}

std::string Encode(std::vector<std::unique_ptr<Figure>>& figures, int anchorX, int anchorY) {
    std::vector<MgffPicture> frames;
    for (auto& f : figures) frames.push_back({f->Get(), anchorX, anchorY});
    return MgffOf(frames);
}

// The wolf: 56 x 40, its feet on row 36.
constexpr int kWolfW = 56, kWolfH = 40, kWolfFeet = 36;
constexpr uint16_t kFur = 0x73AE, kBelly = 0xB5B6, kWolfRim = 0x2104, kEye = 0xFFE0, kNose = 0x0000;

void PaintWolf(Figure& f, int action, Facing facing, int frame) {
    const double phase = frame * M_PI / 2;
    const int side = facing.x != 0 ? facing.x : 0;
    double cx = kWolfW / 2.0, cy = kWolfFeet - 12;
    double lunge = 0, crouch = 0, swing = 0, lift = 0;
    bool lying = false, howl = false, mouth = false;
    uint16_t fur = kFur;
    switch (action) {
    case 1: case 5: swing = 4 * std::sin(phase); lift = std::fabs(std::sin(phase)); break;
    case 4: crouch = frame % 2 ? 1 : 0; mouth = frame == 2; break;  // on guard, panting
    case 7: lunge = frame == 1 || frame == 2 ? 6 : 0; mouth = lunge > 0; swing = lunge / 2; break;
    case 8: lunge = -3; fur = frame % 2 ? Shade(kFur, 8) : kFur; break;
    case 9: lying = frame > 0; crouch = frame == 0 ? 3 : 0; break;
    case 10: crouch = 3; break;
    case 11: howl = true; mouth = frame % 2 == 0; break;
    case 22: lunge = frame == 1 || frame == 2 ? -5 : 0; break;
    default: crouch = frame % 2 ? 0.5 : 0; break;  // breathing
    }
    if (side != 0) {
        // Seen from the side, head towards facing.x; a diagonal facing
        // turns the body a little towards or away from the viewer.
        cx += lunge * side;
        cy += crouch - lift;
        const double bodyRx = facing.y == 0 ? 13 : 11;
        if (lying) {
            // On its side: the tail and the legs stretched out, the head
            // down on the ground with an ear up and the eye shut.
            const double hx = cx + side * (bodyRx + 5), hy = kWolfFeet - 5;
            f.Limb(cx - side * (bodyRx + 1), kWolfFeet - 5, cx - side * (bodyRx + 9), kWolfFeet - 2, 3, Shade(fur, -2));
            f.Limb(cx - 8, kWolfFeet - 3, cx - 14, kWolfFeet, 2, Shade(fur, -4));
            f.Limb(cx + 6, kWolfFeet - 3, cx + 12, kWolfFeet, 2, Shade(fur, -4));
            f.Blob(cx, kWolfFeet - 6, bodyRx + 1, 5, fur);
            f.Blob(cx + side * 2, kWolfFeet - 3, bodyRx - 4, 2, kBelly);
            f.Blob(hx, hy, 5, 4, Shade(fur, 1));
            f.Limb(hx - side * 2, hy - 3, hx - side * 3, hy - 8, 2, Shade(fur, -3));
            f.Rect(int(hx + side * 3), int(hy), int(hx + side * 7), int(hy + 2), fur);
            f.Dot(int(hx + side * 7), int(hy), kNose);
            f.Rect(int(hx + side * 1) - 1, int(hy - 1), int(hx + side * 1) + 1, int(hy - 1), kWolfRim);
            f.Outline(kWolfRim);
            return;
        }
        // The tail behind, the far legs, the body, the near legs, the head.
        const double tailX = cx - side * (bodyRx + 1);
        f.Limb(tailX, cy - 2, tailX - side * 7, cy - 6 + 2 * std::sin(phase), 3, Shade(fur, -2));
        const double hip = cx - side * (bodyRx - 4), shoulder = cx + side * (bodyRx - 4);
        const uint16_t far = Shade(fur, -6), near = Shade(fur, -2);
        f.Limb(hip - side * 2, cy + 2, hip - side * 2 - swing, kWolfFeet, 2, far);
        f.Limb(shoulder - side * 2, cy + 2, shoulder - side * 2 + swing, kWolfFeet, 2, far);
        f.Blob(cx, cy, bodyRx, 6.5, fur);
        f.Blob(cx + side * 2, cy + 3, bodyRx - 4, 2.5, kBelly);
        f.Limb(hip + side, cy + 3, hip + side + swing, kWolfFeet, 2, near);
        f.Limb(shoulder + side, cy + 3, shoulder + side - swing, kWolfFeet, 2, near);
        const double hx = cx + side * (bodyRx + 2), hy = cy - (howl ? 10 : 6);
        f.Blob(hx, hy, 5.5, 5, fur);
        // The snout, pointed ears, the eye and the nose.
        for (int i = 0; i < 6; ++i) {
            f.Rect(int(hx + side * (3 + i)), int(hy - (howl ? 2 : 0)), int(hx + side * (3 + i)),
                   int(hy + 2 - i / 3 - (howl ? 2 : 0)), fur);
        }
        if (mouth)
            f.Rect(int(hx + side * 5), int(hy + 3), int(hx + side * 8), int(hy + 3), 0xA000);
        f.Limb(hx - side * 2, hy - 4, hx - side * 2, hy - 9, 2, Shade(fur, -3));
        f.Limb(hx + side * 1, hy - 4, hx + side * 1, hy - 8, 2, fur);
        f.Dot(int(hx + side * 9), int(hy - (howl ? 2 : 0)), kNose);
        if (facing.y >= 0)
            f.Dot(int(hx + side * 2), int(hy - 1), kEye);
        f.Outline(kWolfRim);
        return;
    }
    // Straight towards or away from the viewer: a narrower body, the head
    // over the chest (towards) or the tail over the back (away).
    cy += crouch - lift + lunge * facing.y / 2;
    if (lying) {
        f.Blob(cx, kWolfFeet - 5, 10, 5, fur);
        f.Blob(cx, kWolfFeet - 9, 5, 4, fur);
        f.Outline(kWolfRim);
        return;
    }
    const uint16_t legs = Shade(fur, -3);
    for (int leg = 0; leg < 4; ++leg) {
        const double x = cx - 6 + leg * 4, step = (leg % 2 ? swing : -swing) / 2;
        f.Limb(x, cy + 2, x, kWolfFeet - std::fabs(step), 2, leg == 0 || leg == 3 ? Shade(legs, -3) : legs);
    }
    f.Blob(cx, cy, 8, 7, fur);
    if (facing.y > 0) {
        f.Blob(cx, cy + 2, 4, 4, kBelly);
        const double hy = cy - 8 - (howl ? 3 : 0);
        f.Blob(cx, hy, 6, 5.5, fur);
        f.Limb(cx - 5, hy - 4, cx - 4, hy - 10, 2, Shade(fur, -3));
        f.Limb(cx + 3, hy - 4, cx + 3, hy - 10, 2, Shade(fur, -3));
        f.Blob(cx, hy + 3, 3, 2.5, kBelly);
        f.Dot(int(cx), int(hy + 2), kNose);
        f.Dot(int(cx) - 3, int(hy - 1), kEye);
        f.Dot(int(cx) + 2, int(hy - 1), kEye);
        if (mouth)
            f.Rect(int(cx) - 1, int(hy + 4), int(cx) + 1, int(hy + 4), 0xA000);
    } else {
        const double hy = cy - 7;
        f.Blob(cx, hy, 5.5, 5, Shade(fur, -1));
        f.Limb(cx - 5, hy - 3, cx - 4, hy - 9, 2, Shade(fur, -4));
        f.Limb(cx + 3, hy - 3, cx + 3, hy - 9, 2, Shade(fur, -4));
        f.Limb(cx, cy + 2, cx + 2 * std::sin(phase), cy - 6, 3, Shade(fur, 2));
    }
    f.Outline(kWolfRim);
}

// The villager: 32 x 64, feet on row 62; a robe, a sash, a straw hat.
constexpr int kManW = 32, kManH = 64, kManFeet = 62;
constexpr uint16_t kSkin = 0xFE94, kRobe = 0x3A8C, kSash = 0xC9E4, kHat = 0xD5EC, kManRim = 0x1082;

void PaintVillager(Figure& f, Facing facing, int frame) {
    const int bob = frame % 2, cx = kManW / 2 + facing.x;
    // Feet, legs under the robe, the robe widening downwards.
    f.Rect(cx - 5, kManFeet - 2, cx - 2, kManFeet, 0x2104);
    f.Rect(cx + 2, kManFeet - 2, cx + 5, kManFeet, 0x2104);
    for (int y = 24 + bob; y <= kManFeet - 3; ++y) {
        const int half = 6 + (y - 24) / 6;
        for (int x = cx - half; x <= cx + half; ++x)
            f.Dot(x, y, Shade(kRobe, x < cx - half / 2 ? 2 : x > cx + half / 2 ? -3 : 0));
    }
    f.Rect(cx - 7, 36 + bob, cx + 7, 38 + bob, kSash);
    // The arms along the robe, hands out at the front.
    const int arm = facing.x != 0 ? 0 : 1;
    f.Rect(cx - 9, 25 + bob, cx - 7, 37 + bob, Shade(kRobe, 2));
    f.Rect(cx + 7, 25 + bob, cx + 9, 37 + bob, Shade(kRobe, -3));
    if (arm && facing.y > 0) {
        f.Rect(cx - 9, 38 + bob, cx - 7, 40 + bob, kSkin);
        f.Rect(cx + 7, 38 + bob, cx + 9, 40 + bob, kSkin);
    }
    // Neck, head, hat; eyes on the side he looks to.
    f.Rect(cx - 2, 20 + bob, cx + 2, 24 + bob, kSkin);
    f.Blob(cx + facing.x, 15 + bob, 6, 6.5, kSkin);
    if (facing.y >= 0) {
        const int ex = cx + facing.x * 3;
        if (facing.x == 0) {
            f.Dot(ex - 2, 15 + bob, kManRim);
            f.Dot(ex + 2, 15 + bob, kManRim);
        } else {
            f.Dot(ex + facing.x, 15 + bob, kManRim);
        }
    } else {
        f.Blob(cx + facing.x, 15 + bob, 6, 6, 0x4A24);  // the back of his head
    }
    f.Blob(cx + facing.x, 9 + bob, 11, 3, kHat);
    f.Blob(cx + facing.x, 7 + bob, 5, 3.5, kHat);
    f.Outline(kManRim);
}

}  // namespace

std::string VillagerImage() {
    std::vector<std::unique_ptr<Figure>> figures;
    for (int d = 0; d < 8; ++d)
        for (int frame = 0; frame < kUnitFramesPerDir; ++frame) {
            figures.push_back(std::make_unique<Figure>(kManW, kManH));
            PaintVillager(*figures.back(), EightWay(d), frame);
        }
    return Encode(figures, kManW / 2, kManFeet);
}

std::string WolfImage(int action) {
    // Stand, walk, run and their like turn eight ways; the rest two.
    const bool eight = action == 0 || action == 1 || action == 2 || action == 3 || action == 5 || action == 6;
    std::vector<std::unique_ptr<Figure>> figures;
    for (int d = 0; d < (eight ? 8 : 2); ++d) {
        // Of two directions, 0 is the upper side's in a battle, looking
        // down to the right at the other side; 1 looks back up to the left.
        const Facing facing = eight ? EightWay(d) : d == 0 ? Facing{1, 1} : Facing{-1, -1};
        for (int frame = 0; frame < kUnitFramesPerDir; ++frame) {
            figures.push_back(std::make_unique<Figure>(kWolfW, kWolfH));
            PaintWolf(*figures.back(), action, facing, frame);
        }
    }
    return Encode(figures, kWolfW / 2, kWolfFeet);
}

}  // namespace samplefolder
