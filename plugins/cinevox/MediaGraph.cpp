/*
 * Plays one audio file through an output that asks for samples. OpenSource builds streams over
 * m_file: a range over the data chunk for plain PCM, or the decoder on the input that the probe
 * finds. Run opens the output once, after which Render pulls frames, counts them, applies the gain
 * and marks the end. The control methods and Render share one mutex that is not recursive, so
 * OpenStreams and ReadFrames expect it held and must not take it again.
 */
#include "plugins/cinevox/MediaGraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ekLittleEndian.h"
#include "base/ekRiff.h"
#include "plugins/cinevox/RangeStream.h"

// m_lock is not taken here, since a Render call still under way needs it to finish.
MediaGraph::~MediaGraph() {
    // The output stops calling render before the streams go.
    m_pOutput.reset();
    CloseStreams();
}

// Readers go before what they read from: the decoder uses m_start.input, and the PCM range draws
// on m_file, which closes last.
void MediaGraph::CloseStreams() {
    m_decoder.Close();
    m_waveData.reset();
    m_start = AudioStart();
    m_file.Close();
}

// Starts again from the beginning of the file, which is how SetPosition(0) replays it. m_nPending
// is left alone, so an end event not yet taken survives.
bool MediaGraph::OpenStreams() {
    CloseStreams();
    m_bEnded = false;
    m_nFramesDone = 0;
    if (m_file.Open(m_path, kFileReadSeek) != 0)
        return false;
    uint8_t head[12] = {};
    if (m_file.Peek(head, 12) == 12 && ekIsRiffForm(head, "WAVE")) {
        // Walk the chunks for "fmt " (PCM only) and "data".
        int64_t dataAt = -1, dataBytes = 0;
        int format = 0;
        const int64_t size = m_file.Size();
        ekWalkRiffChunks(
            12, static_cast<uint64_t>(size),
            [this](uint64_t at, uint8_t* chunk) {
                return m_file.Seek(int64_t(at)) == int64_t(at) && m_file.Read(chunk, 8) == 8;
            },
            [&](const ekRiffChunkHead& chunk) {
                const int64_t body = int64_t(chunk.body);
                if (chunk.id == ekFourCC("fmt ") && chunk.size >= 16) {
                    uint8_t f[16];
                    if (m_file.Read(f, 16) < 16)
                        return true;
                    format = ekGetLE16(f);
                    m_nChannels = ekGetLE16(f + 2);
                    m_nRate = int(ekGetLE32(f + 4));
                    m_nBits = ekGetLE16(f + 14);
                } else if (chunk.id == ekFourCC("data")) {
                    dataAt = body;
                    // A chunk that claims more than the file holds is cut to it: a body at 44 in a
                    // 1000-byte file gives 956 bytes even if the chunk says 5000.
                    dataBytes = std::min(int64_t(chunk.size), size - body);
                    return true;
                }
                return false;
            });
        const bool pcm = format == 1 && dataAt >= 0 && (m_nChannels == 1 || m_nChannels == 2) &&
                         (m_nBits == 8 || m_nBits == 16) && m_nRate >= 1000 && m_nRate <= 192000;
        if (pcm) {
            auto range = std::make_unique<RangeStream>();
            if (range->Open(&m_file, dataAt, dataBytes) != 0)
                return false;
            m_waveData = std::move(range);
            m_bWave = true;
            // For 16-bit stereo a frame is 4 bytes, so 176400 bytes make 44100 frames.
            m_nTotalFrames = dataBytes / (m_nChannels * m_nBits / 8);
            return true;
        }
        // Other WAVE files may hold MPEG audio in their "data" chunk.
    }
    m_bWave = false;
    m_file.Seek(0);
    if (!FindAudioStart(&m_file, &m_start))
        return false;
    int rate = 0, stereo = 0;
    if (m_decoder.Open(m_start.input, &rate, &stereo, 1, 0, 0) != 0)
        return false;
    m_nRate = rate;
    m_nChannels = stereo ? 2 : 1;
    m_nBits = 16;
    m_nTotalFrames = (m_decoder.Flags() & kStreamSeekable) ? m_decoder.Size() / (2 * m_nChannels) : -1;
    return true;
}

int MediaGraph::OpenSource(const char* path) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!path)
        return kResultUnknownType;
    std::snprintf(m_path, sizeof m_path, "%s", path);
    FileStream probe;
    if (probe.Open(m_path, kFileReadSeek) != 0)
        return kResultUnknownType;
    probe.Close();
    return OpenStreams() ? kResultOk : kResultCannotRender;
}

