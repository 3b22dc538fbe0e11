/*
 * Decodes MPEG audio frames of Layers I, II and III from an input stream into interleaved 16-bit
 * or float samples, which callers read as a stream. Work goes in units of 1152 samples per channel
 * before downsampling: NextFrame finds frames in the input buffer, the layer's decoder fills 36
 * slots of 32 subbands, and ProcessAndSynthesise turns those into samples. The first frame becomes
 * the reference that fixes the unit size and channels, so Open decodes one unit before it can
 * report a format or a size. RawRead and RawPeek hand out the unit buffer. RawSeek works from an
 * estimated byte offset and decodes some earlier frames to rebuild the decoder state.
 */
#include "plugins/cinevox/MpegAudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugins/cinevox/MpegAudioTables.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kInSize = 16384;
constexpr int kInPad = 64;
// The largest unit: 1152 samples, two channels, four-byte floats, 9216 bytes. Open allocates this
// much because the real unit size is known only after the first frame.
constexpr int kMaxUnitBytes = 1152 * 2 * 4;
// The matrix that changes nothing; DoControl treats an equal one as no matrix. Entries 0, 1, 3 and
// 4 map stereo to stereo, 6 and 7 weigh the downmix, 2 and 5 scale the two copies of a duplicated
// channel, and 8 scales mono.
const float kNeutral[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};

// Bits of a frame, high bit first; reads past the limit give zeros. The
// buffer has padding, so eight bytes can always be looked at.
struct FrameBits {
    const uint8_t* data;
    int64_t pos;
    int64_t limit;
    // Loads eight bytes as a big-endian word, shifts out the bits already used and keeps the top
    // n. With pos 5 and n 4 it shifts left by 5 and right by 60, which leaves bits 5 to 8. The
    // load leaves at least 57 usable bits, so n up to 32 fits.
    uint32_t Get(int n) {
        // A zero width must return here, since a shift by 64 is undefined.
        if (n <= 0)
            return 0;
        if (pos + n > limit) {
            // Moving to the limit makes later reads of one or more bits give zero too, so a
            // truncated frame cannot pick up bits from the middle of a field.
            pos = limit;
            return 0;
        }
        uint64_t v;
        std::memcpy(&v, data + (pos >> 3), 8);
        v = __builtin_bswap64(v);
        const uint32_t out = uint32_t((v << (pos & 7)) >> (64 - n));
        pos += n;
        return out;
    }
};

// The ungrouping table of a Layer II class of 3, 5 or 9 levels: three
// samples per code word (words past the last group give what division
// gives).
const uint8_t* DegroupTable(int levels) {
    // A code word holds three base-levels digits, lowest first. For 3 levels, code 14 gives 14 % 3
    // = 2, then 4 % 3 = 1, then 1: samples 2, 1, 1. The row counts are powers of two, so a code
    // masked to 5, 7 or 10 bits stays inside its table.
    struct Tables {
        uint8_t three[32][3], five[128][3], nine[1024][3];
        Tables() {
            Fill(three, 3, 32);
            Fill(five, 5, 128);
            Fill(nine, 9, 1024);
        }
        static void Fill(uint8_t (*t)[3], int levels, int count) {
            for (int c = 0; c < count; ++c) {
                int rest = c;
                for (int j = 0; j < 3; ++j) {
                    t[c][j] = uint8_t(rest % levels);
                    rest /= levels;
                }
            }
        }
    };
    static const Tables tables;
    if (levels == 3)
        return &tables.three[0][0];
    if (levels == 5)
        return &tables.five[0][0];
    return &tables.nine[0][0];
}

// The limits come before the conversion because converting a float outside the range of int16_t is
// undefined.
int16_t ToSample(float x) {
    if (x >= 32767.0f)
        return 32767;
    if (x <= -32768.0f)
        return -32768;
    return int16_t(x);  // toward zero
}

}  // namespace

MpegAudioDecoder::MpegAudioDecoder() {
    // Scale factors fall by a third of a power of two per step: index 0 is 2.0, 3 is 1.0 and 6 is
    // 0.5. Index 63 is set to zero, so all 64 values of a six-bit field can be looked up.
    for (int n = 0; n < 63; ++n)
        m_fScale[n] = float(std::pow(2.0, 1.0 - n / 3.0));
    m_fScale[63] = 0.0f;
    for (int n = 0; n < 17; ++n)
        m_fFactor[n] = float(2.0 / (std::pow(2.0, n + 1) - 1.0));
}

MpegAudioDecoder::~MpegAudioDecoder() { Close(); }

// Lets go of the input without closing it; the input belongs to the caller. Dropping the reference
// lets the next Open take a stream of another format.
int MpegAudioDecoder::Close() {
    m_pInput = nullptr;
    m_pIn.reset();
    m_pUnit.reset();
    m_pLayer3.reset();
    m_nInFill = 0;
    m_nInBit = 0;
    m_nUnitBytes = m_nUnitFill = m_nUnitOff = 0;
    m_nUnitsOut = 0;
    m_bEnd = false;
    m_bHaveReference = false;
    return MediaStream::Close();
}

