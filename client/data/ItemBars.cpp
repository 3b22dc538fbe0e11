/*
 * Holds two item bars filled from server records: the account bar, whose entries run out with
 * time, and the bar of the current vehicle with its part slots. The account bar counts down
 * through Tick while it is active; while idle it keeps a time stamp, and CatchUp later charges the
 * whole span at once. The vehicle bar gets its slot counts from SetVehicle, which has to come
 * before the records that fill them. Its text getters return null and send a request when the data
 * they need has not arrived.
 */
#include "client/data/ItemBars.h"

#include <algorithm>
#include <set>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/ItemTooltip.h"
#include "client/data/RecipeTables.h"
#include "client/data/RequestBuilders.h"
#include "client/data/RequestRecord.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// A request of four zero bytes.
void SendEmptyRequest(uint16_t type) {
    RequestRecord record(4);
    SendRequest(type, record);
}

// How many of count entries of a size the reader holds whole from here;
// a cut list is logged.
size_t WholeEntries(const PacketReader& r, size_t count, size_t size, const char* where) {
    // The division drops a cut last entry: with 40 bytes left and entries of 12, 3 fit. The loops
    // below rely on this and don't check their single reads, so the size passed must equal what a
    // loop reads per entry.
    const size_t fit = r.Ok() ? r.Remaining() / size : 0;
    if (count <= fit)
        return count;
    ekReport(kLevelError, "%s: the record holds %zu of its %zu entries", where, fit, count);
    return fit;
}

// A negative count from the tables would turn into a huge size_t in the assign calls of
// SetVehicle.
int ClampSlots(int32_t n) { return n < 0 ? 0 : n > VehicleItemBar::kMaxSlots ? int(VehicleItemBar::kMaxSlots) : n; }

}  // namespace

// ---------------------------------------------------------------------------
// The account item bar.

void CUIDataAccountItemBar::ClearEntries() {
    // Both lists hold addresses of entries in m_Entries, so they must be emptied whenever the
    // entries go.
    m_Changed.clear();
    m_Expired.clear();
    m_Entries.Clear();
}

void CUIDataAccountItemBar::ClearIfLoaded() {
    if (!m_bLoaded)
        return;
    ClearEntries();
    // With the flag down, the next Refresh asks the server again.
    m_bLoaded = 0;
}

void CUIDataAccountItemBar::LoadFromPacket(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint16_t count = 0;
    // A record too short for its header leaves the present entries and the loaded flag as they
    // were.
    if (!r.U16(&count) || !r.Skip(2)) {
        ekReport(kLevelError, "CUIDataAccountItemBar::LoadFromPacket: a record of %zu bytes", length);
        return;
    }
    ClearEntries();
    m_bLoaded = 1;
    const size_t n = WholeEntries(r, count, kEntrySize, "CUIDataAccountItemBar::LoadFromPacket");
    for (size_t i = 0; i < n; ++i) {
        int32_t key = 0, itemId = 0, instance = 0;
        uint32_t seconds = 0;
        uint16_t pieces = 0;
        r.I32(&key);
        r.I32(&itemId);
        r.I32(&instance);
        r.U32(&seconds);
        r.U16(&pieces);
        r.Skip(2);
        // Entries without pieces or time left, or with an item id the tables don't know, are left
        // out without a log line.
        const SItemInfo* item = m_pTables && pieces && seconds ? m_pTables->GetItemInfo(itemId) : nullptr;
        if (item)
            m_Entries.push_back(MakeTimedItemEntry(itemId, pieces, instance, item, key, seconds));
    }
    // The new times count from now, so neither the old fraction of a second nor the idle time
    // before this record may be charged to them.
    m_nCarriedMs = 0;
    if (m_bIdle)
        m_nLastUpdate = ekGetTime();
}

// Brings an idle bar up to date without ending the idle state. UpdateTimers clears m_bIdle, so it
// is set again, and the stamp moves to now so that the same span is not charged twice. An active
// bar is left to its ticks.
void CUIDataAccountItemBar::CatchUp() {
    if (!m_bLoaded || !m_bIdle)
        return;
    UpdateTimers();
    m_bIdle = 1;
    m_nLastUpdate = ekGetTime();
}

