/*
 * Feeds an audio device from a queue of blocks that stay the writer's own. Write appends a
 * pointer, and Render, called by the device on whichever thread it uses, copies bytes from the
 * front block and marks it done when used up. One lock guards the queue and the offset into its
 * front block, so Reset can empty both between two renders.
 */
#include "platform/audio/PcmBlockSink.h"

#include <algorithm>
#include <cstring>

#include "platform/Time.h"

namespace platform {

PcmBlockSink::~PcmBlockSink() { Close(); }

bool PcmBlockSink::Open(const char* name, int rate, int channels, int bits, const char* backEnd,
                        std::string* error) {
    Close();
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) {
        if (error)
            *error = "bad block format";
        return false;
    }
    // The format is stored before the device opens, because Render reads it and may be called
    // before OpenAudioOutput returns.
    m_nChannels = channels;
    m_nBytesPerSample = bits / 8;
    m_pOutput = OpenAudioOutput(name, rate, channels, this, backEnd, error);
    return m_pOutput != nullptr;
}

void PcmBlockSink::Close() {
    Reset();
    // The device stops calling render before this returns.
    m_pOutput.reset();
}

bool PcmBlockSink::Write(PcmBlock* block) {
    if (!block || !block->data || block->bytes == 0 || !m_pOutput)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    block->done = false;
    // Just the pointer is queued, so block and data must stay in place until done is true again;
    // Render and Reset don't touch the block after setting it.
    m_queue.push_back(block);
    return true;
}

bool PcmBlockSink::IsIdle() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_queue.empty();
}

void PcmBlockSink::Drain(uint32_t pollMs) {
    while (!IsIdle())
        sleepMs(pollMs);
}

void PcmBlockSink::Reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    for (PcmBlock* block : m_queue)
        block->done = true;
    m_queue.clear();
    m_nOffset = 0;
}

void PcmBlockSink::Render(int16_t* out, int frames) {
    if (!out || frames <= 0)
        return;
    const size_t samples = size_t(frames) * size_t(m_nChannels);
    const size_t want = samples * size_t(m_nBytesPerSample);
    // 8-bit bytes gather in the upper half and widen forward in place: each
    // sample written lies below every byte still to be read.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out) + (m_nBytesPerSample == 1 ? samples : 0);
    size_t got = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        while (got < want && !m_queue.empty()) {
            PcmBlock* block = m_queue.front();
            // One render may span blocks: with want 100 and blocks of 60 and 80 bytes, it takes
            // 60, then 40, and the second block stays in front with offset 40.
            const size_t n = std::min<size_t>(want - got, block->bytes - m_nOffset);
            std::memcpy(bytes + got, block->data + m_nOffset, n);
            got += n;
            m_nOffset += static_cast<uint32_t>(n);
            if (m_nOffset == block->bytes) {
                block->done = true;
                m_queue.pop_front();
                m_nOffset = 0;
            }
        }
    }
    // Half a 16-bit sample at the end of the data is silenced below.
    const size_t filled = got / size_t(m_nBytesPerSample);
    // Unsigned bytes centre on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (m_nBytesPerSample == 1)
        for (size_t i = 0; i < filled; ++i)
            out[i] = static_cast<int16_t>((int(bytes[i]) - 128) * 256);
    std::memset(out + filled, 0, (samples - filled) * sizeof(int16_t));
}

}  // namespace platform
