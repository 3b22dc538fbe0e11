/*
 * Turns TGA bytes into colour or alpha pixels. Attach reads the header fields and keeps a view of
 * the bytes; DecodeColor and DecodeAlpha then wrap their target in a sink and share the one loop
 * in Decode. That loop pulls pixels through ReadPixel, which moves the read position on, and hands
 * them to the sink, which alone knows the target's layout. Decoding leaves the image object
 * unchanged, so colour and alpha can both be read after one Attach.
 */
#include "plugins/picturan/TgaImage.h"

#include <algorithm>
#include <cstring>

#include "base/ekLittleEndian.h"
#include "base/ekPixel565.h"
#include "base/ekReport.h"

namespace {

// Swaps the bytes of the rows and leaves the row pointers as they are; with an odd height the
// middle row stays put.
void FlipRows(uint8_t** rows, int height, size_t rowBytes) {
    for (int i = 0; i < height / 2; ++i) {
        uint8_t* a = rows[i];
        uint8_t* b = rows[height - 1 - i];
        for (size_t k = 0; k < rowBytes; ++k)
            std::swap(a[k], b[k]);
    }
}

}  // namespace

// Where decoded pixels go: a colour buffer or an alpha plane.
class TgaImage::Sink {
public:
    virtual ~Sink() = default;
    // Decode asks this before any Put, because Put writes through the rows without a bounds check.
    virtual bool Fits(const TgaHeader& h) const = 0;
    virtual void Put(int row, int column, const Pixel& p) = 0;
    virtual void Flip(int height) = 0;
};

