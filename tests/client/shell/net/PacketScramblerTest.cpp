/*
 * Checks the byte substitution applied to packet records in both directions. Type and length
 * choose one of ten tables for the first byte, and each following byte takes the next table,
 * wrapping after the tenth. What the client scrambles the server side must restore, and the other
 * way round.
 */
#include <gtest/gtest.h>

#include <set>

#include "client/shell/net/PacketScrambler.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/SKelGPHeader.h"
#include "tests/client/shell/NetFixture.h"

namespace {

// FNV-1a over the tables in order. h is the running hash, so the result for one set can seed the
// next; the product wraps at 32 bits, as the hash expects.
uint32_t Fnv(const SubstTableSet& set, uint32_t h) {
    for (const SubstTable& t : set)
        for (uint8_t b : t)
            h = (h ^ b) * 16777619u;
    return h;
}

}  // namespace

TEST(PacketScrambler, TablesArePermutationsWithTheirInversesAndNeverChange) {
    for (const SubstTableSet* set : {&SendSubstTables, &RecvSubstTables})
        for (const SubstTable& t : *set)
            EXPECT_EQ(std::set<uint8_t>(t.begin(), t.end()).size(), 256u);
    for (int k = 0; k < 10; ++k)
        for (int v = 0; v < 256; ++v) {
            EXPECT_EQ(SendSubstInverse[k][SendSubstTables[k][v]], v);
            EXPECT_EQ(RecvSubstInverse[k][RecvSubstTables[k][v]], v);
        }
    // Every server holds the same tables: a change here breaks them all.
    EXPECT_EQ(Fnv(RecvSubstTables, Fnv(SendSubstTables, 2166136261u)), 0x219696B3u);
}

TEST(PacketScrambler, StartTableComesFromTypeAndLength) {
    const struct {
        uint16_t type;
        uint16_t length;
        int start;
    } cases[] = {
        {0x0FFF, 13, 2},  // the login record
        {0x0000, 10, 5},  // each table exactly once
        {0xFFFF, 1, 4},   // the type's high byte takes part
        {PacketType::KELGP_G_TYPE_ROLELIST, 300, 7},
        {PacketType::KELGP_G_TYPE_ROLELIST, 4093, 8},  // long enough for the word-wide steps, with a head and a tail
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " length " << c.length);
        // This call takes the complement of the length, the scrambling call below the length
        // itself. The cast drops the upper bits that ~ gains by promotion: 13 becomes 0xFFF2.
        EXPECT_EQ(ScrambleStartTable(c.type, static_cast<uint16_t>(~c.length)), c.start);
        std::string record(c.length, '\0');
        // Since 37 is odd, the pattern meets all 256 byte values before it repeats. With start
        // table 2, byte 8 holds 301 - 256 = 45 and goes through table (2 + 8) % 10 = 0.
        for (int i = 0; i < c.length; ++i)
            record[i] = char(i * 37 + 5);
        ScramblePacketRecord(&record[0], c.type, c.length);
        for (int i = 0; i < c.length; ++i)
            ASSERT_EQ(uint8_t(record[i]), SendSubstTables[(c.start + i) % 10][uint8_t(i * 37 + 5)]) << "byte " << i;
    }
}

TEST(PacketScrambler, EmptyRecordIsLeftAlone) {
    unsigned char canary[2] = {0xAB, 0xCD};
    ScramblePacketRecord(canary, 0x1234, 0);
    ServerDescrambleRecord(canary, 0x1234, 0);
    EXPECT_EQ(canary[0], 0xAB);
    EXPECT_EQ(canary[1], 0xCD);
}

TEST(PacketScrambler, ServerUndoesWhatTheClientDoesAndBack) {
    for (size_t length : {1u, 10u, 257u, 4092u}) {
        SCOPED_TRACE(length);
        const std::string plain = nettest::Bytes(length, uint32_t(length));
        const uint16_t type = static_cast<uint16_t>(0x0FFF + length);

        std::string sent = plain;
        ScramblePacketRecord(&sent[0], type, uint16_t(length));
        // At length 1 this rests on a single byte, which the table must not map to itself.
        EXPECT_NE(sent, plain);
        ServerDescrambleRecord(&sent[0], type, uint16_t(length));
        EXPECT_EQ(sent, plain);

        // From the server: the client restores it behind its header.
        std::string frame(SKelGPHeader::kSize, '\0');
        SKelGPHeader::For(type, uint16_t(length)).Write(reinterpret_cast<unsigned char*>(&frame[0]));
        frame += plain;
        ServerScrambleRecord(&frame[4], type, uint16_t(length));
        EXPECT_NE(frame.substr(4), plain);
        // The call gets just the record pointer; type and length come from the header directly
        // before it, which must therefore be written first and in plain form.
        DescramblePacketRecord(reinterpret_cast<unsigned char*>(&frame[4]));
        EXPECT_EQ(frame.substr(4), plain);
    }
}
