// Byte-wise GBK text: a caret or a cut never lands on a trail byte.
#pragma once
#include <cstddef>

inline bool ekIsDBCSLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// 1 when the byte at position is the second byte of a double-byte character.
int ekIsDBCSTrail(int position, const char* text);

// How many bytes of text (at most length, up to a NUL) fit in limit bytes
// without cutting a double-byte character: a lead byte whose trail is cut
// off or missing is left out with it.
size_t ekDBCSFit(const char* text, size_t length, size_t limit);