namespace {

class ColorSink : public TgaImage::Sink {
public:
    explicit ColorSink(ekPixelBuffer* t) : m_t(t), m_bpp(t->width > 0 ? t->pitch / t->width : 0) {}
    bool Fits(const TgaHeader& h) const override {
        return m_t->rows && m_t->width == h.width && m_t->height == h.height;
    }
    void Put(int row, int column, const TgaImage::Pixel& p) override {
        uint8_t* at = reinterpret_cast<uint8_t*>(m_t->rows[row]);
        switch (m_bpp) {
        case 2:
            m_t->rows[row][column] = ekRgb888To565(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            break;
        case 3:
            at += static_cast<size_t>(column) * 3;
            at[0] = p.b;
            at[1] = p.g;
            at[2] = p.r;
            break;
        default:
            if (m_bpp > 0)
                std::memset(at + static_cast<size_t>(column) * m_bpp, 0, m_bpp);
            break;
        }
    }
    void Flip(int height) override {
        // A negative m_bpp cast to size_t would become a huge row length, so it is cut to 0.
        FlipRows(reinterpret_cast<uint8_t**>(m_t->rows), height,
                 static_cast<size_t>(m_t->width) * std::max(m_bpp, 0));
    }

private:
    ekPixelBuffer* m_t;
    int m_bpp;
};

class AlphaSink : public TgaImage::Sink {
public:
    explicit AlphaSink(ekAlphaPlane* t) : m_t(t) {}
    bool Fits(const TgaHeader& h) const override {
        return m_t->rows && m_t->width == h.width && m_t->height == h.height;
    }
    void Put(int row, int column, const TgaImage::Pixel& p) override { m_t->rows[row][column] = p.a; }
    void Flip(int height) override { FlipRows(m_t->rows, height, static_cast<size_t>(m_t->width)); }

private:
    ekAlphaPlane* m_t;
};

}  // namespace

bool TgaImage::Attach(const uint8_t* data, size_t size) {
    // Cleared first, so that a refused buffer also drops the previous view.
    m_data = nullptr;
    m_size = 0;
    m_header = TgaHeader();
    if (!data || size < kHeaderSize)
        return false;
    m_data = data;
    m_size = size;
    m_header.idLength = data[0];
    m_header.imageType = data[2];
    m_header.colorMapLength = ekGetLE16(data + 5);
    m_header.width = ekGetLE16(data + 12);
    m_header.height = ekGetLE16(data + 14);
    m_header.bitsPerPixel = data[16];
    m_header.descriptor = data[17];
    return true;
}

bool TgaImage::ReadPixel(size_t& at, Pixel& out) const {
    // Rounds bits up to whole bytes: 15 gives 22 / 8 = 2 and 24 gives 31 / 8 = 3.
    const size_t n = (m_header.bitsPerPixel + 7) / 8;
    // The first test keeps the subtraction from wrapping: the lengths in the header can put the
    // start beyond the end of the data.
    if (at > m_size || m_size - at < n)
        return false;
    const uint8_t* p = m_data + at;
    at += n;
    if (n == 2) {
        const unsigned v = ekGetLE16(p);
        // Five bits per channel move to the top of a byte, so full red, 0x7C00, becomes 0xF8 and
        // not 255.
        out = {static_cast<uint8_t>((v >> 7) & 0xF8), static_cast<uint8_t>((v >> 2) & 0xF8),
               static_cast<uint8_t>((v << 3) & 0xFF), 255};
    } else if (n == 3) {
        out = {p[2], p[1], p[0], 255};
    } else {
        out = {p[2], p[1], p[0], p[3]};
        if (out.a == 0)
            out.r = out.g = out.b = 0;
    }
    return true;
}

int TgaImage::Decode(Sink& sink) const {
    const TgaHeader& h = m_header;
    if (!sink.Fits(h))
        return 0;
    const int bpp = h.bitsPerPixel;
    if ((h.imageType != 2 && h.imageType != 10) || (bpp != 15 && bpp != 16 && bpp != 24 && bpp != 32))
        return 0;
    // A width or height of 0 makes total 0, so put never runs and never divides by it.
    const size_t total = static_cast<size_t>(h.width) * h.height;
    size_t at = kHeaderSize + h.idLength + h.colorMapLength;
    size_t k = 0;
    auto put = [&](const Pixel& p) {
        // Filled from the bottom row up: in an image 4 wide and 3 high, pixel 5 goes to row 3 - 1
        // - 5 / 4 = 1, column 1.
        sink.Put(h.height - 1 - static_cast<int>(k / h.width), static_cast<int>(k % h.width), p);
        ++k;
    };
    bool complete = true;
    Pixel p;
    if (h.imageType == 2) {
        while (k < total) {
            if (!ReadPixel(at, p)) {
                complete = false;
                break;
            }
            put(p);
        }
    } else {
        while (k < total) {
            if (at >= m_size) {
                complete = false;
                break;
            }
            const uint8_t head = m_data[at++];
            const bool run = head & 0x80;
            // A packet holds 1 to 128 pixels: head 0x83 repeats one pixel 131 - 127 = 4 times,
            // head 0x03 is followed by 4 separate ones.
            const size_t count = run ? head - 127 : head + 1;
            if (run && !ReadPixel(at, p)) {
                complete = false;
                break;
            }
            for (size_t i = 0; i < count; ++i) {
                if (!run && !ReadPixel(at, p)) {
                    complete = false;
                    break;
                }
                if (k < total)
                    put(p);  // pixels past the image's end are dropped
            }
            if (!complete)
                break;
        }
    }
    if (!complete)
        ekReport(kLevelWarning, "ekTgaFile:pixel data ends after %zu of %zu pixels", k, total);
    // The flag marks data stored top row first, which put has laid upside down; a partly decoded
    // image is turned too.
    if (h.descriptor & 0x20)
        sink.Flip(h.height);
    if (!complete || (h.descriptor & 0x10))
        return 0;
    return 1;
}

// Without a target, only the size is answered.
template <class SinkType, class Target>
int TgaImage::DecodeInto(Target* target, int* width, int* height) const {
    // Zeroed on entry, the sizes stay 0 whenever a target is given, even after a full decode.
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (!m_data)
        return 0;
    if (!target) {
        if (width)
            *width = m_header.width;
        if (height)
            *height = m_header.height;
        return 1;
    }
    SinkType sink(target);
    return Decode(sink);
}

int TgaImage::DecodeColor(ekPixelBuffer* target, int* width, int* height) const {
    return DecodeInto<ColorSink>(target, width, height);
}

int TgaImage::DecodeAlpha(ekAlphaPlane* target, int* width, int* height) const {
    return DecodeInto<AlphaSink>(target, width, height);
}
