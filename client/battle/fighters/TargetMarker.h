// Which fighter the mouse or keys point at in a battle, and which ones the
// player and the pet have chosen as their command targets: one state for
// the process, read when the fighters are drawn. Each target carries the
// class of its fighter (a bit per kind and side) and whether its marker is
// the big one.
#pragma once
#include <cstdint>

#include "include/ekPixelBuffer.h"

class FighterSlotTable;

// Target classes. Side A (positions 0-9) and side B (10-19).
enum : int {
    kTargetPlayerA = 1,
    kTargetPetA = 2,
    kTargetNpcA = 4,
    kTargetPlayerB = 8,
    kTargetPetB = 16,
    kTargetOwnPlayer = 32,
    kTargetOwnPet = 64,
    kTargetSideA = kTargetPlayerA | kTargetPetA | kTargetNpcA,
};

struct CommandTarget {
    uint8_t pos = 0;
    int32_t active = 0;
    int32_t cls = 0;
    int32_t big = 0;
};

struct TargetMarkerState {
    enum Clock { kHoverClock, kBothClock, kPlayerClock, kPetClock, kClockCount };

    FighterSlotTable* table = nullptr;
    uint8_t hover = 255;  // 255 none
    int32_t hoverClass = 0;
    int32_t hoverBig = 0;
    CommandTarget player;
    CommandTarget pet;
    int32_t bothOnOne = 0;  // both targets active on one position
    uint32_t clocks[kClockCount] = {};  // last animation step, ms
    int32_t ready = 0;  // 1 after Clear
};

class TargetMarker {
public:
    enum { kFramePeriod = 100, kSearchSteps = 10 };

    // 0 for a null table (nothing changes); else the table, hover 0.
    static int Bind(FighterSlotTable* table);
    // Forgets the table when it is the bound one.
    static void Unbind(FighterSlotTable* table);
    // Ready; both targets inactive at 0; the own positions 255; hover 0.
    static void Clear();

    // 0 outside 0-19 or without a table.
    static int ClassOf(int pos);
    static int IsBig(int pos);

    // 20 or more (or negative): no hover. A fallen fighter of side A
    // passes the hover on (Reset).
    static void SetHover(int pos);
    // Positions outside 0-19 are ignored.
    static void SetPlayerTarget(int pos, int active);
    static void SetPetTarget(int pos, int active);
    // The hover to 7, else 2, else itself, else the next living fighter of
    // side A after it: the first of these whose HP is above 0.
    static void Reset();
    // When the hover has fallen, the next fighter of side A after it with
    // HP above 0 and an id.
    static void NextAlive();

    // The hover marker's image for its side and size.
    static int HoverImage();
    static const TargetMarkerState& State();

    // What the fighter drawn at (x, y) on the screen gets at its feet and
    // over it, by the state; now is the millisecond clock of the marker
    // animation.
    static void DrawCommandMarkers(int pos, int hp, int x, int y, uint32_t now, ekPixelBuffer* surface);
    static void DrawHover(int pos, int hp, int x, int y, uint32_t now, ekPixelBuffer* surface);
    // Whether the two above draw anything at pos: their markers animate.
    static bool DrawsAt(int pos, int hp);
};

// The classes a command may aim at by its target rule: bit 0 every player,
// bit 1 every pet (both: anything), bit 3 the own pet, bit 4 the NPCs, bit
// 2 the own player for a player's command, else the own pet.
uint16_t TargetRuleToClassMask(int isPlayer, int rule);
