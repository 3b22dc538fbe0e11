// The team the player belongs to (at most five members, the leader first)
// and the applications of players asking to join it (at most five, held
// while the own player leads), as the team packets leave them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct STeamMember {
    uint32_t m_nPlayerId = 0;
    uint32_t m_nLevel = 0;
    uint32_t m_nProfession = 0;
    std::string m_strName;
    uint32_t m_nHp = 0;
    uint32_t m_nMaxHp = 0;
    uint32_t m_nMp = 0;
    uint32_t m_nMaxMp = 0;
};

struct STeamApplication {
    uint32_t m_nPlayerId = 0;
    uint32_t m_nLevel = 0;
    uint32_t m_nProfession = 0;
    std::string m_strName;
};

class CTeamMemberList {
public:
    enum { kMaxMembers = 5, kMaxApplications = 5 };

    // Room for five in each list.
    void Init() {
        m_Members.reserve(kMaxMembers);
        m_Applications.reserve(kMaxApplications);
    }

    int GetCount() const { return int(m_Members.size()); }
    int IsEmpty() const { return m_Members.empty() ? 1 : 0; }
    // The first member leads; -1 without members.
    int64_t GetLeaderId() const { return m_Members.empty() ? -1 : int64_t(m_Members.front().m_nPlayerId); }
    // -1 for an index outside the list.
    int64_t GetMemberId(int index) const {
        return index < 0 || size_t(index) >= m_Members.size() ? -1 : int64_t(m_Members[size_t(index)].m_nPlayerId);
    }
    // The index of the first member with that id, -1 when absent.
    int FindMember(uint32_t id) const {
        for (size_t i = 0; i < m_Members.size(); ++i)
            if (m_Members[i].m_nPlayerId == id)
                return int(i);
        return -1;
    }
    // For 0 < index < count: that member first, the others in their order.
    void MoveToFront(int index);
    void RemoveAt(int index);

    int GetApplicationCount() const { return int(m_Applications.size()); }
    int HasNoApplications() const { return m_Applications.empty() ? 1 : 0; }
    void RemoveApplicationAt(int index);
    int FindApplication(uint32_t id) const;

    // The row's profession name, "" out of range; valid until the next call.
    const char* GetMemberProfessionName(int index);
    const char* GetApplicationProfessionName(int index);

    std::vector<STeamMember> m_Members;
    std::vector<STeamApplication> m_Applications;
    std::string m_strText;
};
