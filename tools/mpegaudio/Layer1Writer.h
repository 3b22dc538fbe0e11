// Writes 16-bit PCM as an MPEG audio Layer I stream: the standard analysis
// filter bank, one scale factor per subband and frame, and bits given out
// greedily to the loudest subbands. Good enough for test tones, not for
// listening.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace mpegaudio {

// pcm holds frames x channels interleaved samples (channels 1 or 2; two
// are coded as plain stereo). rate 32000, 44100 or 48000 (MPEG-1) or
// 16000, 22050 or 24000 (MPEG-2); bitRateIndex 1..14. The last frame is
// completed with silence. Empty when the format is not one of these.
std::string WriteLayer1(const int16_t* pcm, size_t frames, int channels, int rate, int bitRateIndex);

}  // namespace mpegaudio