// Needs four readable bytes at p. The result in h counts only when true is returned, as a refusal
// may leave it untouched or partly filled. The bytes FF FB 90 give version 0, layer 2 (which is
// Layer III, counted from 0), no check word, bit rate index 9 and frequency index 0.
bool MpegAudioDecoder::ParseHeader(const uint8_t* p, MpegFrameHeader* h) const {
    if (p[0] != 0xFF || p[1] < 0xE0)
        return false;
    static const int kVersion[4] = {2, -1, 1, 0};
    static const int kLayer[4] = {-1, 2, 1, 0};
    const int version = kVersion[(p[1] >> 3) & 3];
    const int layer = kLayer[(p[1] >> 1) & 3];
    // Version 2, the quarter sampling rates, is taken with Layer III only.
    if (version < 0 || layer < 0 || (version == 2 && layer != 2))
        return false;
    h->version = version;
    h->layer = layer;
    h->protection = (p[1] & 1) ? 0 : 1;
    h->bitRateIndex = p[2] >> 4;
    h->frequencyIndex = (p[2] >> 2) & 3;
    h->padding = (p[2] >> 1) & 1;
    h->mode = p[3] >> 6;
    h->modeExtension = (p[3] >> 4) & 3;
    // The free format (index 0) and the reserved values are refused.
    return h->frequencyIndex != 3 && h->bitRateIndex >= 1 && h->bitRateIndex <= 14;
}

// Bit rate and stereo mode may change from frame to frame. Version, layer, frequency and mono or
// not must match the reference, because the unit size, channel counts and synthesis were set up
// from it. The test also weeds out false syncs in the data.
bool MpegAudioDecoder::Accepts(const MpegFrameHeader& h) const {
    if (!m_bHaveReference)
        return true;
    return h.version == m_Ref.version && h.layer == m_Ref.layer && h.frequencyIndex == m_Ref.frequencyIndex &&
           (h.mode == 3) == (m_Ref.mode == 3);
}

int MpegAudioDecoder::FrameBytes(const MpegFrameHeader& h) const {
    const int64_t rate = int64_t(mpa::kBitRate[h.version ? 1 : 0][h.layer][h.bitRateIndex]) * 1000;
    const int64_t fs = mpa::kFrequency[h.frequencyIndex] >> h.version;
    if (h.layer == 0)
        return int((12 * rate / fs + h.padding) * 4);
    if (h.layer == 2 && h.version != 0)
        return int(72 * rate / fs + h.padding);
    return int(144 * rate / fs + h.padding);
}

// Checks that a frame header stands at the very start and sets m_nProbeKbit, from which
// SetUpFormat estimates sizes. It only peeks, so the first frame is still there for Refill. An
// input that cannot seek gets a read buffer for this when it has less than four bytes of one.
bool MpegAudioDecoder::Probe() {
    const bool seekable = m_pInput->Flags() & kStreamSeekable;
    if (seekable)
        m_pInput->Seek(0);
    else if (m_pInput->Control(kCtlReadBuffer) < 4)
        m_pInput->Control(kCtlSetReadBuffer, nullptr, 4096);
    uint8_t head[4];
    MpegFrameHeader h;
    if (m_pInput->Peek(head, 4) < 4 || !ParseHeader(head, &h))
        return false;
    m_nProbeKbit = mpa::kBitRate[h.version ? 1 : 0][h.layer][h.bitRateIndex];
    if (!seekable || h.layer != 2)
        return true;
    // The mean rate of the first frames estimates the length of a
    // variable-rate stream. A stream shorter than eight frames is measured
    // on what it has.
    int64_t sum = 0, count = 0, at = 0;
    // Walks from header to header by FrameBytes. Five frames of 128 and three of 160 kbit/s give
    // 1120 / 8 = 140. A position without a Layer III header refuses the stream.
    for (int k = 0; k < 8; ++k) {
        m_pInput->Seek(at);
        if (m_pInput->Peek(head, 4) < 4)
            break;
        MpegFrameHeader next;
        if (!ParseHeader(head, &next) || next.layer != 2)
            return false;
        sum += mpa::kBitRate[next.version ? 1 : 0][next.layer][next.bitRateIndex];
        ++count;
        at += FrameBytes(next);
    }
    m_nProbeKbit = int(sum / std::max<int64_t>(count, 1));
    // The walk moved the input, and decoding has to begin at the first frame.
    m_pInput->Seek(0);
    return true;
}

// Returns 0, or -1 with the decoder closed again. The input is not owned and must stay alive until
// Close, since later reads and seeks go on using it.
int MpegAudioDecoder::Open(MediaStream* input, int* rate, int* stereo, int sixteenBits, int downsampling,
                           int channelRequest) {
    Close();
    if (!input || !(input->Flags() & kStreamReadable))
        return -1;
    m_pInput = input;
    m_pIn.reset(new uint8_t[kInSize + kInPad]());
    m_pUnit.reset(new uint8_t[kMaxUnitBytes]());
    // NextFrame refills when no more than this many bytes are unread. The buffer never holds more
    // than kInSize, so for an input that cannot seek it tries to refill before each frame until
    // the input ends.
    m_nThreshold = (input->Flags() & kStreamSeekable) ? 2048 : kInSize;
    m_nDownsampling = std::max(0, std::min(2, downsampling));
    m_nBytesPerSample = sixteenBits ? 2 : 4;
    m_nRequest = channelRequest;
    m_fGain = 1.0f;
    m_bMatrix = false;
    m_bEqualiser = false;
    m_bInputDone = false;
    // DecodeUnit calls SetUpFormat at the first frame, so the unit size, frequency and channels
    // used below are valid only after it has succeeded.
    if (!Probe() || !DecodeUnit(m_pUnit.get())) {
        Close();
        return -1;
    }
    // The unit just decoded is kept as the first data to be read. m_nUnitsOut is one more than the
    // number of the unit in the buffer, a rule RawSeek relies on.
    m_nUnitFill = m_nUnitBytes;
    m_nUnitOff = 0;
    m_nUnitsOut = 1;
    const bool seekable = input->Flags() & kStreamSeekable;
    // The size is an estimate from the probed bit rate, and 0 for an input that cannot seek.
    SetOpen(kStreamReadable | (seekable ? kStreamSeekable : 0), int64_t(m_nUnitBytes) * m_nEstimatedUnits);
    // Reading and seeking back could cross a unit boundary and cost a reposition of the input plus
    // several decoded frames, so peeks are served from the unit buffer.
    SetPeekThrough(true);
    if (rate)
        *rate = m_nFrequency >> m_nDownsampling;
    if (stereo)
        *stereo = m_nOutChannels == 2;
    return 0;
}