CUIDataAccountItemBar* CUIDataAccountItemBar::Refresh() {
    if (!m_bLoaded)
        SendEmptyRequest(PacketType::KELGP_C_TYPE_QUERYACCOUNTITEMS);
    else
        CatchUp();
    // The bar is returned even when the query has just been sent, so a caller may still find it
    // unloaded.
    return this;
}

TimedItemEntry* CUIDataAccountItemBar::FindEntry(int32_t accountKey) {
    // Expired entries are removed before the search. A pointer returned earlier may therefore be
    // dead after this call.
    CatchUp();
    for (TimedItemEntry& entry : m_Entries)
        if (entry.m_nAccountKey == accountKey)
            return &entry;
    return nullptr;
}

// Takes whole seconds off the entries and carries the rest: 700 ms carried plus 2500 gives 3
// seconds and a carry of 200. The result tells which list RemoveEntries must handle next; an idle
// bar gives 0.
int CUIDataAccountItemBar::Tick(uint32_t elapsedMs) {
    if (m_bIdle)
        return 0;
    // Wide, so that a long idle time cannot overflow the carry.
    const int64_t carried = int64_t(m_nCarriedMs) + elapsedMs;
    if (carried < 1000) {
        m_nCarriedMs = int32_t(carried);
        return kDone;
    }
    const int64_t s = carried / 1000;
    m_nCarriedMs = int32_t(carried % 1000);
    for (TimedItemEntry& entry : m_Entries) {
        // While the seconds part is larger than the step, the minutes stay the same and the entry
        // is not listed as changed. With 63 seconds left and a part of 3, a step of 2 ends here,
        // but a step of 3 goes on to SplitTime. Comparing before subtracting also keeps the
        // unsigned values from wrapping.
        if (s < entry.m_nSecondsPart) {
            entry.m_nSecondsPart -= uint32_t(s);
            entry.m_nSecondsLeft -= uint32_t(s);
            continue;
        }
        if (s < entry.m_nSecondsLeft) {
            entry.m_nSecondsLeft -= uint32_t(s);
            entry.SplitTime();
        } else {
            entry.m_nSecondsLeft = entry.m_nSecondsPart = entry.m_nMinutes = 0;
        }
        std::vector<TimedItemEntry*>& into = entry.m_nSecondsLeft == 0 ? m_Expired : m_Changed;
        // An entry may already be listed from an earlier tick that RemoveEntries has not yet
        // handled.
        if (std::find(into.begin(), into.end(), &entry) == into.end())
            into.push_back(&entry);
    }
    return !m_Expired.empty() ? kExpired : !m_Changed.empty() ? kChanged : kDone;
}

// Handles one code and returns the next: kExpired leads to kChanged, and that to kDone.
int CUIDataAccountItemBar::RemoveEntries(int code) {
    if (code == kExpired) {
        // The addresses are copied before m_Expired is cleared, because both removals below look
        // them up.
        const std::set<const TimedItemEntry*> expired(m_Expired.begin(), m_Expired.end());
        m_Expired.clear();
        // A changed entry that expired since is gone too.
        m_Changed.erase(std::remove_if(m_Changed.begin(), m_Changed.end(),
                                       [&](const TimedItemEntry* e) { return expired.count(e) != 0; }),
                        m_Changed.end());
        // Entries are matched by address, so the container must not shift the remaining ones while
        // it removes.
        m_Entries.remove_if([&](const TimedItemEntry& e) { return expired.count(&e) != 0; });
        return kChanged;
    }
    if (code == kChanged)
        m_Changed.clear();
    return kDone;
}

void CUIDataAccountItemBar::UpdateTimers() {
    // Must come before Tick, which does nothing while the bar is idle.
    if (m_bIdle)
        m_bIdle = 0;
    if (!m_bLoaded)
        return;
    // The span runs from the stamp left by EnterIdle, CatchUp or a load during idle time. The
    // stamp is not moved here.
    int code = Tick(ekGetTime() - m_nLastUpdate);
    while (code != kDone && code != 0)
        code = RemoveEntries(code);
}

