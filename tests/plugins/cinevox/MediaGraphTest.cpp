// The graph path of the media object: files chosen by content, the fade in
// from silence, the fade out and close after Stop, looping and ending, a
// paused graph; and the video renderer: formats, the upside-down copy to
// RGB565, short samples, and DrawVideo's centring.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/ekRegistry.h"
#include "platform/audio/AudioOutput.h"
#include "plugins/cinevox/DSMediaPlay.h"
#include "plugins/cinevox/ekVideoRenderer.h"
#include "tests/plugins/cinevox/MpegTestStreams.h"
#include "tests/support/WaitFor.h"
#include "tests/support/FrameDump.h"
#include "tests/support/ReportCapture.h"

namespace {

constexpr int kRate = 22050;

// Mono 1000 Hz at an amplitude of 10000, the level the tests look for at full volume. Three
// seconds make 3 * 22050 = 66150 samples.
std::string WaveTone(double seconds) {
    return ektest::WaveOf(ektest::Sine(1000, kRate, 10000, size_t(seconds * kRate)), kRate, 1);
}

using ektest::WaitFor;

// Runs a media object whose sound is fetched by the test through PullOutput instead of going to a
// device. The back end is chosen and the registry created before the object exists; TearDown
// releases in the opposite order.
class MediaGraphPlay : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetDefaultAudioBackEnd("pull");
        ekCreateRegistry();
        play = static_cast<DSMediaPlay*>(DSMediaPlayFactory(0));
        ASSERT_EQ(1, play->Initialize(nullptr));
        dir.write("music/musi0001.wav", WaveTone(3.0));
        dir.write("music/short.wav", WaveTone(0.3));
    }
    void TearDown() override {
        // Zero means this was the last reference, so a test that leaves one behind fails here.
        EXPECT_EQ(0, play->Release());
        ekGetRegistry()->Release();
        platform::SetDefaultAudioBackEnd("sdl");
    }
    // Fetches the next frames of a mono channel and measures their 1000 Hz tone. It uses up audio:
    // 2205 frames are 0.1 s of the file.
    double Level(int channel, int frames) {
        std::vector<int16_t> pcm(static_cast<size_t>(frames));
        EXPECT_TRUE(play->PullOutput(channel, pcm.data(), frames));
        return ektest::ToneLevel(pcm, 0, 1, 1000, kRate);
    }
    ektest::TempDir dir{true};
    DSMediaPlay* play = nullptr;
    ektest::ReportCapture report;
};

TEST_F(MediaGraphPlay, WaveStartsSilentFadesInAndFadesOutAfterStop) {
    const int channel = play->Play("music\\musi0001.wav", 1);
    ASSERT_EQ(0, channel);
    // Volume runs from -10000, silent, to 0, full. A graph starts at the bottom although it
    // already counts as playing.
    EXPECT_EQ(-10000, play->GetVolume(channel));
    EXPECT_EQ(1, play->IsPlaying(channel));
    EXPECT_EQ(1, play->IsLooping(channel));
    EXPECT_LT(Level(channel, 2205), 5);
    // A fifth of the way in square roots every 200 ms: full in about 1 s.
    EXPECT_TRUE(WaitFor([&] { return play->GetVolume(channel) == 0; }, 4000));
    EXPECT_NEAR(10000, Level(channel, 2205), 300);
    const auto stopped = std::chrono::steady_clock::now();
    play->Stop(channel);
    EXPECT_FALSE(play->IsFree(channel));  // fading, not gone
    // Catches the fade on its way down, so a Stop that cut the sound and freed the channel at once
    // would not pass.
    EXPECT_TRUE(WaitFor([&] { return play->GetVolume(channel) < -300; }, 1000));
    EXPECT_TRUE(WaitFor([&] { return play->IsFree(channel); }, 5000));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    // The lower bound proves that the close waited for the fade; the upper one is loose for slow
    // machines.
    EXPECT_GT(took, 0.6);
    EXPECT_LT(took, 3.0);  // 1 s, and what a busy machine adds
}

TEST_F(MediaGraphPlay, LoopingEndStartsAgainWithAFadeInOtherwiseStops) {
    const int looping = play->Play("music\\short.wav", 1);
    const int once = play->Play("music\\short.wav", 0);
    ASSERT_EQ(0, looping);
    ASSERT_EQ(1, once);
    // Past the end of both (0.3 s each).
    std::vector<int16_t> pcm(static_cast<size_t>(kRate));
    // kRate frames are one second, well past 0.3 s of sound, so both graphs reach their end.
    ASSERT_TRUE(play->PullOutput(looping, pcm.data(), kRate));
    ASSERT_TRUE(play->PullOutput(once, pcm.data(), kRate));
    // The end is not acted on inside PullOutput as far as the test relies on it, so the state is
    // polled with a time limit.
    EXPECT_TRUE(WaitFor([&] { return play->IsPlaying(once) == 0; }));
    EXPECT_FALSE(play->IsFree(once));  // a stopped graph stays open
    // The looping one was seeked to its start and fades in again.
    EXPECT_TRUE(WaitFor([&] { return play->GetVolume(looping) == 0; }, 5000));
    EXPECT_EQ(1, play->IsPlaying(looping));
    EXPECT_NEAR(10000, Level(looping, 2205), 400);
}

