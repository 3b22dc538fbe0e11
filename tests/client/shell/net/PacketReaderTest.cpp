// Fixed-width text fields and the short-record line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// Points into the string's own storage, so the string must outlive the pointer and stay unchanged.
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

TEST(PacketReader, TextFieldsEndAtTheirZeroOrTheirWidthAndConsumeTheWholeField) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero. The 5 + 6 + 1 = 12 bytes are a field ended by its
    // zero, one that fills its width, and a single byte.
    const std::string record = "ab\0zz"s + "cdefgh" + "\x07"s;
    PacketReader r(Bytes(record), record.size());
    char first[8];
    std::memset(first, 'x', sizeof first);
    ASSERT_TRUE(r.Text(first, sizeof first, 5));
    EXPECT_STREQ("ab", first);
    EXPECT_EQ(0, first[7]) << "the rest of the buffer is cleared";
    // Room for three characters and the end, yet all six bytes must be consumed, or the U8 below
    // would read 'f' instead of 7.
    char cut[4];
    ASSERT_TRUE(r.Text(cut, sizeof cut, 6));
    EXPECT_STREQ("cde", cut) << "a field longer than the buffer keeps what fits, ended";
    uint8_t after = 0;
    ASSERT_TRUE(r.U8(&after));
    EXPECT_EQ(7, after);

    PacketReader s(Bytes(record), record.size());
    std::string text;
    ASSERT_TRUE(s.Skip(5));
    ASSERT_TRUE(s.Text(&text, 6));
    EXPECT_EQ("cdefgh", text) << "a field without a zero ends at its width";
    char kept[4] = "old";
    // Eleven of the twelve bytes are read, so two do not fit; the failure must leave the
    // destination untouched.
    EXPECT_FALSE(s.Text(kept, sizeof kept, 2)) << "past the end";
    EXPECT_STREQ("old", kept);
    EXPECT_FALSE(s.Text(&text, 0)) << "a failed reader stays failed";
    EXPECT_EQ("cdefgh", text);
}

TEST(PacketReader, TheShortRecordLineNamesHandlerTypeAndLength) {
    EXPECT_EQ("Owner::OnThing(0x42A7): a record of 3 bytes is too short; dropped",
              PacketReader::ShortText("Owner::OnThing", PacketType::KELGP_G_TYPE_FAMILYICONADDED, 3));
    EXPECT_EQ("?(0x0001): a record of 0 bytes is too short; dropped", PacketReader::ShortText(nullptr, 1, 0));
}
