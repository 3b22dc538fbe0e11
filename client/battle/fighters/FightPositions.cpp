/*
 * Holds the own display positions, both starting as none, and swaps the sides' rows when mirrored:
 * 3 becomes 18.
 */
#include "client/battle/fighters/FightPositions.h"

uint8_t OwnFightPos = kNoFightPos;
uint8_t OwnPetFightPos = kNoFightPos;

int MirrorFightPosition(int pos, bool mirrored) {
    if (!mirrored || !IsFightPosition(pos))
        return pos;
    if (pos >= 15)
        return pos - 15;
    if (pos >= 10)
        return pos - 5;
    if (pos >= 5)
        return pos + 5;
    return pos + 15;
}
