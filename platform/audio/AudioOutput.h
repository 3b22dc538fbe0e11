// An audio output device: it pulls interleaved signed 16-bit frames from a
// source at its own pace. Back ends are chosen by name:
//   "sdl"  the SDL2 audio device (its dummy or disk driver when headless);
//          the source is called on SDL's audio thread.
//   "pull" nothing plays by itself; the owner (a test) takes the frames
//          with Pull(), on its own thread.
// Under SDL's disk driver a device named N writes the file
// "$SDL_DISKAUDIOFILE.N" ("sdlaudio.raw.N" without the variable); a second
// device of the same name in the process writes "....N-2", and so on, so
// two devices never share a file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills frames x channels samples; may be called on another thread.
    virtual void Render(int16_t* out, int frames) = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;  // no render call runs after it returns
    int Rate() const { return m_nRate; }
    int Channels() const { return m_nChannels; }
    // The pull back end renders frames into out now; false on others.
    virtual bool Pull(int16_t* out, int frames) = 0;
    // The file the disk driver writes, empty on other drivers.
    const std::string& DiskFile() const { return m_diskFile; }

protected:
    AudioOutput(int rate, int channels) : m_nRate(rate), m_nChannels(channels) {}
    int m_nRate;
    int m_nChannels;
    std::string m_diskFile;
};

// Opens an output of rate (Hz) and channels (1 or 2) pulling from source,
// which must outlive it. backEnd null or empty takes the default (below).
// Null when the device cannot be opened; *error (when given) then says why.
std::unique_ptr<AudioOutput> OpenAudioOutput(const char* name, int rate, int channels, AudioSource* source,
                                             const char* backEnd = nullptr, std::string* error = nullptr);

// Frees what the audio back end keeps for the calling thread; a thread of
// our own that opened or closed outputs calls it before it ends.
void ReleaseAudioThreadState();

// The back end OpenAudioOutput takes when none is named: "sdl" until set.
void SetDefaultAudioBackEnd(const char* backEnd);
std::string DefaultAudioBackEnd();

}  // namespace platform
