// Decoding of TGA image bytes (true colour, types 2 and 10, 15/16/24/32
// bits per pixel) into a colour buffer or an 8-bit alpha plane. The bytes
// are outside input: every read is checked against their end.
#pragma once
#include <cstddef>
#include <cstdint>
#include "include/IGraphFile.h"
#include "include/ekPixelBuffer.h"

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t imageType = 0;
    uint16_t colorMapLength = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t bitsPerPixel = 0;
    uint8_t descriptor = 0;
};

class TgaImage {
public:
    static constexpr size_t kHeaderSize = 18;

    // A view of the bytes (not copied; they must outlive the image).
    // False, and nothing to decode, when they are shorter than a header.
    bool Attach(const uint8_t* data, size_t size);
    bool attached() const { return m_data != nullptr; }
    const TgaHeader& header() const { return m_header; }

    // Both decoders: null target gives 1 and the size; a target must match
    // the size exactly. 1 when every pixel was decoded; 0 for an image
    // that is not accepted, pixel data that ends early or a right-to-left
    // image (which is decoded all the same).
    int DecodeColor(ekPixelBuffer* target, int* width, int* height) const;
    int DecodeAlpha(ekAlphaPlane* target, int* width, int* height) const;

    // One decoded pixel and where decoded pixels go.
    struct Pixel {
        uint8_t r, g, b, a;
    };
    class Sink;

private:
    int Decode(Sink& sink) const;
    template <class SinkType, class Target>
    int DecodeInto(Target* target, int* width, int* height) const;
    bool ReadPixel(size_t& at, Pixel& out) const;

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    TgaHeader m_header;
};
