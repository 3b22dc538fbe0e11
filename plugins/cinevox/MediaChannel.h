// One of the media object's 64 channels: a music channel (its own decode
// thread) or a media graph channel, or free.
#pragma once
#include <cstdint>
#include <memory>

#include "base/ekFile.h"
#include "platform/Lock.h"
#include "platform/Thread.h"
#include "plugins/cinevox/MediaGraph.h"
#include "plugins/cinevox/ekVideoRenderer.h"

class WaveOutStream;

enum {
    kMusicChannel = 1,     // flag bit 0: a music channel, its lock exists
    kMusicThreadOn = 2,    // flag bit 1: its decode thread was started
    kCommandRun = 0,
    kCommandStop = 3,
    kFadeNone = 0,
    kFadeIn = 1,
    kFadeOut = 2,
};

struct MediaChannel {
    // The graph path: the graph answers for its control, position, events
    // and volume; the renderer is kept for DrawVideo.
    std::unique_ptr<MediaGraph> graph;
    std::unique_ptr<ekVideoRenderer> renderer;
    int graphOpen = 0;
    int graphLoop = 0;
    int closeAfterFade = 0;
    int fadeState = kFadeNone;
    // The music path.
    int musicLoop = 0;
    float musicGain = 0.0f;
    float matrixA = 0.0f;
    int downsampling = 0;
    int channelRequest = 0;
    float matrixB = 0.0f;
    float matrixC = 0.0f;
    float matrixD = 0.0f;
    float eqExponent = 0.0f;
    float eqReference = 0.0f;
    int command = kCommandRun;
    int waveOutBuffers = 0;
    int paused = 0;
    int playing = 0;
    int volumeChanged = 0;
    int eqChanged = 0;
    char fileName[kMaxPath] = {};
    std::unique_ptr<platform::RecursiveLock> lock;
    int threadId = 0;
    std::unique_ptr<platform::Thread> thread;
    int flags = 0;
    // A closer waits for the decode thread and tears the channel down; the
    // thread then leaves it alone.
    bool closing = false;
    // The decode thread's output while it is open (under the channel lock).
    WaveOutStream* output = nullptr;

    bool IsMusic() const { return (flags & kMusicChannel) != 0; }
    // The music fields to their start values; the graph fields stay.
    void Reset();
};
