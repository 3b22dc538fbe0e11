#include "base/ekWipe.h"

#include <cstring>

void ekWipeMemory(void* bytes, size_t count) {
    if (bytes && count)
        explicit_bzero(bytes, count);
}

void ekWipeString(std::string& text) {
    // Bytes of an earlier, longer text may still lie behind the end.
    text.resize(text.capacity());
    if (!text.empty())
        ekWipeMemory(&text[0], text.size());
    text.clear();
}
