// Sound effects on the pull back end: which files play, the voices as
// they reach the two outputs, channels freed and rewound by the event
// thread, the channel taken over when all 64 are busy, the 3D mix, and
// what reaches "dxsound.log".
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "base/ekRegistry.h"
#include "include/IDebugReport.h"
#include "platform/Time.h"
#include "plugins/sonarix/ek3DSound.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tone.h"
#include "tools/magic/MagicWriter.h"

namespace {

constexpr int kRate = 22050;

class SoundPlay : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetDefaultAudioBackEnd("pull");
        ekCreateRegistry();
        sound = static_cast<ek3DSound*>(ek3DSoundFactory(0));
        report = static_cast<IDebugReport*>(sound->QueryInterface(ekInterfaceId("IDebugReport"), 1));
        ASSERT_EQ(1, report->Open(dir.file("dxsound.log").c_str(), 4));
        ASSERT_EQ(1, sound->Initialize(nullptr));
        ASSERT_NE(nullptr, sound->GetOutput());
    }
    void TearDown() override {
        report->Release();
        EXPECT_EQ(0, sound->Release());
        ekGetRegistry()->Release();
        platform::SetDefaultAudioBackEnd("sdl");
    }

    // Files named as the game names them ("sound\\x.wav"), on disk below
    // the folder.
    void Write(std::string name, const std::string& bytes) {
        for (char& c : name)
            c = c == '\\' ? '/' : c;
        dir.write(name, bytes);
    }
    void Wave(const std::string& name, const std::vector<int16_t>& samples, magicdata::WaveFormatSpec spec = {}) {
        Write(name, magicdata::WaveFileBytes(magicdata::PcmBytes(samples), spec));
    }
    // Stereo frames as the device takes them.
    std::vector<int16_t> Pull(int frames) {
        std::vector<int16_t> out(size_t(2 * frames));
        sound->GetOutput()->Pull(out.data(), frames);
        return out;
    }
    std::string Log() { return dir.read("dxsound.log"); }
    bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    // The event thread works on its own: wait for what it logs (level 0
    // lines need the report's level at 0).
    bool WaitForLog(const std::string& text) {
        for (int i = 0; i < 2000 && !Logged(text); ++i)
            platform::sleepMs(1);
        return Logged(text);
    }

    ektest::TempDir dir{true};
    ek3DSound* sound = nullptr;
    IDebugReport* report = nullptr;
};

std::vector<int16_t> Constant(int16_t value, size_t n) { return std::vector<int16_t>(n, value); }

TEST_F(SoundPlay, FilesThatAreRefused) {
    const std::string longest(size_t(ek3DSound::kMaxSoundFileSize) - 44, '\0');
    Write("sound\\big.wav", magicdata::WaveFileBytes(longest) + "x");
    magicdata::WaveFormatSpec stereo, floats, none;
    stereo.channels = 2;
    floats.formatTag = 3;
    none.withFormat = false;
    Wave("sound\\stereo.wav", Constant(1, 100), stereo);
    Wave("sound\\float.wav", Constant(1, 100), floats);
    Wave("sound\\none.wav", Constant(1, 100), none);
    // A "data" chunk that claims more than the file holds.
    std::string cut = magicdata::WaveFileBytes(magicdata::PcmBytes(Constant(1, 100)));
    Write("sound\\cut.wav", cut.substr(0, cut.size() - 10));
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"sound\\missing.wav", "failed: file not found!"},
        {"sound\\big.wav", "failed: too large file size(sizs = 5242881 must be less than 5 MB!)"},
        {"sound\\stereo.wav", "failed:Wave file must be mono for 3D control."},
        {"sound\\float.wav", "failed:Wave file must be PCM for 3D control."},
        {"sound\\none.wav", "failed:Invalid wave file format."},
        {"sound\\cut.wav", "failed:Could not create sound buffer."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(-1, sound->PlaySound(c.name, 0)) << c.name;
        EXPECT_TRUE(Logged("Error: ek3DSound::PlaySound(\"" + std::string(c.name) + "\") " + c.text)) << c.name;
    }
    // Nothing was taken: the largest file plays on channel 0.
    Write("sound\\big.wav", magicdata::WaveFileBytes(longest));
    EXPECT_EQ(0, sound->PlaySound("sound\\big.wav", 0));
    EXPECT_EQ(1, sound->IsPlaying(0));
    // Level 0 lines stay below the report's level.
    EXPECT_FALSE(Logged("called on time"));
}

