// Copying a text into a fixed buffer without splitting a double-byte
// character at the cut.
#pragma once
#include <cstddef>

// Copies at most size - 1 bytes of text and the terminator; a cut that would
// leave a lead byte without its second byte ends one byte earlier. Null
// text copies "". Returns the bytes copied (0 for no buffer).
size_t wsCopyText(char* out, size_t size, const char* text);
