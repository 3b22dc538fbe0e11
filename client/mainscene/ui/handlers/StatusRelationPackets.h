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