// Runs once per Open, from DecodeUnit at the first frame, and needs m_nProbeKbit and the input in
// place. Request 1 asks for mono, 2 for stereo and -2 for stereo made of a downmix; other values
// keep the stream's channels.
void MpegAudioDecoder::SetUpFormat(const MpegFrameHeader& h) {
    m_nFrequency = mpa::kFrequency[h.frequencyIndex] >> h.version;
    m_nStreamChannels = h.Channels();
    const bool stereoStream = m_nStreamChannels == 2;
    switch (m_nRequest) {
    case 1: m_nOutChannels = 1; break;
    case 2:
    case -2: m_nOutChannels = 2; break;
    default: m_nOutChannels = m_nStreamChannels; break;
    }
    m_bDownmix = stereoStream && (m_nRequest == 1 || m_nRequest == -2);
    m_bDuplicate = m_nOutChannels == 2 && (!stereoStream || m_bDownmix);
    // When both outputs carry the same signal, or there is one output, a single synthesis does;
    // the copy is made when samples are written.
    m_nSynthChannels = m_bDownmix || m_bDuplicate || !stereoStream ? 1 : 2;
    m_nUnitBytes = (1152 >> m_nDownsampling) * m_nOutChannels * m_nBytesPerSample;
    m_nFramesPerUnit = h.layer == 0 ? 3 : (h.layer == 2 && h.version != 0 ? 2 : 1);
    m_nSlotSize = h.layer == 0 ? 4 : 1;
    const int64_t rate = int64_t(m_nProbeKbit) * 1000;
    const int64_t perUnit = (h.layer == 0 ? 36 : 144) * rate;
    // The mean unit length in slots, kept as a whole part and a remainder over the frequency so
    // that no fraction is lost. At 128 kbit/s and 44100 Hz, 18432000 splits into 417 and 42300.
    m_nUnitInteger = perUnit / m_nFrequency;
    m_nUnitRemainder = perUnit % m_nFrequency;
    m_nEstimatedUnits = 0;
    if (m_pInput->Flags() & kStreamSeekable) {
        // Divides the input size by the mean unit length and rounds to nearest. With the numbers
        // above, 417959 bytes give 417960 * 44100 / 18432000, which rounds to 1000 units.
        const double denominator = double(m_nSlotSize) * (double(m_nFrequency) * m_nUnitInteger + m_nUnitRemainder);
        if (denominator > 0)
            m_nEstimatedUnits = int64_t(std::floor(double(m_pInput->Size() + m_nSlotSize) * m_nFrequency / denominator + 0.5));
    }
    m_nPrimingFrames = 0;
    if (h.layer == 2) {
        // Layer III frames can draw on data carried by earlier ones, so a seek has to start some
        // frames ahead, and more of them when frames are small. A 417-byte frame gives 510 / 379 +
        // 3 = 4, a 104-byte frame 510 / 66 + 3 = 10.
        const int64_t frameBytes = (h.version == 0 ? 144 : 72) * rate / m_nFrequency;
        m_nPrimingFrames = int((h.version == 0 ? 510 : 254) / std::max<int64_t>(1, frameBytes - 38) + 3);
        if (!m_pLayer3)
            m_pLayer3 = std::make_unique<MpegLayer3>();
    }
    for (MpegSynthesis& s : m_Synth)
        s.Reset(m_nDownsampling);
}

// Moves the unread bytes to the front and reads behind them. Offsets into the buffer taken before
// the call no longer hold, which is why NextFrame starts its loop again after each refill. The
// position must be on a byte boundary, as its bit part is dropped.
void MpegAudioDecoder::Refill() {
    const int at = int(m_nInBit >> 3);
    const int unread = std::max(0, m_nInFill - at);
    if (unread > 0 && at > 0)
        std::memmove(m_pIn.get(), m_pIn.get() + at, size_t(unread));
    m_nInFill = unread;
    m_nInBit = 0;
    bool first = true;
    // Reads at least once, then goes on only while fewer than 2048 bytes are there, so an input
    // that delivers small pieces is not made to fill the whole buffer. A read that gives nothing
    // marks the input as done until InputAtFrame clears the mark.
    while (!m_bInputDone && m_nInFill < kInSize && (first || m_nInFill < 2048)) {
        const int64_t got = m_pInput->Read(m_pIn.get() + m_nInFill, kInSize - m_nInFill);
        if (got <= 0) {
            m_bInputDone = true;
            break;
        }
        m_nInFill += int(got);
        first = false;
    }
    // Clears what is left of older data, so that bit reads beyond the fill see zeros.
    std::memset(m_pIn.get() + m_nInFill, 0, size_t(kInSize + kInPad - m_nInFill));
}

