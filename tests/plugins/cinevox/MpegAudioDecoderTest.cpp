// The MPEG audio decoder: every layer and version against libmpg123, the
// acceptance of frames, units and the end of the stream, the output
// format (downsampling, channel requests, gain, matrix), the window and
// seeking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugins/cinevox/FileStream.h"
#include "plugins/cinevox/MpegAudioDecoder.h"
#include "plugins/cinevox/MpegSynthesis.h"
#include "tests/plugins/cinevox/MpegTestStreams.h"

namespace {

// Holds the format the decoder reported and its whole output, channels interleaved. One of the two
// vectors is filled, according to the sample type asked for.
struct Decoded {
    int rate = 0;
    int stereo = 0;
    int unitBytes = 0;
    std::vector<float> samples;
    std::vector<int16_t> pcm;
};

// Decodes the file dir/name to its end, 16-bit or float.
bool DecodeFile(const std::string& name, bool sixteenBits, Decoded* out, int downsampling = 0, int request = 0) {
    // The decoder reads from this stream by pointer, so the stream is declared first and outlives
    // it.
    FileStream file;
    if (file.Open(name.c_str(), kFileReadSeek) != 0)
        return false;
    MpegAudioDecoder decoder;
    if (decoder.Open(&file, &out->rate, &out->stereo, sixteenBits, downsampling, request) != 0)
        return false;
    out->unitBytes = decoder.UnitBytes();
    // 4608 is a multiple of both sample sizes, so a full block does not split a sample.
    std::vector<uint8_t> block(4608);
    for (int64_t got; (got = decoder.Read(block.data(), int64_t(block.size()))) > 0;) {
        if (sixteenBits) {
            const auto* p = reinterpret_cast<const int16_t*>(block.data());
            // Read counts bytes; the division turns them into 16-bit samples, and by 4 into floats
            // below.
            out->pcm.insert(out->pcm.end(), p, p + got / 2);
        } else {
            const auto* p = reinterpret_cast<const float*>(block.data());
            out->samples.insert(out->samples.end(), p, p + got / 4);
        }
    }
    return true;
}

class MpegDecoder : public ::testing::Test {
protected:
    ektest::TempDir dir{true};

