#include "base/ekDBCS.h"

int ekIsDBCSTrail(int position, const char* text) {
    if (position <= 0 || !text) return 0;
    // Walk only up to position: the text may be long and the answer is local.
    for (int i = 0; i <= position; ++i) {
        if (text[i] == '\0') return 0;
        if (ekIsDBCSLead(static_cast<unsigned char>(text[i]))) {
            if (i + 1 == position) return text[i + 1] != '\0' ? 1 : 0;
            if (text[i + 1] == '\0') return 0;
            ++i;
        }
    }
    return 0;
}