// Finds the next acceptable frame and moves the position past it before its body is decoded. The
// body stays in the buffer only until the next call, which may refill. False means that the input
// has ended.
bool MpegAudioDecoder::NextFrame(MpegFrameHeader* header, int* bodyAt, int* bodyBytes) {
    for (;;) {
        m_nInBit = (m_nInBit + 7) & ~int64_t(7);
        if (m_nInFill - (m_nInBit >> 3) <= m_nThreshold && !m_bInputDone)
            Refill();
        const uint8_t* in = m_pIn.get();
        int i = int(m_nInBit >> 3);
        // The threshold is at least 2048 and Refill reads until it has that much or the input is
        // done, so fewer than four bytes here mean the end.
        if (m_nInFill - i < 4)
            return false;
        while (i + 1 < m_nInFill && !(in[i] == 0xFF && in[i + 1] >= 0xE0))
            ++i;
        if (i + 1 >= m_nInFill) {
            // No sync here: keep the last byte, which may start one.
            m_nInBit = int64_t(m_nInFill - 1) * 8;
            if (m_bInputDone)
                return false;
            Refill();
            continue;
        }
        // In a run of sync pairs the last 0xFF starts the frame; but a
        // Layer I header without CRC at the top bit rate is itself such a
        // run (FF FF Ex), so the first is taken when the last is refused.
        const int firstSync = i;
        while (i + 2 < m_nInFill && in[i + 1] == 0xFF && in[i + 2] >= 0xE0)
            ++i;
        if (m_nInFill - i < 4) {
            m_nInBit = int64_t(i) * 8;
            if (m_bInputDone)
                return false;
            Refill();
            continue;
        }
        MpegFrameHeader h;
        if (!ParseHeader(in + i, &h) || !Accepts(h)) {
            if (i == firstSync || !ParseHeader(in + firstSync, &h) || !Accepts(h)) {
                // Goes past the refused sync pair only; the length in a false header says nothing
                // about where the next frame starts.
                m_nInBit = int64_t(i + 2) * 8;
                continue;
            }
            i = firstSync;
        }
        const int frame = FrameBytes(h);
        // A frame already at offset 0 is not refilled for again, so this step cannot repeat
        // without end.
        if (i + frame > m_nInFill && !m_bInputDone && i > 0) {
            // Bring the whole frame into the buffer first.
            m_nInBit = int64_t(i) * 8;
            Refill();
            continue;
        }
        // The two bytes of the check word are stepped over and not compared.
        const int at = i + 4 + (h.protection ? 2 : 0);
        *header = h;
        *bodyAt = at;
        *bodyBytes = std::max(0, std::min(frame - (at - i), kInSize - at));
        m_nInBit = int64_t(std::min(i + frame, kInSize)) * 8;
        return true;
    }
}

