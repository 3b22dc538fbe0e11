// A PCM output fed with whole blocks, as a wave-out device is: blocks play
// in the order written, each is marked done once all its bytes have
// played, and reset drops everything queued at once. Between blocks, and
// when nothing is queued, the output plays silence.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/audio/AudioOutput.h"

namespace platform {

struct PcmBlock {
    const uint8_t* data = nullptr;  // the writer's; kept until done
    uint32_t bytes = 0;
    std::atomic<bool> done{true};
};

class PcmBlockSink final : public AudioSource {
public:
    PcmBlockSink() = default;
    ~PcmBlockSink() override;  // closes

    // An output of rate Hz, 1 or 2 channels, 8-bit unsigned or 16-bit
    // signed samples, named for the disk driver (AudioOutput.h).
    bool Open(const char* name, int rate, int channels, int bits, const char* backEnd = nullptr,
              std::string* error = nullptr);
    // Resets, then closes the device.
    void Close();
    bool IsOpen() const { return m_pOutput != nullptr; }

    // Queues the block behind the others; false when closed or empty.
    bool Write(PcmBlock* block);
    // True when every block written has played (or was reset).
    bool IsIdle() const;
    // Waits, looking every pollMs, until idle.
    void Drain(uint32_t pollMs);
    // Silence at once: every queued block is marked done, none plays on.
    void Reset();

    // The device (its Pull() for the pull back end); null when closed.
    AudioOutput* Output() { return m_pOutput.get(); }

    void Render(int16_t* out, int frames) override;

    PcmBlockSink(const PcmBlockSink&) = delete;
    PcmBlockSink& operator=(const PcmBlockSink&) = delete;

private:
    mutable std::mutex m_lock;
    std::deque<PcmBlock*> m_queue;
    uint32_t m_nOffset = 0;  // bytes of the front block played
    int m_nChannels = 0;
    int m_nBytesPerSample = 0;
    std::unique_ptr<AudioOutput> m_pOutput;
};

}  // namespace platform
