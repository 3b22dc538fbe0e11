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

    std::vector<STeamMember> m_Members;
    std::vector<STeamMember> m_Candidates;
    std::string m_strText;
};
