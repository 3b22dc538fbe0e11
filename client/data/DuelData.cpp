/*
 * Holds one row list for each duel side, the participant counts and a running stake.
 * SetParticipants restarts the stake at 0 and AddStake adds to it; Close clears rows and stake but
 * leaves the own side and counts.
 */
#include "client/data/DuelData.h"

#include <cstdint>

void DuelData::ClearRows() {
    m_Rows[0].clear();
    m_Rows[1].clear();
}

void DuelData::AddRow(int side, const SDuelRow& row) {
    std::vector<SDuelRow>& rows = m_Rows[side ? 1 : 0];
    // Rows beyond the limit are dropped silently.
    if (rows.size() < size_t(kSideRows))
        rows.push_back(row);
}

// List 0 is reported as side 1, list 1 as side 2.
int DuelData::FindSide(uint32_t player) const {
    for (int s = 0; s < 2; ++s)
        for (const SDuelRow& row : m_Rows[s])
            if (row.id == player)
                return s + 1;
    return kNoSide;
}

void DuelData::SetParticipants(int ownSide, int32_t countA, int32_t countB) {
    m_nOwnSide = ownSide;
    m_nCountA = countA;
    m_nCountB = countB;
    m_nStake = 0;
}

void DuelData::AddStake(int32_t value) {
    const int64_t sum = int64_t(m_nStake) + value;
    // Held at the 32-bit limits: 2147483647 plus 1 stays 2147483647.
    m_nStake = int32_t(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
}

void DuelData::Close() {
    ClearRows();
    m_nStake = 0;
    m_bStakeSet = false;
}
