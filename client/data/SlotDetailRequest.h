// Asking the server for the properties of an item in a slot of the bag
// (request 69) or of the equipment (request 70), at most once a second per
// slot.
#pragma once
#include <cstdint>

struct SBagSlot;

// Sends the request for a used slot whose detail is not cached, unless the
// slot asked less than 1000 ms ago or there is no game connection; true
// when it went out.
bool RequestSlotDetail(SBagSlot& slot, int index, uint16_t type);
// The record of both requests, {uint32 0, byte slot or list, three zero
// bytes}, sent without the checks: 1 when it went out.
int SendSlotDetailRecord(uint16_t type, int list);