// Fills 12 slots from firstSlot on; DecodeUnit calls it for three frames per unit. Allocations,
// scale factors and samples must be read in this order, since each part's layout depends on the
// one before.
void MpegAudioDecoder::Layer1Frame(const MpegFrameHeader& h, int bodyAt, float (*slots)[36][32], int firstSlot) {
    const int channels = h.Channels();
    const int frame = FrameBytes(h);
    FrameBits b{m_pIn.get(), int64_t(bodyAt) * 8, int64_t(std::min(bodyAt + frame, kInSize)) * 8};
    // In joint stereo the subbands from 4, 8, 12 or 16 upward are shared by both channels; in the
    // other modes nothing is shared.
    const int bound = h.mode == 1 ? (h.modeExtension + 1) * 4 : 32;
    int alloc[2][32] = {};
    int scale[2][32] = {};
    for (int sb = 0; sb < 32; ++sb)
        for (int ch = 0; ch < channels; ++ch) {
            if (sb >= bound && ch == 1) {
                alloc[1][sb] = alloc[0][sb];
                continue;
            }
            const int a = int(b.Get(4));
            alloc[ch][sb] = a == 15 ? 0 : a;  // 15 is not allowed
        }
    for (int sb = 0; sb < 32; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (alloc[ch][sb])
                scale[ch][sb] = int(b.Get(6));
    for (int s = 0; s < 12; ++s) {
        for (int sb = 0; sb < 32; ++sb) {
            // Above the bound one sample serves both channels, each with
            // its own scale factor.
            const int readFor = sb >= bound ? 1 : channels;
            float fraction[2] = {0.0f, 0.0f};
            for (int ch = 0; ch < readFor; ++ch) {
                const int a = alloc[ch][sb];
                // An allocation a means a + 1 bits, centred by taking off 2^a - 1. For a = 3, code
                // 14 becomes 7 and then 7 * 2/15, about 0.93, before the scale factor.
                if (a)
                    fraction[ch] = float(int(b.Get(a + 1)) - (1 << a) + 1) * m_fFactor[a];
            }
            if (readFor == 1)
                fraction[1] = fraction[0];
            for (int ch = 0; ch < channels; ++ch)
                slots[ch][firstSlot + s][sb] = alloc[ch][sb] ? fraction[ch] * m_fScale[scale[ch][sb]] : 0.0f;
        }
    }
}

// Fills all 36 slots from one frame. Only subbands with a class are written; the others keep the
// zeros that DecodeUnit put there. A class of -1 means that the subband has no samples.
void MpegAudioDecoder::Layer2Frame(const MpegFrameHeader& h, int bodyAt, float (*slots)[36][32]) {
    const int channels = h.Channels();
    const int frame = FrameBytes(h);
    FrameBits b{m_pIn.get(), int64_t(bodyAt) * 8, int64_t(std::min(bodyAt + frame, kInSize)) * 8};
    const int kbit = mpa::kBitRate[h.version ? 1 : 0][1][h.bitRateIndex];
    const mpa::Layer2Table& table = mpa::Layer2TableFor(h.version, h.frequencyIndex, h.version ? kbit : kbit / channels);
    const int limit = table.subbands;
    // The table may code fewer subbands than the joint stereo bound, so the bound is held to the
    // limit.
    const int bound = std::min(h.mode == 1 ? (h.modeExtension + 1) * 4 : limit, limit);
    int cls[2][32];
    int scfsi[2][32] = {};
    int scale[2][32][3] = {};
    for (int sb = 0; sb < 32; ++sb)
        cls[0][sb] = cls[1][sb] = -1;
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch) {
            // A shared subband has one allocation in the stream but still gets selectors and scale
            // factors for each channel.
            if (sb >= bound && ch == 1) {
                cls[1][sb] = cls[0][sb];
                continue;
            }
            const int a = int(b.Get(table.bits[sb]));
            cls[ch][sb] = table.classes[sb][a & 15];
        }
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (cls[ch][sb] >= 0)
                scfsi[ch][sb] = int(b.Get(2));
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch) {
            if (cls[ch][sb] < 0)
                continue;
            int* s = scale[ch][sb];
            // The selector says which of the three parts of the frame share a scale factor. With
            // selector 1, the codes 6 and 9 become 6, 6, 9; with selector 3 they become 6, 9, 9.
            switch (scfsi[ch][sb]) {
            case 0:
                s[0] = int(b.Get(6));
                s[1] = int(b.Get(6));
                s[2] = int(b.Get(6));
                break;
            case 1:
                s[0] = s[1] = int(b.Get(6));
                s[2] = int(b.Get(6));
                break;
            case 2: s[0] = s[1] = s[2] = int(b.Get(6)); break;
            default:
                s[0] = int(b.Get(6));
                s[1] = s[2] = int(b.Get(6));
                break;
            }
        }
    // Per class: 2 / levels, and the middle level.
    static const struct ClassFactors {
        // A sample is (code - half) * step. For 3 levels half is 1 and step 2/3, so codes 0, 1 and
        // 2 become -2/3, 0 and 2/3.
        float step[17], half[17];
        ClassFactors() {
            for (int c = 0; c < 17; ++c) {
                step[c] = 2.0f / float(mpa::kLayer2Classes[c].levels);
                half[c] = float(mpa::kLayer2Classes[c].levels - 1) * 0.5f;
            }
        }
    } kFactors;
    // What each coded subband needs while its samples are read: the bits
    // of a code word or sample, the ungrouping table (null: not grouped),
    // the middle level, and each channel's factor per part of the frame.
    struct Coded {
        int sb, bits;
        const uint8_t* groups;
        uint32_t groupMask;
        float half;
        bool shared;
        float factor[2][3];
    };
    // One list per channel in rising subband order, built once so that the sample loop does no
    // table lookups. A shared subband is entered for the left channel only.
    Coded coded[2][32];
    int count[2] = {0, 0};
    for (int sb = 0; sb < limit; ++sb) {
        const int readFor = sb >= bound ? 1 : channels;
        for (int ch = 0; ch < readFor; ++ch) {
            const int c = cls[ch][sb];
            if (c < 0)
                continue;
            const mpa::Layer2Class& q = mpa::kLayer2Classes[c];
            Coded& k = coded[ch][count[ch]++];
            k.sb = sb;
            k.bits = q.groupBits ? q.groupBits : q.sampleBits;
            k.groups = q.groupBits ? DegroupTable(q.levels) : nullptr;
            k.groupMask = (1u << q.groupBits) - 1;
            k.half = kFactors.half[c];
            k.shared = readFor == 1 && channels == 2;
            for (int part = 0; part < 3; ++part) {
                k.factor[0][part] = kFactors.step[c] * m_fScale[scale[ch][sb][part]];
                k.factor[1][part] = k.shared ? kFactors.step[c] * m_fScale[scale[1][sb][part]] : 0.0f;
            }
        }
    }
    // The samples come subband by subband, channel by channel, in three
    // at a time for each of the twelve granules.
    int next[2];
    for (int gr = 0; gr < 12; ++gr) {
        // Each of the three scale factors covers four granules, 0 to 3, 4 to 7 and 8 to 11.
        const int part = gr / 4;
        next[0] = next[1] = 0;
        for (int sb = 0; sb < limit; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                // Steps through the lists in the order of the stream. A subband without samples,
                // or the right side of a shared one, is not at the head of its list and so takes
                // no bits.
                if (next[ch] >= count[ch] || coded[ch][next[ch]].sb != sb)
                    continue;
                const Coded& k = coded[ch][next[ch]++];
                float v[3];
                if (k.groups) {
                    const uint8_t* d = k.groups + 3 * (b.Get(k.bits) & k.groupMask);
                    v[0] = float(d[0]) - k.half;
                    v[1] = float(d[1]) - k.half;
                    v[2] = float(d[2]) - k.half;
                } else {
                    v[0] = float(b.Get(k.bits)) - k.half;
                    v[1] = float(b.Get(k.bits)) - k.half;
                    v[2] = float(b.Get(k.bits)) - k.half;
                }
                const float f = k.factor[0][part];
                // Rows are 32 floats long, so offsets 32 and 64 reach the same subband in the next
                // two slots.
                float* out = &slots[ch][gr * 3][sb];
                out[0] = v[0] * f;
                out[32] = v[1] * f;
                out[64] = v[2] * f;
                if (k.shared) {
                    const float g = k.factor[1][part];
                    float* right = &slots[1][gr * 3][sb];
                    right[0] = v[0] * g;
                    right[32] = v[1] * g;
                    right[64] = v[2] * g;
                }
            }
        }
    }
}

