// The chunks of a RIFF file: a four-character id, a little-endian size and
// a body padded to an even length. The sizes are the file's word: a walk
// stays below the end its caller names and ends at the first short read.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/ekLittleEndian.h"

// The id as it is read from the file: the first character in the low byte.
constexpr uint32_t ekFourCC(const char (&s)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) | static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

struct ekRiffChunkHead {
    uint32_t id = 0;
    uint32_t size = 0;  // as the file states it
    uint64_t body = 0;  // the offset of the chunk's data
    // Where the next chunk starts: past the body and its pad byte.
    uint64_t Next() const { return body + size + (size & 1); }
};

// True when the 12 bytes start a RIFF file of the form ("WAVE").
inline bool ekIsRiffForm(const uint8_t* head, const char (&form)[5]) {
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, form, 4) == 0;
}

// Walks the chunk headers from offset from while a whole header lies
// below end, reading each through readAt(offset, uint8_t head[8]) -> bool.
// The offsets only grow, so a stream that can only skip forward serves.
// visit(const ekRiffChunkHead&) -> bool ends the walk by returning true.
// True when visit ended it; false when the headers ran out or a read failed.
template <class ReadAt, class Visit>
bool ekWalkRiffChunks(uint64_t from, uint64_t end, ReadAt&& readAt, Visit&& visit) {
    uint64_t pos = from;
    while (pos <= end && end - pos >= 8) {
        uint8_t head[8];
        if (!readAt(pos, head))
            return false;
        ekRiffChunkHead chunk;
        chunk.id = ekGetLE32(head);
        chunk.size = ekGetLE32(head + 4);
        chunk.body = pos + 8;
        if (visit(static_cast<const ekRiffChunkHead&>(chunk)))
            return true;
        pos = chunk.Next();
    }
    return false;
}