TEST_F(MediaGraphPlay, MpegFilesPlayThroughTheGraphAndPausedGraphsDoNotPlay) {
    const auto stereo = ektest::TestSignal(44100, 2, 0.5, 1000);
    dir.write("music/tone.mp3", ektest::Layer1(stereo, 44100, 2, 12));
    dir.write("music/junk.wav", std::string(2000, 'x'));
    // MPEG audio in a WAVE file's "data" chunk plays too.
    magicdata::WaveFormatSpec mpeg;
    mpeg.formatTag = 0x55;
    dir.write("music/riff.wav", magicdata::WaveFileBytes(ektest::Layer1(stereo, 44100, 2, 12), mpeg));
    const int channel = play->Play("music\\tone.mp3", 0);
    ASSERT_EQ(0, channel);
    // Skips the fade in; at the starting volume the tone would be too faint to measure.
    play->SetVolume(channel, 0);
    // 4410 stereo frames, 0.1 s at 44100 Hz, two samples to a frame.
    std::vector<int16_t> pcm(4410 * 2);
    ASSERT_TRUE(play->PullOutput(channel, pcm.data(), 4410));
    EXPECT_GT(ektest::ToneLevel(pcm, 0, 2, 1000, 44100), 5000);
    play->Pause(channel);
    EXPECT_EQ(0, play->IsPlaying(channel));
    play->Resume(channel);
    EXPECT_EQ(1, play->IsPlaying(channel));
    const int riff = play->Play("music\\riff.wav", 0);
    // Channel 0 is still held by the first file, so this one gets the next.
    ASSERT_EQ(1, riff);
    play->SetVolume(riff, 0);
    ASSERT_TRUE(play->PullOutput(riff, pcm.data(), 4410));
    EXPECT_GT(ektest::ToneLevel(pcm, 0, 2, 1000, 44100), 5000);
    play->Stop(riff);
    EXPECT_TRUE(WaitFor([&] { return play->IsFree(riff); }, 2500));
    EXPECT_EQ(-1, play->Play("music\\junk.wav", 0));
    EXPECT_TRUE(report.has("DSMediaPlay::OpenMedia(music\\junk.wav):Could not render source output pin!"));
    // Channel 1 was freed by the Stop above, and the failed Play must not leave it taken.
    EXPECT_TRUE(play->IsFree(1));
}

TEST(VideoRenderer, TakesOnlyRgb24OfTheVideoInfoForm) {
    ekVideoRenderer r;
    struct Case {
        int major, subtype, format, result;
    };
    const Case cases[] = {
        {kMediaTypeVideo, kSubtypeRgb24, kFormatVideoInfo, kRendererOk},
        {kMediaTypeVideo, kSubtypeRgb565, kFormatVideoInfo, kRendererFail},
        {kMediaTypeAudio, kSubtypeRgb24, kFormatVideoInfo, kRendererFail},
        {kMediaTypeVideo, kSubtypeRgb24, kFormatWaveFormat, kRendererInvalidArg},
    };
    // A wrong major type or subtype is a plain failure, while a wrong format form counts as an
    // invalid argument.
    for (const Case& c : cases) {
        VideoMediaType t;
        t.majorType = c.major;
        t.subtype = c.subtype;
        t.formatType = c.format;
        EXPECT_EQ(c.result, r.CheckMediaType(&t));
    }
    EXPECT_EQ(kRendererPointer, r.CheckMediaType(nullptr));
    VideoSample sample;
    // CheckMediaType only judges a type; the frame buffer appears with SetMediaType, so a sample
    // before that is refused.
    EXPECT_EQ(kRendererFail, r.DoRenderSample(&sample));  // no frame buffer yet
}

// A bottom-up RGB24 picture: row r of storage holds colour (r, 2r, 3r).
std::vector<uint8_t> Picture(int w, int h, int stride) {
    std::vector<uint8_t> p(size_t(stride) * size_t(h));
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            // Each pixel is stored blue first, and red grows with x so that columns differ too. At
            // r = 2, x = 4 the bytes are 6, 4, 6. Values over 255 wrap, as blue does in row 239:
            // 717 becomes 205.
            uint8_t* px = &p[size_t(r) * size_t(stride) + size_t(3 * x)];
            px[0] = uint8_t(3 * r), px[1] = uint8_t(2 * r), px[2] = uint8_t(r + x);  // b, g, r
        }
    return p;
}