// Writes m_nUnitBytes to out. When the input ends, the call that notices it still returns true,
// with the slots it could not fill silent or, for Layer III, taken from Flush; the call after that
// returns false.
bool MpegAudioDecoder::DecodeUnit(uint8_t* out) {
    if (m_bEnd)
        return false;
    alignas(16) float slots[2][36][32];
    std::memset(slots, 0, sizeof slots);
    float granules[2][2][18][32];
    // The number of frames per unit is unknown until the first frame has been parsed, so without a
    // reference the loop is entered regardless of it.
    for (int f = 0; !m_bHaveReference || f < m_nFramesPerUnit; ++f) {
        MpegFrameHeader h;
        int at = 0, bytes = 0;
        if (!NextFrame(&h, &at, &bytes)) {
            m_bEnd = true;
            if (!m_bHaveReference)
                return false;
            if (m_Ref.layer == 2) {
                const int perFrame = m_Ref.version == 0 ? 2 : 1;
                // Fills the granules that no frame supplied with what the Layer III decoder still
                // holds. With one granule per frame and the end met at f = 1, only slots 18 to 35
                // come from here.
                for (int g = f * perFrame; g < 2; ++g) {
                    m_pLayer3->Flush(m_nStreamChannels, granules[0]);
                    for (int ch = 0; ch < m_nStreamChannels; ++ch)
                        std::memcpy(slots[ch][g * 18], granules[0][ch], sizeof granules[0][ch]);
                }
            }
            break;
        }
        if (!m_bHaveReference) {
            m_Ref = h;
            m_bHaveReference = true;
            SetUpFormat(h);
        }
        m_Cur = h;
        if (h.layer == 0) {
            Layer1Frame(h, at, slots, f * 12);
        } else if (h.layer == 1) {
            Layer2Frame(h, at, slots);
        } else {
            const int count = m_pLayer3->DecodeFrame(h, m_pIn.get() + at, bytes, granules);
            for (int g = 0; g < count; ++g) {
                // With one granule per frame, the second frame of the unit lands at (1 * 1 + 0) *
                // 18 = slot 18; with two, g = 1 gives the same.
                const int slot = (f * count + g) * 18;
                if (slot + 18 > 36)
                    break;
                for (int ch = 0; ch < m_nStreamChannels; ++ch)
                    std::memcpy(slots[ch][slot], granules[g][ch], sizeof granules[g][ch]);
            }
        }
    }
    ProcessAndSynthesise(slots, out);
    return true;
}

// Matrix, gain and subband gains are applied to the subbands, in place, before synthesis. Only the
// lowest 32, 16 or 8 bands are used, which gives 1152, 576 or 288 samples per channel.
void MpegAudioDecoder::ProcessAndSynthesise(float (*slots)[36][32], uint8_t* out) {
    const int bands = 32 >> m_nDownsampling;
    const bool stereoStream = m_nStreamChannels == 2;
    const float* m = m_fMatrix;
    alignas(16) float pcm[2][36 * 32];
    // Layer III takes its equaliser as line gains inside MpegLayer3, so the subband gains are left
    // out for it.
    const bool subbandEq = m_bEqualiser && m_Ref.layer != 2;
    for (int s = 0; s < 36; ++s) {
        float* l = slots[0][s];
        float* r = slots[1][s];
        if (stereoStream) {
            if (m_bDownmix) {
                if (m_bMatrix)
                    for (int k = 0; k < bands; ++k)
                        l[k] = l[k] * m[6] + r[k] * m[7];
                else
                    for (int k = 0; k < bands; ++k)
                        l[k] = (l[k] + r[k]) * 0.5f;
            } else if (m_bMatrix) {
                for (int k = 0; k < bands; ++k) {
                    // Both inputs are copied first, because l[k] is overwritten before r[k] is
                    // computed from it.
                    const float a = l[k], c = r[k];
                    l[k] = m[0] * a + m[1] * c;
                    r[k] = m[3] * a + m[4] * c;
                }
            }
        } else if (m_bMatrix) {
            for (int k = 0; k < bands; ++k)
                l[k] *= m[8];
        }
        for (int c = 0; c < m_nSynthChannels; ++c) {
            float* x = slots[c][s];
            if (m_fGain != 1.0f)
                for (int k = 0; k < bands; ++k)
                    x[k] *= m_fGain;
            if (subbandEq)
                for (int k = 0; k < bands; ++k)
                    x[k] *= m_fSubbandGain[k];
            m_Synth[c].Slot(x, pcm[c] + s * bands, 1);
        }
    }
    const int samples = 36 * bands;
    const int outChannels = m_nOutChannels;
    // A duplicated channel is synthesised once, so its left and right matrix gains can be applied
    // only here, on the samples.
    const float leftScale = m_bDuplicate && m_bMatrix ? m[2] : 1.0f;
    const float rightScale = m_bDuplicate && m_bMatrix ? m[5] : 1.0f;
    if (m_nBytesPerSample == 2) {
        int16_t* o = reinterpret_cast<int16_t*>(out);
        if (outChannels == 1) {
            for (int i = 0; i < samples; ++i)
                o[i] = ToSample(pcm[0][i]);
        } else if (m_bDuplicate) {
            for (int i = 0; i < samples; ++i) {
                o[2 * i] = ToSample(pcm[0][i] * leftScale);
                o[2 * i + 1] = ToSample(pcm[0][i] * rightScale);
            }
        } else {
            int i = 0;
#if defined(__SSE2__)
            // Limited first, so that truncation cannot overflow; packing
            // then keeps every value.
            const __m128 top = _mm_set1_ps(32767.0f), bottom = _mm_set1_ps(-32768.0f);
            for (; i + 4 <= samples; i += 4) {
                const __m128 l = _mm_max_ps(_mm_min_ps(_mm_loadu_ps(pcm[0] + i), top), bottom);
                const __m128 r = _mm_max_ps(_mm_min_ps(_mm_loadu_ps(pcm[1] + i), top), bottom);
                const __m128i li = _mm_cvttps_epi32(l), ri = _mm_cvttps_epi32(r);
                // Interleaving gives l0 r0 l1 r1 and l2 r2 l3 r3, which pack into eight samples in
                // output order. The sample counts are multiples of four, so the plain loop below
                // has work only when this block is not built.
                const __m128i lo = _mm_unpacklo_epi32(li, ri), hi = _mm_unpackhi_epi32(li, ri);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * i), _mm_packs_epi32(lo, hi));
            }
#endif
            for (; i < samples; ++i) {
                o[2 * i] = ToSample(pcm[0][i]);
                o[2 * i + 1] = ToSample(pcm[1][i]);
            }
        }
    } else {
        // Float samples keep the scale of the 16-bit path but are not limited, so loud passages
        // may go beyond 32767.
        float* o = reinterpret_cast<float*>(out);
        for (int i = 0; i < samples; ++i)
            for (int c = 0; c < outChannels; ++c) {
                const float x = m_bDuplicate ? pcm[0][i] * (c ? rightScale : leftScale) : pcm[c][i];
                o[i * outChannels + c] = x;
            }
    }
}

