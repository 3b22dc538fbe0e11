/*
 * Plays written PCM through a ring of equal blocks that share one buffer. RawWrite fills the
 * current block and hands it to the sink when full; FreeHeader takes back blocks the sink has
 * marked done, and a writer that finds none free waits or returns early. The headers exist only
 * while the stream is open, so Close and Drain use them as the test for that. Close lets the queue
 * play out if asked, then stops the sink before it frees the memory.
 */
#include "plugins/cinevox/WaveOutStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Time.h"

namespace {

constexpr uint32_t kWaitStepMs = 20;
constexpr uint32_t kDrainStepMs = 50;
constexpr int64_t kMaxData = int64_t(64) << 20;

}  // namespace

WaveOutStream::~WaveOutStream() { Close(); }

int WaveOutStream::Open(int sampleRate, int stereo, int sixteenBits, int framesPerBlock, int blockCount,
                        const char* backEnd) {
    Close();
    const int channels = stereo ? 2 : 1;
    const int bytesPerSample = sixteenBits ? 2 : 1;
    if (sampleRate <= 0 || framesPerBlock <= 0 || blockCount <= 0)
        return -1;
    // Widened before multiplying, since the product may pass the range of int. 1024 stereo frames
    // of 16 bits make 4096 bytes.
    const int64_t blockBytes = int64_t(framesPerBlock) * channels * bytesPerSample;
    if (blockBytes * blockCount > kMaxData)
        return -1;
    m_headers.reset(new (std::nothrow) Header[size_t(blockCount)]);
    if (!m_headers)
        return -1;
    try {
        m_data.assign(size_t(blockBytes * blockCount), 0);
    } catch (const std::bad_alloc&) {
        m_headers.reset();
        return -1;
    }
    // A failure here releases both allocations, so that the headers do not mark the stream as
    // open.
    if (!m_sink.Open("cinevox", sampleRate, channels, bytesPerSample * 8, backEnd)) {
        m_headers.reset();
        m_data.clear();
        return -1;
    }
    m_nBlockBytes = int(blockBytes);
    m_nBlocks = blockCount;
    m_nRate = sampleRate;
    m_nFrameBytes = channels * bytesPerSample;
    for (int i = 0; i < m_nBlocks; ++i) {
        // The sink is given pointers into m_data, so the vector must not be resized while the
        // stream is open.
        m_headers[i].block.data = &m_data[size_t(i) * size_t(blockBytes)];
        m_headers[i].block.bytes = uint32_t(blockBytes);
    }
    m_nCurrent = -1;
    m_nFill = 0;
    m_nDrain = -1;
    m_nBlocking = 1;
    SetOpen(kStreamWritable, 0);
    return 0;
}

int WaveOutStream::Close() {
    if (!m_headers)
        return MediaStream::Close();
    const bool ok = FlushOutput();
    if (m_nDrain < 0)
        Drain();
    // The sink must let go of the blocks before their headers and samples are freed below.
    m_sink.Reset();
    for (int i = 0; i < m_nBlocks; ++i)
        m_headers[i].prepared = false;
    m_sink.Close();
    m_headers.reset();
    m_data.clear();
    m_data.shrink_to_fit();
    m_nBlockBytes = m_nBlocks = 0;
    m_nCurrent = -1;
    m_nFill = 0;
    ResetClosed();
    return ok ? 0 : -1;
}

void WaveOutStream::Drain() {
    if (!m_headers)
        return;
    // A device that stalls is not waited for longer than what is queued
    // takes to play, and a second more.
    int queued = 0;
    for (int i = 0; i < m_nBlocks; ++i)
        queued += m_headers[i].prepared && !m_headers[i].block.done;
    // Three queued blocks of 4096 bytes at 4 bytes per frame are 3072 frames; at 44100 Hz that is
    // 69 ms, so the limit becomes 1069 ms.
    const int64_t frames = int64_t(queued) * m_nBlockBytes / std::max(1, m_nFrameBytes);
    const uint32_t start = platform::tickCount();
    const uint32_t limit = uint32_t(frames * 1000 / std::max(1, m_nRate)) + 1000;
    for (;;) {
        bool pending = false;
        for (int i = 0; i < m_nBlocks; ++i)
            pending = pending || (m_headers[i].prepared && !m_headers[i].block.done);
        // The unsigned difference stays right when the tick counter wraps round to 0.
        if (!pending || platform::tickCount() - start > limit)
            break;
        platform::sleepMs(kDrainStepMs);
    }
}

// A block is free if it was never queued or has finished playing. Played ones are released first,
// so the second loop sees them as free too.
int WaveOutStream::FreeHeader() {
    for (int i = 0; i < m_nBlocks; ++i)
        if (m_headers[i].prepared && m_headers[i].block.done)
            m_headers[i].prepared = false;
    for (int i = 0; i < m_nBlocks; ++i)
        if (!m_headers[i].prepared)
            return i;
    return -1;
}

int64_t WaveOutStream::RawWrite(const void* data, int64_t n) {
    const auto* in = static_cast<const uint8_t*>(data);
    int64_t taken = 0;
    while (taken < n) {
        if (m_nCurrent < 0) {
            m_nCurrent = FreeHeader();
            if (m_nCurrent < 0) {
                // A writer that does not block gets a short count, possibly 0. m_nCurrent stays
                // -1, so the next write looks for a free block again.
                if (!m_nBlocking)
                    return taken;
                platform::sleepMs(kWaitStepMs);
                continue;
            }
            m_nFill = 0;
        }
        Header& h = m_headers[m_nCurrent];
        // A block may be filled over several writes, and one write may span several blocks;
        // m_nFill carries the position between calls.
        const int64_t k = std::min<int64_t>(n - taken, m_nBlockBytes - m_nFill);
        std::memcpy(&m_data[size_t(m_nCurrent) * size_t(m_nBlockBytes) + size_t(m_nFill)], in + taken, size_t(k));
        m_nFill += int(k);
        taken += k;
        if (m_nFill == m_nBlockBytes) {
            // If the sink returns false, the block stays unprepared and can be filled again at
            // once, though its bytes already count as taken.
            h.prepared = m_sink.Write(&h.block);
            m_nCurrent = -1;
        }
    }
    return taken;
}

int64_t WaveOutStream::DoControl(int code, void* pointer, int64_t value) {
    switch (code) {
    case kCtlSetBlocking: {
        const int old = m_nBlocking;
        m_nBlocking = int(value);
        return old;
    }
    case 39: return m_nBlocking;
    case kCtlSetDrain: {
        const int old = m_nDrain;
        m_nDrain = int(value);
        return old;
    }
    case 41: return m_nDrain;
    default: return MediaStream::DoControl(code, pointer, value);
    }
}