int MediaGraph::Run(const char* backEnd) {
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_nRate <= 0)
        return kResultFail;
    if (!m_pOutput) {
        // The lock is let go while the output opens, because the back end may call Render from its
        // own thread, which needs it. Such a call gives silence, as the state is not yet running.
        guard.unlock();
        auto output = platform::OpenAudioOutput("cinevox", m_nRate, m_nChannels, this, backEnd);
        guard.lock();
        if (!output)
            return kResultFail;
        m_pOutput = std::move(output);
    }
    m_nState = kGraphRunning;
    return kResultOk;
}

// The output stays open and may go on pulling; Render answers with silence and the frame count
// stands still, so Run carries on from the same place.
void MediaGraph::Pause() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_nState = kGraphPaused;
}

// Differs from Pause only in the state it reports: the source is not rewound.
void MediaGraph::Stop() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_nState = kGraphStopped;
}

int MediaGraph::State() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nState;
}

void MediaGraph::SetVolume(int volume) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_nVolume = std::max(-10000, std::min(0, volume));
    // -600 gives about 0.5 and -2000 gives 0.1; the lowest setting is made full silence rather
    // than 0.00001.
    m_fGain = m_nVolume <= -10000 ? 0.0f : float(std::pow(10.0, m_nVolume / 2000.0));
}

int MediaGraph::Volume() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nVolume;
}

bool MediaGraph::Duration(double* seconds) const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_nTotalFrames < 0 || m_nRate <= 0)
        return false;
    *seconds = double(m_nTotalFrames) / m_nRate;
    return true;
}

bool MediaGraph::Position(double* seconds) const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_nRate <= 0)
        return false;
    *seconds = double(m_nFramesDone) / m_nRate;
    return true;
}

bool MediaGraph::SetPosition(double seconds) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (seconds <= 0.0)
        return OpenStreams();
    if (!m_bWave || !m_waveData)
        return false;
    // 1.5 seconds at 44100 Hz is frame 66150, byte 264600 in 16-bit stereo. A time past the end
    // becomes the end, and the next Render while running then posts the end event.
    const int64_t frame = std::min<int64_t>(int64_t(seconds * m_nRate), m_nTotalFrames);
    const int64_t bytes = frame * m_nChannels * (m_nBits / 8);
    if (m_waveData->Seek(bytes) != bytes)
        return false;
    m_nFramesDone = frame;
    m_bEnded = false;
    return true;
}

bool MediaGraph::TakeEvent(int* code) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_nPending)
        return false;
    m_nPending = 0;
    *code = kGraphComplete;
    return true;
}

platform::AudioOutput* MediaGraph::Output() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pOutput.get();
}

int MediaGraph::ReadFrames(int16_t* out, int frames) {
    const int frameBytes = m_nChannels * (m_nBits / 8);
    if (m_bWave) {
        if (!m_waveData)
            return 0;
        if (m_nBits == 16) {
            const int64_t got = m_waveData->Read(out, int64_t(frames) * frameBytes);
            return int(got / frameBytes);
        }
        // 8-bit unsigned samples, widened in place from the end.
        auto* bytes = reinterpret_cast<uint8_t*>(out);
        const int64_t got = m_waveData->Read(bytes, int64_t(frames) * frameBytes);
        const int samples = int(got);
        // Sample i widens to bytes 2i and 2i+1, so going backwards overwrites only bytes already
        // used. 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        for (int i = samples - 1; i >= 0; --i)
            out[i] = int16_t((int(bytes[i]) - 128) * 256);
        return samples / m_nChannels;
    }
    const int64_t got = m_decoder.Read(out, int64_t(frames) * frameBytes);
    return int(got / frameBytes);
}

void MediaGraph::Render(int16_t* out, int frames) {
    std::lock_guard<std::mutex> guard(m_lock);
    const size_t samples = size_t(frames) * size_t(std::max(1, m_nChannels));
    int done = 0;
    if (m_nState == kGraphRunning && !m_bEnded) {
        done = ReadFrames(out, frames);
        m_nFramesDone += done;
        // A short read is taken as the end. When the last block comes out exactly full, the next
        // call reads 0 frames and posts the event.
        if (done < frames) {
            m_bEnded = true;
            m_nPending = 1;
        }
        // The gain is never above 1, so the scaled sample still fits 16 bits.
        if (m_fGain != 1.0f)
            for (size_t i = 0; i < size_t(done) * size_t(m_nChannels); ++i)
                out[i] = int16_t(std::lround(out[i] * m_fGain));
    }
    std::memset(out + size_t(done) * size_t(m_nChannels), 0, (samples - size_t(done) * size_t(m_nChannels)) * 2);
}
