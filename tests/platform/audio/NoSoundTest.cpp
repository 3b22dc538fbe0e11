// Without a sound device every open fails with its reason, and the process
// tells the player so once on stderr, however many devices it tries. Its
// own program, so that the driver is chosen before anything starts SDL's
// audio.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "tests/support/TempDir.h"

namespace {

class Silence final : public platform::AudioSource {
public:
    void Render(int16_t* out, int frames) override {
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = 0;
    }
};

TEST(NoSound, EveryOpenFailsAndOneLineSaysSo) {
    ektest::TempDir dir;
    // A driver SDL does not have stands for a machine without a device.
    setenv("SDL_AUDIODRIVER", "nonesuch", 1);
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(dir.file("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    Silence silence;
    std::string first, second;
    auto sonarix = platform::OpenAudioOutput("sonarix", 22050, 2, &silence, "sdl", &first);
    auto cinevox = platform::OpenAudioOutput("cinevox", 44100, 2, &silence, "sdl", &second);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    EXPECT_EQ(nullptr, sonarix);
    EXPECT_EQ(nullptr, cinevox);
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    const std::string said = dir.read("stderr.txt");
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find("no sound device")) << said;
}

}  // namespace
