/*
 * Puts playback settings back to their defaults without touching the channel's lock, thread,
 * flags, closing mark or output pointer, so nothing is stopped or freed.
 */
#include "plugins/cinevox/MediaChannel.h"

void MediaChannel::Reset() {
    musicLoop = 0;
    musicGain = 1.0f;
    matrixA = 0.0f;
    downsampling = 0;
    channelRequest = 0;
    matrixB = 0.0f;
    matrixC = 1.0f;
    matrixD = 1.0f;
    eqExponent = 0.0f;
    eqReference = 1764.0f;
    command = kCommandRun;
    waveOutBuffers = 4;
    paused = 0;
    playing = 0;
    volumeChanged = 1;
    eqChanged = 1;
    fileName[0] = '\0';
}
