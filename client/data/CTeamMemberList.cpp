/*
 * Edits the member and application vectors by index and turns stored profession numbers into
 * names. An index outside a list leaves it unchanged, and both name lookups share one string as
 * their result buffer.
 */
#include "client/data/CTeamMemberList.h"

#include "client/data/PlayerTexts.h"

void CTeamMemberList::MoveToFront(int index) {
    // Index 0 also returns here, as that member is already first.
    if (index <= 0 || index >= GetCount())
        return;
    // Moved out before the erase shifts later members down: A B C D with index 2 becomes C A B D.
    STeamMember moved = std::move(m_Members[size_t(index)]);
    m_Members.erase(m_Members.begin() + index);
    m_Members.insert(m_Members.begin(), std::move(moved));
}

void CTeamMemberList::RemoveAt(int index) {
    if (index >= 0 && index < GetCount())
        m_Members.erase(m_Members.begin() + index);
}

void CTeamMemberList::RemoveApplicationAt(int index) {
    if (index >= 0 && index < GetApplicationCount())
        m_Applications.erase(m_Applications.begin() + index);
}

int CTeamMemberList::FindApplication(uint32_t id) const {
    for (size_t i = 0; i < m_Applications.size(); ++i)
        if (m_Applications[i].m_nPlayerId == id)
            return int(i);
    return -1;
}

const char* CTeamMemberList::GetMemberProfessionName(int index) {
    const char* name = index >= 0 && index < GetCount()
                           ? GetProfessionName(int(m_Members[size_t(index)].m_nProfession))
                           : nullptr;
    // Both lookups write this string, so copy one name before asking for the other.
    m_strText = name ? name : "";
    return m_strText.c_str();
}

const char* CTeamMemberList::GetApplicationProfessionName(int index) {
    const char* name = index >= 0 && index < GetApplicationCount()
                           ? GetProfessionName(int(m_Applications[size_t(index)].m_nProfession))
                           : nullptr;
    m_strText = name ? name : "";
    return m_strText.c_str();
}