// Returns fewer than n bytes only when no further unit can be decoded.
int64_t MpegAudioDecoder::RawRead(void* buffer, int64_t n) {
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t got = 0;
    while (got < n) {
        if (m_nUnitOff >= m_nUnitFill) {
            // The direct path leaves the unit buffer marked empty, so that RawSeek does not take
            // its old contents for the unit just delivered.
            m_nUnitFill = m_nUnitOff = 0;
            // Whole units go straight to the caller, when its buffer is
            // aligned for the samples.
            if (n - got >= m_nUnitBytes && (reinterpret_cast<uintptr_t>(out + got) & 3) == 0) {
                if (!DecodeUnit(out + got))
                    break;
                ++m_nUnitsOut;
                got += m_nUnitBytes;
                continue;
            }
            if (!DecodeUnit(m_pUnit.get()))
                break;
            ++m_nUnitsOut;
            m_nUnitFill = m_nUnitBytes;
        }
        const int64_t k = std::min<int64_t>(n - got, m_nUnitFill - m_nUnitOff);
        std::memcpy(out + got, m_pUnit.get() + m_nUnitOff, size_t(k));
        m_nUnitOff += int(k);
        got += k;
    }
    return got;
}

// Gives at most what is left of the current unit: with 100 bytes left, a request for 400 returns
// 100. A new unit is decoded only when the current one is used up, and it stays unread.
int64_t MpegAudioDecoder::RawPeek(void* buffer, int64_t n) {
    if (m_nUnitOff >= m_nUnitFill) {
        m_nUnitFill = m_nUnitOff = 0;
        if (!DecodeUnit(m_pUnit.get()))
            return 0;
        ++m_nUnitsOut;
        m_nUnitFill = m_nUnitBytes;
    }
    const int64_t k = std::min<int64_t>(n, m_nUnitFill - m_nUnitOff);
    std::memcpy(buffer, m_pUnit.get() + m_nUnitOff, size_t(k));
    return k;
}

// Moves the input to where the frame should start by the mean bit rate; NextFrame then searches
// for the sync from there. At 128 kbit/s and 44100 Hz, frame 1000 gives byte 417959. For a
// variable rate the place is approximate.
void MpegAudioDecoder::InputAtFrame(int64_t frame) {
    const int64_t perUnit = m_nUnitInteger * m_nFrequency + m_nUnitRemainder;
    const int64_t offset = m_nSlotSize * frame * perUnit / (int64_t(m_nFrequency) * m_nFramesPerUnit);
    m_pInput->Seek(offset);
    m_nInFill = 0;
    m_nInBit = 0;
    // Without this, a seek after the end would find Refill unwilling to read.
    m_bInputDone = false;
    std::memset(m_pIn.get(), 0, kInSize + kInPad);
}

