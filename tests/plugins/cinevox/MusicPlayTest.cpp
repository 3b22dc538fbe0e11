// The media object's music path: decode threads playing files to the
// wave-out device (pulled by the test), volume, pause and stop within a
// block, looping, the 64 channels, the failures that free a channel, and
// closes racing threads that end by themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/ekRegistry.h"
#include "platform/audio/AudioOutput.h"
#include "plugins/cinevox/DSMediaPlay.h"
#include "tests/plugins/cinevox/MpegTestStreams.h"
#include "tests/support/WaitFor.h"
#include "tests/support/ReportCapture.h"

namespace {

constexpr int kRate = 44100;

// A Layer I tone: 1 kHz on both channels.
std::string ToneFile(double seconds, double hz = 1000.0) {
    const auto mono = ektest::Sine(hz, kRate, 12000, size_t(seconds * kRate));
    std::vector<int16_t> stereo(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return ektest::Layer1(stereo, kRate, 2, 12);
}

using ektest::WaitFor;

class MusicPlay : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetDefaultAudioBackEnd("pull");
        ekCreateRegistry();
        play = static_cast<DSMediaPlay*>(DSMediaPlayFactory(0));
        ASSERT_EQ(1, play->Initialize(nullptr));
        dir.write("music/musi0018.mp3", ToneFile(1.0));
        dir.write("music/short.mp3", ToneFile(0.1));
    }
    void TearDown() override {
        EXPECT_EQ(0, play->Release());
        ekGetRegistry()->Release();
        platform::SetDefaultAudioBackEnd("sdl");
    }
    // One wave-out block (4608 stereo frames) once the thread queued one;
    // the 1 kHz level of its left channel.
    double NextBlockLevel(int channel) {
        EXPECT_TRUE(WaitFor([&] { return play->MusicQueued(channel); }));
        std::vector<int16_t> frames(4608 * 2);
        EXPECT_TRUE(play->PullOutput(channel, frames.data(), 4608));
        return ektest::ToneLevel(frames, 0, 2, 1000.0, kRate);
    }
    ektest::TempDir dir{true};
    DSMediaPlay* play = nullptr;
    ektest::ReportCapture report;
};

TEST_F(MusicPlay, VolumePauseAndStopReachTheDeviceWithinABlock) {
    const int channel = play->PlayMusic("music\\musi0018.mp3", 1);
    ASSERT_EQ(0, channel);
    EXPECT_TRUE(WaitFor([&] { return play->IsPlaying(channel) == 1; }));
    EXPECT_NEAR(12000, NextBlockLevel(channel), 1500);
    // Four blocks were queued before the change, the fifth has it.
    play->SetVolume(channel, -10000);
    double level = 1e9;
    for (int i = 0; i < 5; ++i)
        level = NextBlockLevel(channel);
    EXPECT_LT(level, 50);
    play->SetVolume(channel, -2000);  // gain 0.8^11
    for (int i = 0; i < 5; ++i)
        level = NextBlockLevel(channel);
    EXPECT_NEAR(12000 * 0.0859, level, 150);
    play->SetVolume(channel, 0);
    play->Pause(channel);
    EXPECT_EQ(1, play->IsPlaying(channel));  // a paused music channel plays
    // The fifth block may be the one being made as the pause came (on a
    // slow build it can straddle it); the sixth is wholly after it.
    for (int i = 0; i < 6; ++i)
        level = NextBlockLevel(channel);
    EXPECT_EQ(0, level);
    play->Resume(channel);
    for (int i = 0; i < 6; ++i)
        level = NextBlockLevel(channel);
    EXPECT_NEAR(12000, level, 1500);
    play->Stop(channel);
    EXPECT_TRUE(WaitFor([&] { return play->IsFree(channel); }));
    EXPECT_EQ(0, play->IsPlaying(channel));
}

TEST_F(MusicPlay, LoopingFilePlaysAgainAndOtherFilesEnd) {
    const int looping = play->PlayMusic("music\\short.mp3", 1);
    const int once = play->PlayMusic("music\\short.mp3", 0);
    ASSERT_EQ(0, looping);
    ASSERT_EQ(1, once);
    // The file holds 4410 frames, a block of output and a part; a looping
    // pass starts over, so the tone goes on well past that.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(12000, NextBlockLevel(looping), 2500) << "block " << i;
    EXPECT_EQ(1, play->IsPlaying(looping));
    NextBlockLevel(once);
    EXPECT_TRUE(WaitFor([&] { return play->IsFree(once); }));
    play->Stop(looping);
    EXPECT_TRUE(WaitFor([&] { return play->IsFree(looping); }));
}

TEST_F(MusicPlay, SixtyFourChannelsThenNoMore) {
    for (int i = 0; i < kAudioChannels; ++i)
        ASSERT_EQ(i, play->PlayMusic("music\\musi0018.mp3", 1));
    for (int i = 0; i < kAudioChannels; ++i)
        EXPECT_TRUE(WaitFor([&] { return play->IsPlaying(i) == 1; }));
    EXPECT_EQ(-1, play->PlayMusic("music\\musi0018.mp3", 1));
    EXPECT_TRUE(report.has("DSMediaPlay::play_mp3(\"music\\musi0018.mp3\") failed: Not enough channel!"));
    EXPECT_EQ(-1, play->Play("music\\musi0018.mp3", 1));
    EXPECT_TRUE(report.has("DSMediaPlay::OpenMedia(\"music\\musi0018.mp3\") failed: Not enough channel!"));
    // A stopped channel is released by its thread (within a block, though
    // nothing plays) and taken by the next start.
    play->Stop(17);
    EXPECT_TRUE(WaitFor([&] { return play->IsFree(17); }));
    EXPECT_EQ(17, play->PlayMusic("music\\musi0018.mp3", 0));
}

TEST_F(MusicPlay, FailuresOfTheThreadFreeTheChannel) {
    dir.write("music/junk.mp3", std::string(3000, '\x11'));
    dir.write("music/riff.mp3", std::string("RIFF\x10\0\0\0WAVEfmt \x04\0\0\0abcd", 24));
    struct Case {
        const char* file;
        const char* backEnd;
        const char* message;
    };
    const Case cases[] = {
        {"music\\junk.mp3", "pull", "Could not open audio mpeg"},
        {"music\\riff.mp3", "pull", "Could not find data chunk in RIFF file"},
        {"music\\musi0018.mp3", "no-such-device", "Could not create output stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        platform::SetDefaultAudioBackEnd(c.backEnd);
        const int channel = play->PlayMusic(c.file, 1);
        ASSERT_EQ(0, channel);
        EXPECT_TRUE(WaitFor([&] { return play->IsFree(channel); }));
        EXPECT_TRUE(report.has(c.message));
        play->Stop(channel);  // names a free channel: nothing happens
    }
}

// Threads that end by themselves (tiny files on SDL's dummy device) race
// stops, closes and re-initialisation: each channel is torn down once.
TEST_F(MusicPlay, ClosesRaceThreadsThatEndByThemselves) {
    platform::SetDefaultAudioBackEnd("sdl");
    dir.write("music/tiny.mp3", ToneFile(0.005));
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < 6; ++i)
            play->PlayMusic("music\\tiny.mp3", 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 4));
        play->Stop(round % 6);
        if (round % 3 == 2)
            play->Initialize(nullptr);
        else
            play->PlayMusic("music\\missing.mp3", 0);
    }
    play->Initialize(nullptr);
    for (int i = 0; i < kAudioChannels; ++i)
        EXPECT_TRUE(play->IsFree(i)) << i;
}

}  // namespace