void CUIDataAccountItemBar::EnterIdle() {
    // An unloaded bar has nothing to time; a record arriving during idle time sets the stamp
    // itself.
    if (m_bLoaded)
        m_nLastUpdate = ekGetTime();
    m_bIdle = 1;
}

// ---------------------------------------------------------------------------
// The vehicle item bar.

void VehicleItemBar::Clear() {
    m_nVehicle = -1;
    m_Bar.clear();
    m_Parts.clear();
    m_bLoaded = m_bPartsLoaded = m_bRiding = 0;
}

void VehicleItemBar::SetVehicle(int32_t id) {
    if (id == -1) {
        Clear();
        return;
    }
    // Another vehicle's items, parts and flags must not carry over to the new one.
    if (id != m_nVehicle)
        Clear();
    m_nVehicle = id;
    const SVehicleInfo* vehicle = m_pTables ? m_pTables->GetVehicleInfo(id) : nullptr;
    // An unknown vehicle gets no slots. The sizes set here stay the bounds that later records are
    // checked against.
    m_Bar.assign(size_t(ClampSlots(vehicle ? vehicle->itemCapacity : 0)), ItemEntry());
    m_Parts.assign(size_t(ClampSlots(vehicle ? vehicle->partSlots : 0)), SVehiclePartSlot());
    // The emptied part slots wait for the mount's detail again.
    m_bPartsLoaded = 0;
}

// Null means the query has gone out and the caller has to ask again later.
VehicleItemBar* VehicleItemBar::RequestIfNotLoaded() {
    if (m_bLoaded)
        return this;
    SendEmptyRequest(PacketType::KELGP_C_TYPE_QUERYVEHICLEBAR);
    return nullptr;
}

const SItemInfo* VehicleItemBar::FindItem(int32_t id) const { return m_pTables ? m_pTables->GetItemInfo(id) : nullptr; }

void VehicleItemBar::LoadFromPacket(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint8_t count = 0;
    if (!r.U8(&count) || !r.Skip(3)) {
        ekReport(kLevelError, "VehicleItemBar::LoadFromPacket: a record of %zu bytes", length);
        return;
    }
    // The capacity comes from the vehicle table, not from the record, so the slots are emptied but
    // their number stays.
    const size_t capacity = m_Bar.size();
    m_Bar.assign(capacity, ItemEntry());
    size_t n = count;
    if (n > capacity) {
        ekReport(kLevelError, "服务器传来的交通工具物品栏数据%d大于容量%d", int(count), int(capacity));
        n = capacity;
    }
    // The count is cut twice, first to the slots and then to the entries actually held by the
    // record.
    n = WholeEntries(r, n, kEntrySize, "VehicleItemBar::LoadFromPacket");
    for (size_t i = 0; i < n; ++i) {
        int32_t itemId = 0;
        uint32_t instance = 0;
        uint16_t pieces = 0;
        r.I32(&itemId);
        r.U32(&instance);
        r.U16(&pieces);
        r.Skip(2);
        const SItemInfo* item = itemId >= 0 && pieces > 0 ? FindItem(itemId) : nullptr;
        // The position in the record is the slot, so an unusable entry leaves its slot empty
        // instead of moving the later ones up.
        if (item)
            m_Bar[i] = MakeItemEntry(itemId, pieces, int32_t(instance), item);
        else
            ekReport(kLevelError, "无法解析交通工具物品栏物品, ID:%d, 数量:%d", itemId, int(pieces));
    }
    m_bLoaded = 1;
}

