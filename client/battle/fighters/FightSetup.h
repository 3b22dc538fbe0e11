// The battle's line-up as the server sends it: the set-up record 0x4101
// at the start of a battle and the round state 0x410F when the whole state
// is sent again, read into plain records; the side mirroring that always
// shows the own side as side B; and the three target lists the set-up
// fills (every named fighter, the players and pets of the other side, the
// NPCs and monsters).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterSlotTable.h"

class PacketReader;

// Which sides hold a player fighter, and where the own player stands in
// the records (-1 for a spectator): together they decide the mirroring.
struct FightMirror {
    int32_t ownPos = -1;  // raw, as the record gives it
    int32_t sideA = 0;
    int32_t sideB = 0;

    // The own side is shown as side B: with the own player on side A and a
    // player on side B the two sides swap, front rows staying in front.
    // 255 stays 255; the rule is its own inverse.
    int Mirror(int pos) const;
    bool Mirrored() const { return ownPos >= 0 && ownPos < kSideSize && sideB; }
};

struct FightSetupEntry {
    enum { kBytes = 68 };
    int32_t maxHp = 0;
    int32_t hp = 0;
    int32_t id = 0;
    uint16_t items[6] = {};  // kind 0; items[0] is the level of kinds 1 and 2
    uint16_t level = 0;      // of kinds 0 and 2 in the target lists
    uint8_t model = 0;
    uint8_t pos = 0;
    uint8_t kind = 0;
    char name[17] = {};
};

struct FightSetupRecord {
    enum { kHeaderBytes = 12 };
    int32_t petIndex = -1;
    uint8_t ownPos = kNoFightPos;
    uint8_t petPos = kNoFightPos;
    std::vector<FightSetupEntry> entries;
};

struct FightRoundEntry {
    enum { kBytes = 72 };
    int32_t maxHp = 0;
    int32_t hp = 0;
    int32_t stateA = 0;
    int32_t stateB = 0;
    int32_t npcId = 0;       // kinds 1, 2; its low half is item 1 of kind 0
    uint16_t items[6] = {};  // kind 0; items[2] is the level of kind 2
    uint8_t model = 0;
    uint8_t state = 0;       // 1 cumulating, 2 intonating
    uint8_t points = 0;
    uint8_t pos = 0;
    uint8_t kind = 0;
    uint8_t attrFirst = 0;   // [first, end) of the record's attribute points
    uint8_t attrEnd = 0;
    char name[17] = {};
};

struct FightPetState {
    int32_t petIndex = 0;
    uint32_t hp = 0;
    uint32_t mp = 0;
};

struct FightRoundRecord {
    enum { kHeaderBytes = 48, kPointBytes = 12, kPetStateBytes = 12 };
    uint32_t ownHp = 0, ownMp = 0, ownA = 0, ownB = 0;
    uint32_t petHp = 0, petMp = 0, petA = 0, petB = 0;
    uint8_t ownPos = kNoFightPos;
    uint8_t ownState = 0;
    uint8_t ownPoints = 0;
    uint8_t ownAttrFirst = 0, ownAttrEnd = 0;
    uint8_t petIndex = 255;
    uint8_t petPos = kNoFightPos;
    uint8_t petState = 0;
    uint8_t petPoints = 0;
    uint8_t petAttrFirst = 0, petAttrEnd = 0;
    std::vector<FightRoundEntry> entries;
    std::vector<FighterAttributePoint> points;
    std::vector<FightPetState> petStates;
};

// How many of the announced records of the given size the rest of in
// holds; fewer than announced is logged against handler.
size_t FittingCount(const PacketReader& in, size_t announced, size_t bytes, const char* what, const char* handler);

// False (logged) for a record shorter than its header. Entries, points
// and pet states the record announces but does not hold are left out
// with a log line; attribute ranges are clamped to the points read.
bool ReadFightSetup(const unsigned char* record, size_t length, FightSetupRecord* out);
bool ReadFightRound(const unsigned char* record, size_t length, FightRoundRecord* out);
// The spectator's snapshot 0x4341: fighter entries laid out as the round
// state's, then attribute points up to the record's end. Only the entries
// and points of out are filled; the own fields keep their defaults.
bool ReadWatchSnapshot(const unsigned char* record, size_t length, FightRoundRecord* out);

// The side of the own position, then the side of every player entry
// (kind 0). Flags are only set here.
void SetSideFlags(const FightSetupRecord& record, FightMirror* mirror);
void SetSideFlags(const FightRoundRecord& record, FightMirror* mirror);

struct FighterNameEntry {
    enum { kOwn = 1, kOther = 3 };
    uint32_t reserved = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t state = 0;
    int32_t pos = 0;
    char name[17] = {};
    uint16_t level = 0;
};

// List A: every named fighter (own player first, then the own pet); list
// B: the player and pet fighters of the side opposite the own player;
// list C: NPCs and monsters (and pets, whose level it holds).
struct FightTargetLists {
    enum { kEntries = kFightPositionCount };
    FighterNameEntry a[kEntries];
    FighterNameEntry b[kEntries];
    FighterNameEntry c[kEntries];
    int32_t countA = 0;
    int32_t countB = 0;
    int32_t countC = 0;

    // Every entry zeroed, list A's positions -1.
    void Clear();
    // Appended while the list has room; null when full.
    FighterNameEntry* AddA(int pos, int x, int y, int state, const char* name, int level);
    FighterNameEntry* AddB(int pos, int x, int y, int state, const char* name, int level);
    FighterNameEntry* AddC(int pos, int x, int y, int level);
    // The list C entry of a position; null when none.
    const FighterNameEntry* FindC(int pos) const;
    const FighterNameEntry* FindA(int pos) const;
};

// On different sides of 10.
inline bool OnOtherSides(int a, int b) { return (a < kSideSize) != (b < kSideSize); }
