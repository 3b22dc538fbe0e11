#include "client/battle/fighters/FightPositions.h"

uint8_t OwnFightPos = kNoFightPos;
uint8_t OwnPetFightPos = kNoFightPos;
