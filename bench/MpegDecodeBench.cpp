// Decoding music from memory to 16-bit PCM: our MPEG audio decoder against
// libmpg123 (gapless off) on a Layer III and a Layer II stream that lame
// and twolame make here at start-up. Both sides must give the same samples
// (within the few steps the generated synthesis window makes) before any
// is timed.
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "plugins/cinevox/MpegAudioDecoder.h"

namespace {

// A stream over bytes in memory that seeks.
class MemoryStream final : public MediaStream {
public:
    // The stream keeps only the pointer, so the string must outlive it and stay unchanged while it
    // is read. Opening again starts from the first byte.
    void Open(const std::string* bytes) {
        m_pBytes = bytes;
        m_nAt = 0;
        SetOpen(kStreamReadable | kStreamSeekable, int64_t(bytes->size()));
    }

protected:
    // Hands out at most what is left after m_nAt. At the end of the bytes it returns 0 and leaves
    // the position alone.
    int64_t RawRead(void* buffer, int64_t n) override {
        const int64_t k = std::min<int64_t>(n, int64_t(m_pBytes->size()) - m_nAt);
        if (k <= 0)
            return 0;
        std::memcpy(buffer, m_pBytes->data() + m_nAt, size_t(k));
        m_nAt += k;
        return k;
    }
    // A target outside the data is pulled to the nearest end, and the return value is where the
    // stream really landed. A seek to the full size is allowed; the next read then gives 0.
    int64_t RawSeek(int64_t position) override {
        m_nAt = std::max<int64_t>(0, std::min<int64_t>(position, int64_t(m_pBytes->size())));
        return m_nAt;
    }

private:
    const std::string* m_pBytes = nullptr;
    int64_t m_nAt = 0;
};

// A file that can't be opened gives an empty string, the same as an empty file; Streams treats
// both as failure.
std::string ReadFile(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[1 << 16];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            out.append(buffer, got);
        std::fclose(f);
    }
    return out;
}

// Low byte first, as WAV wants, whatever the host's byte order. Negative samples come out in two's
// complement: -2 is written as FE FF.
void Put16(std::string& s, int v) {
    s.push_back(char(v & 255));
    s.push_back(char((v >> 8) & 255));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, int(v & 0xFFFF));
    Put16(s, int(v >> 16));
}

// Built once, with both encoded streams held in memory. ok turns true only when both encoders exit
// with 0 and both outputs have bytes in them.
struct Streams {
    std::string layer3, layer2;
    bool ok = false;
    Streams() {
        char pattern[] = "/tmp/mpegbench.XXXXXX";
        if (!mkdtemp(pattern))
            return;
        const std::string dir = pattern;
        // Twelve seconds of music-like sound: chords, noise, bursts.
        const int rate = 44100, frames = rate * 12;
        std::string wav = "RIFF";
        // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, plus 4
        // bytes for each stereo frame, 2116836 here.
        Put32(wav, uint32_t(36 + frames * 4));
        wav += "WAVEfmt ";
        Put32(wav, 16);
        Put16(wav, 1);
        Put16(wav, 2);
        Put32(wav, rate);
        Put32(wav, rate * 4);
        Put16(wav, 4);
        Put16(wav, 16);
        wav += "data";
        Put32(wav, uint32_t(frames * 4));
        // A fixed seed gives the encoders the same input on every run.
        uint32_t noise = 7;
        for (int i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            for (int ch = 0; ch < 2; ++ch) {
                noise = noise * 1664525u + 1013904223u;
                // The first 300 of every 13000 frames are loud: about 7 ms of noise every 0.3 s.
                const bool burst = i % 13000 < 300;
                // The left channel's low tone is 220 Hz, the right one's 440 Hz. Shifting the
                // noise by 17 leaves up to 16384 either way, by 21 up to 1024, so the worst sum is
                // 5000 + 3000 + 2000 + 16384 = 26384 and fits 16 bits.
                const double v = 5000 * std::sin(2 * M_PI * 220 * (ch + 1) * t) + 3000 * std::sin(2 * M_PI * 554 * t) +
                                 2000 * std::sin(2 * M_PI * 3300 * t) + double(int32_t(noise) >> (burst ? 17 : 21));
                Put16(wav, int(v));
            }
        }
        if (FILE* f = std::fopen((dir + "/in.wav").c_str(), "wb")) {
            std::fwrite(wav.data(), 1, wav.size(), f);
            std::fclose(f);
        }
        const std::string lame = "lame --quiet -t -b 128 -m j " + dir + "/in.wav " + dir + "/l3.mp3";
        const std::string twolame = "twolame --quiet -b 192 " + dir + "/in.wav " + dir + "/l2.mp2";
        if (std::system(lame.c_str()) != 0 || std::system(twolame.c_str()) != 0) {
            std::printf("lame and twolame are needed: run tools/setup-debian.sh\n");
        } else {
            layer3 = ReadFile(dir + "/l3.mp3");
            layer2 = ReadFile(dir + "/l2.mp2");
            ok = !layer3.empty() && !layer2.empty();
        }
        // Runs after success and failure alike, and only once the encoded files have been read
        // into memory.
        std::system(("rm -rf " + dir).c_str());
    }
};

