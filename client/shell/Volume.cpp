/*
 * Holds two process-wide volumes, both starting at the loudest. The setters only store a clamped
 * number: 500 becomes 0 and -20000 becomes -10000.
 */
#include "client/shell/Volume.h"

#include <algorithm>

namespace {

int g_musicVolume = kVolumeLoudest;
int g_effectVolume = kVolumeLoudest;

}  // namespace

void SetMusicVolume(int volume) { g_musicVolume = std::clamp(volume, int(kVolumeSilent), int(kVolumeLoudest)); }

void SetEffectVolume(int volume) { g_effectVolume = std::clamp(volume, int(kVolumeSilent), int(kVolumeLoudest)); }

int GetMusicVolume() { return g_musicVolume; }

int GetEffectVolume() { return g_effectVolume; }
