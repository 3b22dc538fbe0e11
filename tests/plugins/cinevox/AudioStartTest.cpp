// Finding where the audio of a music file starts: the system stream
// demultiplexer and the container probe.
#include <gtest/gtest.h>

#include <string>

#include "plugins/cinevox/AudioStart.h"
#include "plugins/cinevox/FileStream.h"
#include "plugins/cinevox/SystemStreamDemux.h"
#include "tests/support/TempDir.h"

namespace {

std::string Be16(int v) { return std::string{char(v >> 8), char(v)}; }
std::string Be32(uint32_t v) { return Be16(int(v >> 16)) + Be16(int(v & 0xFFFF)); }
std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Code(int id) { return std::string("\0\0\1", 3) + char(id); }
// A packet: start code, 16-bit length, then the bytes.
std::string Packet(int id, const std::string& body) { return Code(id) + Be16(int(body.size())) + body; }
std::string Pack() { return Code(0xBA) + std::string("\x21\x00\x01\x00\x01\x80\x1b\x83", 8); }
std::string SystemHeader(int entries, int length) {
    std::string body = std::string("\x80\x1b\x83\x04\xe1\xff", 6);
    for (int i = 0; i < entries; ++i)
        body += std::string(i ? "\xe0\xe0\xe8" : "\xc0\xc0\x20", 3);
    return Code(0xBB) + Be16(length) + body;
}

std::string ReadAll(MediaStream* s) {
    std::string out;
    char buffer[7];  // odd steps cross packet edges
    for (int64_t got; (got = s->Read(buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(got));
    return out;
}

class Probe : public ::testing::Test {
protected:
    // The bytes the probe hands the decoder, or the error.
    std::string Audio(const std::string& bytes, int mode = kFileReadSeek) {
        dir.write("m.mp3", bytes);
        EXPECT_EQ(0, file.Open("m.mp3", mode));
        AudioStart start;
        if (!FindAudioStart(&file, &start))
            return std::string("error: ") + start.error;
        return ReadAll(start.input);
    }
    ektest::TempDir dir{true};
    FileStream file;
};

TEST_F(Probe, SystemStreamGivesExactlyTheAudioPayloads) {
    const std::string stream =
        Pack() + SystemHeader(2, 12) + Packet(0xBE, std::string(5, '\xff')) +
        Packet(0xE0, std::string("\x0f", 1) + Code(0xC0) + "video") +  // stepped over by its length
        Packet(0xC0, std::string("\x40\x00\x21\x00\x01\x00\x01", 7) + "AAAA") +  // buffer size and a time stamp
        "junk" + Pack() +
        Packet(0xC0, std::string("\x31\x00\x01\x00\x01\x11\x00\x01\x00\x01", 10) + "BBB") +  // two time stamps
        Packet(0xC1, "\x0fnot ours") + Packet(0xC0, "\x0f" "CC") +
        Packet(0xC0, "\xff\xff\x0f" "D") +  // stuffing
        Code(0xB9) + std::string(1, '\0') + Packet(0xC0, "\x0f" "after the end");
    EXPECT_EQ("AAAABBBCCD", Audio(stream));
    // Read to the end, the demultiplexer says so.
    SystemStreamDemux demux;
    file.Seek(0);
    ASSERT_EQ(0, demux.Open(&file, 0xC0, 0));
    EXPECT_EQ(kStreamOpen | kStreamReadable, demux.Flags());
    EXPECT_EQ(0, demux.Control(kCtlAtEnd));
    EXPECT_EQ("AAAABBBCCD", ReadAll(&demux));
    EXPECT_EQ(1, demux.Control(kCtlAtEnd));
}

TEST_F(Probe, PacketHeadersNeverPassTheirLength) {
    // A time stamp longer than its packet ends that packet; the next one
    // is read from its own start code.
    EXPECT_EQ("XY", Audio(Pack() + Packet(0xC0, std::string("\x21\x00\x00", 3)) + Packet(0xC0, "\x0fXY")));
    EXPECT_EQ("XY", Audio(Pack() + Packet(0xC0, std::string(2, '\xff')) + Packet(0xC0, "\x0fXY")));
    // A header byte of no known form skips its packet and ends the stream.
    EXPECT_EQ("A", Audio(Pack() + Packet(0xC0, "\x0f" "A") + Packet(0xC0, "\x80zz") + Packet(0xC0, "\x0fXY")));
    // A system header too short for its entries ends the stream.
    EXPECT_EQ("error: mpeg stream does not contain audio data",
              Audio(Pack() + SystemHeader(2, 8) + Packet(0xC0, "\x0fXY")));
    EXPECT_EQ("error: mpeg stream does not contain audio data",
              Audio(Pack() + Packet(0xE0, "\x0fvideo only") + Code(0xB9)));
    // Told to skip system headers, the demultiplexer goes by the length.
    dir.write("s.mpg", Pack() + SystemHeader(2, 8) + Packet(0xC0, "\x0fXY"));
    FileStream f;
    ASSERT_EQ(0, f.Open("s.mpg", kFileRead));
    SystemStreamDemux demux;
    ASSERT_EQ(0, demux.Open(&f, 0xC0, 1));
    EXPECT_EQ("XY", ReadAll(&demux));
}

TEST_F(Probe, RiffGivesItsDataChunk) {
    const std::string fmt = "fmt " + Le32(3) + "abc" + std::string(1, '\0');  // odd: a pad byte follows
    EXPECT_EQ("sound", Audio("RIFF" + Le32(40) + "WAVE" + fmt + "data" + Le32(5) + "sound" + "rest"));
    EXPECT_EQ("sound", Audio("RIFF" + Le32(40) + "WAVE" + fmt + "data" + Le32(5) + "sound", kFileRead));
    EXPECT_EQ("error: Could not find data chunk in RIFF file", Audio("RIFF" + Le32(40) + "WAVE" + fmt));
    // A chunk that passes the end of the file ends the walk.
    EXPECT_EQ("error: Could not find data chunk in RIFF file",
              Audio("RIFF" + Le32(40) + "WAVE" + "LIST" + Le32(1000) + "data" + Le32(2) + "xy"));
}

TEST_F(Probe, TagsAndJunkAreSteppedOver) {
    const std::string frames = "\xff\xfb" + std::string(300, 'f');
    const std::string endTag = "TAG" + std::string(125, 't');
    const std::string id3 = std::string("ID3\x03\x00\x00", 6);
    const struct {
        const char* what;
        std::string bytes;
        std::string audio;
        int mode;
    } cases[] = {
        {"ID3v2 of 257", id3 + std::string("\x00\x00\x02\x01", 4) + std::string(257, 'i') + frames, frames,
         kFileReadSeek},
        // The size bytes are taken whole: 0x80 in the last one adds 128.
        {"ID3v2 of 128", id3 + std::string("\x00\x00\x00\x80", 4) + std::string(128, 'i') + frames + endTag,
         frames + endTag, kFileReadSeek},
        {"ID3v2, one way", id3 + std::string("\x00\x00\x00\x02", 4) + "ii" + frames, frames, kFileRead},
        {"end tag", frames + endTag, frames, kFileReadSeek},
        {"end tag, one way", frames + endTag, frames + endTag, kFileRead},
        {"no end tag", frames + "TAX" + std::string(125, 't'), frames + "TAX" + std::string(125, 't'),
         kFileReadSeek},
        {"INFO", "INFO" + Be32(6) + "123456" + frames + endTag, frames, kFileReadSeek},
        {"junk", std::string(100, '\0') + "\xff\xff" + frames, frames, kFileReadSeek},
        {"much junk", std::string(2000, '\x01') + frames, std::string(976, '\x01') + frames, kFileReadSeek},
        {"sync at the start", "\xff\xff" + frames, "\xff\xff" + frames, kFileReadSeek},
        {"short", "ab", "b", kFileReadSeek},  // the last byte has no pair to test
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.audio, Audio(c.bytes, c.mode));
    }
}

}  // namespace
