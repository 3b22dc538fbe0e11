/*
 * Checks ekWaveFile against RIFF files built byte by byte. The small builders nest: Fields gives a
 * format record, Chunk wraps it with an id and size, and Riff wraps the chunks. OpenBytes then
 * writes the result to disk and opens it with the fixture's m_wave. Reading is tested for accepted
 * and refused layouts, and writing by comparing the whole file with the builders' output, so a
 * mistake in a builder affects both sides.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekFile.h"
#include "engine/core/ekWaveFile.h"
#include "tests/support/TempDir.h"

namespace {

// RIFF numbers are little-endian, so the low byte goes first whatever the host's byte order.
std::string U16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string U32(uint32_t v) { return U16(static_cast<uint16_t>(v)) + U16(static_cast<uint16_t>(v >> 16)); }
std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + U32(static_cast<uint32_t>(body.size())) + body;
    // Chunks start at even offsets. The pad byte is not counted in the size field: "abc" has size
    // 3 but takes 4 bytes.
    if (body.size() & 1)
        c += '\0';
    return c;
}
std::string Riff(const std::string& body, const std::string& form = "WAVE") {
    // The RIFF size covers the four bytes of the form type as well as the chunks.
    return "RIFF" + U32(static_cast<uint32_t>(body.size() + 4)) + form + body;
}
// The 16 bytes every format record starts with.
std::string Fields(uint16_t tag, uint16_t channels, uint32_t rate = 22050, uint16_t bits = 16) {
    // The byte rate and block size are derived from the rest: 22050 Hz, one channel and 16 bits
    // give 44100 and 2. With 4 bits the block size comes out as 4 / 8 = 0, so a test that cares
    // about it must supply its own.
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) + U16(channels * bits / 8) + U16(bits);
}

class WaveFileTest : public ::testing::Test {
protected:
    // The same m_wave is opened again for each file, so a case also shows that nothing is carried
    // over from the one before.
    int32_t OpenBytes(const std::string& bytes) {
        m_dir.write("s.wav", bytes);
        return m_wave.Open(kWaveRead, path().c_str(), nullptr);
    }
    std::string path() const { return m_dir.file("s.wav"); }

    ektest::TempDir m_dir{true};
    ekWaveFile m_wave;
};

TEST_F(WaveFileTest, PcmFormatIsEighteenBytes) {
    // Both the 16-byte and the 18-byte forms of a PCM "fmt " chunk.
    for (const std::string& fmt : {Fields(1, 1), Fields(1, 1) + U16(0)}) {
        SCOPED_TRACE(fmt.size());
        ASSERT_EQ(kWaveOk, OpenBytes(Riff(Chunk("fmt ", fmt) + Chunk("data", std::string(22050, 'x')))));
        const ekWaveFormat* f = m_wave.GetFormat();
        ASSERT_NE(nullptr, f);
        // The 16-byte form ends before extraSize, so the reader has to supply that field as 0 to
        // reach 18 bytes.
        EXPECT_EQ(18, m_wave.GetFormatSize());
        EXPECT_EQ(1, f->formatTag);
        EXPECT_EQ(1, f->channels);
        EXPECT_EQ(22050u, f->samplesPerSec);
        EXPECT_EQ(44100u, f->avgBytesPerSec);
        EXPECT_EQ(2, f->blockAlign);
        EXPECT_EQ(16, f->bitsPerSample);
        EXPECT_EQ(0, f->extraSize);
        EXPECT_EQ(22050u, m_wave.GetDataSize());
        EXPECT_EQ(kWaveOk, m_wave.Close());
        // The format outlives Close.
        EXPECT_NE(nullptr, m_wave.GetFormat());
    }
}

TEST_F(WaveFileTest, CompressedFormatKeepsItsExtraBytes) {
    // Chunks before "fmt ", one of odd size with its pad byte, are skipped.
    const std::string bytes = Riff(Chunk("LIST", "abc") + Chunk("fmt ", Fields(2, 1, 22050, 4) + U16(2) + "\x07\x09") +
                                   Chunk("fact", U32(5)) + Chunk("data", "12345"));
    ASSERT_EQ(kWaveOk, OpenBytes(bytes));
    ASSERT_EQ(20, m_wave.GetFormatSize());
    const ekWaveFormat* f = m_wave.GetFormat();
    EXPECT_EQ(2, f->formatTag);
    EXPECT_EQ(2, f->extraSize);
    // The extra bytes follow the structure directly. This address is right only while ekWaveFormat
    // is exactly 18 bytes, without tail padding.
    const auto* extra = reinterpret_cast<const unsigned char*>(f + 1);
    EXPECT_EQ(7, extra[0]);
    EXPECT_EQ(9, extra[1]);
    // The data size is the 5 from the chunk header, without the pad byte.
    EXPECT_EQ(5u, m_wave.GetDataSize());
}

TEST_F(WaveFileTest, RefusedFiles) {
    const std::string data = Chunk("data", "xx");
    // In each case Open must fail before a format is accepted, leaving no format and no open file.
    // A "fmt " chunk needs 16 bytes, and for a tag other than PCM also the extra size and as many
    // bytes as it names. For "fmt outside RIFF" the size of 4 covers just the form type, so the
    // chunks behind it do not count.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"other form", Riff(Chunk("fmt ", Fields(1, 1)) + data, "AVI ")},
        {"not RIFF", "RIFX" + Riff(Chunk("fmt ", Fields(1, 1)) + data).substr(4)},
        {"short fmt", Riff(Chunk("fmt ", Fields(1, 1).substr(0, 14)) + data)},
        {"no fmt", Riff(data)},
        {"empty file", ""},
        {"header only", "RIFF"},
        // Sizes from the file are checked against the chunk and the file.
        {"extra size without room", Riff(Chunk("fmt ", Fields(2, 1)) + data)},
        {"extra beyond chunk", Riff(Chunk("fmt ", Fields(2, 1) + U16(40) + "ab") + data)},
        {"fmt cut short", Riff("fmt " + U32(16) + Fields(1, 1).substr(0, 10))},
        {"fmt outside RIFF", "RIFF" + U32(4) + "WAVE" + Chunk("fmt ", Fields(1, 1)) + data},
        {"huge chunk before fmt", Riff("JUNK" + U32(0xFFFFFFF0u) + Chunk("fmt ", Fields(1, 1)))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kWaveFail, OpenBytes(c.bytes)) << c.what;
        EXPECT_EQ(nullptr, m_wave.GetFormat()) << c.what;
        EXPECT_EQ(kWaveNotOpen, m_wave.Close()) << c.what;
    }
}

TEST(WaveStatus, CodesAreTheSystemResults) {
    EXPECT_EQ(0, kWaveOk);
    // The literals do not fit a signed 32-bit integer, hence the casts. As signed values the
    // failure codes are negative.
    EXPECT_EQ(static_cast<int32_t>(0x80070057u), kWaveInvalidArg);
    EXPECT_EQ(static_cast<int32_t>(0x80004005u), kWaveFail);
    EXPECT_EQ(static_cast<int32_t>(0x800401F0u), kWaveNotOpen);
}

TEST_F(WaveFileTest, MissingNamesAndClosedFile) {
    // A null name is a bad argument, while a name that leads to no file is a failure. Neither
    // leaves the object open, so Close and Rewind both report that.
    EXPECT_EQ(kWaveInvalidArg, m_wave.Open(kWaveRead, nullptr, nullptr));
    EXPECT_EQ(kWaveFail, m_wave.Open(kWaveRead, m_dir.file("none.wav").c_str(), nullptr));
    EXPECT_EQ(kWaveNotOpen, m_wave.Close());
    EXPECT_EQ(kWaveNotOpen, m_wave.Rewind());
}

// The 3D sound object plays waves from disk, so a wave is read from disk
// only: one that only an archive or the search folder holds is missing.
TEST_F(WaveFileTest, WavesAreReadFromDiskOnly) {
    const std::string wave = Riff(Chunk("fmt ", Fields(1, 1)) + Chunk("data", "xx"));
    ekArchive archive;
    ASSERT_EQ(1, ekWriteArchive(m_dir.file("Game.Data").c_str(), {{"sound\\packed.wav", wave}}));
    ASSERT_EQ(1, archive.OpenArchive(m_dir.file("Game.Data").c_str()));
    // The archive manager is global and points at the local archive, so it is cleared at the end
    // of the test before the archive is destroyed.
    ekSetArchiveManager(&archive);
    ektest::TempDir search;
    search.write("sound/far.wav", wave);
    ekSetSearchPath(search.path().c_str());
    m_dir.write("sound/near.wav", wave);
    ekFile probe;
    EXPECT_EQ(1, probe.OpenRead("sound\\packed.wav"));  // the file object itself finds both
    EXPECT_EQ(1, probe.OpenRead("sound\\far.wav"));
    probe.Close();
    // The probe has just found both names, so these failures come from how the wave file opens its
    // file and not from a bad archive or search path.
    EXPECT_EQ(kWaveFail, m_wave.Open(kWaveRead, "sound\\packed.wav", nullptr));
    EXPECT_EQ(kWaveFail, m_wave.Open(kWaveRead, "sound\\far.wav", nullptr));
    EXPECT_EQ(kWaveFail, m_wave.Open(kWaveRead, "..\\sound\\near.wav", nullptr));
    // A relative name with backslashes does reach the copy on disk, whose data chunk holds 2
    // bytes.
    EXPECT_EQ(kWaveOk, m_wave.Open(kWaveRead, "sound\\near.wav", nullptr));
    EXPECT_EQ(2u, m_wave.GetDataSize());
    m_wave.Close();
    ekSetArchiveManager(nullptr);
}

// Failing this late differs from the refused files above: the format has been read and the file
// stays open, so the caller still has to call Close.
TEST_F(WaveFileTest, MissingDataChunkKeepsFormatAndFile) {
    EXPECT_EQ(kWaveFail, OpenBytes(Riff(Chunk("fmt ", Fields(1, 1)))));
    EXPECT_NE(nullptr, m_wave.GetFormat());
    EXPECT_EQ(0u, m_wave.GetDataSize());
    EXPECT_EQ(kWaveOk, m_wave.Close());
}

TEST_F(WaveFileTest, DataChunkOutsideRiffIsNotFound) {
    const std::string fmt = Chunk("fmt ", Fields(1, 1));
    // The RIFF size ends right after "fmt ", so the data chunk is in the file but outside the
    // form.
    EXPECT_EQ(kWaveFail, OpenBytes("RIFF" + U32(4 + static_cast<uint32_t>(fmt.size())) + "WAVE" + fmt + Chunk("data", "xx")));
    EXPECT_EQ(kWaveOk, m_wave.Close());
}

TEST_F(WaveFileTest, WritesAHeaderThatReadsBack) {
    // Places the two extra bytes directly behind the format, where the writer expects the number
    // given by extraSize.
    struct {
        ekWaveFormat f;
        unsigned char extra[2];
    } format = {{2, 1, 8000, 4000, 256, 4, 2}, {0xAA, 0xBB}};
    ekWaveFile writer;
    ASSERT_EQ(kWaveOk, writer.Open(kWaveWrite, path().c_str(), &format.f));
    ASSERT_EQ(kWaveOk, writer.Close());
    // The first 12 bytes run up to the byte rate, 8000 * 4 / 8 = 4000. Block size, bits and extra
    // size are then given by hand, because Fields would compute a block size of 0.
    const std::string fmt = Fields(2, 1, 8000, 4).substr(0, 12) + U16(256) + U16(4) + U16(2) + "\xAA\xBB";
    // With no samples written, fact holds 0 and data is empty. The chunks take 28, 12 and 8 bytes,
    // so the RIFF size is 4 + 48 = 52.
    const std::string expected = Riff(Chunk("fmt ", fmt) + Chunk("fact", U32(0)) + Chunk("data", ""));
    EXPECT_EQ(expected, m_dir.read("s.wav"));
    ASSERT_EQ(kWaveOk, m_wave.Open(kWaveRead, path().c_str(), nullptr));
    // 20 bytes are the 18 of the structure and its 2 extra bytes.
    EXPECT_EQ(0, std::memcmp(&format, m_wave.GetFormat(), 20));

    // For PCM the writer leaves extraSize out, so the chunk has 16 bytes and not 18.
    ekWaveFormat pcm = {1, 2, 44100, 176400, 4, 16, 0};
    ASSERT_EQ(kWaveOk, writer.Open(kWaveWrite, path().c_str(), &pcm));
    ASSERT_EQ(kWaveOk, writer.Close());
    EXPECT_EQ(Riff(Chunk("fmt ", Fields(1, 2, 44100)) + Chunk("fact", U32(0)) + Chunk("data", "")), m_dir.read("s.wav"));
    EXPECT_EQ(kWaveInvalidArg, writer.Open(kWaveWrite, path().c_str(), nullptr));
}

}  // namespace
