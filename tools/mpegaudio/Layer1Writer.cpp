/*
 * Codes PCM in blocks of 384 samples per channel, each block becoming one frame. A block is split
 * into 32 subbands of 12 samples, each subband gets a scale factor from its peak, and the frame's
 * bits are shared out by loudness. Then header, allocations, scale factors and samples are packed
 * in that order. The filter history of each channel and the padding remainder carry over from
 * block to block, so blocks must be coded in sequence.
 */
#include "tools/mpegaudio/Layer1Writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plugins/cinevox/MpegSynthesis.h"

namespace mpegaudio {

namespace {

const int kRateKbit[2][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                              {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}};

// Packs values highest bit first. A byte reaches out only when full; count tells how many bits
// still wait in acc.
struct BitWriter {
    std::string out;
    uint32_t acc = 0;
    int count = 0;
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            acc = acc << 1 | ((value >> i) & 1);
            if (++count == 8) {
                out.push_back(char(acc));
                acc = 0;
                count = 0;
            }
        }
    }
};

// The analysis filter bank: 32 new samples in, 32 subband samples out.
class Analysis {
public:
    Analysis() {
        const float* w = MpegSynthesis::Window();
        // The analysis window is the synthesis one over 32, in the same
        // sign arrangement, for samples in 16-bit units.
        for (int n = 0; n < 512; ++n)
            m_window[n] = ((n / 64) & 1 ? -w[n] : w[n]) / 32.0 / 32768.0 / 32768.0;
        for (int k = 0; k < 32; ++k)
            for (int i = 0; i < 64; ++i)
                m_matrix[k][i] = std::cos((2 * k + 1) * (i - 16) * M_PI / 64.0);
    }
    // Each call depends on the 480 samples before it, so a channel needs its own object and calls
    // in time order.
    void Run(const double* in32, double* out) {
        // Newest samples first.
        std::copy_backward(m_fifo, m_fifo + 480, m_fifo + 512);
        for (int i = 0; i < 32; ++i)
            m_fifo[i] = in32[31 - i];
        double y[64] = {};
        // Moving i by 64 merely flips the sign of the cosine, which the window's signs absorb.
        // Samples 64 apart can thus be summed first, leaving 64 products per subband instead of
        // 512.
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 8; ++j)
                y[i] += m_window[i + 64 * j] * m_fifo[i + 64 * j];
        for (int k = 0; k < 32; ++k) {
            double s = 0;
            for (int i = 0; i < 64; ++i)
                s += m_matrix[k][i] * y[i];
            out[k] = s;
        }
    }

private:
    double m_fifo[512] = {};
    double m_window[512];
    double m_matrix[32][64];
};

}  // namespace

