// NPC dialog text, the NPC shop, player trade and the duel arrangement,
// with the automatic refusals the settings allow.
#pragma once
#include "client/mainscene/ui/handlers/MapUIContext.h"

const MapUIHandlerTable& TradeNpcDuelHandlers();

// An 8-byte answer {u32 id, u32 0}.
void SendIdAnswer(MapUIContext& ctx, uint16_t type, uint32_t id);
