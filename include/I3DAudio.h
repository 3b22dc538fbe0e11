// "I3DAudio" (version 1): sound effects on 64 channels with 3D positions and
// one listener (class "sonarix" of the sonarix plug-in). Volumes are in
// hundredths of a decibel. Channel operations do nothing for a channel
// outside 0..63 or one without a sound (results 0, outs left as they are).
#pragma once
#include "include/ekObject.h"

namespace platform {
class Window;
}

enum { k3DAudioChannels = 64 };

class I3DAudio : public IEngineObject {
public:
    virtual int Initialize(platform::Window* window) = 0;
    virtual void SetSearchPath(const char* path) = 0;
    // The channel or -1.
    virtual int PlaySound(const char* fileName, int loop) = 0;
    virtual int PlayMp3(const char* fileName, int loop) = 0;  // always -1
    virtual int IsLooping(int channel) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Resume(int channel) = 0;
    virtual int IsPlaying(int channel) = 0;
    virtual void Close(int channel) = 0;
    virtual int GetVolume(int channel) = 0;
    virtual void SetVolume(int channel, int volume) = 0;
    virtual int GetMasterVolume() = 0;
    virtual void SetMasterVolume(int volume) = 0;
    virtual void SetPosition(int channel, float x, float y, float z) = 0;
    virtual void GetPosition(int channel, float* x, float* y, float* z) = 0;
    virtual void SetConeOrientation(int channel, float x, float y, float z) = 0;
    virtual void GetConeOrientation(int channel, float* x, float* y, float* z) = 0;
    virtual void SetMinMaxDistance(int channel, float minimum, float maximum) = 0;
    virtual void GetMinMaxDistance(int channel, float* minimum, float* maximum) = 0;
    virtual void SetVelocity(int channel, float x, float y, float z) = 0;
    virtual void GetVelocity(int channel, float* x, float* y, float* z) = 0;
    virtual void SetListenerPosition(float x, float y, float z) = 0;
    virtual void GetListenerPosition(float* x, float* y, float* z) = 0;
    virtual void SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                        float topZ) = 0;
    virtual void GetListenerOrientation(float* frontX, float* frontY, float* frontZ, float* topX, float* topY,
                                        float* topZ) = 0;
    virtual void SetListenerVelocity(float x, float y, float z) = 0;
    virtual void GetListenerVelocity(float* x, float* y, float* z) = 0;

protected:
    ~I3DAudio() = default;
};
