// The own player's data, bag and equipment packets: money and relation
// state from the initial record, the requests for what has not arrived,
// bag and equipment contents, item moves, counts, deletions and item use.
#pragma once
#include "client/mainscene/ui/handlers/MapUIContext.h"

const MapUIHandlerTable& OwnPlayerHandlers();

// Asks for every part of the player's data not loaded yet (4 zero bytes
// each): bag, equipment, skill and magic levels, tasks, recipes, shortcuts.
void RequestMissingPlayerData(MapUIContext& ctx);
// The own player's new level: tooltips, the chat lines and effect 49.
void OnOwnLevelUp(MapUIContext& ctx);
// The bag (64) and the equipment (65) when not loaded, with their log lines.
void RequestBagAndEquipment(MapUIContext& ctx);
