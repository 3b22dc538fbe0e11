// Streams for the MPEG audio decoder's tests, made in the test: lame for
// Layer III, twolame for Layer II, our writer for Layer I; and the
// reference decoding of a file by libmpg123. A missing encoder fails the
// test (the set-up script installs them), never skips it.
#pragma once
#include <gtest/gtest.h>
#include <mpg123.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tone.h"
#include "tools/magic/MagicWriter.h"
#include "tools/mpegaudio/Layer1Writer.h"

namespace ektest {

// Interleaved 16-bit frames: a tone per channel plus a little of a second
// one, so that every subband region has something to code.
inline std::vector<int16_t> TestSignal(int rate, int channels, double seconds, double hz = 440.0) {
    const size_t frames = size_t(seconds * rate);
    std::vector<int16_t> out(frames * size_t(channels));
    uint32_t noise = 1;
    for (size_t i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch) {
            noise = noise * 1664525u + 1013904223u;
            const double t = double(i) / rate;
            // Short loud bursts make the encoders switch to short blocks.
            const bool burst = i % size_t(rate * 3 / 10) < size_t(rate / 200);
            const double v = 9000 * std::sin(2 * M_PI * hz * (ch + 1) * t) +
                             3000 * std::sin(2 * M_PI * (rate / 7.0) * t) +
                             double(int32_t(noise) >> (burst ? 17 : 20));
            out[i * size_t(channels) + size_t(ch)] = int16_t(v);
        }
    return out;
}

inline std::string WaveOf(const std::vector<int16_t>& pcm, int rate, int channels) {
    magicdata::WaveFormatSpec format;
    format.rate = uint32_t(rate);
    format.channels = uint16_t(channels);
    return magicdata::WaveFileBytes(magicdata::PcmBytes(pcm), format);
}

inline std::string Tool(const char* name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
        const std::string path = std::string(dir) + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    ADD_FAILURE() << name << " is missing: run tools/setup-debian.sh";
    return std::string();
}

// Encodes pcm with the tool ("lame" or "twolame") and its options into
// dir/name; the bytes, empty on failure.
inline std::string Encode(const TempDir& dir, const char* tool, const std::vector<std::string>& options,
                          const std::vector<int16_t>& pcm, int rate, int channels, const std::string& name) {
    const std::string program = Tool(tool);
    if (program.empty())
        return std::string();
    dir.write(name + ".wav", WaveOf(pcm, rate, channels));
    std::vector<std::string> args = {program};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir.file(name + ".wav"));
    args.push_back(dir.file(name));
    const int status = runProgram(args, dir.file(name + ".log"));
    EXPECT_EQ(0, status) << tool << " failed: " << dir.read(name + ".log");
    return status == 0 ? dir.read(name) : std::string();
}

inline std::string Layer3(const TempDir& dir, const std::vector<std::string>& options,
                          const std::vector<int16_t>& pcm, int rate, int channels, const std::string& name) {
    std::vector<std::string> all = {"--quiet", "-t"};
    all.insert(all.end(), options.begin(), options.end());
    return Encode(dir, "lame", all, pcm, rate, channels, name);
}

inline std::string Layer2(const TempDir& dir, const std::vector<std::string>& options,
                          const std::vector<int16_t>& pcm, int rate, int channels, const std::string& name) {
    std::vector<std::string> all = {"--quiet"};
    all.insert(all.end(), options.begin(), options.end());
    return Encode(dir, "twolame", all, pcm, rate, channels, name);
}

inline std::string Layer1(const std::vector<int16_t>& pcm, int rate, int channels, int bitRateIndex) {
    return mpegaudio::WriteLayer1(pcm.data(), pcm.size() / size_t(channels), channels, rate, bitRateIndex);
}

// What libmpg123 makes of a file, gapless off: float samples (full scale
// 1.0) or 16-bit ones, interleaved.
struct Reference {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::vector<int16_t> pcm;
};

inline Reference ReferenceDecode(const std::string& path, bool sixteenBits) {
    Reference ref;
    static const bool init = mpg123_init() == MPG123_OK;
    (void)init;
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh)
        return ref;
    mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(mh);
    for (long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(mh, r, MPG123_MONO | MPG123_STEREO, sixteenBits ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
        int encoding = 0;
        mpg123_getformat(mh, &ref.rate, &ref.channels, &encoding);
        std::vector<unsigned char> buffer(1 << 16);
        for (;;) {
            size_t done = 0;
            const int r = mpg123_read(mh, buffer.data(), buffer.size(), &done);
            if (sixteenBits) {
                const auto* p = reinterpret_cast<const int16_t*>(buffer.data());
                ref.pcm.insert(ref.pcm.end(), p, p + done / 2);
            } else {
                const auto* p = reinterpret_cast<const float*>(buffer.data());
                ref.samples.insert(ref.samples.end(), p, p + done / 4);
            }
            if (r == MPG123_NEW_FORMAT)
                continue;
            if (r != MPG123_OK)
                break;
        }
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return ref;
}

}  // namespace ektest
