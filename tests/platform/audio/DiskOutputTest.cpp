// SDL's disk driver: each device writes a file of its own, named after
// the device, beside $SDL_DISKAUDIOFILE. Its own program, so that the
// driver is chosen before anything starts SDL's audio.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "platform/Time.h"
#include "platform/audio/AudioOutput.h"
#include "tests/support/TempDir.h"

namespace {

class Hum final : public platform::AudioSource {
public:
    void Render(int16_t* out, int frames) override {
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = 1000;
    }
};

long long FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

TEST(DiskOutput, EveryDeviceWritesItsOwnFile) {
    ektest::TempDir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("out").c_str(), 1);
    Hum hum;
    std::string error;
    auto sonarix = platform::OpenAudioOutput("sonarix", 22050, 2, &hum, "sdl", &error);
    ASSERT_NE(nullptr, sonarix) << error;
    auto cinevox = platform::OpenAudioOutput("cinevox", 44100, 2, &hum, "sdl", &error);
    auto again = platform::OpenAudioOutput("cinevox", 44100, 2, &hum, "sdl", &error);
    ASSERT_TRUE(cinevox && again) << error;
    EXPECT_EQ(dir.file("out.sonarix"), sonarix->DiskFile());
    EXPECT_EQ(dir.file("out.cinevox"), cinevox->DiskFile());
    EXPECT_EQ(dir.file("out.cinevox-2"), again->DiskFile());
    // The devices play in real time: wait (bounded) for frames in each.
    for (int i = 0; i < 300; ++i) {
        if (FileSize(sonarix->DiskFile()) > 0 && FileSize(cinevox->DiskFile()) > 0 && FileSize(again->DiskFile()) > 0)
            break;
        platform::sleepMs(10);
    }
    EXPECT_GT(FileSize(sonarix->DiskFile()), 0);
    EXPECT_GT(FileSize(cinevox->DiskFile()), 0);
    EXPECT_GT(FileSize(again->DiskFile()), 0);
    // A name given back is free again.
    again.reset();
    auto third = platform::OpenAudioOutput("cinevox", 44100, 2, &hum, "sdl", &error);
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(dir.file("out.cinevox-2"), third->DiskFile());
    EXPECT_EQ(nullptr, platform::OpenAudioOutput("x", 22050, 2, &hum, "nonesuch", &error));
    EXPECT_NE(std::string::npos, error.find("nonesuch"));
}

}  // namespace