TEST_F(SoundPlay, BeepReachesBothOutputsAtItsPitch) {
    for (int rate : {kRate, 11025}) {
        SCOPED_TRACE(rate);
        magicdata::WaveFormatSpec spec;
        spec.rate = uint32_t(rate);
        Wave("sound\\beep.wav", ektest::Sine(440, rate, 10000, size_t(rate)), spec);
        const int channel = sound->PlaySound("sound\\beep.wav", 0);
        ASSERT_GE(channel, 0);
        const std::vector<int16_t> loud = Pull(4096);
        sound->SetVolume(channel, -600);
        EXPECT_EQ(1, sound->IsPlaying(channel));
        EXPECT_EQ(-600, sound->GetVolume(channel));
        const std::vector<int16_t> soft = Pull(4096);
        for (size_t side : {0, 1}) {
            const double a = ektest::ToneLevel(loud, side, 2, 440, kRate);
            const double b = ektest::ToneLevel(soft, side, 2, 440, kRate);
            EXPECT_NEAR(10000, a, 500);
            EXPECT_LT(ektest::ToneLevel(loud, side, 2, 1000, kRate), 300);
            EXPECT_NEAR(-6.0, 20 * std::log10(b / a), 0.1);
        }
        sound->Close(channel);
    }
}

TEST_F(SoundPlay, EndedOneShotsAreFreedAndStoppedLoopsRewound) {
    report->SetLevel(0);
    std::vector<int16_t> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = int16_t(i + 1);
    Wave("sound\\ramp.wav", ramp);
    Wave("sound\\short.wav", Constant(5, 100));
    ASSERT_EQ(0, sound->PlaySound("sound\\ramp.wav", 1));
    EXPECT_TRUE(WaitForLog("ek3DSound::PlaySound(name = sound\\ramp.wav,channel = 0) called on time:0x"));
    // A volume change on a playing sound stops and restarts its buffer:
    // the scan after that stop leaves it playing.
    sound->SetVolume(0, -300);
    sound->SetVolume(0, 0);
    ASSERT_EQ(1, sound->PlaySound("sound\\short.wav", 0));
    std::vector<int16_t> out = Pull(10);
    EXPECT_EQ(1 + 5, out[0]);
    EXPECT_EQ(10 + 5, out[18]);
    Pull(100);  // past the end of the one-shot
    ASSERT_TRUE(WaitForLog("ek3DSound::Close(1) called on time:0x"));
    EXPECT_EQ(0, sound->IsPlaying(1));
    EXPECT_EQ(0, sound->IsLooping(1));
    EXPECT_EQ(1, sound->IsPlaying(0));
    EXPECT_EQ(1, sound->IsLooping(0));
    // A stopped loop is rewound and stays stopped; Resume starts it over.
    sound->Stop(0);
    ASSERT_TRUE(WaitForLog("ek3DSound::Reset() call to channel 0"));
    EXPECT_EQ(0, sound->IsPlaying(0));
    EXPECT_EQ(1, sound->IsLooping(0));
    EXPECT_EQ(0, Pull(1)[0]);
    sound->Resume(0);
    out = Pull(3);
    EXPECT_EQ((std::vector<int16_t>{1, 1, 2, 2, 3, 3}), out);
    // The freed channel is the lowest free one again.
    EXPECT_EQ(1, sound->PlaySound("sound\\short.wav", 0));
}

TEST_F(SoundPlay, BusyChannelsGiveWayOneShotsFirst) {
    Wave("sound\\a.wav", Constant(1, 50));
    EXPECT_EQ(0, sound->PlaySound("sound\\a.wav", 1));
    EXPECT_EQ(1, sound->PlaySound("sound\\a.wav", 1));
    EXPECT_EQ(2, sound->PlaySound("sound\\a.wav", 1));
    sound->Close(1);
    EXPECT_EQ(1, sound->PlaySound("sound\\a.wav", 1));
    // Nothing is pulled, so every sound plays on: fill all 64, one of
    // them a one-shot.
    for (int i = 3; i < k3DAudioChannels; ++i)
        EXPECT_EQ(i, sound->PlaySound("sound\\a.wav", i == 37 ? 0 : 1));
    for (int round = 0; round < 4; ++round) {
        EXPECT_EQ(37, sound->PlaySound("sound\\a.wav", 0));
        EXPECT_EQ(1, sound->IsPlaying(37));
    }
    // When every channel loops, one of them gives way.
    EXPECT_EQ(37, sound->PlaySound("sound\\a.wav", 1));
    const int taken = sound->PlaySound("sound\\a.wav", 0);
    ASSERT_GE(taken, 0);
    ASSERT_LT(taken, k3DAudioChannels);
    int oneShots = 0;
    for (int i = 0; i < k3DAudioChannels; ++i)
        oneShots += sound->IsLooping(i) ? 0 : 1;
    EXPECT_EQ(1, oneShots);
    EXPECT_EQ(0, sound->IsLooping(taken));
}

