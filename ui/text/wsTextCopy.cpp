/*
 * Clamps the length to the buffer, backs off a split double-byte character, then copies and
 * terminates.
 */
#include "ui/text/wsTextCopy.h"

#include <cstring>

#include "base/ekDBCS.h"

size_t wsCopyText(char* out, size_t size, const char* text) {
    if (!out || size == 0)
        return 0;
    const size_t length = text ? std::strlen(text) : 0;
    size_t n = length < size - 1 ? length : size - 1;
    // Byte n is the first one dropped; a trail there means its lead would end the copy.
    if (n < length && n > 0 && ekIsDBCSTrail(int(n), text))
        --n;
    if (n)
        std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}
