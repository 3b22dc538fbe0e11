// The media object: both interface names, the channel table, the volume
// curve of music channels, the master volume, and a refused start.
#include <gtest/gtest.h>

#include <cmath>

#include "base/ekRegistry.h"
#include "include/IPlay.h"
#include "plugins/cinevox/DSMediaPlay.h"
#include "tests/support/ReportCapture.h"

namespace {

// The fixture hands a test a player that came from the factory and has been initialized, so
// channel 0 is the first one taken. A test that takes further references must give them back
// before it ends.
class MediaPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ekCreateRegistry();
        // The cast is unchecked, so it relies on the factory making exactly this class.
        play = static_cast<DSMediaPlay*>(DSMediaPlayFactory(0));
        ASSERT_EQ(1, play->Initialize(nullptr));
    }
    void TearDown() override {
        // The count must drop to 0 here: a reference a test took and kept would show up as a
        // failure. The player goes before the registry it was made under.
        EXPECT_EQ(0, play->Release());
        ekGetRegistry()->Release();
    }
    // A music channel, as a refused PlayMusic leaves it.
    int MusicChannel(int loop = 1) {
        // The start fails because there is no such file, yet the channel keeps its music state and
        // can be given volumes. The 0 returned below is fixed, so this helper fits a table whose
        // channel 0 is still free.
        EXPECT_EQ(-1, play->PlayMusic("music\\musi0018.mp3", loop));
        return 0;
    }
    DSMediaPlay* play = nullptr;
    ektest::ReportCapture report;
};

TEST_F(MediaPlay, AnswersIAudioAndIPlayVersionOne) {
    IEngineObject* audio = play->QueryInterface(ekInterfaceId("IAudio"), 1);
    IEngineObject* media = play->QueryInterface(ekInterfaceId("IPlay"), 1);
    EXPECT_EQ(static_cast<IEngineObject*>(play), audio);
    EXPECT_EQ(audio, media);
    // One reference from the factory and one from either successful query make 3.
    EXPECT_EQ(3, play->GetRefCount());
    audio->Release();
    media->Release();
    // A version above 1 and an unknown name both give null and take no reference, or the count in
    // TearDown would not reach 0.
    EXPECT_EQ(nullptr, play->QueryInterface(ekInterfaceId("IAudio"), 2));
    EXPECT_EQ(nullptr, play->QueryInterface(ekInterfaceId("I3DAudio"), 1));
    EXPECT_EQ(0, play->OnMciNotify(1, 2));
}

TEST_F(MediaPlay, MissingFilesAreRefused) {
    EXPECT_EQ(-1, play->Play("music\\musi0001.wav", 1));
    EXPECT_TRUE(report.has("Error: DSMediaPlay::OpenMedia(\"music\\musi0001.wav\") failed: file not found!"));
    // Unlike a refused PlayMusic, a refused Play leaves the channel free, so the music start below
    // gets channel 0 again.
    EXPECT_TRUE(play->IsFree(0));
    EXPECT_EQ(-1, play->PlayMusic("music\\musi0018.mp3", 1));
    EXPECT_TRUE(report.has("Error: DSMediaPlay::play_mp3(\"music\\musi0018.mp3\") failed: file not found!"));
    // The channel stays a music channel that does not play...
    EXPECT_EQ(1, play->IsLooping(0));
    EXPECT_EQ(0, play->IsPlaying(0));
    // ...until every channel is taken: the next start takes back the
    // lowest one that does not play.
    for (int i = 1; i < kAudioChannels; ++i)
        play->PlayMusic("music\\musi0018.mp3", 1);
    EXPECT_EQ(1, play->IsLooping(63));
    // The loop value 0 serves as a marker: channel 0 held 1 until now, so reading 0 from it proves
    // that this start took it over.
    EXPECT_EQ(-1, play->PlayMusic("music\\musi0019.mp3", 0));
    EXPECT_EQ(0, play->IsLooping(0));
    EXPECT_FALSE(report.has("Not enough channel!"));
}

