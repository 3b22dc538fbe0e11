/*
 * Builds and sends the eight-byte request for a slot's item details, with a per-slot check in
 * front that holds back needless repeats.
 */
#include "client/data/SlotDetailRequest.h"

#include "base/ekClock.h"
#include "client/data/RequestRecord.h"
#include "client/data/SBagSlot.h"
#include "client/shell/core/GamePointers.h"

int SendSlotDetailRecord(uint16_t type, int list) {
    // {uint32 0, uint8 list or slot, three zero bytes}
    RequestRecord record(8);
    record.Seek(4);
    record.U8(static_cast<uint8_t>(list));
    return SendRequest(type, record);
}

bool RequestSlotDetail(SBagSlot& slot, int index, uint16_t type) {
    if (!g_pGameClient || !slot.IsUsed() || slot.m_bDetailCached)
        return false;
    const uint32_t now = ekGetTime();
    if (now - slot.m_nLastDetailRequest < 1000)
        return false;
    // Stamped before sending, so the next request for this slot is held back for 1000 ms from
    // here.
    slot.m_nLastDetailRequest = now;
    SendSlotDetailRecord(type, index);
    return true;
}
