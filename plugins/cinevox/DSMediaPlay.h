// The media object behind "IAudio" and "IPlay": 64 channels of music and
// media files, with a master volume and a graph monitor thread.
// Playback itself is not there yet: PlayMusic, Play and OpenMedia refuse
// every file as one that cannot be opened.
#pragma once
#include <memory>

#include "base/ekObjectImpl.h"
#include "include/IAudio.h"
#include "platform/Event.h"
#include "platform/Lock.h"
#include "platform/Thread.h"
#include "plugins/cinevox/MediaChannel.h"

class DSMediaPlay final : public ekObjectImpl<DSMediaPlay, IAudio> {
public:
    static constexpr const char* kInterfaceName = "IAudio";
    static constexpr int kVersion = 1;

    DSMediaPlay();

    // Also answers "IPlay", the same object under its other name.
    IEngineObject* QueryInterface(int id, int version) override;

    int Initialize(platform::Window* window) override;
    void SetSearchPath(const char* path) override;
    int Play(const char* fileName, int loop) override { return OpenMedia(fileName, loop); }
    int PlayMusic(const char* fileName, int loop) override { return play_mp3(loop, fileName); }
    int OnMciNotify(uintptr_t, intptr_t) override { return 0; }
    int IsLooping(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    int IsPlaying(int channel) override;
    void Stop(int channel) override;
    int GetVolume(int channel) override;
    void SetVolume(int channel, int volume) override;
    int GetMasterVolume() override { return m_nMasterVolume; }
    void SetMasterVolume(int volume) override;
    void DrawVideo(int channel, ekPixelBuffer* target) override;
    int OpenMedia(const char* fileName, int loop) override;

    // The linear gain of a music channel (tests).
    float GetMusicGain(int channel);

private:
    friend class ekObjectImpl<DSMediaPlay, IAudio>;
    ~DSMediaPlay();

    int AllocChannel();
    void CloseChannel(int channel);
    int play_mp3(int loop, const char* fileName);
    int InitMusicChannel(int channel);
    void ResetChannel(int channel);
    void StopMusicChannel(int channel);
    void ReleaseMusicChannel(int channel);
    void SetMusicVolume(int channel, int volume);
    // Pause and Resume: only music channels pause.
    void SetMusicPaused(int channel, int paused);
    int IsMusicPlaying(int channel);
    void GraphMonitorThread();
    void StopMonitor();

    std::unique_ptr<platform::Thread> m_pMonitor;
    std::unique_ptr<platform::Event> m_pMonitorStop;
    int m_nMasterVolume = 0;
    MediaChannel m_Channels[kAudioChannels];
    platform::RecursiveLock m_lock;
};

IEngineObject* DSMediaPlayFactory(int);