int64_t MpegAudioDecoder::RawSeek(int64_t position) {
    if (!m_pInput || !(m_pInput->Flags() & kStreamSeekable) || m_nUnitBytes == 0)
        return Position();
    position = std::max<int64_t>(0, std::min(position, Size()));
    // With units of 4608 bytes, position 10000 is unit 2, offset 784.
    const int64_t unit = position / m_nUnitBytes;
    const int offset = int(position % m_nUnitBytes);
    // Inside the buffered unit only the offset moves, and no input is touched.
    if (m_nUnitFill > 0 && unit == m_nUnitsOut - 1) {
        m_nUnitOff = offset;
        return position;
    }
    const int fpu = m_nFramesPerUnit;
    const int64_t target = unit * fpu;
    // Starts ahead by the priming frames and, unless exact, by one more unit that fills the
    // synthesis filters. With one frame per unit and 4 priming frames, unit 10 starts at frame 5:
    // frames 5 to 8 prime Layer III, 9 is decoded and dropped, 10 is kept. An exact seek starts at
    // 6 and primes with 6 to 9.
    const int64_t wanted = target - m_nPrimingFrames - (m_bExactSeek ? 0 : fpu);
    const bool limited = wanted < 0;
    const int64_t first = std::max<int64_t>(0, wanted);
    InputAtFrame(first);
    m_bEnd = false;
    m_nUnitFill = m_nUnitOff = 0;
    // What the decoder holds belongs to the old position and must not be mixed into the new one.
    if (m_pLayer3)
        m_pLayer3->Reset();
    // Layer III frames refill the reservoir and the overlap; what they
    // decode is thrown away.
    const int64_t primeEnd = limited || m_bExactSeek ? target : target - fpu;
    float granules[2][2][18][32];
    for (int64_t f = first; f < primeEnd && m_pLayer3; ++f) {
        MpegFrameHeader h;
        int at = 0, bytes = 0;
        if (!NextFrame(&h, &at, &bytes))
            break;
        m_pLayer3->DecodeFrame(h, m_pIn.get() + at, bytes, granules);
    }
    if (limited) {
        // Too near the start for a full run-up, the synthesis begins from its reset state, as it
        // does after Open.
        for (MpegSynthesis& s : m_Synth)
            s.Reset(m_nDownsampling);
    } else if (!m_bExactSeek) {
        DecodeUnit(m_pUnit.get());
    }
    // The dropped unit may have met the end of the input; with the flag still set the next call
    // would refuse to deliver a unit.
    m_bEnd = false;
    if (!DecodeUnit(m_pUnit.get())) {
        m_nUnitsOut = unit;
        return unit * m_nUnitBytes;
    }
    m_nUnitFill = m_nUnitBytes;
    m_nUnitOff = offset;
    // Restores the rule that the buffered unit is number m_nUnitsOut - 1.
    m_nUnitsOut = unit + 1;
    return unit * m_nUnitBytes + offset;
}

int64_t MpegAudioDecoder::DoControl(int code, void* pointer, int64_t value) {
    switch (code) {
    // The size is only an estimate, so the end is judged by the decoder: the end has been met and
    // the last unit is used up.
    case kCtlAtEnd: return m_nUnitOff >= m_nUnitFill && m_bEnd ? 1 : 0;
    case kCtlDecoderGain:
        m_fGain = pointer ? *static_cast<const float*>(pointer) : 1.0f;
        return 0;
    case kCtlDecoderMatrix: {
        const float* m = static_cast<const float*>(pointer);
        // Expects nine floats. Null or the neutral matrix turns the matrix off, which spares the
        // work for each slot.
        m_bMatrix = m && !std::equal(m, m + 9, kNeutral);
        if (m_bMatrix)
            std::copy(m, m + 9, m_fMatrix);
        return 0;
    }
    // Expects 32 gains; null or all ones turns them off. With downsampling, neighbouring gains are
    // averaged to fit the bands in use: at half rate, 1.0 and 0.5 become one gain of 0.75.
    case kCtlDecoderSubbands: {
        const float* g = static_cast<const float*>(pointer);
        m_bEqualiser = g && std::any_of(g, g + 32, [](float x) { return x != 1.0f; });
        if (m_bEqualiser) {
            const int group = 1 << m_nDownsampling;
            for (int k = 0; k < (32 >> m_nDownsampling); ++k) {
                float sum = 0.0f;
                for (int j = 0; j < group; ++j)
                    sum += g[k * group + j];
                m_fSubbandGain[k] = sum / float(group);
            }
        }
        if (m_pLayer3)
            m_pLayer3->SetEqualiser(nullptr);
        return 0;
    }
    case kCtlDecoderLines: {
        const float* g = static_cast<const float*>(pointer);
        if (!g)
            return 0;
        if (m_bHaveReference && m_Ref.layer == 2) {
            const bool on = std::any_of(g, g + 576, [](float x) { return x != 1.0f; });
            if (!on) {
                m_pLayer3->SetEqualiser(nullptr);
                return 0;
            }
            float averaged[576];
            const int group = 1 << m_nDownsampling;
            for (int i = 0; i < 576; ++i) {
                const int from = (i / group) * group;
                float sum = 0.0f;
                for (int j = 0; j < group; ++j)
                    sum += g[std::min(575, from + j)];
                averaged[i] = sum / float(group);
            }
            m_pLayer3->SetEqualiser(averaged);
            return 0;
        }
        float subbands[32];
        for (int k = 0; k < 32; ++k) {
            float sum = 0.0f;
            for (int j = 0; j < 18; ++j)
                sum += g[k * 18 + j];
            subbands[k] = sum * (1.0f / 18.0f);
        }
        return DoControl(kCtlDecoderSubbands, subbands, 0);
    }
    // Returns the previous setting, so a caller can put it back. It takes effect at the next seek
    // that leaves the buffered unit.
    case kCtlDecoderSetExact: {
        const int old = m_bExactSeek;
        m_bExactSeek = value != 0;
        return old;
    }
    case kCtlDecoderExact: return m_bExactSeek;
    default: return MediaStream::DoControl(code, pointer, value);
    }
}
