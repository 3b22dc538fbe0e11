// The own player's pets (skills, levels, learning, fight and shown pet)
// and the pet bank (contents, capacity, deposits, withdrawals, updates).
#pragma once
#include "client/mainscene/ui/handlers/MapUIContext.h"

class CPetRecord;

const MapUIHandlerTable& PetHandlers();

// What the next learning level costs at this one; 0 outside 0 to 209.
uint32_t PetLearnCost(int learnLevel);
// Every field of one pet record into another (the id included).
void CopyPetRecord(const CPetRecord& from, CPetRecord* to);
