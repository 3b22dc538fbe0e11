// How a selection follows the caret in the text controls when Shift is
// held: dragged from its start it moves that end, dragged on from its end
// it grows, and anything else selects between the old and the new caret.
#pragma once
#include <algorithm>

inline void wsFollowSelection(int oldCaret, int newCaret, int* start, int* length) {
    const int end = *start + *length;
    int from, to;
    if (*length > 0 && oldCaret == *start) {
        from = newCaret;
        to = end;
    } else if (*length > 0 && oldCaret == end && newCaret > oldCaret) {
        from = *start;
        to = newCaret;
    } else {
        from = oldCaret;
        to = newCaret;
    }
    *start = std::min(from, to);
    *length = std::max(from, to) - *start;
}
