// A duel as the server arranges it: who challenged, the rows of the two
// sides (at most five each), the participant counts the last arrangement
// announced, the stake total and whether the own stake is set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One row of the duel arrangement.
struct SDuelRow {
    uint32_t id = 0;
    uint16_t level = 0;
    uint8_t profession = 0;
    char name[17] = {};
};

class DuelData {
public:
    enum { kSideRows = 5 };
    // Sides as FindSide and the own side name them.
    enum { kNoSide = 0, kSideA = 1, kSideB = 2 };

    void SetChallenger(const std::string& name) { m_strChallenger = name; }
    const std::string& GetChallenger() const { return m_strChallenger; }
    // Who the answer goes back to.
    void SetChallengerId(uint32_t id) { m_nChallengerId = id; }
    uint32_t GetChallengerId() const { return m_nChallengerId; }

    void ClearRows();
    // A row of side 0 (A) or 1 (B); a side's rows past kSideRows are dropped.
    void AddRow(int side, const SDuelRow& row);
    const std::vector<SDuelRow>& GetRows(int side) const { return m_Rows[side ? 1 : 0]; }
    // kSideA or kSideB for a player in that side's rows, else kNoSide.
    int FindSide(uint32_t player) const;

    // The participant whose ready state came last.
    void SetReadyPlayer(uint32_t player) { m_nReadyPlayer = player; }
    uint32_t GetReadyPlayer() const { return m_nReadyPlayer; }

    // The own side and the counts the arrangement announced; the stake
    // starts again at 0.
    void SetParticipants(int ownSide, int32_t countA, int32_t countB);
    int GetOwnSide() const { return m_nOwnSide; }
    int32_t GetCountA() const { return m_nCountA; }
    int32_t GetCountB() const { return m_nCountB; }
    // The player who takes the stake's remainder (0 none).
    void SetLeader(uint32_t player) { m_nLeader = player; }
    uint32_t GetLeader() const { return m_nLeader; }

    int32_t GetStake() const { return m_nStake; }
    // Stakes the server adds up stop at the largest (or smallest) amount
    // rather than wrapping round.
    void AddStake(int32_t value);
    void ClearStake() { m_nStake = 0; }
    bool IsStakeSet() const { return m_bStakeSet; }
    void SetStakeSet(bool set) { m_bStakeSet = set; }

    // The arrangement closed: no rows, the stake cleared and not set.
    void Close();

private:
    std::string m_strChallenger;
    uint32_t m_nChallengerId = 0;
    uint32_t m_nReadyPlayer = 0;
    std::vector<SDuelRow> m_Rows[2];
    int m_nOwnSide = kNoSide;
    int32_t m_nCountA = 0;
    int32_t m_nCountB = 0;
    uint32_t m_nLeader = 0;
    int32_t m_nStake = 0;
    bool m_bStakeSet = false;
};
