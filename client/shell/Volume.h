// The music and sound-effect volumes of the whole client, in hundredths of
// a decibel: 0 loudest, -10000 silent.
#pragma once

enum { kVolumeSilent = -10000, kVolumeLoudest = 0 };

// Both clamp to kVolumeSilent..kVolumeLoudest.
void SetMusicVolume(int volume);
void SetEffectVolume(int volume);
int GetMusicVolume();
int GetEffectVolume();
