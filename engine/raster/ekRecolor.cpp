/*
 * Recolours pixels by way of hue, saturation and lightness. A 565 pixel is widened to 8-bit
 * channels, converted, tested against the mode's hue range, shifted by the key and packed again.
 * ekRecolorMemo keeps the results per 16-bit colour; its Use must run before the first Map,
 * because it sizes the two tables Map indexes.
 */
#include "engine/raster/ekRecolor.h"

#include <cstdlib>

#include "base/ekPixel565.h"

namespace {
const float kInv510 = 0.0019607844f;
const float kInv60 = 0.016666668f;
const float kInv255 = 0.003921569f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

void ekRgbToHsl(uint8_t r, uint8_t g, uint8_t b, ekHsl* out) {
    if (!out) return;
    const int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const float l = float(mx + mn) * kInv510;
    out->lightness = l;
    if (mx == mn) {
        out->hue = 0.0f;
        out->saturation = 0.0f;
        return;
    }
    const float delta = float(mx - mn);
    // Neither divisor can be zero: the channels differ here, so mx + mn lies strictly between 0
    // and 510.
    out->saturation = l <= 0.5f ? delta / float(mx + mn) : delta / float(510 - (mx + mn));
    const float fr = float(mx - r) / delta, fg = float(mx - g) / delta, fb = float(mx - b) / delta;
    float h = 0.0f;
    // The later test wins when two channels share the maximum.
    if (r == mx) h = (fb + 6.0f - fg) * 60.0f;
    // Each maximum centres its own sector: green 120, blue 240, red 360. Red can pass 360: (255,
    // 128, 0) gives about 390, brought back to about 30.
    if (g == mx) h = (fr + 2.0f - fb) * 60.0f;
    if (b == mx) h = (fg + 4.0f - fr) * 60.0f;
    if (h > 360.0f) h -= 360.0f;
    out->hue = h;
}

// One correction each way is enough for callers that offset a hue of 0..360 by at most 120.
uint8_t ekHueToChannel(float m1, float m2, float hue) {
    if (hue > 360.0f) hue -= 360.0f;
    if (hue < 0.0f) hue += 360.0f;
    float v;
    if (hue < 60.0f)
        v = (m1 + (m2 - m1) * hue * kInv60) * 255.0f;
    else if (hue < 180.0f)
        v = m2 * 255.0f;
    else if (hue < 240.0f)
        v = (m1 + (m2 - m1) * (240.0f - hue) * kInv60) * 255.0f;
    else
        v = m1 * 255.0f;
    return static_cast<uint8_t>(static_cast<int>(v) & 0xFF);
}

uint16_t ekHslToRgb565(const ekHsl& hsl) {
    const float l = hsl.lightness, s = hsl.saturation;
    if (s == 0.0f) {
        const uint8_t v = static_cast<uint8_t>(static_cast<int>(l * 255.0f) & 0xFF);
        return ekRgbTo565(v, v, v);
    }
    const float m2 = l <= 0.5f ? l * (s + 1.0f) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    return ekRgbTo565(ekHueToChannel(m1, m2, hsl.hue + 120.0f), ekHueToChannel(m1, m2, hsl.hue),
                      ekHueToChannel(m1, m2, hsl.hue - 120.0f));
}

uint16_t ekRecolorPixel(uint8_t r, uint8_t g, uint8_t b, const ekRecolorKey& key, int mode) {
    ekHsl hsl;
    ekRgbToHsl(r, g, b, &hsl);
    const float h = hsl.hue;
    // Greys carry hue 0, so the green and blue modes return them unchanged while the red mode
    // shifts them.
    if ((mode == kRecolorReds && h > 45.0f && h < 315.0f) ||
        (mode == kRecolorGreens && (h < 75.0f || h > 165.0f)) ||
        (mode == kRecolorBlues && (h < 195.0f || h > 285.0f)))
        return ekRgbTo565(r, g, b);
    // Summed in 64 bits so a large key cannot overflow. Hue 350.7 with key -30 becomes 350 + 330 =
    // 680, then 320.
    int64_t shift = key.hue;
    if (shift < 0) shift += 360;
    ekHsl out;
    out.hue = float(std::llabs(int64_t(static_cast<int>(h)) + shift) % 360);
    out.lightness = Clamp01(hsl.lightness + float(key.lightness) * kInv255);
    out.saturation = Clamp01(hsl.saturation + float(key.saturation) * kInv255);
    return ekHslToRgb565(out);
}

// Low bits stay zero, so 0xFFFF arrives as 248, 252, 248: hue 120, not a grey.
uint16_t ekRecolorPixel565(uint16_t p, const ekRecolorKey& key, int mode) {
    return ekRecolorPixel(uint8_t((p >> 8) & 0xF8), uint8_t((p >> 3) & 0xFC), uint8_t((p << 3) & 0xFF), key, mode);
}

void ekRecolorMemo::Use(const ekRecolorKey& key, int mode) {
    const bool same = !m_value.empty() && key.hue == m_key.hue && key.saturation == m_key.saturation &&
                      key.lightness == m_key.lightness && mode == m_mode;
    if (same)
        return;
    m_key = key;
    m_mode = mode;
    m_value.resize(65536);
    // Clearing the known bits is enough; stale entries in m_value are overwritten before Map
    // returns them.
    m_known.assign(65536 / 64, 0);
}
