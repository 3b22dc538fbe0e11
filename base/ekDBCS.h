// Byte-wise GBK text: a caret or a cut never lands on a trail byte.
#pragma once

inline bool ekIsDBCSLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// 1 when the byte at position is the second byte of a double-byte character.
int ekIsDBCSTrail(int position, const char* text);