    // The file against libmpg123: float RMS difference per channel and
    // 16-bit steps, over the common length without our flush unit. The
    // synthesis window is generated from eight cosine terms instead of the
    // standard's table; that alone puts the outputs about 2^-13 RMS and up
    // to some 30 steps apart (any decoding fault is far above that).
    void CompareWithReference(const std::string& name, int rate, int channels) {
        SCOPED_TRACE(name);
        Decoded ours, ours16;
        ASSERT_TRUE(DecodeFile(name, false, &ours));
        ASSERT_TRUE(DecodeFile(name, true, &ours16));
        const ektest::Reference ref = ektest::ReferenceDecode(dir.file(name), false);
        const ektest::Reference ref16 = ektest::ReferenceDecode(dir.file(name), true);
        ASSERT_EQ(rate, ours.rate);
        ASSERT_EQ(rate, ref.rate);
        ASSERT_EQ(channels, ref.channels);
        ASSERT_EQ(channels == 2, ours.stereo != 0);
        // A float takes 4 bytes, so this is one unit counted in samples over both channels. The
        // decoder adds such a unit at the end, which has no counterpart in the reference.
        const size_t flush = size_t(ours.unitBytes / 4);
        ASSERT_GT(ours.samples.size(), flush);
        const size_t common = std::min(ours.samples.size() - flush, ref.samples.size());
        // The common part may miss at most two units of the reference, and the next check asks for
        // more than four. Without them, a decoder that stops early could pass on a short but
        // matching piece.
        EXPECT_GE(common + 2 * flush, ref.samples.size());
        ASSERT_GT(common, size_t(channels) * 1152 * 4);
        for (int ch = 0; ch < channels; ++ch) {
            double sum = 0;
            // Samples are interleaved, so starting at ch and stepping by the channel count keeps
            // the channels apart; a fault in one is not averaged away by the other.
            for (size_t i = size_t(ch); i < common; i += size_t(channels)) {
                // Our floats are on the 16-bit scale, the reference runs from -1 to 1.
                const double d = ours.samples[i] / 32768.0 - ref.samples[i];
                sum += d * d;
            }
            const double rms = std::sqrt(sum / double(common / size_t(channels)));
            // 2^-11 is four times the difference the window alone explains, or 16 steps of a
            // 16-bit sample.
            EXPECT_LE(rms, std::pow(2.0, -11)) << "channel " << ch;
        }
        const size_t common16 = std::min(ours16.pcm.size(), ref16.pcm.size());
        size_t worst = 0;
        int worstStep = 0;
        for (size_t i = 0; i < common16; ++i) {
            const int a = ours16.pcm[i], b = ref16.pcm[i];
            // A sample at the limit may have been cut off, so its distance to the other output
            // says nothing about the decoding.
            if (std::abs(a) >= 32767 || std::abs(b) >= 32767)
                continue;
            if (std::abs(a - b) > worstStep) {
                worstStep = std::abs(a - b);
                worst = i;
            }
        }
        // The sample number counts the channels interleaved; divide it by the channel count for
        // the place in time.
        EXPECT_LE(worstStep, 40) << "at sample " << worst;
    }
};

TEST_F(MpegDecoder, Layer3MatchesTheReference) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int rate, channels;
    };
    // The rates reach all three versions: 44100 is MPEG-1, 22050 is MPEG-2, and 11025 and 8000 are
    // MPEG-2.5.
    const Case cases[] = {
        {"cbr.mp3", {"-b", "128", "-m", "s"}, 44100, 2},
        {"vbr.mp3", {"-V", "4"}, 44100, 2},
        {"joint.mp3", {"-b", "96", "-m", "j"}, 44100, 2},
        {"mono.mp3", {"-b", "64", "-m", "m"}, 44100, 1},
        {"half.mp3", {"-b", "64", "-m", "j"}, 22050, 2},
        {"quarter.mp3", {"-b", "32", "-m", "j"}, 11025, 2},
        {"eight.mp3", {"-b", "16", "-m", "m"}, 8000, 1},
    };
    for (const Case& c : cases) {
        // lame would pick a lower rate for some bit rates on its own.
        std::vector<std::string> options = c.options;
        // The option takes kilohertz, so 22050 is passed as 22.05.
        options.insert(options.end(), {"--resample", std::to_string(c.rate / 1000.0)});
        const auto pcm = ektest::TestSignal(c.rate, c.channels, 2.0);
        // The encoder leaves its file under c.name, which the comparison then opens; an empty
        // result means there is nothing to compare.
        ASSERT_FALSE(ektest::Layer3(dir, options, pcm, c.rate, c.channels, c.name).empty());
        CompareWithReference(c.name, c.rate, c.channels);
    }
}

TEST_F(MpegDecoder, Layer2MatchesTheReference) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int rate, channels;
    };
    // In MPEG-1 Layer II the sampling rate and the bit rate per channel together choose the bit
    // allocation table, so the rows mix high and low rates. The 24000 and 16000 rows use the table
    // of MPEG-2.
    const Case cases[] = {
        {"s48.mp2", {"-b", "192", "-m", "s"}, 48000, 2},
        {"j44.mp2", {"-b", "128", "-m", "j"}, 44100, 2},
        {"s44.mp2", {"-b", "256", "-m", "s"}, 44100, 2},
        {"m32.mp2", {"-b", "48", "-m", "m"}, 32000, 1},
        {"m48.mp2", {"-b", "32", "-m", "m"}, 48000, 1},
        {"s24.mp2", {"-b", "96", "-m", "s"}, 24000, 2},
        {"s16.mp2", {"-b", "64", "-m", "j"}, 16000, 2},
    };
    for (const Case& c : cases) {
        const auto pcm = ektest::TestSignal(c.rate, c.channels, 2.0);
        ASSERT_FALSE(ektest::Layer2(dir, c.options, pcm, c.rate, c.channels, c.name).empty());
        CompareWithReference(c.name, c.rate, c.channels);
    }
}

