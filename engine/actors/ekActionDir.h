// Actions, directions and turning shared by units and player models.
// Directions run clockwise from screen-up: 0 north, 1 north-east ... 7
// north-west; an action with two directions has 0 up and 1 down.
#pragma once
#include <cstdint>

enum { kUnitActionCount = 23 };

// 8 for actions 0, 1, 2, 3, 5 and 6; 2 for 4 and 7..22; 1 for anything else.
int8_t ekGetActionDirCount(int action);

// One step from current toward wanted, the shorter way round (clockwise on
// a tie); a neighbour is reached at once. Values outside 0..7 give wanted.
int ekTurnToward(int current, int wanted);

// The 8-direction sector of an angle in degrees clockwise from north.
int ekDirectionSector(double degrees);

// The direction of count (below 1 taken as 1) that points from (x, y) to
// (tx, ty) in screen coordinates; current when the points coincide.
int ekDirectionTo(int count, int current, float x, float y, float tx, float ty);
