/*
 * Checks how PacketWriter builds a record in a buffer the caller owns. Fields are appended in call
 * order, numbers low byte first, and Finish gives the length. One write that does not fit fails
 * the whole record: later writes are refused, Finish gives 0 and the buffer is wiped. Numbers read
 * back through PacketReader must match.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketWriter.h"

namespace {

TEST(PacketWriter, WritesLittleEndianFieldsAndKnowsTheLength) {
    // The 0xAA fill makes bytes the writer leaves alone stand out from zeroed ones.
    std::vector<unsigned char> buffer(32, 0xAA);
    PacketWriter out(buffer.data(), buffer.size());
    EXPECT_TRUE(out.U8(0x12));
    EXPECT_TRUE(out.U16(0x3456));
    EXPECT_TRUE(out.U32(0x789ABCDE));
    EXPECT_TRUE(out.I32(-2));
    EXPECT_TRUE(out.Text("abcdef", 4));  // three bytes and the end
    EXPECT_TRUE(out.Text(nullptr, 2));
    EXPECT_TRUE(out.Zeros(1));
    EXPECT_TRUE(out.Bytes("xy", 2));
    // 1 + 2 + 4 + 4 for the numbers, 4 + 2 for the text fields at their full width, then one zero
    // and two bytes.
    EXPECT_EQ(20, out.Finish());
    const std::vector<unsigned char> expected = {0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF,
                                                 0xFF, 'a',  'b',  'c',  0,    0,    0,    0,    'x',  'y'};
    EXPECT_EQ(expected, std::vector<unsigned char>(buffer.begin(), buffer.begin() + 20));
    // The rest of the buffer was zeroed.
    EXPECT_EQ(std::vector<unsigned char>(12, 0), std::vector<unsigned char>(buffer.begin() + 20, buffer.end()));

    // What the reader reads back is what was written.
    PacketReader in(buffer.data(), 20);
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    int32_t i = 0;
    EXPECT_TRUE(in.U8(&b) && in.U16(&w) && in.U32(&d) && in.I32(&i));
    EXPECT_EQ(0x12, b);
    EXPECT_EQ(0x3456, w);
    EXPECT_EQ(0x789ABCDEu, d);
    EXPECT_EQ(-2, i);
}

TEST(PacketWriter, AWriteThatDoesNotFitFailsTheRecordAndWipesIt) {
    struct Case {
        const char* what;
        bool (*write)(PacketWriter&);
    };
    const Case cases[] = {
        {"a word past the end", [](PacketWriter& w) { return w.U32(1); }},
        {"a text field past the end", [](PacketWriter& w) { return w.Text("secret", 4); }},
        {"bytes past the end", [](PacketWriter& w) { return w.Bytes("secret", 4); }},
        {"zeros past the end", [](PacketWriter& w) { return w.Zeros(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two of the five bytes are taken first, so each case asks for four where three are left.
        unsigned char buffer[5];
        PacketWriter out(buffer, sizeof buffer);
        ASSERT_TRUE(out.Bytes("pw", 2));
        EXPECT_FALSE(c.write(out));
        // One byte would still fit here, so the refusal shows that the earlier failure sticks.
        EXPECT_FALSE(out.U8(1)) << "every later write fails too";
        EXPECT_FALSE(out.Ok());
        EXPECT_EQ(0, out.Finish());
        for (unsigned char byte : buffer)
            EXPECT_EQ(0, byte);
    }
    // A null buffer accepts nothing, whatever size is claimed for it.
    PacketWriter none(nullptr, 16);
    EXPECT_FALSE(none.U8(1));
    EXPECT_EQ(0, none.Finish());

    unsigned char exact[4];
    PacketWriter full(exact, sizeof exact);
    EXPECT_TRUE(full.U32(7));
    EXPECT_EQ(4, full.Finish()) << "a record that fills the buffer fits";
}

}  // namespace