TEST_F(SoundPlay, ThreeDimensionalMix) {
    Wave("sound\\hum.wav", Constant(8000, 64));
    const int channel = sound->PlaySound("sound\\hum.wav", 1);
    ASSERT_EQ(0, channel);
    auto level = [&] {
        const std::vector<int16_t> out = Pull(1);
        return std::make_pair(int(out[0]), int(out[1]));
    };
    EXPECT_EQ(std::make_pair(8000, 8000), level());  // at the listener
    const struct {
        float x, y, z, minimum, maximum;
        int left, right;
    } cases[] = {
        {4, 0, 0, 1, 1e9f, 0, 2000},    // to the right, a quarter
        {-4, 0, 0, 1, 1e9f, 2000, 0},   // to the left
        {0, 0, 4, 1, 1e9f, 2000, 2000}, // ahead
        {0, 0, 4, 2, 1e9f, 4000, 4000}, // a larger minimum distance
        {0, 0, 40, 1, 8, 1000, 1000},   // held at the maximum distance
        {0, 0, 0.5f, 1, 1e9f, 8000, 8000},  // inside the minimum: full
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x + c.z);
        sound->SetPosition(channel, c.x, c.y, c.z);
        sound->SetMinMaxDistance(channel, c.minimum, c.maximum);
        EXPECT_EQ(std::make_pair(c.left, c.right), level());
        float x, y, z, lo, hi;
        sound->GetPosition(channel, &x, &y, &z);
        sound->GetMinMaxDistance(channel, &lo, &hi);
        EXPECT_EQ(c.x, x);
        EXPECT_EQ(c.z, z);
        EXPECT_EQ(c.minimum, lo);
        EXPECT_EQ(c.maximum, hi);
    }
    // The pan is the listener's: facing +x, a sound at +x is ahead; moved
    // to it, the listener hears it at full gain.
    sound->SetPosition(channel, 4, 0, 0);
    sound->SetMinMaxDistance(channel, 1, 1e9f);
    sound->SetListenerOrientation(1, 0, 0, 0, 1, 0);
    EXPECT_EQ(std::make_pair(2000, 2000), level());
    sound->SetListenerPosition(4, 0, 0);
    EXPECT_EQ(std::make_pair(8000, 8000), level());
    // The volume scales both sides; the master volume reaches each channel.
    sound->SetMasterVolume(-2000);
    EXPECT_EQ(-2000, sound->GetVolume(channel));
    EXPECT_EQ(std::make_pair(800, 800), level());
    // Everything reads back as set, velocities included (no Doppler).
    sound->SetVelocity(channel, 1, 2, 3);
    sound->SetConeOrientation(channel, 0, 1, 0);
    sound->SetListenerVelocity(4, 5, 6);
    float v[6];
    sound->GetVelocity(channel, &v[0], &v[1], &v[2]);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), std::vector<float>(v, v + 3));
    sound->GetConeOrientation(channel, &v[0], &v[1], &v[2]);
    EXPECT_EQ((std::vector<float>{0, 1, 0}), std::vector<float>(v, v + 3));
    sound->GetListenerVelocity(&v[0], &v[1], &v[2]);
    EXPECT_EQ((std::vector<float>{4, 5, 6}), std::vector<float>(v, v + 3));
    sound->GetListenerPosition(&v[0], &v[1], &v[2]);
    EXPECT_EQ((std::vector<float>{4, 0, 0}), std::vector<float>(v, v + 3));
    sound->GetListenerOrientation(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ((std::vector<float>{1, 0, 0, 0, 1, 0}), std::vector<float>(v, v + 6));
    // Values DirectSound refuses leave the old ones.
    sound->SetMinMaxDistance(channel, -1, NAN);
    sound->GetMinMaxDistance(channel, &v[0], &v[1]);
    EXPECT_EQ(1.0f, v[0]);
    EXPECT_EQ(1e9f, v[1]);
}

}  // namespace
