/*
 * Both functions scan forward from the start of the text, because a byte's role depends on the
 * bytes before it.
 */
#include "base/ekDBCS.h"

int ekIsDBCSTrail(int position, const char* text) {
    if (position <= 0 || !text) return 0;
    // Walk only up to position: the text may be long and the answer is local.
    for (int i = 0; i <= position; ++i) {
        if (text[i] == '\0') return 0;
        if (ekIsDBCSLead(static_cast<unsigned char>(text[i]))) {
            // In the bytes 81 81 41, position 1 is a trail and position 2 is not.
            if (i + 1 == position) return text[i + 1] != '\0' ? 1 : 0;
            if (text[i + 1] == '\0') return 0;
            ++i;
        }
    }
    return 0;
}

size_t ekDBCSFit(const char* text, size_t length, size_t limit) {
    if (!text)
        return 0;
    size_t n = 0;
    while (n < length && n < limit && text[n]) {
        if (!ekIsDBCSLead(static_cast<unsigned char>(text[n]))) {
            ++n;
            continue;
        }
        // Two double-byte characters with limit 3 give 2.
        if (n + 1 >= length || n + 2 > limit || !text[n + 1])
            break;
        n += 2;
    }
    return n;
}
