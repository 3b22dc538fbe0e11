#include "client/data/SlotDetailRequest.h"

#include "base/ekClock.h"
#include "client/data/SBagSlot.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/net/CKelGameClient.h"

namespace {

// {uint32 0, uint8 slot, three zero bytes}, little-endian.
struct SlotDetailRecord {
    unsigned char bytes[8] = {};
    explicit SlotDetailRecord(int index) { bytes[4] = static_cast<unsigned char>(index); }
};

}  // namespace

bool RequestSlotDetail(SBagSlot& slot, int index, uint16_t type) {
    if (!g_pGameClient || !slot.IsUsed() || slot.m_bDetailCached)
        return false;
    const uint32_t now = ekGetTime();
    if (now - slot.m_nLastDetailRequest < 1000)
        return false;
    slot.m_nLastDetailRequest = now;
    SlotDetailRecord record(index);
    g_pGameClient->SendPacket(record.bytes, type, sizeof record.bytes);
    return true;
}
