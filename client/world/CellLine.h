// The cells of a straight segment between two grid cells, as both path
// finders see it: one cell per step along the longer axis, the other axis
// moving once 0.5 plus the steps' share of it reaches the next whole
// number. Exact in integers.
#pragma once
#include <cstdint>
#include <cstdlib>

// visit(column, row) returns false to stop; false when it did.
template <typename Visit>
bool ekWalkCellLine(int c0, int r0, int c1, int r1, Visit visit) {
    const int64_t dc = std::llabs(int64_t(c1) - c0), dr = std::llabs(int64_t(r1) - r0);
    const int sc = (c1 > c0) - (c1 < c0), sr = (r1 > r0) - (r1 < r0);
    if (dc >= dr) {
        for (int64_t i = 0; i <= dc; ++i) {
            const int64_t minor = dc ? (dc + 2 * i * dr) / (2 * dc) : 0;
            if (!visit(int(c0 + sc * i), int(r0 + sr * minor))) return false;
        }
    } else {
        for (int64_t i = 0; i <= dr; ++i) {
            const int64_t minor = (dr + 2 * i * dc) / (2 * dr);
            if (!visit(int(c0 + sc * minor), int(r0 + sr * i))) return false;
        }
    }
    return true;
}
