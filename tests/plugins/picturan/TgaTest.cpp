/*
 * Builds small TGA files in memory, byte by byte, and checks what the decoder returns and what it
 * writes into colour surfaces and 8-bit alpha planes. A header string and pixel strings are
 * joined, wrapped in an object that keeps the bytes alive for the decoder, and decoded into
 * targets with a known fill, so untouched pixels can be told from written ones. A result of 0 does
 * not mean an unchanged target: cut-off data leaves the pixels decoded so far. The last two tests
 * use the file object on top, first with files on disk, then created through the registry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "plugins/picturan/TgaImage.h"
#include "plugins/picturan/ekGraphFile.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"

using ektest::Surface16;

namespace {

// Type 2 is raw and 10 run-length coded true colour. Sizes are stored low byte first, so a width
// of 300 becomes 0x2C, 0x01. The idLength filler bytes sit between the header and the pixels, and
// the decoder has to skip them.
std::string Header(int type, int bpp, int w, int h, int descriptor = 0, int idLength = 0) {
    std::string b(18, '\0');
    b[0] = static_cast<char>(idLength);
    b[2] = static_cast<char>(type);
    b[12] = static_cast<char>(w & 0xFF);
    b[13] = static_cast<char>(w >> 8);
    b[14] = static_cast<char>(h & 0xFF);
    b[15] = static_cast<char>(h >> 8);
    b[16] = static_cast<char>(bpp);
    b[17] = static_cast<char>(descriptor);
    return b + std::string(idLength, 'i');
}

// Takes red, green, blue but stores blue first, as TGA files do.
std::string Bgr(uint8_t r, uint8_t g, uint8_t b) { return {char(b), char(g), char(r)}; }
std::string Bgra(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {char(b), char(g), char(r), char(a)}; }
uint16_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return ekRgb888To565(uint32_t(r) << 16 | g << 8 | b); }

// data is declared before tga, so it is destroyed after it and the attached bytes last as long as
// the decoder does.
struct Image {
    explicit Image(std::string bytes) : data(std::move(bytes)) {
        tga.Attach(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    }
    std::string data;
    TgaImage tga;
};

// An 8-bit plane of the image's size.
struct Plane {
    // rows points into bytes, so a copied Plane would still write into the original's pixels. Rows
    // are packed, w bytes apart, and a height of 0 gives a null row table.
    Plane(int w, int h, uint8_t fill = 0x77) : bytes(size_t(w) * h, fill), rows(h) {
        for (int y = 0; y < h; ++y)
            rows[y] = bytes.data() + size_t(y) * w;
        plane = {w, h, w, h ? rows.data() : nullptr};
    }
    uint8_t at(int x, int y) const { return plane.rows[y][x]; }
    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> rows;
    ekAlphaPlane plane;
};

}  // namespace

TEST(Tga, SizeFirstThenOnlyAnExactTarget) {
    Image img(Header(2, 24, 3, 2) + std::string(18, '\x10'));
    int w = -1, h = -1;
    // Without a target only the size is reported, which lets a caller allocate one that fits and
    // call again.
    EXPECT_EQ(1, img.tga.DecodeColor(nullptr, &w, &h));
    EXPECT_EQ(3, w);
    EXPECT_EQ(2, h);
    for (auto [tw, th] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{4, 2}}) {
        Surface16 wrong(tw, th, 0xABCD);
        EXPECT_EQ(0, img.tga.DecodeColor(wrong.get(), &w, &h));
        // A refusal also clears the reported width, so the 3 from the call above does not survive.
        EXPECT_EQ(0, w);
        EXPECT_EQ(tw * th, wrong.count(0xABCD));  // nothing written
    }
    Surface16 right(3, 2);
    EXPECT_EQ(1, img.tga.DecodeColor(right.get(), &w, &h));
    EXPECT_EQ(6, right.count(Rgb(0x10, 0x10, 0x10)));

    TgaImage none;
    EXPECT_EQ(0, none.DecodeColor(nullptr, &w, &h));
    // One byte less than the 18-byte header.
    Image tooShort(std::string(17, '\0'));
    EXPECT_EQ(0, tooShort.tga.DecodeColor(nullptr, &w, &h));
}

TEST(Tga, RowsRunBottomUpUnlessTopLeftOrigin) {
    // Two stored rows: red then blue, with an id field to skip.
    const std::string pixels = Bgr(255, 0, 0) + Bgr(255, 0, 0) + Bgr(0, 0, 255) + Bgr(0, 0, 255);
    for (int descriptor : {0x00, 0x20}) {
        Image img(Header(2, 24, 2, 2, descriptor, 5) + pixels);
        Surface16 s(2, 2);
        ASSERT_EQ(1, img.tga.DecodeColor(s.get(), nullptr, nullptr));
        // Descriptor bit 0x20 puts the first stored row on top. Without it the red row, stored
        // first, lands in row 1 of 2.
        const int firstRow = descriptor ? 0 : 1;
        EXPECT_EQ(Rgb(255, 0, 0), s.at(0, firstRow)) << descriptor;
        EXPECT_EQ(Rgb(255, 0, 0), s.at(1, firstRow)) << descriptor;
        EXPECT_EQ(Rgb(0, 0, 255), s.at(0, 1 - firstRow)) << descriptor;
    }
}

TEST(Tga, PixelFormatsAndTargetDepths) {
    // 16-bit value 0x7C1F: red 31, green 0, blue 31 in 5-5-5.
    Image sixteen(Header(2, 16, 1, 1) + std::string("\x1F\x7C", 2));
    Surface16 s(1, 1);
    ASSERT_EQ(1, sixteen.tga.DecodeColor(s.get(), nullptr, nullptr));
    EXPECT_EQ(Rgb(0xF8, 0, 0xF8), s.at(0, 0));
    // The value's top bit is 0, yet alpha comes out as 255: 16-bit pixels count as opaque.
    Plane a(1, 1);
    ASSERT_EQ(1, sixteen.tga.DecodeAlpha(&a.plane, nullptr, nullptr));
    EXPECT_EQ(255, a.at(0, 0));

    // A 24-bit target receives 0xRRGGBB, little-endian.
    Image rgb(Header(2, 24, 2, 1) + Bgr(0x12, 0x34, 0x56) + Bgr(1, 2, 3));
    std::vector<uint8_t> bytes(6, 0xEE);
    uint16_t* row = reinterpret_cast<uint16_t*>(bytes.data());
    // Six bytes a row for two pixels make three bytes each. Row pointers are typed for 16-bit
    // pixels whatever the depth, hence the cast above.
    ekPixelBuffer deep = {2, 1, 6, &row};
    ASSERT_EQ(1, rgb.tga.DecodeColor(&deep, nullptr, nullptr));
    EXPECT_EQ((std::vector<uint8_t>{0x56, 0x34, 0x12, 3, 2, 1}), bytes);

    // 32 bits: alpha 0 is black colour and alpha 0; other alphas are kept.
    Image rgba(Header(2, 32, 2, 1) + Bgra(200, 100, 50, 0) + Bgra(200, 100, 50, 90));
    // The non-zero fills here and in Plane prove that the zeros expected below were really
    // written.
    Surface16 c(2, 1, 0x1234);
    Plane p(2, 1);
    ASSERT_EQ(1, rgba.tga.DecodeColor(c.get(), nullptr, nullptr));
    ASSERT_EQ(1, rgba.tga.DecodeAlpha(&p.plane, nullptr, nullptr));
    EXPECT_EQ(0, c.at(0, 0));
    EXPECT_EQ(Rgb(200, 100, 50), c.at(1, 0));
    EXPECT_EQ(0, p.at(0, 0));
    EXPECT_EQ(90, p.at(1, 0));
}

TEST(Tga, RunLengthPackets) {
    // 0x85: one value repeated 6 times; 0x02: three raw values. A 3 x 3 image.
    const std::string body = std::string("\x85") + Bgra(10, 20, 30, 40) + std::string("\x02") +
                             Bgra(255, 0, 0, 1) + Bgra(0, 255, 0, 2) + Bgra(0, 0, 255, 0);
    // In a packet's first byte the top bit marks a run and the low seven bits hold the count less
    // one: 0x85 is 5 + 1 = 6 and 0x02 is 2 + 1 = 3, nine pixels in all. The run fills rows 0 and
    // 1, so it must carry on across a row end.
    Image img(Header(10, 32, 3, 3, 0x20) + body);
    Surface16 s(3, 3);
    Plane a(3, 3);
    ASSERT_EQ(1, img.tga.DecodeColor(s.get(), nullptr, nullptr));
    ASSERT_EQ(1, img.tga.DecodeAlpha(&a.plane, nullptr, nullptr));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(Rgb(10, 20, 30), s.at(x, y));
            EXPECT_EQ(40, a.at(x, y));
        }
    EXPECT_EQ(Rgb(255, 0, 0), s.at(0, 2));
    EXPECT_EQ(Rgb(0, 255, 0), s.at(1, 2));
    EXPECT_EQ(0, s.at(2, 2));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 0}), std::vector<uint8_t>(a.rows[2], a.rows[2] + 3));

    // A run longer than the image: the pixels past its end are dropped.
    Image over(Header(10, 24, 2, 1) + std::string("\xFF") + Bgr(9, 9, 9));
    Surface16 o(2, 1);
    EXPECT_EQ(1, over.tga.DecodeColor(o.get(), nullptr, nullptr));
    EXPECT_EQ(2, o.count(Rgb(9, 9, 9)));
}

TEST(Tga, TruncatedPixelDataStopsAtTheEnd) {
    const uint16_t untouched = 0x5555;
    const std::string gray = Bgr(1, 1, 1);
    std::string longId = Header(2, 24, 2, 2) + gray;
    longId[0] = 0x40;  // an id field running past the end of the file
    // A pixel is written only when all its bytes are there. In "run value cut", 0x80 gives one
    // whole pixel, then 0x81 wants two more but has one byte of three, so the count stays at 1. In
    // "raw packet short", 0x03 promises four pixels and two follow.
    struct Case {
        const char* name;
        std::string bytes;
        int decoded;  // pixels written before the data ran out
    } cases[] = {
        {"raw, last pixel cut", Header(2, 24, 2, 2) + gray + gray + gray + "\x01", 3},
        {"raw, no pixel data", Header(2, 32, 2, 2), 0},
        {"id field past the end", longId, 0},
        {"run value cut", Header(10, 24, 2, 2) + "\x80" + gray + "\x81\x01", 1},
        {"raw packet short", Header(10, 24, 2, 2) + "\x03" + gray + gray, 2},
        {"packets end early", Header(10, 24, 2, 2) + "\x81" + gray, 2},
    };
    for (const auto& c : cases) {
        Image img(c.bytes);
        Surface16 s(2, 2, untouched);
        EXPECT_EQ(0, img.tga.DecodeColor(s.get(), nullptr, nullptr)) << c.name;
        EXPECT_EQ(c.decoded, s.count(Rgb(1, 1, 1))) << c.name;
        // Pixels after the cut keep their old value; they are not cleared.
        EXPECT_EQ(4 - c.decoded, s.count(untouched)) << c.name;
        Plane p(2, 2);
        EXPECT_EQ(0, img.tga.DecodeAlpha(&p.plane, nullptr, nullptr)) << c.name;
    }
}

TEST(Tga, RefusedImagesAndRightToLeft) {
    // Types 1 and 3 are refused whatever the depth, and so are depths 8 and 12 in the accepted
    // types 2 and 10. None of them touches the target.
    for (auto bytes : {Header(1, 24, 1, 1) + Bgr(1, 1, 1), Header(3, 24, 1, 1) + Bgr(1, 1, 1),
                       Header(2, 8, 1, 1) + "\x01", Header(10, 12, 1, 1) + "\x80\x01\x01"}) {
        Image img(bytes);
        Surface16 s(1, 1, 0x5555);
        EXPECT_EQ(0, img.tga.DecodeColor(s.get(), nullptr, nullptr));
        EXPECT_EQ(1, s.count(0x5555));
    }
    // Right-to-left: decoded, but reported as not done.
    Image rtl(Header(2, 24, 1, 1, 0x10) + Bgr(255, 255, 255));
    Surface16 s(1, 1);
    EXPECT_EQ(0, rtl.tga.DecodeColor(s.get(), nullptr, nullptr));
    EXPECT_EQ(0xFFFF, s.at(0, 0));
}

TEST(GraphFile, OpensFilesFromDisk) {
    ektest::TempDir dir{true};
    dir.write("pic.tga", Header(2, 24, 2, 1) + Bgr(255, 255, 255) + Bgr(0, 0, 0));
    dir.write("empty.tga", "");
    ekGraphFile* g = new ekGraphFile;
    int w = 0, h = 0;
    EXPECT_EQ(0, g->GetImage(nullptr, &w, &h));  // nothing open
    // The file exists, so it is the second argument, 1, that is refused; the same path opens with
    // 0 below.
    EXPECT_EQ(0, g->Open(dir.file("pic.tga").c_str(), 1));
    EXPECT_EQ(0, g->Open("", 0));
    EXPECT_EQ(0, g->Open(nullptr, 0));
    EXPECT_EQ(0, g->Open(dir.file("missing.tga").c_str(), 0));
    EXPECT_EQ(0, g->Open(dir.file("empty.tga").c_str(), 0));
    // The failed attempts above must leave the object able to open a good file.
    ASSERT_EQ(1, g->Open(dir.file("pic.tga").c_str(), 0));
    EXPECT_EQ(1, g->GetImage(nullptr, &w, &h));
    EXPECT_EQ(2, w);
    EXPECT_EQ(1, h);
    Surface16 s(2, 1);
    EXPECT_EQ(1, g->GetImage(s.get(), &w, &h));
    EXPECT_EQ(0xFFFF, s.at(0, 0));
    Plane a(2, 1);
    EXPECT_EQ(1, g->GetAlpha(&a.plane, &w, &h));
    EXPECT_EQ(255, a.at(1, 0));
    g->Close();
    EXPECT_EQ(0, g->GetImage(nullptr, &w, &h));
    EXPECT_EQ(0, g->Release());
}

TEST(GraphFile, AnswersItsInterfaceThroughTheRegistry) {
    ekCreateRegistry();
    ASSERT_EQ(1, ekLoadLib("picturan"));
    IICF* reg = ekGetRegistry();
    // The interface name and version have to match the type cast to, since the cast itself checks
    // nothing.
    auto* g = static_cast<IGraphFile*>(reg->CreateObject("graphfile", "IGraphFile", 1));
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(1, g->GetVersion());
    EXPECT_EQ(0, g->Open("", 0));
    EXPECT_EQ(0, g->Release());
    reg->Release();
}
