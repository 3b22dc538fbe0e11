#include "client/world/CFamilyIconCache.h"

#include "base/ekReport.h"
#include "client/shell/net/CKelGameClient.h"

CFamilyIconCache::~CFamilyIconCache() {
    Clear();
    SetClient(nullptr);
}

void CFamilyIconCache::SetClient(CKelGameClient* client) {
    if (client)
        client->AddRef();
    if (m_pClient)
        m_pClient->Release();
    m_pClient = client;
}

SFamilyIconEntry* CFamilyIconCache::FindMapValueById(int familyId) {
    auto it = m_Entries.find(familyId);
    return it == m_Entries.end() ? nullptr : &it->second;
}

void CFamilyIconCache::Clear() {
    for (const auto& entry : m_Entries)
        if (entry.second.m_nRefCount > 0)
            ekReport(kLevelError, "清除家族资源时，发现有些资源的引用没被完全释放");
    m_Images.Clear();
    m_Entries.clear();
}
