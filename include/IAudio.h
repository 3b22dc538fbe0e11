// "IAudio" (version 1): music and media playback on 64 channels (class
// "audio" of the cinevox plug-in). Volumes are in hundredths of a decibel,
// -10000 silent .. 0 full. Channel operations ignore channels outside 0..63.
#pragma once
#include <cstdint>

#include "include/ekObject.h"
#include "include/ekPixelBuffer.h"

namespace platform {
class Window;
}

enum { kAudioChannels = 64, kVolumeSilent = -10000, kVolumeFull = 0 };

class IAudio : public IEngineObject {
public:
    // Non-zero on success; the window is not used.
    virtual int Initialize(platform::Window* window) = 0;
    // The folder searched for files not found under the given path.
    virtual void SetSearchPath(const char* path) = 0;
    // The media path; the channel or -1.
    virtual int Play(const char* fileName, int loop) = 0;
    // The music path; the channel or -1.
    virtual int PlayMusic(const char* fileName, int loop) = 0;
    virtual int OnMciNotify(uintptr_t wParam, intptr_t lParam) = 0;
    virtual int IsLooping(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    virtual int IsPlaying(int channel) = 0;
    virtual void Stop(int channel) = 0;
    virtual int GetVolume(int channel) = 0;
    virtual void SetVolume(int channel, int volume) = 0;
    virtual int GetMasterVolume() = 0;
    virtual void SetMasterVolume(int volume) = 0;
    virtual void DrawVideo(int channel, ekPixelBuffer* target) = 0;
    virtual int OpenMedia(const char* fileName, int loop) = 0;

protected:
    ~IAudio() = default;
};
