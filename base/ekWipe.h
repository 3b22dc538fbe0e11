// Wiping secrets (passwords) from memory once they are no longer needed,
// in a way the compiler may not leave out as a dead store.
#pragma once
#include <cstddef>
#include <string>

void ekWipeMemory(void* bytes, size_t count);
// Zeroes every byte the string has room for, then empties it.
void ekWipeString(std::string& text);
