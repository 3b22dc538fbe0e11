// The 3D-sound object: its two interfaces, the report the client points
// at "dxsound.log", Initialize on SDL's dummy audio driver, the master
// volume, and the channel operations on free channels.
#include <gtest/gtest.h>

#include "base/ekRegistry.h"
#include "include/IDebugReport.h"
#include "plugins/sonarix/ek3DSound.h"
#include "tests/support/TempDir.h"

namespace {

// Every test gets its own registry, sound object and report file. The fixture holds two references
// to one object, one from the factory and one from QueryInterface. TearDown drops both, and the
// last Release must return 0, so a test that leaks a reference fails there. The registry goes
// last.
class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        ekCreateRegistry();
        sound = static_cast<ek3DSound*>(ek3DSoundFactory(0));
        report = static_cast<IDebugReport*>(sound->QueryInterface(ekInterfaceId("IDebugReport"), 1));
        ASSERT_NE(nullptr, report);
        ASSERT_EQ(1, report->Open(dir.file("dxsound.log").c_str(), 4));
    }
    void TearDown() override {
        report->Release();
        EXPECT_EQ(0, sound->Release());
        ekGetRegistry()->Release();
    }
    std::string Log() { return dir.read("dxsound.log"); }
    // Entering the folder makes it the current directory, so relative sound names in the tests are
    // looked up in an empty place.
    ektest::TempDir dir{true};
    ek3DSound* sound = nullptr;
    IDebugReport* report = nullptr;
};

TEST_F(Sound, TwoInterfacesOnOneObject) {
    IEngineObject* audio = sound->QueryInterface(ekInterfaceId("I3DAudio"), 1);
    EXPECT_EQ(static_cast<IEngineObject*>(sound), audio);
    EXPECT_EQ(static_cast<IEngineObject*>(report), static_cast<IEngineObject*>(sound->GetReportInterface()));
    // The three are the factory's reference, the fixture's report and audio. GetReportInterface on
    // the line above adds none, so its result must not be released.
    EXPECT_EQ(3, report->GetRefCount());  // one count for both faces
    audio->Release();
    // A known name with the wrong version and an unknown name both give null.
    EXPECT_EQ(nullptr, sound->QueryInterface(ekInterfaceId("I3DAudio"), 2));
    EXPECT_EQ(nullptr, sound->QueryInterface(ekInterfaceId("IAudio"), 1));
}

TEST_F(Sound, PlaySoundRefusesBeforeAndAfterInitialize) {
    EXPECT_EQ(-1, sound->PlaySound("sound\\8050100.wav", 0));
    EXPECT_NE(std::string::npos,
              Log().find("Error: ek3DSound::PlaySound(\"sound\\8050100.wav\") failed: Sound interface init failed!!!\r\n"));
    // The same PlaySound call now fails for another reason: the interface is up, but the temporary
    // folder holds no such file. Log() reads the whole file, earlier messages included, so the two
    // checks differ in the text after "failed:".
    ASSERT_EQ(1, sound->Initialize(nullptr));
    EXPECT_EQ(-1, sound->PlaySound("sound\\8050100.wav", 0));
    EXPECT_NE(std::string::npos, Log().find("Error: ek3DSound::PlaySound(\"sound\\8050100.wav\") failed: file not found!"));
    EXPECT_EQ(-1, sound->PlayMp3("a.mp3", 0));
    EXPECT_NE(std::string::npos, Log().find("Error: ek3DSound::PlayMp3(): uncompleted function!"));
    // A second Initialize restarts the event thread.
    EXPECT_EQ(1, sound->Initialize(nullptr));
}

TEST_F(Sound, MasterVolumeIsLimited) {
    // Values are clamped to -10000..0: 100 becomes 0, -12345 becomes -10000, and -400 is kept.
    sound->SetMasterVolume(100);
    EXPECT_EQ(0, sound->GetMasterVolume());
    sound->SetMasterVolume(-12345);
    EXPECT_EQ(-10000, sound->GetMasterVolume());
    sound->SetMasterVolume(-400);
    EXPECT_EQ(-400, sound->GetMasterVolume());
}

TEST_F(Sound, FreeChannelsDoNothing) {
    // Nonzero starting values show that GetPosition really writes zeros, while GetMinMaxDistance
    // below leaves lo at 9.
    float x = 5, y = 6, z = 7;
    sound->GetPosition(3, &x, &y, &z);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);
    EXPECT_EQ(0.0f, z);
    float lo = 9, hi = 9;
    sound->GetMinMaxDistance(3, &lo, &hi);
    EXPECT_EQ(9.0f, lo);
    float v = 4;
    sound->GetListenerVelocity(&v, &v, &v);  // no listener: left alone
    EXPECT_EQ(4.0f, v);
    for (int channel : {-1, 0, 63, 64}) {
        sound->Close(channel);
        sound->Stop(channel);
        sound->Resume(channel);
        sound->SetPosition(channel, 1, 2, 3);
        EXPECT_EQ(0, sound->IsPlaying(channel));
        EXPECT_EQ(0, sound->IsLooping(channel));
        EXPECT_EQ(0, sound->GetVolume(channel));
    }
    // Unlike the calls in the loop, whose log is not looked at, SetVolume on a free channel must
    // leave a message.
    sound->SetVolume(5, -100);
    EXPECT_NE(std::string::npos, Log().find("ek3DSound::SetVolume(channel = 5,iVolume = -100) failed!"));
}

// Takes the plug-in route instead of the fixture's direct factory call: load the module, then
// create the object through the registry. Release returning 0 shows that the caller held the only
// reference.
TEST(SoundModule, ClassRowMakesTheObject) {
    ekCreateRegistry();
    IICF* reg = ekGetRegistry();
    ASSERT_EQ(1, ekLoadLib("sonarix"));
    auto* sound = static_cast<I3DAudio*>(reg->CreateObject("sonarix", "I3DAudio", 1));
    ASSERT_NE(nullptr, sound);
    EXPECT_EQ(1, sound->Initialize(nullptr));
    EXPECT_EQ(0, sound->Release());
    reg->Release();
}

}  // namespace
