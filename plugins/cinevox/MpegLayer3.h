// Layer III of MPEG audio: side information, the bit reservoir, scale
// factors (MPEG-1 and MPEG-2 forms), Huffman decoding, requantisation,
// middle/side and intensity stereo, reordering, alias reduction, the
// inverse transforms with overlap-add and frequency inversion. A frame
// becomes one (MPEG-2 and 2.5) or two granules of 18 slots of 32 subband
// samples per channel.
#pragma once
#include <cstdint>

struct MpegFrameHeader {
    int version = 0;    // 0 MPEG-1, 1 MPEG-2, 2 MPEG 2.5
    int layer = 0;      // 0 Layer I, 1 Layer II, 2 Layer III
    int protection = 0; // 1: a CRC follows the header
    int bitRateIndex = 0;
    int frequencyIndex = 0;
    int padding = 0;
    int mode = 0;       // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int modeExtension = 0;
    int Channels() const { return mode == 3 ? 1 : 2; }
};

class MpegLayer3 {
public:
    MpegLayer3();
    // Empties the reservoir (its bytes become zero) and the overlap.
    void Reset();
    // Decodes a frame: body holds the bytes after the header (and CRC).
    // out[granule][channel][slot][subband]; the granule count (1 or 2),
    // 0 when the frame is too short for its side information.
    int DecodeFrame(const MpegFrameHeader& header, const uint8_t* body, int bodyBytes,
                    float (*out)[2][18][32]);
    // One granule from the stored overlap alone, which empties it.
    void Flush(int channels, float (*out)[18][32]);
    // Only the reservoir: the frame's main data is kept, nothing decoded.
    void Prime(const MpegFrameHeader& header, const uint8_t* body, int bodyBytes);
    // Line gains applied before the inverse transform (null: off).
    void SetEqualiser(const float* gains576);

private:
    struct Granule {
        int part23Length, bigValues, globalGain, scalefacCompress;
        int windowSwitching, blockType, mixed;
        int tableSelect[3], subblockGain[3];
        int region1Start, region2Start;
        int preflag, scalefacScale, count1Table;
    };
    struct SideInfo {
        int mainDataBegin;
        int scfsi[2][4];
        Granule gr[2][2];
    };
    bool ReadSideInfo(const MpegFrameHeader& h, const uint8_t* body, int bytes, SideInfo* si, int* sideBytes);
    int AppendMainData(const uint8_t* data, int bytes);
    void DecodeGranule(const MpegFrameHeader& h, SideInfo& si, int gr, float (*out)[18][32]);
    // Scale factors of MPEG-1 (sf[sfb] long, sfShort[sfb][window]).
    void ReadScalefactorsV1(const Granule& g, int ch, int gr, const SideInfo& si);
    void ReadScalefactorsV2(Granule& g, int ch, bool intensityRight);
    // Long bands of a mixed block before its short ones.
    int MixedLongBands() const { return m_nBandSet < 3 ? 8 : 6; }
    // Huffman lines into m_xr[ch] as signed |x|^(4/3); the count of lines
    // up to the last non-zero one.
    int ReadHuffman(const Granule& g, int ch, int64_t part3End);
    void Requantise(const Granule& g, int ch, int nonZero);
    void Stereo(const MpegFrameHeader& h, const Granule& g, int nonZero[2]);
    void Hybrid(const Granule& g, int ch, int nonZero, float (*out)[32]);

    // Reservoir: 512 bytes before the current frame's main data, then it.
    uint8_t m_reservoir[512 + 2048 + 64];
    int m_nMainBytes = 0;
    // Bits of the reservoir being read.
    int64_t m_nBit = 0;
    int64_t m_nBitEnd = 0;

    int m_nBandSet = 0;  // version * 3 + frequency index
    // Scale factors, long [22] and short [13][3], per channel.
    int m_sfLong[2][22];
    int m_sfShort[2][13][3];
    int m_slenOf[2][40];  // MPEG-2: bits of each coded scale factor (intensity limit)
    int m_intensityScale = 0;
    alignas(16) float m_xr[2][576];
    alignas(16) float m_overlap[2][32][18];
    bool m_bEqualiser = false;
    float m_eqLong[576];
    float m_eqShort[192];
};