std::string WriteLayer1(const int16_t* pcm, size_t frames, int channels, int rate, int bitRateIndex) {
    static const int kRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};
    int version = -1, frequencyIndex = -1;
    for (int v = 0; v < 2; ++v)
        for (int f = 0; f < 3; ++f)
            if (kRates[v][f] == rate) {
                version = v;
                frequencyIndex = f;
            }
    if (version < 0 || (channels != 1 && channels != 2) || bitRateIndex < 1 || bitRateIndex > 14)
        return std::string();
    const int bitRate = kRateKbit[version][bitRateIndex] * 1000;
    std::vector<double> scales(64);
    // Each step divides by the cube root of 2: index 0 is 2.0, index 3 is 1.0. Entry 63 stays
    // unused.
    for (int n = 0; n < 63; ++n)
        scales[size_t(n)] = std::pow(2.0, 1.0 - n / 3.0);
    Analysis analysis[2];
    BitWriter w;
    // Rounds up: 385 samples make two blocks, and none make an empty stream.
    const size_t blocks = (frames + 383) / 384;
    int64_t rest = 0;  // padding accumulator
    for (size_t block = 0; block < blocks; ++block) {
        double sb[2][12][32];
        for (int ch = 0; ch < channels; ++ch)
            for (int s = 0; s < 12; ++s) {
                double in[32];
                for (int i = 0; i < 32; ++i) {
                    const size_t at = block * 384 + size_t(s) * 32 + size_t(i);
                    in[i] = at < frames ? pcm[at * size_t(channels) + size_t(ch)] : 0;
                }
                analysis[ch].Run(in, sb[ch][s]);
            }
        // Frame size with padding as the rate needs it.
        const int64_t slotsTimesRate = int64_t(12) * bitRate;
        int padding = 0;
        // Sizes count in slots of 4 bytes, and the remainders add up until they fill one more. At
        // 44100 Hz and 128 kbit/s, 1536000 / 44100 is 34 with 36600 over: the first frame has 136
        // bytes, the second reaches 73200, is padded to 140 and leaves 29100.
        rest += slotsTimesRate % rate;
        if (rest >= rate) {
            rest -= rate;
            padding = 1;
        }
        const int frameBytes = int((slotsTimesRate / rate + padding) * 4);
        int scale[2][32] = {};
        int alloc[2][32] = {};
        for (int ch = 0; ch < channels; ++ch)
            for (int k = 0; k < 32; ++k) {
                double peak = 0;
                for (int s = 0; s < 12; ++s)
                    peak = std::max(peak, std::fabs(sb[ch][s][k]));
                // Searches from the smallest scale upwards for the first that covers the peak: 0.9
                // stops at index 3 (1.0), as index 4 is about 0.79. A peak above 2.0 ends at 0.
                int n = 62;
                while (n > 0 && scales[size_t(n)] < peak)
                    --n;
                scale[ch][k] = n;
            }
        // What remains after the 32-bit header and the 4-bit allocations: 136 bytes in mono leave
        // 928 bits.
        int budget = frameBytes * 8 - 32 - 4 * 32 * channels;
        for (;;) {
            int bestCh = -1, bestK = -1;
            double best = -1e9;
            for (int ch = 0; ch < channels; ++ch)
                for (int k = 0; k < 32; ++k) {
                    if (alloc[ch][k] >= 14)
                        continue;
                    // The first step gives 2 bits to each of 12 samples and also pays for the
                    // 6-bit scale factor, 30 in all; later steps add one bit per sample.
                    const int cost = alloc[ch][k] ? 12 : 12 * 2 + 6;
                    if (cost > budget)
                        continue;
                    // Each step already granted lowers the level by 6.02 dB, so the bits move on
                    // to other subbands.
                    const double level = 20 * std::log10(scales[size_t(scale[ch][k])] + 1e-9) - 6.02 * alloc[ch][k];
                    if (level > best) {
                        best = level;
                        bestCh = ch;
                        bestK = k;
                    }
                }
            // A silent subband sits at about -118 dB, so it gets no bits even when some are left.
            if (bestCh < 0 || best < -100)
                break;
            // The cost must be taken before the allocation changes, as it depends on whether this
            // is the first step.
            budget -= alloc[bestCh][bestK] ? 12 : 30;
            alloc[bestCh][bestK] += alloc[bestCh][bestK] ? 1 : 1;
        }
        const size_t start = w.out.size();
        w.Put(0xFFF, 12);
        w.Put(version == 0 ? 1 : 0, 1);
        w.Put(3, 2);  // Layer I
        w.Put(1, 1);  // no CRC
        w.Put(uint32_t(bitRateIndex), 4);
        w.Put(uint32_t(frequencyIndex), 2);
        w.Put(uint32_t(padding), 1);
        w.Put(0, 1);
        w.Put(channels == 1 ? 3 : 0, 2);
        w.Put(0, 2);
        w.Put(0, 4);
        for (int k = 0; k < 32; ++k)
            for (int ch = 0; ch < channels; ++ch)
                w.Put(uint32_t(alloc[ch][k]), 4);
        for (int k = 0; k < 32; ++k)
            for (int ch = 0; ch < channels; ++ch)
                if (alloc[ch][k])
                    w.Put(uint32_t(scale[ch][k]), 6);
        for (int s = 0; s < 12; ++s)
            for (int k = 0; k < 32; ++k)
                for (int ch = 0; ch < channels; ++ch) {
                    const int a = alloc[ch][k];
                    if (!a)
                        continue;
                    const int bits = a + 1;
                    const double levels = double((1 << bits) - 1);
                    const double fraction = sb[ch][s][k] / scales[size_t(scale[ch][k])];
                    // The middle code (1 << a) - 1 stands for zero. With a = 1 the codes are 0 to
                    // 2: fraction 0 gives 1, and fraction 1 rounds to 3 and is clamped to 2, which
                    // keeps the all-ones code out of the stream.
                    long raw = std::lround(fraction * levels / 2.0 + (1 << a) - 1);
                    raw = std::max(0L, std::min(raw, long((1 << bits) - 2)));
                    w.Put(uint32_t(raw), bits);
                }
        // Zeros fill the unspent bits and complete the last byte, so the next frame starts on a
        // byte boundary.
        while (w.out.size() - start < size_t(frameBytes) || w.count)
            w.Put(0, 1);
    }
    return w.out;
}

}  // namespace mpegaudio
