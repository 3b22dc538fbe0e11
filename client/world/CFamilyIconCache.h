// The family emblems shown over players and NPCs: one entry per family id
// with the family name, the emblem image and a use count, and the game
// client the emblems are asked for through.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/image/ekIconList.h"

class CKelGameClient;

struct SFamilyIconEntry {
    int32_t m_nFamilyId = -1;
    char m_szName[17] = {};
    ekIconList* m_pImages = nullptr;  // where the emblem of the id is kept
    int32_t m_nRefCount = 0;
    int32_t m_nState = -1;  // 1 loaded, 0 requested, -1 not loaded or removed
    uint32_t m_nRequestTime = 0;
};

class CFamilyIconCache {
public:
    enum { kMaxEntries = 400 };

    CFamilyIconCache() = default;
    ~CFamilyIconCache();

    // Takes a reference on the client and gives back the one held before.
    void SetClient(CKelGameClient* client);
    CKelGameClient* GetClient() const { return m_pClient; }
    // No reference is taken; null when the family has no entry.
    SFamilyIconEntry* FindMapValueById(int familyId);
    // Logs every entry still in use, then empties the emblems and entries.
    void Clear();
    size_t GetEntryCount() const { return m_Entries.size(); }

    CFamilyIconCache(const CFamilyIconCache&) = delete;
    CFamilyIconCache& operator=(const CFamilyIconCache&) = delete;

private:
    std::map<int32_t, SFamilyIconEntry> m_Entries;
    ekIconList m_Images;
    CKelGameClient* m_pClient = nullptr;
};
