/*
 * Shares family emblems between the records that show them. Acquire finds or creates an entry,
 * counts a reference and sends a request through the client; AddIcon later fills the entry in and
 * marks it loaded. The pictures stay in m_Images under the family id, so an entry only points at
 * that list. Each non-null result of Acquire needs one Drop, and an entry without references stays
 * cached until Remove, Clear or eviction takes it.
 */
#include "client/world/CFamilyIconCache.h"

#include <cstring>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"

// Clear has to run while m_Images still exists, because it cuts the surviving entries loose from
// that list.
CFamilyIconCache::~CFamilyIconCache() {
    Clear();
    SetClient(nullptr);
}

void CFamilyIconCache::SetClient(CKelGameClient* client) { m_pClient = ekRef<CKelGameClient>::Share(client); }

void CFamilyIconCache::Drop(SFamilyIconEntry* entry) {
    if (!entry)
        return;
    --entry->m_nRefCount;
    // A cached entry belongs to m_Entries, so only a detached one may be deleted here.
    if (entry->m_bDetached && entry->m_nRefCount <= 0)
        delete entry;
}

SFamilyIconEntry* CFamilyIconCache::CreateEntry(int familyId) {
    if (m_Entries.size() >= kMaxEntries) {
        // The map is ordered by id, so the lowest unreferenced id goes, not the least recently
        // used one.
        auto it = m_Entries.begin();
        while (it != m_Entries.end() && it->second->m_nRefCount > 0)
            ++it;
        if (it == m_Entries.end())
            return nullptr;
        // The key is gone after the erase, so the picture is removed first.
        m_Images.Remove(it->first);
        m_Entries.erase(it);
    }
    std::unique_ptr<SFamilyIconEntry>& slot = m_Entries[familyId];
    slot.reset(new SFamilyIconEntry());
    slot->m_nFamilyId = familyId;
    return slot.get();
}

void CFamilyIconCache::RequestIfDue(SFamilyIconEntry* entry, bool first) {
    const uint32_t now = ekGetTime();
    // Unsigned subtraction keeps working when the clock wraps. A request at 5000 holds back the
    // next until 6001.
    if (!first && now - entry->m_nRequestTime <= kRequestMs)
        return;
    entry->m_nRequestTime = now;
    RequestIcon(entry->m_nFamilyId);
}

SFamilyIconEntry* CFamilyIconCache::Acquire(int familyId) {
    if (familyId < 0)
        return nullptr;
    SFamilyIconEntry* entry = FindMapValueById(familyId);
    if (!entry) {
        entry = CreateEntry(familyId);
        if (!entry)
            return nullptr;
        // Asked for from here on: the emblem that answers must not be taken
        // for one of a family removed meanwhile.
        entry->m_nState = 0;
        ++entry->m_nRefCount;
        RequestIfDue(entry, true);
        return entry;
    }
    ++entry->m_nRefCount;
    // A removed entry (-1) returns to requested, which lets AddIcon accept its next emblem.
    if (entry->m_nState != 1) {
        entry->m_nState = 0;
        RequestIfDue(entry, false);
    }
    return entry;
}

void CFamilyIconCache::AddIcon(int familyId, const char* name, const uint8_t* emblem) {
    if (!name || !emblem)
        return;
    SFamilyIconEntry* entry = FindMapValueById(familyId);
    if (!entry)
        entry = CreateEntry(familyId);
    if (!entry)
        return;
    // A family removed while players still show it keeps no new emblem.
    if (entry->m_nState == -1 && entry->m_nRefCount > 0)
        return;
    m_Images.Set(familyId, emblem);
    entry->m_nFamilyId = familyId;
    std::memset(entry->m_szName, 0, sizeof entry->m_szName);
    // At most 16 bytes are copied; the cleared last byte ends the name.
    std::strncpy(entry->m_szName, name, sizeof entry->m_szName - 1);
    entry->m_pImages = &m_Images;
    entry->m_nState = 1;
}

void CFamilyIconCache::UpdateIcon(int familyId, const uint8_t* emblem) {
    SFamilyIconEntry* entry = FindMapValueById(familyId);
    if (entry && entry->m_nState == 1 && emblem)
        m_Images.Set(familyId, emblem);
}

void CFamilyIconCache::Remove(int familyId) {
    auto it = m_Entries.find(familyId);
    if (it == m_Entries.end())
        return;
    // Holders keep a valid entry, but GetImage now gives them null.
    it->second->m_nState = -1;
    m_Images.Remove(familyId);
    if (it->second->m_nRefCount <= 0)
        m_Entries.erase(it);
}

void CFamilyIconCache::RequestIcon(int familyId) {
    if (!m_pClient)
        return;
    unsigned char record[8];
    PacketWriter out(record, sizeof record);
    out.U32(0);
    out.U32(uint32_t(familyId));
    m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_QUERYFAMILYICON, out.Finish());
}

SFamilyIconEntry* CFamilyIconCache::FindMapValueById(int familyId) {
    auto it = m_Entries.find(familyId);
    return it == m_Entries.end() ? nullptr : it->second.get();
}

void CFamilyIconCache::Clear() {
    for (auto& entry : m_Entries) {
        SFamilyIconEntry* e = entry.second.get();
        if (e->m_nRefCount <= 0)
            continue;
        ekReport(kLevelError, "清除家族资源时，发现有些资源的引用没被完全释放");
        // The records that still point here keep a valid entry without an
        // image; it goes with their last reference.
        e->m_bDetached = true;
        e->m_pImages = nullptr;
        e->m_nState = -1;
        // Ownership passes to the holders: m_Entries.clear() must not free what Drop will delete
        // later.
        entry.second.release();
    }
    m_Images.Clear();
    m_Entries.clear();
}
