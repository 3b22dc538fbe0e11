// A 3D sound device that plays nothing, for tests and benchmarks that need
// one to exist: they add the object protocol (a reference count or
// ekObjectImpl) and override only what they record.
#pragma once

#include "include/I3DAudio.h"

namespace devices {

class Quiet3DAudio : public I3DAudio {
public:
    int Initialize(platform::Window*) override { return 1; }
    void SetSearchPath(const char*) override {}
    int PlaySound(const char*, int) override { return -1; }
    int PlayMp3(const char*, int) override { return -1; }
    int IsLooping(int) override { return 0; }
    void Stop(int) override {}
    void Resume(int) override {}
    int IsPlaying(int) override { return 0; }
    void Close(int) override {}
    int GetVolume(int) override { return 0; }
    void SetVolume(int, int) override {}
    int GetMasterVolume() override { return 0; }
    void SetMasterVolume(int) override {}
    void SetPosition(int, float, float, float) override {}
    void GetPosition(int, float*, float*, float*) override {}
    void SetConeOrientation(int, float, float, float) override {}
    void GetConeOrientation(int, float*, float*, float*) override {}
    void SetMinMaxDistance(int, float, float) override {}
    void GetMinMaxDistance(int, float*, float*) override {}
    void SetVelocity(int, float, float, float) override {}
    void GetVelocity(int, float*, float*, float*) override {}
    void SetListenerPosition(float, float, float) override {}
    void GetListenerPosition(float*, float*, float*) override {}
    void SetListenerOrientation(float, float, float, float, float, float) override {}
    void GetListenerOrientation(float*, float*, float*, float*, float*, float*) override {}
    void SetListenerVelocity(float, float, float) override {}
    void GetListenerVelocity(float*, float*, float*) override {}
};

}  // namespace devices
