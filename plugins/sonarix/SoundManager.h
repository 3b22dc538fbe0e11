// The sound output the 3D-sound object opens in Initialize: a 22050 Hz
// stereo 16-bit device (named "sonarix" for SDL's disk driver) pulling
// from a voice mixer, the one listener, and the sounds made from wave
// files. A sound's gains follow DirectSound's default 3D model: the
// distance gain is minimum distance / distance (the distance held between
// the minimum and the maximum), the pan follows where the sound lies to
// the listener's right or left, and its volume scales both.
#pragma once
#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/VoiceMixer.h"
#include "plugins/sonarix/SoundVoice.h"

enum {
    kOutputRate = 22050,
    kOutputChannels = 2,
};

class MixerSound;
class MixerListener;

class SoundManager {
public:
    SoundManager();
    ~SoundManager();  // the sounds it made are gone before

    // Opens the output; false when there is no audio device.
    bool Initialize();
    // The sound of a wave file (mono PCM, 8 or 16 bits), stopped at its
    // start; its voice sets stopSignal whenever it stops. Null when the
    // file cannot be made into a sound.
    std::unique_ptr<SoundVoice> Create(const char* fileName, platform::Event* stopSignal);
    // The listener; null before Initialize.
    SoundListener* Listener();
    // The output device; null before Initialize.
    platform::AudioOutput* Output() { return m_pOutput.get(); }

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

private:
    friend class MixerSound;
    friend class MixerListener;
    // Every sound's gains anew after the listener moved.
    void UpdateAll();

    platform::VoiceMixer m_mixer{kOutputRate, kOutputChannels};
    std::unique_ptr<platform::AudioOutput> m_pOutput;
    std::unique_ptr<MixerListener> m_pListener;
    std::vector<MixerSound*> m_sounds;
};
