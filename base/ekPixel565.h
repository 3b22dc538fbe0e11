// RGB565 pack helpers and the one-pixel blend every translucent routine
// shares: per channel C = (Cs x a + Cd x (32 - a)) >> 5 with a = alpha >> 3,
// so alpha 255 still keeps 1/32 of the destination.
#pragma once
#include <cstdint>
#include <cstring>

inline uint16_t ekRgb888To565(uint32_t rgb) {
    return static_cast<uint16_t>((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 |
                                 ((rgb & 0xFF) >> 3));
}

inline uint16_t ekRgbTo565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// The low bits stay zero: no bit replication.
inline uint32_t ek565ToRgb888(uint16_t p) {
    return (uint32_t((p >> 11) & 0x1F) << 19) | (uint32_t((p >> 5) & 0x3F) << 10) |
           (uint32_t(p & 0x1F) << 3);
}

// a is 0..31. Green goes to the high half, red and blue stay in the low
// half, so one multiply per operand blends all three channels.
inline uint16_t ekBlend565(uint16_t s, uint16_t d, uint32_t a) {
    uint32_t ws = (s | (uint32_t(s) << 16)) & 0x07E0F81Fu;
    uint32_t wd = (d | (uint32_t(d) << 16)) & 0x07E0F81Fu;
    uint32_t w = ((ws * a + wd * (32 - a)) >> 5) & 0x07E0F81Fu;
    return static_cast<uint16_t>(w | (w >> 16));
}

// Unaligned-safe pixel access: sprite pixel data sits at offsets read
// from files.
inline uint16_t ekLoad565(const void* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void ekStore565(void* p, uint16_t v) { std::memcpy(p, &v, 2); }

void ekBlendPixel565(const uint16_t* src, uint16_t* dst, int alpha);
