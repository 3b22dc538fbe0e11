// The voice mixer on the pull back end: gains from volumes, same-rate and
// resampled voices, one-shots that end and loops that wrap, the stop
// signal, and the saturating sum.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/VoiceMixer.h"
#include "tests/support/Tone.h"

namespace {

using platform::VoiceMixer;

std::vector<int16_t> Render(VoiceMixer& mixer, int frames) {
    std::vector<int16_t> out(size_t(frames) * size_t(mixer.OutputChannels()), 12345);
    mixer.Render(out.data(), frames);
    return out;
}

TEST(VoiceMixer, GainFromHundredthsOfADecibel) {
    const struct {
        int volume;
        float gain;
    } cases[] = {{0, 1.0f}, {100, 1.0f}, {-600, 0.501187f}, {-2000, 0.1f}, {-6000, 0.001f}, {-10000, 0.0f}, {-12345, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.gain, platform::GainFromVolume(c.volume), 1e-5) << c.volume;
}

TEST(VoiceMixer, SameRateVoicesAddAndSaturate) {
    VoiceMixer mixer(22050, 2);
    platform::Event stopped(true);
    auto a = mixer.CreateVoice({1000, -2000, 30000, -30000}, 22050, &stopped);
    auto b = mixer.CreateVoice({10, 20, 30000, -30000}, 22050, nullptr);
    ASSERT_TRUE(a && b);
    a->SetGains(1.0f, 0.5f);
    a->Play(false);
    b->Play(false);
    const std::vector<int16_t> out = Render(mixer, 6);
    const std::vector<int16_t> want = {1010, 510, -1980, -980, 32767, 32767, -32768, -32768, 0, 0, 0, 0};
    EXPECT_EQ(want, out);
    // Both one-shots ended inside the block: stopped, signalled, at the end.
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(stopped.wait(0));
    EXPECT_EQ(4u, a->Position());
    // Playing a one-shot at its end stops it at once.
    a->Play(false);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(stopped.wait(0));
}

TEST(VoiceMixer, LoopsWrapAndStopKeepsThePlace) {
    VoiceMixer mixer(8000, 1);
    platform::Event stopped(false);
    auto v = mixer.CreateVoice({1, 2, 3}, 8000, &stopped);
    v->Play(true);
    EXPECT_EQ((std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1}), Render(mixer, 7));
    EXPECT_TRUE(v->IsPlaying());
    EXPECT_FALSE(stopped.wait(0));
    v->Stop();
    EXPECT_TRUE(stopped.wait(0));
    v->Stop();  // already stopped: no second signal
    EXPECT_FALSE(stopped.wait(0));
    EXPECT_EQ((std::vector<int16_t>{0, 0}), Render(mixer, 2));
    v->Play(true);
    EXPECT_EQ((std::vector<int16_t>{2, 3}), Render(mixer, 2));
    v->SetPosition(0);
    EXPECT_EQ((std::vector<int16_t>{1}), Render(mixer, 1));
    v.reset();  // a voice gone is out of the mix
    EXPECT_EQ((std::vector<int16_t>{0}), Render(mixer, 1));
}

TEST(VoiceMixer, ResamplesLinearly) {
    VoiceMixer mixer(22050, 1);
    auto v = mixer.CreateVoice({0, 100, 200}, 11025, nullptr);
    v->Play(false);
    // Halfway points between samples, the last held, then the end.
    EXPECT_EQ((std::vector<int16_t>{0, 50, 100, 150, 200, 200, 0}), Render(mixer, 7));
    EXPECT_FALSE(v->IsPlaying());
    // A tone keeps its pitch whatever the voice's rate.
    for (int rate : {11025, 44100, 48000}) {
        auto tone = mixer.CreateVoice(ektest::Sine(440, rate, 8000, size_t(rate)), rate, nullptr);
        tone->Play(false);
        const std::vector<int16_t> out = Render(mixer, 4096);
        EXPECT_NEAR(8000, ektest::ToneLevel(out, 0, 1, 440, 22050), 400) << rate;
        EXPECT_LT(ektest::ToneLevel(out, 0, 1, 660, 22050), 400) << rate;
    }
}

TEST(VoiceMixer, RefusesWhatItCannotPlay) {
    VoiceMixer mixer(22050, 2);
    EXPECT_EQ(nullptr, mixer.CreateVoice({}, 22050, nullptr));
    EXPECT_EQ(nullptr, mixer.CreateVoice({1}, 99, nullptr));
    EXPECT_EQ(nullptr, mixer.CreateVoice({1}, 200001, nullptr));
    auto v = mixer.CreateVoice({1000}, 22050, nullptr);
    v->SetGains(NAN, -1.0f);  // not finite or negative: silent
    v->Play(true);
    EXPECT_EQ((std::vector<int16_t>{0, 0}), Render(mixer, 1));
}

}  // namespace
