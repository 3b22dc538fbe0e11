// What the battle scene knows of watching another battle: which battle
// the map scene's acceptance named, and where the spectator stood when the
// snapshot came, so that walking out of reach ends the watch.
#pragma once
#include <cstdint>

class FightWatch {
public:
    enum { kReachSquared = 300 * 300 };

    // The battle being watched (-1 none).
    void SetBattle(int32_t battle) { m_nWatchedBattle = battle; }
    int32_t GetBattle() const { return m_nWatchedBattle; }
    bool IsBattle(uint32_t battle) const { return m_nWatchedBattle != -1 && battle == uint32_t(m_nWatchedBattle); }
    // The snapshot came; `known` tells whether the spectator's map spot
    // (x, y) was known then.
    void Begin(bool known, int32_t x, int32_t y);
    void Stop() { m_nWatchSpot = kNotWatching; }
    // The own player was put at (x, y): true when that is out of reach
    // of where he watches from.
    bool IsOutOfReach(int x, int y);

private:
    // Not watching; watching without knowing where one stood; watching
    // from a known spot.
    enum { kNotWatching = 0, kWatchingAnywhere = 1, kWatchingFrom = 2 };

    int32_t m_nWatchedBattle = -1;
    int32_t m_nWatchX = 0, m_nWatchY = 0;
    int32_t m_nWatchSpot = kNotWatching;
};
