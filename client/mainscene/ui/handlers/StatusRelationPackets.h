// The own player's status effects, the relation model's points and list
// values, another player's description and the system broadcast.
#pragma once
#include "client/mainscene/ui/handlers/MapUIContext.h"

const MapUIHandlerTable& StatusRelationHandlers();

// The effect a removal code names; 0 for a code without one.
int RemovedEffectOfCode(uint32_t code);
// The broadcast's text as the notice shows it: "#FFF692#" and the text in
// a buffer of (L + 2 below 1023, else 1024) + 12 bytes, its last byte 0.
std::string BroadcastText(const unsigned char* record, size_t length);
// The status effects the own player's initial record (0x4015, 0x4201)
// carries, then the effect views; a record short of its fixed part is
// logged and changes nothing.
void ApplyInitialEffects(MapUIContext& ctx, uint16_t type, const unsigned char* record, size_t length);
