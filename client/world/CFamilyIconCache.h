// The family emblems shown over players and NPCs: one entry per family id
// with the family name, the emblem image and a use count, and the game
// client the emblems are asked for through (request 309).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "base/ekRef.h"
#include "client/shell/net/CKelGameClient.h"
#include "engine/image/ekIconList.h"

struct SFamilyIconEntry {
    int32_t m_nFamilyId = -1;
    char m_szName[17] = {};
    ekIconList* m_pImages = nullptr;  // where the emblem of the id is kept, null until loaded
    int32_t m_nRefCount = 0;
    int32_t m_nState = -1;  // 1 loaded, 0 requested, -1 not loaded or removed
    uint32_t m_nRequestTime = 0;
    // Outlived the cache's Clear: no longer in the cache, freed with its
    // last reference.
    bool m_bDetached = false;

    // The emblem picture, null while none is loaded.
    ekPixelBuffer* GetImage() const { return m_nState == 1 && m_pImages ? m_pImages->Get(m_nFamilyId) : nullptr; }
};

class CFamilyIconCache {
public:
    enum { kMaxEntries = 400, kRequestMs = 1000 };

    CFamilyIconCache() = default;
    virtual ~CFamilyIconCache();

    // Takes a reference on the client and gives back the one held before.
    void SetClient(CKelGameClient* client);
    CKelGameClient* GetClient() const { return m_pClient.get(); }

    SFamilyIconEntry* Acquire(int familyId);
    void Release(SFamilyIconEntry* entry) { Drop(entry); }
    void AddIcon(int familyId, const char* name, const uint8_t* emblem);
    void UpdateIcon(int familyId, const uint8_t* emblem);
    void Remove(int familyId);
    // Drops one reference of an entry; a detached entry goes with its last.
    static void Drop(SFamilyIconEntry* entry);

    // Sends request 309 {0, family id} when a client is set.
    void RequestIcon(int familyId);
    // No reference is taken; null when the family has no entry.
    SFamilyIconEntry* FindMapValueById(int familyId);
    // Logs every entry still in use and detaches it, then empties the
    // emblems and entries.
    void Clear();
    size_t GetEntryCount() const { return m_Entries.size(); }

    CFamilyIconCache(const CFamilyIconCache&) = delete;
    CFamilyIconCache& operator=(const CFamilyIconCache&) = delete;

private:
    // A new entry for the id (state -1, no references), evicting the first
    // unreferenced one when the cache is full; null when all are in use.
    SFamilyIconEntry* CreateEntry(int familyId);
    // A new entry asks at once, a known one at most once a second.
    void RequestIfDue(SFamilyIconEntry* entry, bool first);

    std::map<int32_t, std::unique_ptr<SFamilyIconEntry>> m_Entries;
    ekIconList m_Images;
    ekRef<CKelGameClient> m_pClient;
};
