// The own family as the player data keeps it; the family model fills it
// from the server's family records.
#pragma once
#include <cstdint>
#include <map>

struct FamilyMember {
    int32_t m_nId = 0;
    int32_t m_nLevel = 0;
    int32_t m_nRights = 0;  // -1 for the master
    int32_t m_bOnline = 0;
    int32_t m_nProfession = 0;
    char m_szName[17] = {};
    char m_szTitle[25] = {};
};

struct SFamilyInfo {
    int32_t m_nId = -1;  // -1: no family
    int32_t m_nLevel = 0;
    int32_t m_nHeaderValue = 0;
    int32_t m_nMasterId = -1;
    int32_t m_nOwnRights = 0;  // 0 until the own member entry has been read
    int32_t m_nMemberCount = 0;
    int32_t m_nOnlineCount = 0;
    char m_szNotice[133] = {};
    std::map<int32_t, FamilyMember> m_Members;
};
