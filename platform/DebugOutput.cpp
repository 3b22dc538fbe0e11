/*
 * Prints the text as one line on standard error; null prints nothing.
 */
#include "platform/DebugOutput.h"

#include <cstdio>

void PlatformDebugOutput(const char* text) {
    if (text)
        std::fprintf(stderr, "%s\n", text);
}