// The first call does the encoding. main makes that call before any benchmark runs, so it is never
// part of a timing.
Streams& TheStreams() {
    static Streams streams;
    return streams;
}

// Both decoders fill the same block size; the sum keeps the work alive.
std::vector<int16_t> g_ours, g_theirs;

// Sets up a new decoder on each call, so that cost is timed too. keep is null while timing and
// collects all samples for Same.
uint64_t DecodeOurs(const std::string& bytes, std::vector<int16_t>* keep) {
    MemoryStream input;
    input.Open(&bytes);
    MpegAudioDecoder decoder;
    int rate = 0, stereo = 0;
    if (decoder.Open(&input, &rate, &stereo, 1, 0, 0) != 0)
        return 0;
    static int16_t block[8192];
    uint64_t sum = 0;
    // Read counts bytes, not samples: a full block is 16384 bytes, so got / 2 is 8192 and the last
    // sample is block[8191].
    for (int64_t got; (got = decoder.Read(block, sizeof block)) > 0;) {
        sum += uint16_t(block[0]) + uint16_t(block[got / 2 - 1]);
        if (keep)
            keep->insert(keep->end(), block, block + got / 2);
    }
    return sum;
}

uint64_t DecodeTheirs(const std::string& bytes, std::vector<int16_t>* keep) {
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh)
        return 0;
    // Gapless decoding would trim samples at the ends, and Same compares the two outputs index by
    // index.
    mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears every output format, then allows just one, so libmpg123 can't pick another sample
    // type or rate.
    mpg123_format_none(mh);
    mpg123_format(mh, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(mh);
    static unsigned char block[8192 * 2];
    uint64_t sum = 0;
    size_t done = 0;
    // The whole stream is fed in this one call; the later calls pass no input and only drain what
    // is buffered.
    int r = mpg123_decode(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), block, sizeof block,
                          &done);
    for (;;) {
        // Looked at before the status, since a call can deliver samples along with a status that
        // ends the loop.
        if (done) {
            const auto* p = reinterpret_cast<const int16_t*>(block);
            sum += uint16_t(p[0]) + uint16_t(p[done / 2 - 1]);
            if (keep)
                keep->insert(keep->end(), p, p + done / 2);
        }
        // MPG123_NEW_FORMAT only announces the format, so decoding goes on. The usual way out is
        // MPG123_NEED_MORE, once the fed bytes are used up.
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT)
            break;
        r = mpg123_decode(mh, nullptr, 0, block, sizeof block, &done);
    }
    mpg123_delete(mh);
    return sum;
}

void BM_OursLayer3(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeOurs(TheStreams().layer3, nullptr));
}
void BM_Mpg123Layer3(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeTheirs(TheStreams().layer3, nullptr));
}
void BM_OursLayer2(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeOurs(TheStreams().layer2, nullptr));
}
void BM_Mpg123Layer2(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeTheirs(TheStreams().layer2, nullptr));
}

BENCHMARK(BM_OursLayer3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mpg123Layer3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursLayer2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mpg123Layer2)->Unit(benchmark::kMillisecond);

// Same samples, over the common length (ours ends with one more unit).
bool Same(const std::string& bytes, const char* what) {
    std::vector<int16_t> ours, theirs;
    DecodeOurs(bytes, &ours);
    DecodeTheirs(bytes, &theirs);
    const size_t common = std::min(ours.size(), theirs.size());
    int worst = 0;
    // Samples at full scale on either side are left out, as clipping hides their true distance.
    for (size_t i = 0; i < common; ++i)
        if (std::abs(ours[i]) < 32767 && std::abs(theirs[i]) < 32767)
            worst = std::max(worst, std::abs(ours[i] - theirs[i]));
    // The minimum length keeps two empty outputs from passing with worst at 0. Ours may be up to
    // 2304 values longer: one frame of 1152 samples in two channels.
    const bool same = common > 44100 && theirs.size() + 2304 >= ours.size() && worst <= 40;
    std::printf("%s: %zu samples each, at most %d steps apart: %s\n", what, common, worst, same ? "same" : "DIFFERENT");
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    // Older libmpg123 releases need this before the first mpg123_new, which Same reaches through
    // DecodeTheirs.
    mpg123_init();
    if (!TheStreams().ok)
        return 1;
    if (!Same(TheStreams().layer3, "Layer III") || !Same(TheStreams().layer2, "Layer II"))
        return 1;
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        // The names must match the functions registered with BENCHMARK above, so rename them
        // together.
        ekbench::PrintSpeedup(r, "Layer III 128 kbit/s to 16 bits, libmpg123 / ours (speed)", "BM_OursLayer3",
                              "BM_Mpg123Layer3", 1.0);
        ekbench::PrintSpeedup(r, "Layer II 192 kbit/s to 16 bits, libmpg123 / ours (speed)", "BM_OursLayer2",
                              "BM_Mpg123Layer2", 1.0);
    });
}