void VehicleItemBar::UpdateFromPacket(const unsigned char* record, size_t length) {
    // Changes before the first full record can be ignored, since that record replaces the contents
    // of all slots.
    if (!m_bLoaded)
        return;
    PacketReader r(record, length);
    uint8_t bagCount = 0, vehicleCount = 0;
    // The bag's entries come first and have the same size; they are skipped here. With counts of 2
    // and 1, reading starts at the third entry.
    if (!r.U8(&bagCount) || !r.U8(&vehicleCount) || !r.Skip(2) || !r.Skip(kEntrySize * bagCount)) {
        ekReport(kLevelError, "VehicleItemBar::UpdateFromPacket: a record of %zu bytes", length);
        return;
    }
    const size_t n = WholeEntries(r, vehicleCount, kEntrySize, "VehicleItemBar::UpdateFromPacket");
    for (size_t i = 0; i < n; ++i) {
        int32_t itemId = 0;
        uint32_t instance = 0;
        uint16_t slot = 0, pieces = 0;
        r.I32(&itemId);
        r.U32(&instance);
        r.U16(&slot);
        r.U16(&pieces);
        // Unlike in the full record, entries name their slot, so one outside the bar is passed
        // over.
        if (slot >= m_Bar.size())
            continue;
        // Id -1 empties the slot; an entry that is otherwise unusable is logged and leaves the
        // slot as it was.
        if (itemId == -1) {
            m_Bar[slot] = ItemEntry();
        } else if (itemId >= 0 && pieces > 0) {
            if (const SItemInfo* item = FindItem(itemId))
                m_Bar[slot] = MakeItemEntry(itemId, pieces, int32_t(instance), item);
            else
                ekReport(kLevelError, "更新交通工具物品栏的数据包有误,打找不到客房端信息, ID:%d", itemId);
        } else {
            ekReport(kLevelError, "更新交通工具物品栏的数据包有误，ID:%d, 数量:%d", itemId, int(pieces));
        }
    }
}

void VehicleItemBar::SetParts(const SItemPropList& mountProps) {
    if (m_nVehicle == -1 || m_Parts.empty())
        return;
    // Parts missing from the new properties must disappear, so the slots are emptied first,
    // keeping their number.
    m_Parts.assign(m_Parts.size(), SVehiclePartSlot());
    SSplitProps split;
    SplitMountProps(mountProps, &split);
    for (const SItemProp& prop : split.props) {
        const SVehiclePart* part = m_pTables ? m_pTables->GetVehiclePart(prop.id) : nullptr;
        // Properties that are no vehicle part or point outside the slots are skipped. If two parts
        // name the same slot, the later one stays.
        if (part && part->slot >= 0 && size_t(part->slot) < m_Parts.size())
            m_Parts[size_t(part->slot)] = SVehiclePartSlot{prop, part};
    }
    // The part texts can be shown from now on.
    m_bPartsLoaded = 1;
}

const char* VehicleItemBar::GetItemTooltip(int slot) {
    if (m_nVehicle == -1)
        return nullptr;
    if (!m_bLoaded) {
        SendEmptyRequest(PacketType::KELGP_C_TYPE_QUERYVEHICLEBAR);
        return nullptr;
    }
    if (slot < 0 || size_t(slot) >= m_Bar.size() || m_Bar[size_t(slot)].IsEmpty())
        return nullptr;
    const ItemEntry& entry = m_Bar[size_t(slot)];
    // The bar records carry no properties, so the text waits until the entry's detail is cached.
    if (!entry.m_bDetailCached) {
        SendVehicleReq91(slot);
        return nullptr;
    }
    if (!m_pTooltip)
        return nullptr;
    m_pTooltip->Reset();
    m_pTooltip->Build(entry.m_nItemId, entry.m_nInstance, entry.m_Props);
    // The member string keeps the text alive for the caller, until the next tooltip is built here.
    m_strTooltip = m_pTooltip->GetText();
    return m_strTooltip.c_str();
}

const char* VehicleItemBar::GetPartText(int slot) {
    if (m_nVehicle == -1)
        return nullptr;
    if (!m_bPartsLoaded) {
        // The parts are properties of the mount item, so its detail is requested; SetParts later
        // raises m_bPartsLoaded.
        SendSlotDetailReq70(kMountPosition);
        return nullptr;
    }
    if (slot < 0 || size_t(slot) >= m_Parts.size() || !m_Parts[size_t(slot)].m_pPart)
        return nullptr;
    // The pointer leads into the part table's own string, so it depends on the tables and not on
    // this bar.
    return m_Parts[size_t(slot)].m_pPart->text1.c_str();
}

int VehicleItemBar::CountItemWithDetail(int32_t itemId, const SItemPropList& props) const {
    return CountEntriesWithDetail(m_Bar, itemId, props);
}
