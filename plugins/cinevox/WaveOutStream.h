// A write-only stream that plays what is written to it: bytes fill blocks
// of frames x channels x bytes per sample, and each full block is queued
// on a PCM block sink (the device named "cinevox" for SDL's disk driver).
// At most the block count is queued; a blocking writer then waits for a
// block to play, looking every 20 ms, which paces the writer to the
// device. A block that is not full at close is not played.
#pragma once
#include <memory>
#include <vector>

#include "platform/audio/PcmBlockSink.h"
#include "plugins/cinevox/MediaStream.h"

class WaveOutStream final : public MediaStream {
public:
    WaveOutStream() = default;
    ~WaveOutStream() override;

    // 0 or -1. Blocking 1 and drain -1 to begin with (kCtlSetBlocking,
    // kCtlSetDrain). backEnd as platform::OpenAudioOutput.
    int Open(int sampleRate, int stereo, int sixteenBits, int framesPerBlock, int blockCount,
             const char* backEnd = nullptr);
    // With a negative drain setting, waits (looking every 50 ms) until
    // every queued block has played, but no longer than they take and a
    // second; then silences and closes the device.
    int Close() override;

    // Waits as Close does with a negative drain setting.
    void Drain();

    int BlockBytes() const { return m_nBlockBytes; }
    // True while a written block waits to play (any thread).
    bool Queued() const { return !m_sink.IsIdle(); }
    // The device (its Pull() under the pull back end); null when closed.
    platform::AudioOutput* Output() { return m_sink.Output(); }

protected:
    int64_t RawWrite(const void* data, int64_t n) override;
    int64_t DoControl(int code, void* pointer, int64_t value) override;

private:
    struct Header {
        platform::PcmBlock block;
        bool prepared = false;  // handed to the device, not yet taken back
    };
    // Takes back the blocks that have played; the lowest free header, or -1.
    int FreeHeader();

    platform::PcmBlockSink m_sink;
    int m_nBlockBytes = 0;
    int m_nBlocks = 0;
    int m_nRate = 0;
    int m_nFrameBytes = 0;
    std::unique_ptr<Header[]> m_headers;
    std::vector<uint8_t> m_data;  // block count x block bytes
    int m_nCurrent = -1;          // the block being filled
    int m_nFill = 0;
    int m_nDrain = -1;
    int m_nBlocking = 1;
};
