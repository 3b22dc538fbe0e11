#include "client/shell/net/PacketScrambler.h"

#include <cstddef>

#include "client/shell/net/SKelGPHeader.h"

namespace {

struct TablePair {
    SubstTableSet forward{};
    SubstTableSet inverse{};
};

// Fisher-Yates shuffles driven by a fixed linear congruential sequence, so
// the tables are the same in every build without 5 KiB of literals.
constexpr TablePair MakeTables(uint32_t seed) {
    TablePair pair;
    uint32_t x = seed;
    for (int k = 0; k < 10; ++k) {
        SubstTable& t = pair.forward[k];
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<uint8_t>(i);
        for (int i = 255; i > 0; --i) {
            x = x * 1664525u + 1013904223u;
            const int j = static_cast<int>((x >> 8) % static_cast<uint32_t>(i + 1));
            const uint8_t v = t[i];
            t[i] = t[j];
            t[j] = v;
        }
        for (int i = 0; i < 256; ++i)
            pair.inverse[k][t[i]] = static_cast<uint8_t>(i);
    }
    return pair;
}

constexpr TablePair kSend = MakeTables(0x5441524Eu);
constexpr TablePair kRecv = MakeTables(0x5749434Bu);

}  // namespace

void SubstituteRecord(const SubstTableSet& tables, void* record, uint16_t type, uint16_t length) {
    unsigned char* bytes = static_cast<unsigned char*>(record);
    const int start = ScrambleStartTable(type, static_cast<uint16_t>(~length));
    // The tables in the order the bytes use them, so that whole groups of
    // ten go through without a running table index.
    const uint8_t* rows[10];
    for (int j = 0; j < 10; ++j)
        rows[j] = tables[(start + j) % 10].data();
    size_t i = 0;
    for (; i + 10 <= length; i += 10)
        for (int j = 0; j < 10; ++j)
            bytes[i + j] = rows[j][bytes[i + j]];
    for (int j = 0; i < length; ++i, ++j)
        bytes[i] = rows[j][bytes[i]];
}

const SubstTableSet SendSubstTables = kSend.forward;
const SubstTableSet RecvSubstTables = kRecv.forward;
const SubstTableSet SendSubstInverse = kSend.inverse;
const SubstTableSet RecvSubstInverse = kRecv.inverse;

int ScrambleStartTable(uint16_t type, uint16_t lengthNot) {
    // Worked on 32 bits, so the type's high byte counts too.
    return static_cast<int>(((static_cast<uint32_t>(type) << 8) ^ lengthNot) % 10u);
}

void ScramblePacketRecord(void* record, uint16_t type, uint16_t length) {
    SubstituteRecord(SendSubstTables, record, type, length);
}

void DescramblePacketRecord(unsigned char* record) {
    const SKelGPHeader h = SKelGPHeader::Read(record - SKelGPHeader::kSize);
    SubstituteRecord(RecvSubstTables, record, h.wType, h.RecordLength());
}

void ServerDescrambleRecord(void* record, uint16_t type, uint16_t length) {
    SubstituteRecord(SendSubstInverse, record, type, length);
}

void ServerScrambleRecord(void* record, uint16_t type, uint16_t length) {
    SubstituteRecord(RecvSubstInverse, record, type, length);
}
