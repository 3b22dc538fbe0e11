// The voice mixer against SDL's own mixing, side by side: 64 voices into
// 1,024 stereo frames, against 64 calls of SDL_MixAudioFormat adding the
// same samples (made stereo once, beforehand) into a 1,024-frame buffer.
// Both apply a gain per voice and saturate. For the record: the same 64
// voices at half the output's rate, resampled.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "platform/audio/VoiceMixer.h"

namespace {

constexpr int kVoices = 64;
constexpr int kFrames = 1024;
constexpr int kRate = 22050;

// Quiet samples, so that no sum saturates and both sides must agree.
std::vector<int16_t> VoiceSamples(int v) {
    std::vector<int16_t> s(kFrames);
    uint32_t x = 2463534242u + uint32_t(v);
    for (int16_t& sample : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        sample = int16_t(int(x % 801) - 400);
    }
    return s;
}

struct Mix {
    platform::VoiceMixer mixer{kRate, 2};
    std::vector<std::unique_ptr<platform::Voice>> voices;
    Mix(int voiceRate, float gain) {
        for (int v = 0; v < kVoices; ++v) {
            voices.push_back(mixer.CreateVoice(VoiceSamples(v), voiceRate, nullptr));
            voices.back()->SetGains(gain, gain);
            voices.back()->Play(true);
        }
    }
};

struct SdlMix {
    std::vector<std::vector<int16_t>> stereo;
    SdlMix() {
        for (int v = 0; v < kVoices; ++v) {
            const std::vector<int16_t> mono = VoiceSamples(v);
            std::vector<int16_t> s(2 * kFrames);
            for (int i = 0; i < kFrames; ++i)
                s[size_t(2 * i)] = s[size_t(2 * i + 1)] = mono[size_t(i)];
            stereo.push_back(std::move(s));
        }
    }
    void Render(int16_t* out, int volume) {
        std::memset(out, 0, 2 * kFrames * sizeof(int16_t));
        for (const auto& s : stereo)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out), reinterpret_cast<const Uint8*>(s.data()), AUDIO_S16SYS,
                               Uint32(s.size() * sizeof(int16_t)), volume);
    }
};

void BM_VoiceMixer(benchmark::State& state) {
    Mix mix(kRate, 0.75f);
    std::vector<int16_t> out(2 * kFrames);
    for (auto _ : state) {
        mix.mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_VoiceMixerResampling(benchmark::State& state) {
    Mix mix(kRate / 2, 0.75f);
    std::vector<int16_t> out(2 * kFrames);
    for (auto _ : state) {
        mix.mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_SdlMixAudioFormat(benchmark::State& state) {
    SdlMix mix;
    std::vector<int16_t> out(2 * kFrames);
    for (auto _ : state) {
        mix.Render(out.data(), 96);  // 0.75 of SDL's full volume
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_VoiceMixer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VoiceMixerResampling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlMixAudioFormat)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // At full gain both sides must give the same frames before either is
    // timed.
    Mix mix(kRate, 1.0f);
    SdlMix sdl;
    std::vector<int16_t> ours(2 * kFrames), theirs(2 * kFrames, 1);
    mix.mixer.Render(ours.data(), kFrames);
    sdl.Render(theirs.data(), SDL_MIX_MAXVOLUME);
    const bool same = ours == theirs;
    std::printf("same frames as SDL_MixAudioFormat: %s\n", same ? "yes" : "NO");
    if (!same)
        return 1;
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        const double ours = r.Seconds("BM_VoiceMixer"), sdl = r.Seconds("BM_SdlMixAudioFormat");
        if (ours > 0 && sdl > 0)
            ekbench::PrintGoal("64 voices into 1024 frames / SDL_MixAudioFormat (cost)", ours / sdl, "<=", 2.0);
        const double resampling = r.Seconds("BM_VoiceMixerResampling");
        if (resampling > 0 && sdl > 0)
            std::printf("%-62s %8.2f (for the record)\n", "  the same voices resampled / SDL_MixAudioFormat (cost)",
                        resampling / sdl);
    });
}
