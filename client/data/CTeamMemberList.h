// The team the player belongs to, as the team dialog and the map scene
// show it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct STeamMember {
    uint32_t m_nPlayerId = 0;
    uint32_t m_nIds[2] = {};
    std::string m_strName;
    int32_t m_nValues[4] = {};
};

class CTeamMemberList {
public:
    enum { kReserved = 5 };

    // Room for five members in each list.
    void Init() {
        m_Members.reserve(kReserved);
        m_Candidates.reserve(kReserved);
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

    std::vector<STeamMember> m_Members;
    std::vector<STeamMember> m_Candidates;
    std::string m_strText;
};