TEST_F(MediaPlay, MusicVolumeCurve) {
    const int channel = MusicChannel();
    struct Case {
        int volume;
        float gain;
        int back;
    };
    const Case cases[] = {
        {-10000, 0.0f, -10000},
        {0, 1.0f, 0},
        {-2000, static_cast<float>(std::pow(0.8, 11)), -2000},
        {5, 1.0f, 0},              // limited to -10000..0
        {-20000, 0.0f, -10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        play->SetVolume(channel, c.volume);
        // At the knee of -2000 the gain is 0.8 to the 11th, about 0.086.
        EXPECT_NEAR(c.gain, play->GetMusicGain(channel), 1e-6);
        EXPECT_NEAR(c.back, play->GetVolume(channel), 1);
    }
    // Below the knee the second piece: continuous at -2000.
    play->SetVolume(channel, -2001);
    // The comparison is strict, so a single step below the knee must already lower the gain.
    EXPECT_LT(play->GetMusicGain(channel), static_cast<float>(std::pow(0.8, 11)));
    EXPECT_NEAR(-2001, play->GetVolume(channel), 1);
    play->SetVolume(channel, -5000);
    EXPECT_NEAR(-5000, play->GetVolume(channel), 1);
}

TEST_F(MediaPlay, MasterVolumeIsLimitedAndGivenToEveryChannel) {
    const int channel = MusicChannel();
    play->SetMasterVolume(5);
    EXPECT_EQ(0, play->GetMasterVolume());
    play->SetMasterVolume(-20000);
    EXPECT_EQ(-10000, play->GetMasterVolume());
    EXPECT_EQ(0.0f, play->GetMusicGain(channel));
    play->SetMasterVolume(-2000);
    // The channel was never given a volume of its own here, so what it reads back is the master
    // volume.
    EXPECT_NEAR(-2000, play->GetVolume(channel), 1);
}

TEST_F(MediaPlay, ChannelsOutsideTheTableAreIgnored) {
    // The values lie just below the table, just past its last index 63, and far beyond it.
    for (int channel : {-1, 64, 1000}) {
        play->Pause(channel);
        play->Resume(channel);
        play->Stop(channel);
        play->SetVolume(channel, -100);
        play->DrawVideo(channel, nullptr);
        EXPECT_EQ(0, play->IsLooping(channel));
        EXPECT_EQ(0, play->IsPlaying(channel));
        EXPECT_EQ(0, play->GetVolume(channel));
    }
    // Initialize again closes every channel and restarts the monitor.
    MusicChannel();
    // Channel 0 was left looping by the refused start, so the 0 read below can come only from the
    // second Initialize.
    EXPECT_EQ(1, play->Initialize(nullptr));
    EXPECT_EQ(0, play->IsLooping(0));
}

TEST(MediaModule, BothClassRowsMakeTheObject) {
    ekCreateRegistry();
    IICF* reg = ekGetRegistry();
    ASSERT_EQ(1, ekLoadLib("cinevox"));
    for (const char* row : {"audio", "mediaplay"}) {
        // The cast type and the interface name in the call must agree, since nothing checks the
        // cast.
        auto* audio = static_cast<IAudio*>(reg->CreateObject(row, "IAudio", 1));
        ASSERT_NE(nullptr, audio) << row;
        EXPECT_EQ(1, audio->GetRefCount());
        auto* media = static_cast<IPlay*>(reg->CreateObject(row, "IPlay", 1));
        ASSERT_NE(nullptr, media);
        media->SetMasterVolume(-300);
        EXPECT_EQ(-300, media->GetMasterVolume());
        // A count of 0 while audio is still held shows that the two calls made separate objects.
        EXPECT_EQ(0, media->Release());
        EXPECT_EQ(0, audio->Release());
    }
    reg->Release();
}

}  // namespace