TEST_F(MpegDecoder, Layer1MatchesTheReference) {
    struct Case {
        const char* name;
        int rate, channels, bitRateIndex;
    };
    const Case cases[] = {
        {"s44.mp1", 44100, 2, 12},
        {"m32.mp1", 32000, 1, 6},
        {"s22.mp1", 22050, 2, 10},
    };
    for (const Case& c : cases) {
        const auto pcm = ektest::TestSignal(c.rate, c.channels, 1.0);
        dir.write(c.name, ektest::Layer1(pcm, c.rate, c.channels, c.bitRateIndex));
        CompareWithReference(c.name, c.rate, c.channels);
    }
}

}  // namespace

namespace {

// A decoder over a file written to the test folder.
struct Opened {
    // Declared before the decoder, so it is destroyed after the decoder that reads from it.
    FileStream file;
    MpegAudioDecoder decoder;
    int rate = 0, stereo = 0;
    // Starting at -1, the result also counts a file that could not be opened as a refusal.
    int result = -1;
    Opened(ektest::TempDir& dir, const std::string& name, const std::string& bytes, int sixteen = 1, int down = 0,
           int request = 0) {
        dir.write(name, bytes);
        if (file.Open(name.c_str(), kFileReadSeek) == 0)
            result = decoder.Open(&file, &rate, &stereo, sixteen, down, request);
    }
    // Reads on from where the decoder stands. It takes the output as 16-bit samples, so it does
    // not fit an object opened with sixteen set to 0.
    std::vector<int16_t> All() {
        std::vector<int16_t> out;
        std::vector<int16_t> block(2304);
        for (int64_t got; (got = decoder.Read(block.data(), 4608)) > 0;)
            out.insert(out.end(), block.begin(), block.begin() + got / 2);
        return out;
    }
};

// The arguments left and right are tone frequencies in hertz; both tones have the same amplitude.
std::vector<int16_t> StereoTone(int rate, double seconds, double left, double right) {
    const auto a = ektest::Sine(left, rate, 8000, size_t(seconds * rate));
    const auto b = ektest::Sine(right, rate, 8000, size_t(seconds * rate));
    std::vector<int16_t> out(a.size() * 2);
    for (size_t i = 0; i < a.size(); ++i) {
        out[2 * i] = a[i];
        out[2 * i + 1] = b[i];
    }
    return out;
}

TEST_F(MpegDecoder, TheFirstBytesMustBeAFrameWithoutFreeOrReservedFields) {
    const std::string good = ektest::Layer1(StereoTone(44100, 0.05, 1000, 2000), 44100, 2, 12);
    // The untouched stream must open first, so that the refusals below can be put down to the one
    // field changed.
    ASSERT_EQ(0, Opened(dir, "good.mp1", good).result);
    struct Case {
        const char* what;
        int byte, mask, value;
    };
    // Byte 1 of the header holds the version (0x18) and the layer (0x06), byte 2 the bit rate
    // index (0xF0) and the sampling frequency (0x0C).
    const Case cases[] = {
        {"free format", 2, 0xF0, 0x00},   {"bad bit rate", 2, 0xF0, 0xF0}, {"reserved frequency", 2, 0x0C, 0x0C},
        {"reserved layer", 1, 0x06, 0x00}, {"reserved version", 1, 0x18, 0x08}, {"2.5 with Layer I", 1, 0x18, 0x00},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        // The field is cleared before the new value goes in, and its neighbours stay. Index 12
        // makes byte 2 start with C; for the bad bit rate, 0xC becomes 0xF while the low four bits
        // are kept.
        bad[size_t(c.byte)] = char((uint8_t(bad[size_t(c.byte)]) & ~c.mask) | c.value);
        EXPECT_EQ(-1, Opened(dir, "bad.mp1", bad).result) << c.what;
    }
    EXPECT_EQ(-1, Opened(dir, "junk.mp1", "xyz" + good).result) << "no search at the start";
    // At 448 kbit/s a Layer I header reads FF FF Ex, itself a run of sync
    // pairs: it still starts the frame.
    Opened top(dir, "top.mp1", ektest::Layer1(StereoTone(44100, 0.2, 1000, 2000), 44100, 2, 14));
    ASSERT_EQ(0, top.result);
    // 0.2 seconds are 8820 samples a channel, or 7.66 units of 1152, so 8 units come out. The
    // extra unit on the right makes up the 9.
    EXPECT_EQ(size_t(9 * 2 * 1152), top.All().size() + 2 * 1152);
}

TEST_F(MpegDecoder, FramesOfAnotherKindAreSkippedAndUnitsEndInSilence) {
    // Four Layer I frames: the second unit holds one frame, then silence.
    const auto four = StereoTone(44100, 384 * 4 / 44100.0, 1000, 1000);
    Opened a(dir, "four.mp1", ektest::Layer1(four, 44100, 2, 12));
    ASSERT_EQ(0, a.result);
    EXPECT_EQ(4608, a.decoder.UnitBytes());
    const auto pcm = a.All();
    ASSERT_EQ(size_t(2 * 2 * 1152), pcm.size());
    // The last 256 of the 768 samples behind the fourth frame are checked, which leaves room for
    // the synthesis filter to ring out.
    EXPECT_TRUE(std::all_of(pcm.end() - 2 * 256, pcm.end(), [](int16_t s) { return s == 0; }));
    EXPECT_GT(ektest::ToneLevel(pcm, 0, 2, 1000, 44100), 3000);
    EXPECT_EQ(1, a.decoder.Control(kCtlAtEnd));
    // Frames that change frequency, layer or the mono/stereo class between
    // those of the first kind are skipped as garbage.
    const std::string first = ektest::Layer1(StereoTone(44100, 384 * 3 / 44100.0, 1000, 1000), 44100, 2, 12);
    // These frames differ from the first kind in rate, in rate, and in channel count. They carry
    // 3000 Hz where the wanted ones carry 1000, so a trace of 3000 Hz in the output would show
    // that one got through.
    const std::string others = ektest::Layer1(ektest::Sine(3000, 32000, 8000, 384 * 6), 32000, 1, 6) +
                               ektest::Layer1(StereoTone(48000, 384 * 3 / 48000.0, 3000, 3000), 48000, 2, 12) +
                               ektest::Layer1(ektest::Sine(3000, 44100, 8000, 384 * 3), 44100, 1, 6);
    Opened mixed(dir, "mixed.mp1", first + others + first);
    ASSERT_EQ(0, mixed.result);
    const auto both = mixed.All();
    // The kept frames are 3 + 3, which fill two units. The third comes from the end of the stream;
    // frames let through by mistake would raise the count.
    EXPECT_EQ(size_t(3 * 2 * 1152), both.size());  // two units and the closing one
    EXPECT_LT(ektest::ToneLevel(both, 0, 2, 3000, 44100), 100);
}

TEST_F(MpegDecoder, Mpeg2Layer3UnitsHoldTwoFrames) {
    const auto pcm = ektest::TestSignal(22050, 2, 0.5);
    ASSERT_FALSE(ektest::Layer3(dir, {"-b", "64", "--resample", "22.05"}, pcm, 22050, 2, "m2.mp3").empty());
    FileStream file;
    ASSERT_EQ(0, file.Open("m2.mp3", kFileReadSeek));
    MpegAudioDecoder d;
    int rate = 0, stereo = 0;
    ASSERT_EQ(0, d.Open(&file, &rate, &stereo, 1, 0, 0));
    EXPECT_EQ(22050, rate);
    // An MPEG-2 Layer III frame has 576 samples a channel, so two of them fill a unit: 2 * 576 * 2
    // channels * 2 bytes = 4608.
    EXPECT_EQ(4608, d.UnitBytes());
    // 72 * 64000 / 22050 = 208 bytes a frame: 254 / 170 + 3.
    EXPECT_EQ(4, d.PrimingFrames());
}

TEST_F(MpegDecoder, DownsamplingHalvesTheRateAndDropsTheHighBand) {
    std::vector<int16_t> pcm = StereoTone(44100, 0.5, 1000, 1000);
    const auto high = ektest::Sine(15000, 44100, 6000, pcm.size() / 2);
    for (size_t i = 0; i < high.size(); ++i) {
        // The tones get amplitudes of 4000 and 6000, so the sum stays below 10000 and cannot clip.
        // The right channel is copied from the left once that is mixed.
        pcm[2 * i] = int16_t(pcm[2 * i] / 2 + high[i]);
        pcm[2 * i + 1] = pcm[2 * i];
    }
    const std::string bytes = ektest::Layer1(pcm, 44100, 2, 13);
    Opened full(dir, "hf.mp1", bytes);
    Opened half(dir, "hf2.mp1", bytes, 1, 1);
    ASSERT_EQ(0, half.result);
    EXPECT_EQ(22050, half.rate);
    // A unit still covers the same time: 1152 samples at 44100 become 576 at 22050.
    EXPECT_EQ(576 * 2 * 2, half.decoder.UnitBytes());
    const auto a = full.All(), b = half.All();
    EXPECT_GT(ektest::ToneLevel(a, 0, 2, 15000, 44100), 4000);
    // The same tone is measured in both outputs, with the rate each one really has; the pass band
    // must keep its level.
    EXPECT_NEAR(ektest::ToneLevel(a, 0, 2, 1000, 44100), ektest::ToneLevel(b, 0, 2, 1000, 22050), 300);
    // 15 kHz lies above the 11 kHz that half the rate can hold.
    EXPECT_LT(ektest::ToneLevel(b, 0, 2, 15000, 44100), 100);
    // Taking every second sample without a filter would fold 15000 Hz to 22050 - 15000 = 7050 Hz,
    // so that place must be quiet as well.
    EXPECT_LT(ektest::ToneLevel(b, 0, 2, 22050 - 15000, 22050), 100);
}

TEST_F(MpegDecoder, ChannelRequestsGainAndMatrix) {
    const std::string stereo = ektest::Layer1(StereoTone(44100, 0.3, 1000, 2500), 44100, 2, 12);
    const std::string mono = ektest::Layer1(ektest::Sine(1000, 44100, 8000, 13230), 44100, 1, 8);
    Opened plain(dir, "st.mp1", stereo);
    const auto ref = plain.All();
    Opened down(dir, "st1.mp1", stereo, 1, 0, 1);
    EXPECT_EQ(0, down.stereo);
    const auto mean = down.All();
    // One channel comes out instead of two, so there are half as many values for the same time.
    ASSERT_EQ(ref.size() / 2, mean.size());
    for (size_t i = 0; i < mean.size(); i += 97)
        EXPECT_NEAR((ref[2 * i] + ref[2 * i + 1]) / 2.0, mean[i], 2.0) << i;
    // Request -2 mixes to one channel and gives it out twice. The result must equal that of
    // request 1 exactly, not just nearly.
    Opened mixed(dir, "st2.mp1", stereo, 1, 0, -2);
    EXPECT_EQ(1, mixed.stereo);
    const auto two = mixed.All();
    for (size_t i = 0; i < mean.size(); i += 97) {
        EXPECT_EQ(two[2 * i], two[2 * i + 1]);
        EXPECT_EQ(mean[i], two[2 * i]);
    }
    // With a mono source, request 2 repeats the one channel.
    Opened dup(dir, "mo.mp1", mono, 1, 0, 2);
    EXPECT_EQ(1, dup.stereo);
    const auto dupl = dup.All();
    for (size_t i = 0; i < dupl.size(); i += 2)
        ASSERT_EQ(dupl[i], dupl[i + 1]);
    // Gain: half, and saturation.
    Opened halfGain(dir, "g.mp1", stereo);
    float g = 0.5f;
    halfGain.decoder.Control(kCtlDecoderGain, &g);
    // Going back to 0 decodes from the start with the new gain in place.
    halfGain.decoder.Seek(0);
    const auto half = halfGain.All();
    ASSERT_EQ(ref.size(), half.size());
    // The comparison starts two units in, beyond any output made before the change. Both sides are
    // rounded to whole steps, hence a tolerance of about 1.
    for (size_t i = 4608; i < ref.size(); i += 101)
        EXPECT_NEAR(ref[i] * 0.5, half[i], 1.01) << i;
    Opened loud(dir, "l.mp1", stereo);
    g = 100.0f;
    loud.decoder.Control(kCtlDecoderGain, &g);
    // A tone of 8000 times 100 is far beyond 16 bits, so the samples must stop at the two limits;
    // wrapping around would give arbitrary values.
    const auto sat = loud.All();
    EXPECT_EQ(32767, *std::max_element(sat.begin() + 4608, sat.end()));
    EXPECT_EQ(-32768, *std::min_element(sat.begin() + 4608, sat.end()));
    // The neutral matrix is no matrix; a swapping one swaps.
    const float neutral[9] = {1, 0, 1, 0, 1, 1, 0.5f, 0.5f, 1};
    // The two matrices differ in the first two entries of their first two rows: {1, 0} and {0, 1}
    // keep the channels, {0, 1} and {1, 0} exchange them.
    const float swap[9] = {0, 1, 1, 1, 0, 1, 0.5f, 0.5f, 1};
    Opened n(dir, "n.mp1", stereo), s(dir, "s.mp1", stereo);
    n.decoder.Control(kCtlDecoderMatrix, const_cast<float*>(neutral));
    s.decoder.Control(kCtlDecoderMatrix, const_cast<float*>(swap));
    const auto nn = n.All(), ss = s.All();
    // With the neutral matrix the output must be identical, while the swapped one may be a
    // rounding step off.
    EXPECT_TRUE(std::equal(nn.begin() + 4608, nn.end(), ref.begin() + 4608));
    // The start and the step are even, so i stays on a left sample and i + 1 on the right one
    // beside it.
    for (size_t i = 4608; i + 1 < ss.size(); i += 2 * 53) {
        EXPECT_NEAR(ref[i + 1], ss[i], 1) << i;
        EXPECT_NEAR(ref[i], ss[i + 1], 1) << i;
    }
}

TEST_F(MpegDecoder, WindowComesFromEightFloatTerms) {
    const float* w = MpegSynthesis::Window();
    const float c[8] = {0.5f, -0.99996388f, 0.996240497f, -0.939804673f, 0.707106769f, -0.341712207f,
                        0.0866307542f, -0.00849729031f};
    double peak = 0;
    for (int k = 0; k < 8; ++k)
        peak += (k & 1 ? -1 : 1) * double(c[k]);
    // In the middle of the 512 entries the cosines are 1 and -1 in turn. As the odd coefficients
    // are negative, all terms add up to about 4.58, and 8192 times that is about 37519.
    EXPECT_FLOAT_EQ(float(8192 * peak), w[256]);
    // At 0 all cosines are 1 and the terms cancel but for a tiny rest, which the factor 8192
    // enlarges; hence a tolerance instead of an exact 0.
    EXPECT_NEAR(0.0, w[0], 1e-3);
    // The window is symmetric around entry 256. Entry 0 would need an entry 512 as its partner, so
    // the loop starts at 1.
    for (int n = 1; n < 256; ++n)
        EXPECT_FLOAT_EQ(w[n], w[512 - n]) << n;
    // c1^2 + c7^2 = c2^2 + c6^2 = c3^2 + c5^2 = 2 c4^2 = 1.
    EXPECT_NEAR(1.0, c[1] * c[1] + c[7] * c[7], 1e-6);
    EXPECT_NEAR(1.0, c[2] * c[2] + c[6] * c[6], 1e-6);
    EXPECT_NEAR(1.0, c[3] * c[3] + c[5] * c[5], 1e-6);
    EXPECT_NEAR(1.0, 2 * c[4] * c[4], 1e-6);
}

TEST_F(MpegDecoder, Layer3EndFlushesTheOverlapAndSeeksPrime) {
    const auto pcm = ektest::TestSignal(44100, 2, 1.0);
    ASSERT_FALSE(ektest::Layer3(dir, {"-b", "128", "--resample", "44.1"}, pcm, 44100, 2, "s.mp3").empty());
    Decoded all;
    ASSERT_TRUE(DecodeFile("s.mp3", true, &all));
    const size_t unit = 1152 * 2;
    // The output comes in whole units, the last one included.
    ASSERT_EQ(0u, all.pcm.size() % unit);
    // One unit more than the frames: the overlap of the last granule.
    const ektest::Reference ref = ektest::ReferenceDecode(dir.file("s.mp3"), true);
    EXPECT_EQ(ref.pcm.size() + unit, all.pcm.size());
    FileStream file;
    ASSERT_EQ(0, file.Open("s.mp3", kFileReadSeek));
    MpegAudioDecoder d;
    int rate = 0, stereo = 0;
    ASSERT_EQ(0, d.Open(&file, &rate, &stereo, 1, 0, 0));
    // 144 * 128000 / 44100 = 417 bytes a frame: 510 / 379 + 3.
    EXPECT_EQ(4, d.PrimingFrames());
    EXPECT_EQ(0, d.Control(kCtlDecoderSetExact, nullptr, 0));
    // Seeking to unit 20 decodes what a straight read gives there.
    const int64_t at = 20 * d.UnitBytes() + 100;
    // The target lies 100 bytes inside a unit, at 20 * 4608 + 100 = 92260. Seek must reach that
    // very byte and not round to the unit.
    EXPECT_EQ(at, d.Seek(at));
    std::vector<int16_t> got(1152);
    ASSERT_EQ(2304, d.Read(got.data(), 2304));
    // Byte 92260 is sample 46130 of the straight read. A Layer III frame can draw on data of
    // earlier frames and on their overlap, so this matches only if enough frames before the target
    // were decoded first.
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(all.pcm[size_t(at / 2) + i], got[i], 1) << i;
    std::vector<uint8_t> rest(1 << 20);
    // Reads the rest without looking at it, so that the end mark is checked once the stream has
    // run dry.
    while (d.Read(rest.data(), int64_t(rest.size())) > 0) {
    }
    EXPECT_EQ(1, d.Control(kCtlAtEnd));
}

}  // namespace