// Masks each channel to a byte, matching the wrap in Picture, then keeps its top 5, 6 and 5 bits.
// The colour 6, 4, 6 leaves only green, 4 >> 2 = 1, and gives 0x0020.
uint16_t Rgb565(int r, int g, int b) { return uint16_t((r & 255) >> 3 << 11 | (g & 255) >> 2 << 5 | (b & 255) >> 3); }

TEST(VideoRenderer, SamplesLandUpsideDownAsRgb565) {
    // Both signs of the height must give 240 rows and the same flip: stored row 0 ends up as frame
    // row 239.
    for (int height : {240, -240}) {
        SCOPED_TRACE(height);
        ekVideoRenderer r;
        VideoMediaType t;
        t.width = 320;
        t.height = height;
        ASSERT_EQ(kRendererOk, r.SetMediaType(&t));
        ASSERT_NE(nullptr, r.Frame());
        EXPECT_EQ(320, r.Frame()->width);
        EXPECT_EQ(240, r.Frame()->height);
        EXPECT_EQ(640, r.Frame()->pitch);
        EXPECT_EQ(960, r.Stride());
        const auto pic = Picture(320, 240, 960);
        VideoSample s{pic.data(), int64_t(pic.size())};
        ASSERT_EQ(kRendererOk, r.DoRenderSample(&s));
        for (int row : {0, 1, 100, 239})
            for (int x : {0, 7, 319})
                EXPECT_EQ(Rgb565(row + x, 2 * row, 3 * row), r.Frame()->rows[239 - row][x]) << row << "," << x;
    }
    // Rows are padded to four bytes; a sample shorter than the picture is
    // refused.
    ekVideoRenderer odd;
    VideoMediaType t;
    t.width = 5;
    t.height = 3;
    odd.SetMediaType(&t);
    // Five pixels take 15 bytes, rounded up to 16. The picture is then 3 * 16 = 48 bytes, and the
    // short sample has 47.
    EXPECT_EQ(16, odd.Stride());
    const auto pic = Picture(5, 3, 16);
    VideoSample shortSample{pic.data(), int64_t(pic.size()) - 1};
    EXPECT_EQ(kRendererFail, odd.DoRenderSample(&shortSample));
    VideoSample whole{pic.data(), int64_t(pic.size())};
    EXPECT_EQ(kRendererOk, odd.DoRenderSample(&whole));
    EXPECT_EQ(Rgb565(2 + 4, 4, 6), odd.Frame()->rows[0][4]);
}

TEST_F(MediaGraphPlay, DrawVideoCentresTheFrame) {
    const int channel = play->Play("music\\musi0001.wav", 0);
    ASSERT_EQ(0, channel);
    // The fill value marks pixels that DrawVideo has not touched.
    std::vector<uint16_t> pixels(400 * 300, 0x1234);
    std::vector<uint16_t*> rows(300);
    for (int y = 0; y < 300; ++y)
        rows[size_t(y)] = &pixels[size_t(y) * 400];
    // The pitch is in bytes: 400 pixels of two bytes make 800.
    ekPixelBuffer target{400, 300, 800, rows.data()};
    // A ".wav" has no video: nothing is drawn.
    play->DrawVideo(channel, &target);
    EXPECT_EQ(0x1234, pixels[150 * 400 + 200]);
    // The renderer exists for a sound file too, so the test can hand it a picture directly.
    ekVideoRenderer* r = play->Renderer(channel);
    ASSERT_NE(nullptr, r);
    VideoMediaType t;
    t.width = 101;
    t.height = 51;
    r->SetMediaType(&t);
    const auto pic = Picture(101, 51, r->Stride());
    VideoSample s{pic.data(), int64_t(pic.size())};
    ASSERT_EQ(kRendererOk, r->DoRenderSample(&s));
    play->DrawVideo(channel, &target);
    ektest::DumpFrame(target, "cinevox_drawvideo");
    // (400 - 101) / 2 = 149, (300 - 51) / 2 = 124.
    EXPECT_EQ(0x1234, pixels[124 * 400 + 148]);
    EXPECT_EQ(0x1234, pixels[123 * 400 + 149]);
    EXPECT_EQ(r->Frame()->rows[0][0], pixels[124 * 400 + 149]);
    // The last pixel of the frame: 149 + 100 = 249 across and 124 + 50 = 174 down. The checks
    // around both corners show that nothing is drawn one pixel outside.
    EXPECT_EQ(r->Frame()->rows[50][100], pixels[174 * 400 + 249]);
    EXPECT_EQ(0x1234, pixels[174 * 400 + 250]);
    EXPECT_EQ(0x1234, pixels[175 * 400 + 249]);
}

}  // namespace
