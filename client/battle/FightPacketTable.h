// The battle's packet table, one row per server type in type order: the
// battle's own handlers, the map scene's (the map world stays current),
// the dialogs that go on in a battle, and rows without a handler, freed
// without a word. A guarded row waits for the set-up of the battle it
// belongs to: while the guard is up its record is dropped.
#pragma once
#include <cstddef>
#include <cstdint>

class clGameFightRender;

using FightPacketHandler = void (*)(clGameFightRender& scene, uint16_t type, const unsigned char* record,
                                    size_t length);

struct FightPacketRow {
    uint16_t type;
    FightPacketHandler handler;  // null: nothing to do
    bool guarded = false;
};

// The row of a type; null for a type the table does not list.
const FightPacketRow* FindFightPacketRow(uint16_t type);
