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

// After the caret went from oldCaret to newCaret: with Shift the selection
// follows it, without Shift a selection goes. True when the selection was
// touched, so that the control redraws and keeps the event.
inline bool wsSelectionAfterMove(int oldCaret, int newCaret, bool shift, int* start, int* length) {
    if (newCaret == oldCaret)
        return false;
    if (shift) {
        wsFollowSelection(oldCaret, newCaret, start, length);
        return true;
    }
    if (*length > 0) {
        *length = 0;
        return true;
    }
    return false;
}
