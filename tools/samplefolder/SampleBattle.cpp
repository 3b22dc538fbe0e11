#include "tools/samplefolder/SampleBattle.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/raster/ekPixelBufferOps.h"
#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

namespace {

using Paint = std::function<uint16_t(int frame, int x, int y)>;

// frames pictures of w x h painted by paint, each anchored at (ax, ay): the
// point the marker is drawn at.
std::string Anchored(int w, int h, int frames, int ax, int ay, const Paint& paint) {
    std::vector<ekPixelBuffer*> pictures;
    std::vector<MgffPicture> list;
    for (int f = 0; f < frames; ++f) {
        ekPixelBuffer* p = ekCreatePixelBuffer(w, 2 * w, h);
        if (p)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) p->rows[y][x] = paint(f, x, y);
        pictures.push_back(p);
        list.push_back({p, ax, ay});
    }
    std::string bytes = MgffOf(list);
    for (ekPixelBuffer*& p : pictures) ekFreePixelBuffer(&p);
    return bytes;
}

// Where (x, y) lies against the ellipse of half-axes (rx, ry) round the
// picture's centre: 1 on it, below inside, above outside.
double Ellipse(int x, int y, int w, int h, double rx, double ry) {
    const double dx = (x + 0.5 - w / 2.0) / rx, dy = (y + 0.5 - h / 2.0) / ry;
    return dx * dx + dy * dy;
}

uint16_t Lighter(uint16_t c, int steps) {
    int r = (c >> 11) + 3 * steps, g = ((c >> 5) & 63) + 6 * steps, b = (c & 31) + 3 * steps;
    r = r > 31 ? 31 : r;
    g = g > 63 ? 63 : g;
    b = b > 31 ? 31 : b;
    const uint16_t out = uint16_t(r << 11 | g << 5 | b);
    return out == kSeeThrough ? uint16_t(kSeeThrough - 1) : out;
}

// A flat ring on the ground centred on the fighter's feet; animated rings
// pulse lighter frame by frame.
std::string Ring(int w, int h, int frames, uint16_t colour) {
    return Anchored(w, h, frames, w / 2, h / 2, [=](int f, int x, int y) {
        const double e = Ellipse(x, y, w, h, w / 2.0 - 0.5, h / 2.0 - 0.5);
        return e <= 1.0 && e >= 0.55 ? Lighter(colour, f) : kSeeThrough;
    });
}

// An arrow pointing down at the fighter from above his head, bobbing one
// pixel a frame.
std::string Arrow(int w, uint16_t colour, int above) {
    const int h = w + 4;
    return Anchored(w, h, 4, w / 2, h + above, [=](int f, int x, int y) {
        const int top = f % 2 ? 2 : 0;
        const int row = y - top;
        const int half = w / 2 - row / 2;
        const bool head = row >= 0 && row < w && std::abs(2 * x + 1 - w) <= 2 * half;
        return head ? Lighter(colour, row < 2 ? 2 : 0) : kSeeThrough;
    });
}

void Marker(std::vector<ekArchiveItem>* items, const std::string& name, const std::string& bytes) {
    items->push_back({"UIGame\\UISelFCmdTarget\\" + name + ".mgff", bytes, {}});
}

void Plate(std::vector<ekArchiveItem>* items, const std::string& name, int w, int h, const Paint& paint) {
    items->push_back({"UIGame\\UIPlayerHp\\" + name + ".mgff", PaintedMgff(w, h, 1, paint), {}});
}

}  // namespace

void AddBattleImages(std::vector<ekArchiveItem>* items) {
    const uint16_t hover = 0xFFE0, own = 0x07E0, allies = 0x05FF, enemies = 0xF800;
    Marker(items, "SelEnemySmallImg", Ring(56, 28, 4, hover));
    Marker(items, "SelEnemyBigImg", Ring(96, 48, 4, hover));
    Marker(items, "SelClewImg", Ring(40, 20, 1, own));
    Marker(items, "PlantarApertureOfAlliesSmall", Ring(64, 32, 1, allies));
    Marker(items, "PlantarApertureOfAlliesBig", Ring(104, 52, 1, allies));
    Marker(items, "PlantarApertureOfEnemiesSmall", Ring(64, 32, 1, enemies));
    Marker(items, "PlantarApertureOfEnemiesBig", Ring(104, 52, 1, enemies));
    // Whose target it is shows in the arrow's colour, how big the fighter
    // is in how high it hangs.
    const struct {
        const char* who;
        uint16_t colour;
    } marks[] = {{"PlayerHit", 0xFD20}, {"PlayerPetHit", 0x07FF}, {"PlayerAndPetHit", 0xF81E}};
    for (const auto& m : marks)
        for (const char* side : {"Allies", "Enemy"}) {
            Marker(items, std::string(m.who) + side + "Small", Arrow(14, m.colour, 72));
            Marker(items, std::string(m.who) + side + "Big", Arrow(20, m.colour, 120));
        }

    Plate(items, "Background", 80, 16, [](int, int x, int y) {
        return x == 0 || y == 0 || x == 79 || y == 15 ? uint16_t(0x8410) : uint16_t(0x2104);
    });
    Plate(items, "Hp", 60, 4, [](int, int, int y) { return y == 0 ? uint16_t(0xFC10) : uint16_t(0xF800); });
    Plate(items, "Playerprem", 62, 3, [](int, int, int) { return uint16_t(0xFFE0); });
    Plate(items, "PlayerTeamprem", 62, 3, [](int, int, int) { return uint16_t(0x041F); });
    Plate(items, "IsBeCatch", 16, 16, [](int, int x, int y) {
        return Ellipse(x, y, 16, 16, 7.5, 7.5) <= 1.0 ? uint16_t(0x07E0) : kSeeThrough;
    });
    Plate(items, "IsBeCatchDis", 16, 16, [](int, int x, int y) {
        return Ellipse(x, y, 16, 16, 7.5, 7.5) <= 1.0 ? uint16_t(0x8410) : kSeeThrough;
    });

    // The selected fighter's frame: its two bars, the type sign's frame and
    // the six type signs, each in its own colour; and the effect icons the
    // sample effect table names (101 for an unlisted status).
    auto frame = [&](const std::string& name, int w, int h, uint16_t colour) {
        items->push_back({"UIGame\\UIEffectList\\" + name + ".mgff",
                          PaintedMgff(w, h, 1, [=](int, int, int) { return colour; }), {}});
    };
    frame("hpbar", 98, 4, 0xF800);
    frame("prembar", 98, 3, 0x041F);
    frame("类型底框", 30, 30, 0x4208);
    const struct {
        const char* name;
        uint16_t colour;
    } types[] = {{"物理", 0xFC00}, {"魔抗", 0x801F}, {"辅助", 0x07E0}, {"控制", 0xFFE0}, {"特殊", 0x07FF}, {"boss", 0xF81F}};
    for (const auto& t : types)
        frame(t.name, 20, 20, t.colour);
    const struct {
        int icon;
        uint16_t colour;
    } icons[] = {{1, 0x07E0}, {2, 0xFFE0}, {101, 0x8410}};
    for (const auto& i : icons)
        items->push_back({"UIGame\\UIEffectIcon\\" + std::to_string(i.icon) + ".mgff",
                          PaintedMgff(22, 22, 1, [=](int, int x, int y) {
                              return x == 0 || y == 0 || x == 21 || y == 21 ? uint16_t(0xFFFF) : i.colour;
                          }),
                          {}});
}

}  // namespace samplefolder
