/*
 * Turns the body of a Layer III frame into subband samples, one granule of 18 time slots by 32
 * subbands per channel at a time. DecodeFrame parses the side information, appends the main data
 * to a bit reservoir and runs the granules in order; a granule goes through scale factors, Huffman
 * decoding, requantisation, joint stereo and the hybrid transform. The reservoir, the scale
 * factors and the overlap carry over between calls, so frames must come in stream order, with
 * Reset at a break. Prime only fills the reservoir, and Flush puts out the overlap that is left at
 * the end.
 */
#include "plugins/cinevox/MpegLayer3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugins/cinevox/MpegAudioTables.h"
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// Index of exponent 0 in the gain table: gain[512] is 1, gain[516] is 2 and gain[508] is 0.5.
constexpr int kGainOffset = 512;  // 2^(e / 4) for e = -512 .. 63

// Constants computed once and then only read, so decoder instances can share them. T() hands them
// out.
struct Layer3Tables {
    // x^(4/3) for magnitudes up to 8206, which is 15 plus the largest 13-bit escape, 8191.
    float pow43[8207];
    float gain[576];
    // Alias reduction butterflies. As cs^2 + ca^2 = 1, each is a rotation and keeps the energy of
    // the two lines it mixes.
    float cs[8], ca[8];
    // The 18 distinct outputs of the 36-point transform, by input: output
    // r of input k at [k][r] (six columns of padding, zero).
    alignas(32) float imdctLong[18][24] = {};
    // Output i of the 12-point short transform for input k, at [i][k]. The long table has its
    // indices the other way round.
    float imdctShort[12][6];
    // Windows by block type: 0 normal, 1 start, 2 short (12 values, then zeros), 3 stop. Types 1
    // and 3 have one long and one short slope, so that a long block can meet a short one and the
    // overlapped halves still fit.
    float window[4][36];
    float intensity[7][2];     // MPEG-1 positions 0..6: left, right factors
    float intensity2[2][32];   // MPEG-2: io^k for intensity scale 0 and 1
    Layer3Tables() {
        for (int i = 0; i < 8207; ++i)
            pow43[i] = float(std::pow(double(i), 4.0 / 3.0));
        for (int e = 0; e < 576; ++e)
            gain[e] = float(std::pow(2.0, (e - kGainOffset) / 4.0));
        const double c[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
        for (int i = 0; i < 8; ++i) {
            const double d = std::sqrt(1.0 + c[i] * c[i]);
            cs[i] = float(1.0 / d);
            ca[i] = float(c[i] / d);
        }
        // Outputs 0..8 and 18..26 of z[i] = sum X[k] cos(pi / 72 (2i + 19)(2k + 1)).
        for (int r = 0; r < 18; ++r) {
            // Only half of the 36 outputs are computed, as the others mirror them: columns 0..8
            // are outputs 0..8, and columns 9..17 are outputs 18..26. Hybrid rebuilds the rest by
            // symmetry.
            const int i = r < 9 ? r : r + 9;
            for (int k = 0; k < 18; ++k)
                imdctLong[k][r] = float(std::cos(M_PI / 72.0 * (2 * i + 19) * (2 * k + 1)));
        }
        for (int i = 0; i < 12; ++i)
            for (int k = 0; k < 6; ++k)
                imdctShort[i][k] = float(std::cos(M_PI / 24.0 * (2 * i + 7) * (2 * k + 1)));
        for (int i = 0; i < 36; ++i) {
            const double longSin = std::sin(M_PI / 36.0 * (i + 0.5));
            window[0][i] = float(longSin);
            window[1][i] = float(i < 18 ? longSin : i < 24 ? 1.0 : i < 30 ? std::sin(M_PI / 12.0 * (i - 18 + 0.5)) : 0.0);
            window[3][i] = float(i < 6 ? 0.0 : i < 12 ? std::sin(M_PI / 12.0 * (i - 6 + 0.5)) : i < 18 ? 1.0 : longSin);
            window[2][i] = i < 12 ? float(std::sin(M_PI / 12.0 * (i + 0.5))) : 0.0f;
        }
        for (int p = 0; p < 7; ++p) {
            // The left to right ratio is tan(p * pi / 12). Written with sine and cosine it needs
            // no infinite tangent at p = 6, which gives left 1 and right 0; p = 0 gives 0 and 1, p
            // = 3 gives 0.5 each.
            const double s = std::sin(p * M_PI / 12.0), co = std::cos(p * M_PI / 12.0);
            intensity[p][0] = float(s / (s + co));
            intensity[p][1] = float(co / (s + co));
        }
        for (int k = 0; k < 32; ++k) {
            intensity2[0][k] = float(std::pow(2.0, -0.25 * k));
            intensity2[1][k] = float(std::pow(2.0, -0.5 * k));
        }
    }
};

// The local static is built by the first call, and the language makes that initialisation safe
// against concurrent first calls.
const Layer3Tables& T() {
    static const Layer3Tables tables;
    return tables;
}

// Scale factor widths in bits by the 4-bit scalefac_compress of MPEG-1: row 0 for the lower bands,
// row 1 for the upper ones. Value 15 gives 4 and 3 bits.
const uint8_t kSlen[2][16] = {{0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
                              {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3}};

// MPEG-2 counts of scale factors per slen group: [table][long, short, mixed][4].
const uint8_t kSfbCount[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},       {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},     {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

// A big-endian bit reader over a buffer with at least 8 readable bytes
// past its end.
struct Bits {
    const uint8_t* data;
    int64_t pos;
    // The next 32 bits without moving on. At a bit offset of up to 7 they can span five bytes, so
    // eight are loaded, swapped to big-endian order and shifted; this is why the buffer needs
    // readable bytes past its end.
    uint32_t Peek32() const {
        uint64_t v;
        std::memcpy(&v, data + (pos >> 3), 8);
        v = __builtin_bswap64(v);
        return uint32_t((v << (pos & 7)) >> 32);
    }
    uint32_t Get(int n) {
        // Without this the shift below would be by 32, which is undefined for a 32-bit value. Zero
        // widths are common, since a scale factor group may have no bits.
        if (n == 0)
            return 0;
        const uint32_t v = Peek32() >> (32 - n);
        pos += n;
        return v;
    }
};

// The value with its sign bit set when sign is 1.
inline float Signed(float value, uint32_t sign) {
    // Works on the bit pattern, so there is no branch on the sign. The value must not be negative
    // already, because the bit is only set, never flipped.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    bits |= sign << 31;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Decodes one code by walking the tables from the root and moves the reader past it. The decoder
// must have nodes, so callers test for tables without codes first.
inline int HuffDecode(Bits& b, const mpa::HuffDecoder& d) {
    const uint32_t* nodes = d.nodes;
    int bits = d.rootBits;
    for (;;) {
        const uint32_t e = nodes[b.Peek32() >> (32 - bits)];
        if (!mpa::HuffIsBranch(e)) {
            // A leaf counts only the bits used in its own table; those of the tables before it
            // were already taken at the branch.
            b.pos += mpa::HuffLeafBits(e);
            return mpa::HuffLeafValue(e);
        }
        b.pos += bits;
        // Branch offsets count from the root table, not from the table that holds the branch.
        nodes = d.nodes + mpa::HuffBranchOffset(e);
        bits = mpa::HuffBranchBits(e);
    }
}

// The 18 distinct outputs of the 36-point inverse transform of x.
void LongTransformPlain(const float* x, float* y) {
    const Layer3Tables& t = T();
    for (int r = 0; r < 24; ++r)
        y[r] = 0.0f;
    for (int k = 0; k < 18; ++k) {
        const float xk = x[k];
        // High lines are often zero, and skipping them saves a pass over the row.
        if (xk == 0.0f)
            continue;
        const float* c = t.imdctLong[k];
        for (int r = 0; r < 24; ++r)
            y[r] += xk * c[r];
    }
}

#if defined(__SSE2__)
// Same sums as the plain version, with the 24 columns as three vectors of 8. The aligned loads
// rely on rows of 96 bytes in a 32-byte aligned table, and y must be 32-byte aligned too. The
// target attribute lets this one function use AVX in a build for plain SSE2, so it may only be
// called after a processor check.
__attribute__((target("avx"))) void LongTransformAvx(const float* x, float* y) {
    const Layer3Tables& t = T();
    __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0;
    for (int k = 0; k < 18; ++k) {
        const __m256 v = _mm256_set1_ps(x[k]);
        const float* c = t.imdctLong[k];
        a0 = _mm256_add_ps(a0, _mm256_mul_ps(v, _mm256_load_ps(c)));
        a1 = _mm256_add_ps(a1, _mm256_mul_ps(v, _mm256_load_ps(c + 8)));
        a2 = _mm256_add_ps(a2, _mm256_mul_ps(v, _mm256_load_ps(c + 16)));
    }
    _mm256_store_ps(y, a0);
    _mm256_store_ps(y + 8, a1);
    _mm256_store_ps(y + 16, a2);
}
#endif

// Picks the transform by what the processor supports, asked once. The caller provides room for 24
// floats at y, of which the first 18 matter.
void LongTransform(const float* x, float* y) {
#if defined(__SSE2__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        return LongTransformAvx(x, y);
#endif
    LongTransformPlain(x, y);
}

}  // namespace

MpegLayer3::MpegLayer3() {
    // Fetching both here builds the shared tables at construction, not in the middle of the first
    // decoded frame.
    T();
    mpa::PairDecoder(1);
    Reset();
}

// Forgets all that earlier frames left behind. A frame that then points back into the reservoir
// finds zeros there. The equaliser setting stays.
void MpegLayer3::Reset() {
    std::memset(m_reservoir, 0, sizeof m_reservoir);
    m_nMainBytes = 0;
    std::memset(m_overlap, 0, sizeof m_overlap);
    std::memset(m_sfLong, 0, sizeof m_sfLong);
    std::memset(m_sfShort, 0, sizeof m_sfShort);
}

void MpegLayer3::SetEqualiser(const float* gains) {
    m_bEqualiser = gains != nullptr;
    if (!gains)
        return;
    std::copy(gains, gains + 576, m_eqLong);
    for (int i = 0; i < 192; ++i)
        m_eqShort[i] = (gains[3 * i] + gains[3 * i + 1] + gains[3 * i + 2]) / 3.0f;
}

// Unpacks the fixed-size block ahead of the main data and returns false if the body is too short
// to hold it. m_nBandSet must be set before, because the region borders are looked up in that band
// table.
bool MpegLayer3::ReadSideInfo(const MpegFrameHeader& h, const uint8_t* body, int bytes, SideInfo* si,
                              int* sideBytes) {
    const int channels = h.Channels();
    const bool v1 = h.version == 0;
    *sideBytes = v1 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
    if (bytes < *sideBytes)
        return false;
    // The copy gives the reader its spare bytes: 32 at most for the side information and 8 for the
    // look-ahead.
    uint8_t padded[40] = {};
    std::memcpy(padded, body, size_t(*sideBytes));
    Bits b{padded, 0};
    si->mainDataBegin = int(b.Get(v1 ? 9 : 8));
    // Private bits, skipped. They fill the block up to whole bytes: for MPEG-1 mono 9 + 5 + 4 + 2
    // * 59 = 136 bits, which is 17 bytes.
    b.Get(v1 ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));
    if (v1)
        for (int ch = 0; ch < channels; ++ch)
            for (int g = 0; g < 4; ++g)
                si->scfsi[ch][g] = int(b.Get(1));
    const mpa::BandEdges& bands = mpa::kBands[m_nBandSet];
    for (int gr = 0; gr < (v1 ? 2 : 1); ++gr)
        for (int ch = 0; ch < channels; ++ch) {
            Granule& g = si->gr[gr][ch];
            g.part23Length = int(b.Get(12));
            // Counted in pairs, so 288 is the whole spectrum of 576 lines. The 9-bit field can
            // hold up to 511, and the limit keeps ReadHuffman inside its line buffer.
            g.bigValues = std::min(int(b.Get(9)), 288);
            g.globalGain = int(b.Get(8));
            g.scalefacCompress = int(b.Get(v1 ? 4 : 9));
            g.windowSwitching = int(b.Get(1));
            // Both branches read 22 bits, so the fields after them stay in step.
            if (g.windowSwitching) {
                g.blockType = int(b.Get(2));
                g.mixed = int(b.Get(1));
                g.tableSelect[0] = int(b.Get(5));
                g.tableSelect[1] = int(b.Get(5));
                g.tableSelect[2] = 0;
                for (int w = 0; w < 3; ++w)
                    g.subblockGain[w] = int(b.Get(3));
                // The regions are implicit: short blocks split at the third
                // short band, the others at the eighth long one.
                g.region1Start = g.blockType == 2 && !g.mixed ? 3 * bands.shortEdge[3] : bands.longEdge[8];
                // Leaves the third region empty, which is why its table number is set to 0 above.
                g.region2Start = 576;
            } else {
                g.blockType = 0;
                g.mixed = 0;
                for (int t = 0; t < 3; ++t)
                    g.tableSelect[t] = int(b.Get(5));
                g.subblockGain[0] = g.subblockGain[1] = g.subblockGain[2] = 0;
                const int r0 = int(b.Get(4));
                const int r1 = int(b.Get(3));
                // The fields hold band counts less one: r0 = 5 and r1 = 3 put the borders at band
                // edges 6 and 10. The largest fields, 15 and 7, would give edge 24, hence the
                // limit to the last edge, 22.
                g.region1Start = bands.longEdge[std::min(r0 + 1, 22)];
                g.region2Start = bands.longEdge[std::min(r0 + r1 + 2, 22)];
            }
            g.preflag = v1 ? int(b.Get(1)) : 0;
            g.scalefacScale = int(b.Get(1));
            g.count1Table = int(b.Get(1));
        }
    return true;
}

// Keeps a sliding window: 512 bytes of history, then the new frame's main data from byte 512 on.
// Returns the bytes stored, at most 2048.
int MpegLayer3::AppendMainData(const uint8_t* data, int bytes) {
    // The 512 bytes before the new data stay where main_data_begin looks.
    if (m_nMainBytes > 0)
        std::memmove(m_reservoir, m_reservoir + m_nMainBytes, 512);
    bytes = std::max(0, std::min(bytes, 2048));
    std::memcpy(m_reservoir + 512, data, size_t(bytes));
    // Clears what a longer earlier frame left, so that reads past the new data yield zeros.
    std::memset(m_reservoir + 512 + bytes, 0, sizeof m_reservoir - 512 - size_t(bytes));
    m_nMainBytes = bytes;
    return bytes;
}

// Takes a frame's main data into the reservoir without decoding it, so that a following frame can
// point back to it. The side information is parsed only to learn its length; overlap and scale
// factors do not change.
void MpegLayer3::Prime(const MpegFrameHeader& header, const uint8_t* body, int bodyBytes) {
    m_nBandSet = header.version * 3 + header.frequencyIndex;
    SideInfo si;
    int sideBytes = 0;
    if (!ReadSideInfo(header, body, bodyBytes, &si, &sideBytes))
        return;
    AppendMainData(body + sideBytes, bodyBytes - sideBytes);
}

// Decodes one frame into out and returns the granules written: 2 for MPEG-1, 1 for the lower
// frequencies, or 0 if the side information does not fit, in which case out and the reservoir are
// left alone.
int MpegLayer3::DecodeFrame(const MpegFrameHeader& h, const uint8_t* body, int bodyBytes, float (*out)[2][18][32]) {
    m_nBandSet = std::min(h.version, 2) * 3 + std::min(h.frequencyIndex, 2);
    SideInfo si;
    int sideBytes = 0;
    if (!ReadSideInfo(h, body, bodyBytes, &si, &sideBytes))
        return 0;
    const int mainBytes = AppendMainData(body + sideBytes, bodyBytes - sideBytes);
    // The main data starts main_data_begin bytes before this frame's own: a value of 100 means
    // byte 412, bit 3296. The field has at most 9 bits, so the start stays within the 512 bytes of
    // history.
    m_nBit = int64_t(512 - si.mainDataBegin) * 8;
    m_nBitEnd = int64_t(512 + mainBytes) * 8;
    const int granules = h.version == 0 ? 2 : 1;
    for (int gr = 0; gr < granules; ++gr)
        DecodeGranule(h, si, gr, out[gr]);
    return granules;
}

// Reads the MPEG-1 scale factors of one channel at m_nBit and moves it past them. Values land in
// m_sfLong or m_sfShort, which persist, because the second granule may reuse the first one's.
void MpegLayer3::ReadScalefactorsV1(const Granule& g, int ch, int gr, const SideInfo& si) {
    Bits b{m_reservoir, m_nBit};
    const int slen1 = kSlen[0][g.scalefacCompress & 15];
    const int slen2 = kSlen[1][g.scalefacCompress & 15];
    if (g.windowSwitching && g.blockType == 2) {
        int sfb = 0;
        if (g.mixed) {
            // A mixed block has eight long bands and then goes on at short band 3, as the long
            // ones cover the lowest lines.
            for (; sfb < 8; ++sfb)
                m_sfLong[ch][sfb] = int(b.Get(slen1));
            sfb = 3;
        }
        for (; sfb < 12; ++sfb)
            for (int w = 0; w < 3; ++w)
                m_sfShort[ch][sfb][w] = int(b.Get(sfb < 6 ? slen1 : slen2));
        // The top band has no scale factor in the stream, but Requantise reads one for it, so it
        // is set to zero. The same goes for long band 21 below.
        m_sfShort[ch][12][0] = m_sfShort[ch][12][1] = m_sfShort[ch][12][2] = 0;
    } else {
        static const int kGroupStart[5] = {0, 6, 11, 16, 21};
        for (int group = 0; group < 4; ++group) {
            if (gr == 1 && si.scfsi[ch][group])
                continue;  // kept from the first granule
            for (int sfb = kGroupStart[group]; sfb < kGroupStart[group + 1]; ++sfb)
                m_sfLong[ch][sfb] = int(b.Get(group < 2 ? slen1 : slen2));
        }
        m_sfLong[ch][21] = 0;
    }
    m_nBit = b.pos;
}

// Reads the scale factors of the lower frequencies. One 9-bit number encodes four widths and the
// row of kSfbCount that says how many bands use each. The granule is not const because one range
// of that number also switches the preflag on.
void MpegLayer3::ReadScalefactorsV2(Granule& g, int ch, bool intensityRight) {
    Bits b{m_reservoir, m_nBit};
    int slen[4] = {0, 0, 0, 0};
    int table = 0;
    int sfc = g.scalefacCompress;
    if (!intensityRight) {
        // Mixed-radix packing. For 200: 200 >> 4 = 12 gives widths 12 / 5 = 2 and 12 % 5 = 2, and
        // the low bits 8 give 8 >> 2 = 2 and 0.
        if (sfc < 400) {
            slen[0] = (sfc >> 4) / 5;
            slen[1] = (sfc >> 4) % 5;
            slen[2] = (sfc & 15) >> 2;
            slen[3] = sfc & 3;
            table = 0;
        } else if (sfc < 500) {
            sfc -= 400;
            slen[0] = (sfc >> 2) / 5;
            slen[1] = (sfc >> 2) % 5;
            slen[2] = sfc & 3;
            table = 1;
        } else {
            sfc -= 500;
            slen[0] = sfc / 3;
            slen[1] = sfc % 3;
            table = 2;
        }
    } else {
        // In the right channel of an intensity frame the lowest bit selects the step of the
        // intensity table, and the rest encodes the widths. For 201 the scale is 1 and 100
        // remains: 100 / 36 = 2, 28 / 6 = 4 and 28 % 6 = 4 bits.
        m_intensityScale = sfc & 1;
        sfc >>= 1;
        if (sfc < 180) {
            slen[0] = sfc / 36;
            slen[1] = (sfc % 36) / 6;
            slen[2] = (sfc % 36) % 6;
            table = 3;
        } else if (sfc < 244) {
            sfc -= 180;
            slen[0] = (sfc & 63) >> 4;
            slen[1] = (sfc & 15) >> 2;
            slen[2] = sfc & 3;
            table = 4;
        } else {
            sfc -= 244;
            slen[0] = sfc / 3;
            slen[1] = sfc % 3;
            table = 5;
        }
    }
    const int kind = g.windowSwitching && g.blockType == 2 ? (g.mixed ? 2 : 1) : 0;
    // The rows of kSfbCount add up to 21 values for long, 36 for short and 33 for mixed blocks, so
    // 40 entries are enough and the tail stays zero.
    int values[40] = {};
    int bitsOf[40] = {};
    int n = 0;
    for (int part = 0; part < 4; ++part)
        for (int i = 0; i < kSfbCount[table][kind][part] && n < 40; ++i, ++n) {
            bitsOf[n] = slen[part];
            values[n] = int(b.Get(slen[part]));
        }
    // Stereo needs the widths again, since an intensity position with all its bits set means that
    // the band has none.
    std::memcpy(m_slenOf[ch], bitsOf, sizeof bitsOf);
    // Spread over long bands, or bands and windows.
    int k = 0;
    if (kind == 0) {
        for (int sfb = 0; sfb < 22; ++sfb)
            m_sfLong[ch][sfb] = sfb < 21 ? values[k++] : 0;
    } else {
        int sfb = 0;
        if (kind == 2) {
            for (; sfb < 6; ++sfb)
                m_sfLong[ch][sfb] = values[k++];
            sfb = 3;
        }
        for (; sfb < 12; ++sfb)
            for (int w = 0; w < 3; ++w)
                m_sfShort[ch][sfb][w] = k < 40 ? values[k++] : 0;
        m_sfShort[ch][12][0] = m_sfShort[ch][12][1] = m_sfShort[ch][12][2] = 0;
    }
    // Has to happen before Requantise, which adds the pretab values when the flag is set.
    if (table == 2)
        g.preflag = 1;
    m_nBit = b.pos;
}

// Decodes the 576 lines of one channel and returns the index just past the last non-zero one.
// Pairs from up to three tables come first, then quadruples of 0 and 1 up to part3End, then zeros.
// The position in m_nBit is only read; DecodeGranule sets it afterwards from the part's length.
int MpegLayer3::ReadHuffman(const Granule& g, int ch, int64_t part3End) {
    // Lines get their signed |x|^(4/3) at once; Requantise scales them.
    float* lines = m_xr[ch];
    const float* pow43 = T().pow43;
    auto mag = [pow43](int x) { return x < 0 ? -pow43[std::min(-x, 8206)] : pow43[std::min(x, 8206)]; };
    Bits b{m_reservoir, m_nBit};
    const int bigEnd = std::min(g.bigValues * 2, 576);
    int i = 0;
    // Region borders can lie beyond the coded pairs. Cutting them to bigEnd makes such regions
    // empty.
    const int bounds[3] = {std::min(g.region1Start, bigEnd), std::min(g.region2Start, bigEnd), bigEnd};
    for (int region = 0; region < 3; ++region) {
        const int table = g.tableSelect[region];
        const mpa::HuffDecoder& d = mpa::PairDecoder(table);
        const int end = bounds[region];
        if (!d.nodes) {
            // Table 0 (and the unused 4 and 14): zeros, no bits.
            for (; i < end; ++i)
                lines[i] = 0.0f;
            continue;
        }
        const int linbits = d.linbits;
        if (!linbits) {
            // One look at 32 bits serves the code and both signs, unless
            // the code is longer than the first table's bits.
            for (; i < end; i += 2) {
                // Once the position has passed the part's end, the remaining pairs become zero and
                // take no more bits.
                if (b.pos > part3End) {
                    lines[i] = lines[i + 1] = 0.0f;
                    continue;
                }
                uint32_t w = b.Peek32();
                const uint32_t e = d.nodes[w >> (32 - d.rootBits)];
                int v, used;
                if (mpa::HuffIsBranch(e)) {
                    // The reader has not moved yet, so HuffDecode starts again from the root and
                    // takes the whole code. The signs then need a fresh look, and used is 0
                    // because the code is already counted.
                    v = HuffDecode(b, d);
                    w = b.Peek32();
                    used = 0;
                } else {
                    v = mpa::HuffLeafValue(e);
                    used = mpa::HuffLeafBits(e);
                    w <<= used;
                }
                // Signs follow the code for each value that is not zero;
                // taken without branches, as they are unpredictable.
                const int x = v >> 4, y = v & 15;
                // These serve as mask and as bit count. For x = 1 and y = 0 one sign bit is taken,
                // and the bit after it is left alone, though it is at the top of w when y is
                // looked at.
                const uint32_t hasX = x != 0, hasY = y != 0;
                const uint32_t signX = (w >> 31) & hasX;
                w <<= hasX;
                const uint32_t signY = (w >> 31) & hasY;
                b.pos += used + int(hasX + hasY);
                lines[i] = Signed(pow43[x], signX);
                lines[i + 1] = Signed(pow43[y], signY);
            }
            continue;
        }
        // Tables with escapes: 15 means that linbits more bits are to be added, so 15 with an
        // extra 6 is 21. The order is fixed as x's extra bits, x's sign, y's extra bits, y's sign,
        // and the reads must keep it.
        for (; i < end; i += 2) {
            if (b.pos > part3End) {
                lines[i] = lines[i + 1] = 0.0f;
                continue;
            }
            const int v = HuffDecode(b, d);
            int x = v >> 4, y = v & 15;
            if (linbits && x == 15)
                x += int(b.Get(linbits));
            if (x && b.Get(1))
                x = -x;
            if (linbits && y == 15)
                y += int(b.Get(linbits));
            if (y && b.Get(1))
                y = -y;
            lines[i] = mag(x);
            lines[i + 1] = mag(y);
        }
    }
    i = std::max(i, bigEnd);
    // Above the pairs the values are 0 or 1 in size, four to a code. Their number is not stored;
    // the end of the part stops them.
    const mpa::HuffDecoder& quad = mpa::QuadDecoder(g.count1Table);
    while (i + 4 <= 576 && b.pos < part3End) {
        const int v = HuffDecode(b, quad);
        // A sign bit follows for each value that is one.
        uint32_t w = b.Peek32();
        float q[4];
        int used = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t one = (uint32_t(v) >> (3 - k)) & 1;
            q[k] = Signed(float(one), (w >> 31) & one);
            w <<= one;
            used += int(one);
        }
        b.pos += used;
        if (b.pos > part3End)
            break;  // ended past the part: dropped
        for (int k = 0; k < 4; ++k)
            lines[i + k] = q[k];
        i += 4;
    }
    for (int k = i; k < 576; ++k)
        lines[k] = 0.0f;
    // The later stages use this bound to skip the silent top of the spectrum, and Stereo uses the
    // right channel's to find where intensity coding begins.
    int nonZero = i;
    while (nonZero > 0 && lines[nonZero - 1] == 0.0f)
        --nonZero;
    return nonZero;
}

// Scales the lines by 2^(e / 4), with e made up of global gain, scale factor and, for short
// blocks, the window's gain. For a global gain of 200, a scale factor of 3 and the small step, e =
// 200 - 210 - 2 * 3 = -16, a factor of 1/16.
void MpegLayer3::Requantise(const Granule& g, int ch, int nonZero) {
    const Layer3Tables& t = T();
    const mpa::BandEdges& bands = mpa::kBands[m_nBandSet];
    float* xr = m_xr[ch];
    const int shift = g.scalefacScale ? 4 : 2;  // quarter steps per scale factor step
    auto factor = [&](int e) { return t.gain[std::max(0, std::min(575, e + kGainOffset))]; };
    const int base = g.globalGain - 210;
    const bool shortBlocks = g.windowSwitching && g.blockType == 2;
    int i = 0;
    if (!shortBlocks || g.mixed) {
        const int longEnd = shortBlocks ? MixedLongBands() : 22;
        for (int sfb = 0; sfb < longEnd && i < nonZero; ++sfb) {
            const int sf = m_sfLong[ch][sfb] + (g.preflag ? mpa::kPretab[sfb] : 0);
            const float f = factor(base - shift * sf);
            const int end = std::min<int>(bands.longEdge[sfb + 1], nonZero);
            for (; i < end; ++i)
                xr[i] *= f;
        }
        // The loop can stop early at nonZero, so the index is set to where the short part begins.
        i = bands.longEdge[longEnd];
    }
    if (shortBlocks) {
        for (int sfb = g.mixed ? 3 : 0; sfb < 13 && i < nonZero; ++sfb) {
            const int width = bands.shortEdge[sfb + 1] - bands.shortEdge[sfb];
            for (int w = 0; w < 3; ++w) {
                // A subblock gain step is 8 quarter steps, a factor of 1/4.
                const float f = factor(base - 8 * g.subblockGain[w] - shift * m_sfShort[ch][sfb][w]);
                const int end = std::min(i + width, nonZero);
                for (int k = i; k < end; ++k)
                    xr[k] *= f;
                // Advances by the full width even when the scaling was cut short, so that the next
                // window starts at its own first line.
                i += width;
            }
        }
    }
}

// Turns joint stereo lines into left and right, in place. It needs both channels requantised, and
// it updates nonZero, because either channel can gain lines from the other. The block type is
// taken from the left channel's granule.
void MpegLayer3::Stereo(const MpegFrameHeader& h, const Granule& g, int nonZero[2]) {
    const bool ms = (h.modeExtension & 2) != 0;
    const bool intensity = (h.modeExtension & 1) != 0;
    float* l = m_xr[0];
    float* r = m_xr[1];
    const mpa::BandEdges& bands = mpa::kBands[m_nBandSet];
    const float kRoot = 0.70710678f;
    // Lines from which intensity stereo applies (576: none), per window for
    // short blocks.
    int intensityFrom = 576;
    const bool shortBlocks = g.windowSwitching && g.blockType == 2;
    const Layer3Tables& t = T();
    auto positionIllegal = [&](int pos, int scalefactorIndex) {
        if (h.version == 0)
            return pos >= 7;
        // The illegal position is the largest value of the width, 7 for 3 bits. With a width of 0
        // that is position 0, so such a band has no intensity coding.
        const int bits = m_slenOf[1][std::min(scalefactorIndex, 39)];
        return pos == (1 << bits) - 1;
    };
    auto applyIntensity = [&](int from, int to, int pos) {
        float fl, fr;
        if (h.version == 0) {
            fl = t.intensity[pos][0];
            fr = t.intensity[pos][1];
        } else {
            const float* io = t.intensity2[m_intensityScale];
            // Odd positions lower the left channel and even ones the right. With scale 0, position
            // 3 gives left 2^(-0.5) = 0.707 and right 1; position 4 gives the reverse. The limit
            // of 62 keeps p / 2 within the 32 entries.
            const int p = std::min(pos, 62);
            fl = p & 1 ? io[(p + 1) / 2] : 1.0f;
            fr = p & 1 ? 1.0f : io[p / 2];
            if (p == 0)
                fl = fr = 1.0f;
        }
        for (int i = from; i < to; ++i) {
            // The left channel carries the shared signal, so it is saved before being overwritten.
            const float x = l[i];
            l[i] = x * fl;
            r[i] = x * fr;
        }
    };
    if (intensity) {
        if (!shortBlocks) {
            int sfb = 0;
            // Intensity coding can begin only at a band in which the right channel, from its first
            // line to the top, is all zero. If the last band still has a right line, there is
            // none.
            while (sfb < 22 && bands.longEdge[sfb] < nonZero[1])
                ++sfb;
            if (sfb < 22 && bands.longEdge[sfb] >= nonZero[1]) {
                intensityFrom = bands.longEdge[sfb];
                for (; sfb < 22; ++sfb) {
                    // Band 21 has no scale factor of its own and takes the position of band 20.
                    const int coded = std::min(sfb, 20);
                    const int pos = m_sfLong[1][coded];
                    const int from = bands.longEdge[sfb], to = bands.longEdge[sfb + 1];
                    if (positionIllegal(pos, coded)) {
                        if (ms)
                            for (int i = from; i < to; ++i) {
                                const float m = l[i], s = r[i];
                                l[i] = (m + s) * kRoot;
                                r[i] = (m - s) * kRoot;
                            }
                    } else {
                        applyIntensity(from, to, pos);
                    }
                }
            }
        } else {
            // Short blocks: per window, the bands above the right channel's
            // last non-zero one. Lines are in band, window, line order.
            const int firstBand = g.mixed ? 3 : 0;
            int lastBand[3] = {-1, -1, -1};
            int line = g.mixed ? bands.longEdge[MixedLongBands()] : 0;
            for (int sfb = firstBand; sfb < 13; ++sfb) {
                const int width = bands.shortEdge[sfb + 1] - bands.shortEdge[sfb];
                for (int w = 0; w < 3; ++w) {
                    // Each window keeps its own last band, since the three windows may have their
                    // right channel end at different heights.
                    for (int i = line; i < line + width && i < 576; ++i)
                        if (r[i] != 0.0f)
                            lastBand[w] = sfb;
                    line += width;
                }
            }
            const bool longPartClear = !g.mixed || nonZero[1] <= bands.longEdge[MixedLongBands()];
            intensityFrom = 0;
            line = g.mixed ? bands.longEdge[MixedLongBands()] : 0;
            if (g.mixed && !longPartClear)
                intensityFrom = 576;
            for (int sfb = firstBand; sfb < 13; ++sfb) {
                const int width = bands.shortEdge[sfb + 1] - bands.shortEdge[sfb];
                for (int w = 0; w < 3; ++w) {
                    const int from = line, to = std::min(line + width, 576);
                    line += width;
                    // The top short band takes its position from band 11, the last one with scale
                    // factors.
                    const int coded = std::min(sfb, 11);
                    const int pos = m_sfShort[1][coded][w];
                    const bool on = sfb > lastBand[w] && intensityFrom == 0;
                    if (on && !positionIllegal(pos, coded * 3 + w)) {
                        applyIntensity(from, to, pos);
                    } else if (ms) {
                        for (int i = from; i < to; ++i) {
                            const float m = l[i], s = r[i];
                            l[i] = (m + s) * kRoot;
                            r[i] = (m - s) * kRoot;
                        }
                    }
                }
            }
            // The long part of mixed blocks takes middle/side only.
            const int longEnd = g.mixed ? bands.longEdge[MixedLongBands()] : 0;
            if (ms)
                for (int i = 0; i < longEnd; ++i) {
                    const float m = l[i], s = r[i];
                    l[i] = (m + s) * kRoot;
                    r[i] = (m - s) * kRoot;
                }
            // The middle/side bands were undone above, so returning here keeps the common pass
            // below from applying the rotation twice.
            nonZero[0] = nonZero[1] = 576;
            return;
        }
    }
    if (ms) {
        // Lines from intensityFrom on were already settled band by band and must not be rotated
        // again.
        const int end = std::min(std::max(nonZero[0], nonZero[1]), intensityFrom);
        for (int i = 0; i < end; ++i) {
            const float m = l[i], s = r[i];
            l[i] = (m + s) * kRoot;
            r[i] = (m - s) * kRoot;
        }
    }
    // Intensity bands fill the right channel up to the top, so the old bounds no longer hold.
    const int both = intensityFrom < 576 ? 576 : std::max(nonZero[0], nonZero[1]);
    nonZero[0] = nonZero[1] = both;
}

// Turns one channel's lines into 18 time slots of 32 subband samples: reordering for short blocks,
// alias reduction, equaliser, inverse transform, and overlap with the half kept from the granule
// before. It changes m_overlap, so it must run exactly once per granule and channel.
void MpegLayer3::Hybrid(const Granule& g, int ch, int nonZero, float (*out)[32]) {
    const Layer3Tables& t = T();
    const mpa::BandEdges& bands = mpa::kBands[m_nBandSet];
    float* xr = m_xr[ch];
    const bool shortBlocks = g.windowSwitching && g.blockType == 2;
    const int longLines = shortBlocks ? (g.mixed ? 36 : 0) : 576;
    // Long lines are worked on in place; short lines go to subband order
    // (per subband, window 0's six lines, then window 1's and window 2's).
    alignas(16) float reordered[576];
    float* work = shortBlocks ? reordered : xr;
    if (shortBlocks) {
        std::memcpy(work, xr, sizeof(float) * size_t(longLines));
        int line = g.mixed ? bands.longEdge[MixedLongBands()] : 0;
        for (int sfb = g.mixed ? 3 : 0; sfb < 13; ++sfb) {
            const int start = bands.shortEdge[sfb];
            const int width = bands.shortEdge[sfb + 1] - start;
            for (int w = 0; w < 3; ++w)
                for (int j = 0; j < width; ++j, ++line) {
                    const int f = start + j;
                    work[(f / 6) * 18 + w * 6 + f % 6] = line < 576 ? xr[line] : 0.0f;
                }
        }
        nonZero = 576;
    }
    // Alias reduction between long subbands.
    const int aliasBounds = shortBlocks ? (g.mixed ? 1 : 0) : std::min(31, (nonZero + 17) / 18);
    for (int sb = 1; sb <= aliasBounds; ++sb)
        for (int i = 0; i < 8; ++i) {
            float& up = work[18 * sb - 1 - i];
            float& down = work[18 * sb + i];
            const float bu = up, bd = down;
            up = bu * t.cs[i] - bd * t.ca[i];
            down = bd * t.cs[i] + bu * t.ca[i];
        }
    if (m_bEqualiser) {
        for (int i = 0; i < 576; ++i) {
            const bool isLong = i < longLines;
            // Undoes the reordering to find the frequency line within a window: index 26 gives 1 *
            // 6 + 2 = 8.
            const int f = isLong ? i : (i / 18) * 6 + i % 6;
            work[i] *= isLong ? m_eqLong[i] : m_eqShort[std::min(f, 191)];
        }
    }
    // One subband more than those with lines, for what alias reduction spread upwards: 20 lines
    // reach into two subbands, and three are transformed.
    const int activeBands = shortBlocks ? 32 : std::min(32, (nonZero + 17) / 18 + 1);
    for (int sb = 0; sb < 32; ++sb) {
        float* prev = m_overlap[ch][sb];
        float z[36];
        // The two lowest subbands of a mixed block use the normal window, whatever the type of the
        // others.
        const int type = shortBlocks && !(g.mixed && sb < 2) ? 2 : (g.mixed && sb < 2 ? 0 : g.blockType);
        // With no input the transform would give zeros, so the stored half goes out as it is and
        // nothing remains for the next granule.
        if (sb >= activeBands) {
            for (int i = 0; i < 18; ++i) {
                z[i] = prev[i];
                prev[i] = 0.0f;
            }
        } else if (type != 2) {
            // The size and alignment are what LongTransform's vector version writes to.
            alignas(32) float y[24];
            LongTransform(work + 18 * sb, y);
            float full[36];
            for (int i = 0; i < 9; ++i) {
                // The first half of the transform is odd about its middle and the second half
                // even, so 18 values give all 36.
                full[i] = y[i];
                full[17 - i] = -y[i];
                full[18 + i] = y[9 + i];
                full[35 - i] = y[9 + i];
            }
            const float* w = t.window[type];
            for (int i = 0; i < 18; ++i) {
                // The first windowed half completes the previous granule's tail, and the second
                // half is stored as the tail for the next one. prev has to be read before it is
                // replaced.
                z[i] = full[i] * w[i] + prev[i];
                prev[i] = full[18 + i] * w[18 + i];
            }
        } else {
            float acc[36] = {};
            const float* x = work + 18 * sb;
            const float* w = t.window[2];
            for (int win = 0; win < 3; ++win) {
                for (int i = 0; i < 12; ++i) {
                    float s = 0.0f;
                    for (int k = 0; k < 6; ++k)
                        s += x[win * 6 + k] * t.imdctShort[i][k];
                    // The three short transforms overlap each other by half, at offsets 6, 12 and
                    // 18 of the 36 samples. Samples 0..5 and 30..35 stay zero.
                    acc[6 + 6 * win + i] += s * w[i];
                }
            }
            for (int i = 0; i < 18; ++i) {
                z[i] = acc[i] + prev[i];
                prev[i] = acc[18 + i];
            }
        }
        // The synthesis filter bank has odd subbands reversed in frequency; negating every second
        // sample turns them back.
        if (sb & 1)
            for (int i = 1; i < 18; i += 2)
                z[i] = -z[i];
        for (int i = 0; i < 18; ++i)
            out[i][sb] = z[i];
    }
}

// Runs one granule through all stages. Both channels are read first, since their data lies one
// after the other in the reservoir and Stereo needs the two together, and only then transformed.
void MpegLayer3::DecodeGranule(const MpegFrameHeader& h, SideInfo& si, int gr, float (*out)[18][32]) {
    const int channels = h.Channels();
    int nonZero[2] = {0, 0};
    const bool intensity = (h.modeExtension & 1) && h.mode == 1;
    for (int ch = 0; ch < channels; ++ch) {
        Granule& g = si.gr[gr][ch];
        const int64_t start = m_nBit;
        // The length covers scale factors and Huffman data together and is cut to the data at
        // hand, so a part that claims more than there is ends at m_nBitEnd.
        int64_t end = start + g.part23Length;
        end = std::min(end, m_nBitEnd);
        if (h.version == 0)
            ReadScalefactorsV1(g, ch, gr, si);
        else
            ReadScalefactorsV2(g, ch, intensity && ch == 1);
        if (m_nBit > end)
            m_nBit = end;
        nonZero[ch] = ReadHuffman(g, ch, end);
        // The next part starts where the length says, however many bits the Huffman codes took;
        // this skips stuffing and keeps an error in one part from shifting the next.
        m_nBit = std::max<int64_t>(end, start);
        Requantise(g, ch, nonZero[ch]);
    }
    if (channels == 2 && h.mode == 1 && h.modeExtension)
        Stereo(h, si.gr[gr][0], nonZero);
    for (int ch = 0; ch < channels; ++ch)
        Hybrid(si.gr[gr][ch], ch, nonZero[ch], out[ch]);
}

// Puts out the stored overlap as one last granule, as Hybrid would for a granule without lines,
// with the same sign change in odd subbands. The overlap is cleared, so a second call gives
// silence.
void MpegLayer3::Flush(int channels, float (*out)[18][32]) {
    for (int ch = 0; ch < channels; ++ch)
        for (int sb = 0; sb < 32; ++sb) {
            float* prev = m_overlap[ch][sb];
            for (int i = 0; i < 18; ++i) {
                const float z = (sb & 1) && (i & 1) ? -prev[i] : prev[i];
                out[ch][i][sb] = z;
                prev[i] = 0.0f;
            }
        }
}
