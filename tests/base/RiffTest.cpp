/*
 * Checks the RIFF chunk walk on small in-memory files, and the form and id helpers on hand-written
 * headers. Chunk builds the bytes; Walk passes them to ekWalkRiffChunks through a read and a visit
 * callback and turns the outcome into one string for the cases to compare.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ekLittleEndian.h"
#include "base/ekRiff.h"

namespace {

std::string Chunk(const char* id, const std::string& body) {
    uint8_t size[4];
    ekPutLE32(size, uint32_t(body.size()));
    std::string out = std::string(id, 4) + std::string(reinterpret_cast<char*>(size), 4) + body;
    // The size field keeps the unpadded length: "abc" stores 3 but takes 8 + 3 + 1 = 12 bytes, so
    // the next id starts on an even offset.
    return body.size() & 1 ? out + '\0' : out;
}

// The ids the walk meets in bytes (from offset 0 up to end), and whether
// it was stopped by the visit (at the id stop).
std::string Walk(const std::string& bytes, uint64_t end, const char* stop = "") {
    std::string seen;
    const bool stopped = ekWalkRiffChunks(
        0, end,
        [&](uint64_t at, uint8_t* head) {
            // A header that doesn't fit whole counts as a failed read, which ends the walk without
            // "stopped".
            if (at + 8 > bytes.size())
                return false;
            std::memcpy(head, bytes.data() + at, 8);
            return true;
        },
        [&](const ekRiffChunkHead& chunk) {
            seen += std::string(bytes, size_t(chunk.body - 8), 4) + " ";
            return std::strncmp(bytes.data() + chunk.body - 8, stop, 4) == 0;
        });
    return seen + (stopped ? "stopped" : "ran out");
}

}  // namespace

TEST(Riff, WalkStepsOverPadBytesAndStaysBelowItsEnd) {
    // The chunks take 12, 8 and 10 bytes, so the headers start at 0, 12 and 20 and the file is 30
    // long. An end of 27 cuts the last header, which runs to 28.
    const std::string file = Chunk("fmt ", "abc") + Chunk("LIST", "") + Chunk("data", "xy");
    struct {
        const char* what;
        uint64_t end;
        const char* stop;
        const char* seen;
    } cases[] = {
        {"the whole file", file.size(), "", "fmt  LIST data ran out"},
        {"the visit ends it", file.size(), "LIST", "fmt  LIST stopped"},
        {"an end inside the last header", file.size() - 3, "", "fmt  LIST ran out"},
        {"an end before every header", 7, "", "ran out"},
        {"an end past the file: the short read ends it", 1000, "", "fmt  LIST data ran out"},
    };
    for (auto& c : cases) EXPECT_EQ(c.seen, Walk(file, c.end, c.stop)) << c.what;
    // A size past the end of the file ends the walk after that chunk.
    std::string huge = file;
    // Offset 4 is the size field of the first chunk.
    ekPutLE32(reinterpret_cast<uint8_t*>(&huge[4]), 0x7FFFFFF0u);
    EXPECT_EQ("fmt  ran out", Walk(huge, UINT64_MAX));
}

TEST(Riff, FormAndIds) {
    const uint8_t wave[] = {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'A', 'V', 'E'};
    const uint8_t rifx[] = {'R', 'I', 'F', 'X', 9, 9, 9, 9, 'W', 'A', 'V', 'E'};
    EXPECT_TRUE(ekIsRiffForm(wave, "WAVE"));
    EXPECT_FALSE(ekIsRiffForm(wave, "AVI "));
    EXPECT_FALSE(ekIsRiffForm(rifx, "WAVE"));
    EXPECT_EQ(ekGetLE32(wave), ekFourCC("RIFF"));
}
