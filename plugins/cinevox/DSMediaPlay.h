// The media object behind "IAudio" and "IPlay": 64 channels, each playing
// a music file through the MPEG audio decoder on a decode thread of its
// own (written to the wave-out stream), or a media file through a media
// graph; a master volume; a graph monitor thread that loops, fades and
// closes graph channels every 200 ms.
//
// Locks: the object lock before a channel lock. Nothing waits for a
// decode thread while holding the object lock (the thread takes it to
// release its channel), and a channel is torn down once: by its thread
// when it ends by itself, or by the closer that waited for it.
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
    int GetMasterVolume() override;
    void SetMasterVolume(int volume) override;
    void DrawVideo(int channel, ekPixelBuffer* target) override;
    int OpenMedia(const char* fileName, int loop) override;

    // Tests: the linear gain of a music channel; frames pulled from a
    // channel's output under the pull back end (false when it has none);
    // whether a music channel's output has blocks queued; the channel's
    // renderer; whether a channel is free.
    float GetMusicGain(int channel);
    bool PullOutput(int channel, int16_t* out, int frames);
    bool MusicQueued(int channel);
    ekVideoRenderer* Renderer(int channel);
    bool IsFree(int channel);

private:
    friend class ekObjectImpl<DSMediaPlay, IAudio>;
    ~DSMediaPlay();

    struct ThreadStart {
        DSMediaPlay* owner = nullptr;
        int channel = 0;
    };

    int AllocChannel();
    // Not under the object lock: it may wait for a decode thread.
    void CloseChannel(int channel);
    int play_mp3(int loop, const char* fileName);
    int InitMusicChannel(int channel);
    void ResetChannel(int channel);
    // Signals the stop and takes the thread to wait for (object lock held).
    std::unique_ptr<platform::Thread> StopMusicChannel(int channel);
    void ReleaseMusicChannel(int channel);
    // The record cleared (object lock held, no thread running for it).
    void TearDownMusic(int channel);
    void SetMusicVolume(int channel, int volume);
    int IsMusicPlaying(int channel);
    void DecodeThread(int channel);
    // One pass over the file; true to play it again.
    bool DecodePass(int channel, const char* path);
    // The decode thread's way out: clears playing and the channel.
    void EndDecodeThread(int channel);
    void GraphMonitorThread();
    void MonitorChannel(int channel);
    void RestartGraph(MediaChannel& c);
    void StopMonitor();
    void CloseAll();

    std::unique_ptr<platform::Thread> m_pMonitor;
    std::unique_ptr<platform::Event> m_pMonitorStop;
    int m_nMasterVolume = 0;
    MediaChannel m_Channels[kAudioChannels];
    ThreadStart m_starts[kAudioChannels];
    // Decode threads that released their channel themselves, joined when
    // the channel is next used or the object goes.
    std::unique_ptr<platform::Thread> m_ended[kAudioChannels];
    platform::RecursiveLock m_lock;
};

IEngineObject* DSMediaPlayFactory(int);
