// The music and sound-effect volumes of the whole client, in hundredths of
// a decibel: 0 loudest, -10000 silent.
#pragma once
#include "include/IAudio.h"

// Both clamp to kVolumeSilent..kVolumeFull.
void SetMusicVolume(int volume);
void SetEffectVolume(int volume);
int GetMusicVolume();
int GetEffectVolume();
