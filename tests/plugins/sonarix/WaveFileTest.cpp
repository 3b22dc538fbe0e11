// The sound effects' WAVE reader: the chunk walk and every size it is
// told checked against the file, and which formats become mixer sounds.
#include <gtest/gtest.h>

#include <string>

#include "plugins/sonarix/WaveFile.h"
#include "tests/support/TempDir.h"
#include "tools/magic/MagicWriter.h"

namespace {

// Low byte first, as WAVE files store numbers: 0x1F40 (8000) becomes the bytes 40 1F.
std::string U16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }
std::string U32(uint32_t v) { return U16(uint16_t(v)) + U16(uint16_t(v >> 16)); }
// The size field leaves out the pad byte: "xyz" is written with size 3 but takes four bytes after
// the header.
std::string Chunk(const std::string& id, const std::string& body) {
    return id + U32(uint32_t(body.size())) + body + (body.size() & 1 ? std::string(1, '\0') : "");
}
std::string Riff(const std::string& body) { return "RIFF" + U32(uint32_t(body.size() + 4)) + "WAVE" + body; }
// The 16 bytes of a PCM format chunk. An align of 0 means work it out: one channel of 16 bits
// gives 2, and the byte rate is then 8000 * 2 = 16000. A nonzero align is written as given, which
// lets a test make it disagree with the other fields.
std::string Fields(uint16_t tag = 1, uint16_t channels = 1, uint32_t rate = 8000, uint16_t bits = 16,
                   uint16_t align = 0) {
    if (!align)
        align = uint16_t(channels * bits / 8);
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

class WaveFileTest : public ::testing::Test {
protected:
    // Each call replaces the same file, so a path returned earlier now leads to the new bytes.
    std::string Put(const std::string& bytes) {
        dir.write("s.wav", bytes);
        return dir.file("s.wav");
    }
    ektest::TempDir dir{true};
};

TEST_F(WaveFileTest, ChunkWalkStaysInsideTheFile) {
    const std::string fmt = Chunk("fmt ", Fields());
    const std::string data = Chunk("data", "abcd");
    // format is the expected result of Open, hasData that of HasData and ReadData. They can
    // differ: data claiming 100 bytes with 4 present still leaves a usable format. In the huge
    // chunk row the body starts at 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, so a walk with
    // 32-bit positions would land back inside the file.
    const struct {
        const char* what;
        std::string bytes;
        bool format;
        bool hasData;
    } cases[] = {
        {"plain", Riff(fmt + data), true, true},
        {"data first, odd chunk padded", Riff(Chunk("LIST", "xyz") + data + fmt), true, true},
        {"RIFF size past the file", "RIFF" + U32(0x7FFFFFF0u) + "WAVE" + fmt + data, true, true},
        {"data past the file", Riff(fmt + "data" + U32(100) + "abcd"), true, false},
        {"fmt past the file", Riff("fmt " + U32(16) + Fields().substr(0, 10)), false, false},
        {"huge chunk before fmt", Riff("JUNK" + U32(0xFFFFFFF0u) + fmt + data), false, false},
        {"fmt too short", Riff(Chunk("fmt ", Fields().substr(0, 14)) + data), false, false},
        {"no fmt", Riff(data), false, false},
        {"not WAVE", "RIFF" + U32(4) + "AVI " + fmt, false, false},
        {"empty", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WaveFile wave;
        EXPECT_EQ(c.format, wave.Open(Put(c.bytes).c_str()));
        EXPECT_EQ(c.format, wave.GetFormat() != nullptr);
        EXPECT_EQ(c.hasData, wave.HasData());
        std::vector<uint8_t> bytes;
        EXPECT_EQ(c.hasData, wave.ReadData(&bytes));
        if (c.hasData) {
            EXPECT_EQ("abcd", std::string(bytes.begin(), bytes.end()));
        }
    }
}

TEST_F(WaveFileTest, OnlyMonoPcmOfEightOrSixteenBitsBecomesASound) {
    std::vector<int16_t> samples;
    int rate = 0;
    // The length 3 keeps the final zero byte in the string. Chunk then adds a pad byte, which must
    // not turn into a fourth sample.
    ASSERT_TRUE(LoadWaveSound(Put(Riff(Chunk("fmt ", Fields(1, 1, 11025, 8)) + Chunk("data", std::string("\x80\xff\x00", 3)))).c_str(),
                              &samples, &rate));
    EXPECT_EQ(11025, rate);
    // Eight-bit samples are unsigned around 128 and are scaled by 256: 0x80 gives 0, 0xFF gives
    // 127 * 256 = 32512, and 0 gives -32768.
    EXPECT_EQ((std::vector<int16_t>{0, 32512, -32768}), samples);
    ASSERT_TRUE(LoadWaveSound(Put(magicdata::WaveFileBytes(magicdata::PcmBytes({-5, 7}))).c_str(), &samples, &rate));
    EXPECT_EQ((std::vector<int16_t>{-5, 7}), samples);
    // Apart from the last row, the data fills whole blocks, so its length is no reason to refuse.
    // In the block align row 4 is stored where 2 fits the format, and in the last row one byte is
    // only half a 16-bit sample.
    const struct {
        const char* what;
        std::string fields;
        std::string data;
    } refused[] = {
        {"stereo", Fields(1, 2), "abcd"},
        {"float", Fields(3, 1, 8000, 32), "abcd"},
        {"24 bits", Fields(1, 1, 8000, 24), "abc"},
        {"block align", Fields(1, 1, 8000, 16, 4), "abcd"},
        {"rate too low", Fields(1, 1, 99), "abcd"},
        {"rate too high", Fields(1, 1, 200001), "abcd"},
        {"no samples", Fields(), "a"},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(LoadWaveSound(Put(Riff(Chunk("fmt ", c.fields) + Chunk("data", c.data))).c_str(), &samples, &rate))
            << c.what;
    EXPECT_FALSE(LoadWaveSound(dir.file("none.wav").c_str(), &samples, &rate));
}

}  // namespace
