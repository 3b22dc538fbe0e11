// The graph of a media channel: a source chosen by the file's content
// (WAVE PCM as it is; MPEG audio raw, tagged, in RIFF or in an MPEG-1
// system stream, through the container probe and the decoder) played on
// an audio output that pulls from it. It runs, pauses and stops, keeps a
// volume in hundredths of a decibel, tells its position and duration in
// seconds and posts one end event (kGraphComplete) when the source ends.
// Video has no decoder here: a file's video is not played.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/AudioOutput.h"
#include "plugins/cinevox/AudioStart.h"
#include "plugins/cinevox/FileStream.h"
#include "plugins/cinevox/MpegAudioDecoder.h"

enum {
    kGraphStopped = 0,
    kGraphPaused = 1,
    kGraphRunning = 2,
    kGraphComplete = 1,  // the end of the stream
    kResultOk = 0,
    kResultFail = int(0x80004005u),
    kResultCannotRender = int(0x80040218u),
    kResultUnknownType = int(0x80040241u),
};

class MediaGraph final : public platform::AudioSource {
public:
    MediaGraph() = default;
    ~MediaGraph() override;

    // Opens the file as a source: kResultOk, kResultUnknownType when it is
    // not a file at all, kResultCannotRender when no audio can be decoded.
    int OpenSource(const char* path);
    // Opens the output (the back end as platform::OpenAudioOutput) and
    // runs: kResultOk or kResultFail.
    int Run(const char* backEnd = nullptr);
    void Pause();
    void Stop();
    int State() const;
    void SetVolume(int volume);
    int Volume() const;
    bool Duration(double* seconds) const;
    bool Position(double* seconds) const;
    // 0 starts the source again; other positions only in WAVE files.
    bool SetPosition(double seconds);
    // The next pending event; false when none.
    bool TakeEvent(int* code);
    // The output (its Pull() under the pull back end); null until run.
    platform::AudioOutput* Output();

    void Render(int16_t* out, int frames) override;

private:
    bool OpenStreams();
    void CloseStreams();
    // Frames of 16-bit samples from the source; fewer at its end.
    int ReadFrames(int16_t* out, int frames);

    mutable std::mutex m_lock;
    char m_path[260] = {};
    FileStream m_file;
    AudioStart m_start;
    std::unique_ptr<MediaStream> m_waveData;  // the "data" chunk of a WAVE file
    MpegAudioDecoder m_decoder;
    bool m_bWave = false;
    int m_nRate = 0;
    int m_nChannels = 0;
    int m_nBits = 16;
    int64_t m_nTotalFrames = -1;  // -1 unknown
    int64_t m_nFramesDone = 0;
    bool m_bEnded = false;
    int m_nPending = 0;
    int m_nState = kGraphStopped;
    int m_nVolume = 0;
    float m_fGain = 1.0f;
    std::unique_ptr<platform::AudioOutput> m_pOutput;
};
