#include "client/shell/net/PacketScrambler.h"

#include <cstddef>
#include <cstring>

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
    static_assert(sizeof(SubstTableSet) == 10 * 256, "the ten tables lie back to back");
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte b of a word is the word's b-th byte");
    unsigned char* bytes = static_cast<unsigned char*>(record);
    const uint8_t* const base = tables[0].data();
    int table = ScrambleStartTable(type, static_cast<uint16_t>(~length));
    size_t i = 0;
    // Byte by byte until the cycle of ten tables starts over at the first.
    for (; i < length && table != 0; ++i, table = (table + 1) % 10)
        bytes[i] = base[256 * table + bytes[i]];
    // Then 40 bytes (four cycles) as five words: every byte's table is
    // known while compiling, and each word is loaded and stored once, so
    // the loop runs at the speed of the table reads, not of byte stores.
    for (; i + 40 <= length; i += 40) {
#pragma GCC unroll 5
        for (int w = 0; w < 5; ++w) {
            uint64_t in, out = 0;
            std::memcpy(&in, bytes + i + 8 * w, 8);
#pragma GCC unroll 8
            for (int b = 0; b < 8; ++b)
                out |= uint64_t(base[256 * ((8 * w + b) % 10) + ((in >> (8 * b)) & 0xFF)]) << (8 * b);
            std::memcpy(bytes + i + 8 * w, &out, 8);
        }
    }
    for (; i < length; ++i, table = (table + 1) % 10)
        bytes[i] = base[256 * table + bytes[i]];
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
