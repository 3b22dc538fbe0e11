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
#include "plugins/cinevox/MpegAudioTables.h"
#include "plugins/cinevox/MpegSynthesis.h"
#include "tests/plugins/cinevox/MpegTestStreams.h"

namespace {

struct Decoded {
    int rate = 0;
    int stereo = 0;
    int unitBytes = 0;
    std::vector<float> samples;
    std::vector<int16_t> pcm;
};

// Decodes the file dir/name to its end, 16-bit or float.
bool DecodeFile(const std::string& name, bool sixteenBits, Decoded* out, int downsampling = 0, int request = 0) {
    FileStream file;
    if (file.Open(name.c_str(), kFileReadSeek) != 0)
        return false;
    MpegAudioDecoder decoder;
    if (decoder.Open(&file, &out->rate, &out->stereo, sixteenBits, downsampling, request) != 0)
        return false;
    out->unitBytes = decoder.UnitBytes();
    std::vector<uint8_t> block(4608);
    for (int64_t got; (got = decoder.Read(block.data(), int64_t(block.size()))) > 0;) {
        if (sixteenBits) {
            const auto* p = reinterpret_cast<const int16_t*>(block.data());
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
        const size_t flush = size_t(ours.unitBytes / 4);
        ASSERT_GT(ours.samples.size(), flush);
        const size_t common = std::min(ours.samples.size() - flush, ref.samples.size());
        EXPECT_GE(common + 2 * flush, ref.samples.size());
        ASSERT_GT(common, size_t(channels) * 1152 * 4);
        for (int ch = 0; ch < channels; ++ch) {
            double sum = 0;
            for (size_t i = size_t(ch); i < common; i += size_t(channels)) {
                const double d = ours.samples[i] / 32768.0 - ref.samples[i];
                sum += d * d;
            }
            const double rms = std::sqrt(sum / double(common / size_t(channels)));
            EXPECT_LE(rms, std::pow(2.0, -11)) << "channel " << ch;
        }
        const size_t common16 = std::min(ours16.pcm.size(), ref16.pcm.size());
        size_t worst = 0;
        int worstStep = 0;
        for (size_t i = 0; i < common16; ++i) {
            const int a = ours16.pcm[i], b = ref16.pcm[i];
            if (std::abs(a) >= 32767 || std::abs(b) >= 32767)
                continue;
            if (std::abs(a - b) > worstStep) {
                worstStep = std::abs(a - b);
                worst = i;
            }
        }
        EXPECT_LE(worstStep, 40) << "at sample " << worst;
    }
};

TEST_F(MpegDecoder, Layer3MatchesTheReference) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int rate, channels;
    };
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
        options.insert(options.end(), {"--resample", std::to_string(c.rate / 1000.0)});
        const auto pcm = ektest::TestSignal(c.rate, c.channels, 2.0);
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
