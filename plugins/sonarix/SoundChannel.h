// One of the 3D-sound object's 64 channels.
#pragma once
#include <memory>

#include "plugins/sonarix/SoundVoice.h"

struct SoundChannel {
    int loop = 0;
    int volume = 0;      // hundredths of a decibel
    int frequency = -1;  // -1: the sound's own
    int pan = 0;
    std::unique_ptr<SoundVoice> sound;  // null: the channel is free
};
