/*
 * Picks the way to reach the audio from a peek at the first four bytes and sets up the stream the
 * decoder will read. FindAudioStart chooses the branch; the helpers move past what precedes the
 * audio, then wrap the rest in a RangeStream or hand over the file itself. The file's position is
 * the state they share: each step starts where the one before left it, so the order of reads and
 * skips matters.
 */
#include "plugins/cinevox/AudioStart.h"

#include <cstdint>
#include <cstring>

#include "base/ekRiff.h"
#include "plugins/cinevox/RangeStream.h"
#include "plugins/cinevox/SystemStreamDemux.h"

namespace {

constexpr const char* kNoMpegAudio = "mpeg stream does not contain audio data";
constexpr const char* kNoDataChunk = "Could not find data chunk in RIFF file";
constexpr int kSystemAudio = 0xC0;
constexpr int64_t kJunkLimit = 1024;
constexpr int64_t kEndTagBytes = 128;

// The container and input are set only once Open succeeds, so a failure leaves out as it was.
bool Range(MediaStream* file, int64_t start, int64_t length, AudioStart* out) {
    auto range = std::make_unique<RangeStream>();
    if (range->Open(file, start, length) != 0)
        return false;
    out->container = std::move(range);
    out->input = out->container.get();
    return true;
}

// Steps over n bytes: by seeking where the file can.
bool Skip(MediaStream* file, int64_t n) {
    if (file->Flags() & kStreamSeekable) {
        const int64_t to = file->Position() + n;
        return file->Seek(to) == to;
    }
    return file->Read(nullptr, n) == n;
}

// The rest of the file, without an ID3v1 tag at its end.
bool FromHereCuttingEndTag(MediaStream* file, AudioStart* out) {
    if (!(file->Flags() & kStreamSeekable)) {
        out->input = file;
        return true;
    }
    const int64_t at = file->Position();
    const int64_t size = file->Size();
    int64_t end = size;
    // The tag is looked for only when all 128 bytes lie ahead of the position: at 1000 in a file
    // of 1100 bytes, 972 falls before it and nothing is cut.
    if (size - kEndTagBytes >= at) {
        char tag[3] = {};
        file->SeekFromEnd(-kEndTagBytes);
        if (file->Read(tag, 3) == 3 && std::memcmp(tag, "TAG", 3) == 0)
            end = size - kEndTagBytes;
        file->Seek(at);
    }
    return Range(file, at, end - at, out);
}

bool Fail(AudioStart* out, const char* error) {
    out->container.reset();
    out->input = nullptr;
    out->error = error;
    return false;
}

bool FindDataChunk(MediaStream* file, AudioStart* out) {
    // Offsets from the start of the file's RIFF header; a file that cannot
    // seek steps forward by reading.
    const bool seekable = file->Flags() & kStreamSeekable;
    const uint64_t end = seekable ? uint64_t(file->Size() - file->Position()) : UINT64_MAX;
    uint64_t here = 0;
    int64_t dataLength = -1;
    // Keeps its own offset in here, as a stream may be unable to seek. With a 16-byte chunk at 12,
    // the first call skips 12 and leaves here at 20; the next head is at 36, so 16 more are
    // skipped.
    auto readAt = [&](uint64_t at, uint8_t* head) {
        if (at > here && !Skip(file, int64_t(at - here)))
            return false;
        here = at + 8;
        return file->Read(head, 8) == 8;
    };
    auto findData = [&](const ekRiffChunkHead& chunk) {
        if (chunk.id != ekFourCC("data"))
            return false;
        dataLength = chunk.size;
        return true;
    };
    if (!ekWalkRiffChunks(12, end, readAt, findData))
        return Fail(out, kNoDataChunk);
    // The last read was the head of the accepted chunk, so the position is the first byte of its
    // body.
    return Range(file, file->Position(), dataLength, out) || Fail(out, kNoDataChunk);
}

}  // namespace

bool FindAudioStart(MediaStream* file, AudioStart* out) {
    if (!out)
        return false;
    *out = AudioStart();
    if (!file || !(file->Flags() & kStreamReadable))
        return Fail(out, kNoMpegAudio);
    uint8_t head[4] = {};
    const int64_t got = file->Peek(head, 4);
    if (got == 4 && head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0xBA) {
        auto demux = std::make_unique<SystemStreamDemux>();
        if (demux->Open(file, kSystemAudio, 0) != 0)
            return Fail(out, kNoMpegAudio);
        out->container = std::move(demux);
        out->input = out->container.get();
        return true;
    }
    if (got == 4 && std::memcmp(head, "RIFF", 4) == 0)
        return FindDataChunk(file, out);
    if (got == 4 && std::memcmp(head, "INFO", 4) == 0) {
        file->Read(nullptr, 4);
        const int64_t length = file->ReadBE32();
        if (length > 0)
            Skip(file, length);
        return FromHereCuttingEndTag(file, out);
    }
    if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) {
        uint8_t tag[10] = {};
        file->Read(tag, 10);
        // The size bytes are taken whole, not as seven bits each.
        const int64_t size = int64_t(tag[6]) << 21 | int64_t(tag[7]) << 14 | int64_t(tag[8]) << 7 | tag[9];
        // Size bytes 0, 0, 2, 1 give 2 x 128 + 1 = 257, so the audio is taken from offset 267.
        Skip(file, size);
        if (!(file->Flags() & kStreamSeekable)) {
            out->input = file;
            return true;
        }
        return Range(file, file->Position(), file->Size() - file->Position(), out) || Fail(out, kNoMpegAudio);
    }
    if (file->PeekBE16() >= 0 && file->PeekBE16() < 0xFFF0) {
        // Steps single bytes because a sync may begin at an odd offset: 0xFFFB ends the scan,
        // 0xFFFF does not.
        for (int64_t skipped = 0; skipped < kJunkLimit; ++skipped) {
            const int64_t sync = file->PeekBE16();
            if (sync < 0 || (sync >= 0xFFF0 && sync != 0xFFFF))
                break;
            file->Read(nullptr, 1);
        }
    }
    return FromHereCuttingEndTag(file, out);
}
