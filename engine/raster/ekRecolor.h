// Colour variants of one picture: each pixel goes to hue, saturation and
// lightness, is turned and shifted by a key, and comes back as RGB565.
// All arithmetic is single precision and truncates, as the variants stored
// with the game's images were made that way.
#pragma once
#include <cstdint>
#include <vector>

struct ekRecolorKey {
    int32_t hue;         // degrees
    int32_t saturation;  // 1/255 units
    int32_t lightness;   // 1/255 units
};

// Which hues a key touches.
enum ekRecolorMode {
    kRecolorAll = 0,
    kRecolorReds = 1,    // hue <= 45 or >= 315
    kRecolorGreens = 2,  // 75 ..165
    kRecolorBlues = 3,   // 195 .. 285
};

struct ekHsl {
    float hue;  // degrees; a pure red is 360, not 0
    float saturation;
    float lightness;
};

void ekRgbToHsl(uint8_t r, uint8_t g, uint8_t b, ekHsl* out);
uint8_t ekHueToChannel(float m1, float m2, float hue);
uint16_t ekHslToRgb565(const ekHsl& hsl);
// r, g, b are 8-bit channels; modes other than 1..3 act like 0.
uint16_t ekRecolorPixel(uint8_t r, uint8_t g, uint8_t b, const ekRecolorKey& key, int mode);
// The same for an RGB565 pixel, its channels taken with the low bits zero.
uint16_t ekRecolorPixel565(uint16_t pixel, const ekRecolorKey& key, int mode);

// ekRecolorPixel565 under one key and mode, each colour worked out once:
// a picture drawn recoloured frame after frame (a tinted bar) then costs a
// look-up a pixel. A new key or mode forgets the colours of the last one.
class ekRecolorMemo {
public:
    void Use(const ekRecolorKey& key, int mode);
    uint16_t Map(uint16_t pixel) {
        uint64_t& word = m_known[pixel >> 6];
        const uint64_t bit = uint64_t(1) << (pixel & 63);
        if (!(word & bit)) {
            m_value[pixel] = ekRecolorPixel565(pixel, m_key, m_mode);
            word |= bit;
        }
        return m_value[pixel];
    }

private:
    ekRecolorKey m_key{0, 0, 0};
    int m_mode = kRecolorAll;
    std::vector<uint16_t> m_value;
    std::vector<uint64_t> m_known;
};
