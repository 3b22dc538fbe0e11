// The texts of the map scene's records: a text ends at its first zero
// byte, at its field's end and at the record's end, whichever comes
// first, so a record without a terminator never reads past itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Empty when the offset lies at or past the record's end. width: the
// field's size (SIZE_MAX: up to the record's end).
inline std::string RecordText(const unsigned char* record, size_t length, size_t offset, size_t width = SIZE_MAX) {
    if (!record || offset >= length)
        return std::string();
    const size_t room = length - offset < width ? length - offset : width;
    const char* at = reinterpret_cast<const char*>(record + offset);
    const void* end = std::memchr(at, 0, room);
    return std::string(at, end ? size_t(static_cast<const char*>(end) - at) : room);
}

