// The 20 fight positions of a battle: 0-9 side A, 10-19 side B (the own
// side is always shown as side B), 255 none; and the display positions of
// the own player and the own pet, which the set-up writes and the target
// markers read.
#pragma once
#include <cstdint>

enum : int {
    kFightPositionCount = 20,
    kSideSize = 10,
    kNoFightPos = 255,
};

inline bool IsFightPosition(int pos) { return pos >= 0 && pos < kFightPositionCount; }
inline bool IsSideA(int pos) { return pos >= 0 && pos < kSideSize; }
inline bool IsSideB(int pos) { return pos >= kSideSize && pos < kFightPositionCount; }

// The display position of a position as a record counts it. When the view
// is mirrored (the own player stands on side A while side B holds a
// player) the two sides swap rows: 0-4 <-> 15-19, 5-9 <-> 10-14. 255 and
// other values outside 0-19 stay as they are. The rule is its own
// inverse, so positions sent to the server go through it again.
int MirrorFightPosition(int pos, bool mirrored);

// 255 when there is none (watching, no pet).
extern uint8_t OwnFightPos;
extern uint8_t OwnPetFightPos;
