// A music and media player that plays nothing, for tests and benchmarks
// that need one to exist: every play answers no channel (-1), every volume
// is full. They add the object protocol and override only what they record.
#pragma once

#include "include/IAudio.h"

namespace devices {

class QuietAudio : public IAudio {
public:
    int Initialize(platform::Window*) override { return 1; }
    void SetSearchPath(const char*) override {}
    int Play(const char*, int) override { return -1; }
    int PlayMusic(const char*, int) override { return -1; }
    int OnMciNotify(uintptr_t, intptr_t) override { return 0; }
    int IsLooping(int) override { return 0; }
    void Pause(int) override {}
    void Resume(int) override {}
    int IsPlaying(int) override { return 0; }
    void Stop(int) override {}
    int GetVolume(int) override { return kVolumeFull; }
    void SetVolume(int, int) override {}
    int GetMasterVolume() override { return kVolumeFull; }
    void SetMasterVolume(int) override {}
    void DrawVideo(int, ekPixelBuffer*) override {}
    int OpenMedia(const char*, int) override { return -1; }
};

}  // namespace devices
