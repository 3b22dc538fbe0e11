// A mixer of mono signed 16-bit voices into the frames of an output: each
// voice has its own rate (resampled linearly to the output's), a gain per
// output side, a loop flag and a stop signal. The sum saturates to 16 bits.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Event.h"
#include "platform/audio/AudioOutput.h"

namespace platform {

// The linear gain of a volume in hundredths of a decibel: 10^(v / 2000);
// -10000 (and below) is silence, 0 (and above) full.
float GainFromVolume(int volume);

class VoiceMixer;

class Voice {
public:
    ~Voice();  // leaves the mixer; a voice must not outlive it

    // Plays from the current position, once or looping.
    void Play(bool loop);
    // Stops; the position stays. The stop signal is set when it played.
    void Stop();
    bool IsPlaying() const;
    // In samples; a one-shot voice at its end stops and sets its signal.
    void SetPosition(uint32_t sample);
    uint32_t Position() const;
    uint32_t Length() const { return static_cast<uint32_t>(m_samples.size()); }
    // Samples per second of the voice (100..200000).
    void SetRate(int rate);
    int Rate() const;
    // Linear gains of the left and right output (mono: their mean).
    void SetGains(float left, float right);

    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

private:
    friend class VoiceMixer;
    Voice(VoiceMixer* mixer, std::vector<int16_t> samples, int rate, Event* stopSignal);
    // The mixer's lock is held for these.
    void SetStep(int rate);
    void StopLocked();
    void MixInto(float* left, float* right, int frames);

    VoiceMixer* m_pMixer;
    const std::vector<int16_t> m_samples;
    Event* m_pStopSignal;
    int m_nRate = 0;
    uint64_t m_nPos = 0;   // 32.32 fixed point, in samples
    uint64_t m_nStep = 0;  // per output frame
    float m_fLeft = 1.0f;
    float m_fRight = 1.0f;
    bool m_bPlaying = false;
    bool m_bLoop = false;
};

class VoiceMixer final : public AudioSource {
public:
    // Output of rate Hz and 1 or 2 channels.
    VoiceMixer(int outputRate, int outputChannels);
    ~VoiceMixer() override;

    int OutputRate() const { return m_nOutputRate; }
    int OutputChannels() const { return m_nOutputChannels; }

    // A stopped voice at position 0 with full gains; the stop signal (may
    // be null) is not owned. Null for no samples or a rate out of range.
    std::unique_ptr<Voice> CreateVoice(std::vector<int16_t> samples, int rate, Event* stopSignal);

    // Mixes every playing voice into frames of the output.
    void Render(int16_t* out, int frames) override;

    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

private:
    friend class Voice;
    mutable std::mutex m_lock;
    const int m_nOutputRate;
    const int m_nOutputChannels;
    std::vector<Voice*> m_voices;
    std::vector<float> m_left, m_right;
};

}  // namespace platform