namespace {

// Sets count bits at bit offset at (high bit first) of bytes.
void SetBits(std::string& bytes, size_t at, int count, uint32_t value) {
    // The first round takes the highest of the count bits. Bit numbers run through the bytes from
    // the top: bit 52 lies in byte 6 under mask 0x08. The other bits of a byte keep their values.
    for (int i = 0; i < count; ++i) {
        const size_t bit = at + size_t(i);
        const uint8_t mask = uint8_t(0x80 >> (bit & 7));
        if ((value >> (count - 1 - i)) & 1)
            bytes[bit / 8] = char(uint8_t(bytes[bit / 8]) | mask);
        else
            bytes[bit / 8] = char(uint8_t(bytes[bit / 8]) & ~mask);
    }
}

TEST_F(MpegDecoder, Layer3SideInformationOutOfRangeIsClamped) {
    const auto pcm = ektest::TestSignal(44100, 2, 0.5);
    // The walk below needs a constant 128 kbit/s at 44100 Hz in stereo; other options would change
    // the frame length or the place of the fields.
    std::string bytes = ektest::Layer3(dir, {"-b", "128", "-m", "s", "--resample", "44.1"}, pcm, 44100, 2, "c.mp3");
    ASSERT_FALSE(bytes.empty());
    Decoded plain;
    ASSERT_TRUE(DecodeFile("c.mp3", true, &plain));
    // Every frame: the first granule's part length at its maximum, 511
    // big-value pairs, and a table that does not exist.
    for (size_t at = 0; at + 40 < bytes.size();) {
        // Stops the test if the walk has lost the frame starts, before it damages the wrong bytes.
        ASSERT_EQ(0xFF, uint8_t(bytes[at]));
        const int padding = (uint8_t(bytes[at + 2]) >> 1) & 1;
        // Behind the 4 header bytes, a stereo MPEG-1 frame has 9 + 3 + 8 = 20 bits before the
        // fields of the first granule. In mono it would be 18.
        const size_t side = (at + 4) * 8 + 20;
        SetBits(bytes, side, 12, 4095);
        // A granule has 576 lines, or 288 pairs, so 511 pairs would run far past its end if taken
        // as given.
        SetBits(bytes, side + 12, 9, 511);
        // Skips the 12 and 9 bits just set, then 8 bits of gain, 4 of scale factor lengths and the
        // window switching flag. Where that flag is set, the five bits hold the block type, the
        // mixed flag and the start of a table number instead.
        SetBits(bytes, side + 12 + 9 + 8 + 4 + 1, 5, 14);
        // The division gives 417 whole bytes; a frame with the padding bit set is one byte longer.
        at += 144 * 128000 / 44100 + size_t(padding);
    }
    dir.write("c.mp3", bytes);
    Decoded broken;
    ASSERT_TRUE(DecodeFile("c.mp3", true, &broken));
    // The lengths are compared and not the samples: a damaged frame may sound wrong, but it must
    // still yield its share of the output.
    EXPECT_EQ(plain.pcm.size(), broken.pcm.size());
}

}  // namespace
