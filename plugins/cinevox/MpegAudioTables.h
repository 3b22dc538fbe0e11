// The fixed tables of MPEG audio decoding: bit rates, sampling frequencies,
// the Layer II allocation tables, the Layer III scale factor bands and
// Huffman codes (with their decoding tables, built once on first use).
#pragma once
#include <cstdint>

namespace mpa {

// [version 0 MPEG-1, 1 MPEG-2 and 2.5][layer 0..2][bit-rate index], kbit/s.
extern const int16_t kBitRate[2][3][16];
// The coded frequencies of MPEG-1 (shifted right by the version).
extern const int32_t kFrequency[3];

// A Layer II allocation table: subbands, then per subband the allocation
// bits and the quantisation class of each allocation value (-1 none).
struct Layer2Table {
    int subbands;
    uint8_t bits[32];
    int8_t classes[32][16];
};
// Quantisation classes: levels, and for grouped classes the codeword bits
// (0 for ungrouped classes, which take bits per sample).
struct Layer2Class {
    int levels;
    int groupBits;
    int sampleBits;
};
extern const Layer2Class kLayer2Classes[17];
// MPEG-1 tables a to d by bit rate per channel and frequency, and the one
// of the lower frequencies.
const Layer2Table& Layer2TableFor(int version, int frequencyIndex, int kbitPerChannel);

// Layer III scale factor band edges by version * 3 + frequency index
// (MPEG-1, MPEG-2, MPEG 2.5): 23 long, 14 short.
struct BandEdges {
    int16_t longEdge[23];
    int16_t shortEdge[14];
};
extern const BandEdges kBands[9];
extern const uint8_t kPretab[22];

// A Huffman decoding table: look the next rootBits bits up in nodes; a
// leaf gives the bits it took and the value (pairs: x << 4 | y, quadruple
// tables: v w x y as four bits); a branch the next table and its bits.
struct HuffDecoder {
    const uint32_t* nodes = nullptr;
    int rootBits = 0;
    int linbits = 0;
};
enum : uint32_t { kHuffBranch = 0x80000000u };
inline bool HuffIsBranch(uint32_t e) { return (e & kHuffBranch) != 0; }
inline int HuffLeafBits(uint32_t e) { return int(e & 0xFF); }
inline int HuffLeafValue(uint32_t e) { return int(e >> 8); }
inline int HuffBranchOffset(uint32_t e) { return int(e & 0xFFFF); }
inline int HuffBranchBits(uint32_t e) { return int((e >> 16) & 0xFF); }

// Pair table 0..31 (0, 4 and 14 have no codes: null nodes); quadruple
// tables 0 (A) and 1 (B).
const HuffDecoder& PairDecoder(int table);
const HuffDecoder& QuadDecoder(int table);

// The code lists themselves, for the completeness check of the tests:
// count entries, or 0 for a table without codes.
struct HuffCode {
    uint16_t code;
    uint8_t bits;
};
int PairCodes(int table, const HuffCode** codes);
int QuadCodes(int table, const HuffCode** codes);

}  // namespace mpa
