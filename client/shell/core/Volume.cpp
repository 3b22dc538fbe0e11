/*
 * Keeps both volumes in file-level variables that start at full; the setters clamp out-of-range
 * input, so the getters stay within the two limits.
 */
#include "client/shell/core/Volume.h"

#include <algorithm>

namespace {

int g_musicVolume = kVolumeFull;
int g_effectVolume = kVolumeFull;

}  // namespace

void SetMusicVolume(int volume) { g_musicVolume = std::clamp(volume, int(kVolumeSilent), int(kVolumeFull)); }

void SetEffectVolume(int volume) { g_effectVolume = std::clamp(volume, int(kVolumeSilent), int(kVolumeFull)); }

int GetMusicVolume() { return g_musicVolume; }

int GetEffectVolume() { return g_effectVolume; }
