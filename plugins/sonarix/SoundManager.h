// The sound output the 3D-sound object opens in Initialize: the audio
// device of the process (SDL's; its dummy driver in tests).
#pragma once

class SoundManager {
public:
    SoundManager() = default;
    ~SoundManager();
    // Opens the audio subsystem; false when there is no audio device.
    bool Initialize();

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

private:
    bool m_bOpen = false;
};
