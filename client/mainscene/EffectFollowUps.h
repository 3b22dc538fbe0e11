// What happens when a magic effect the scene started reaches its end: a
// callback per slot of the scene's magic set, owned here, and the frame's
// walk over the set that runs the callbacks that are due, chains an
// effect's cast, flight and hit stages and removes an effect whose last
// stage has played.
//
// A callback is asked IsDue(stage, current, total): stage is the
// instance's stage (0 cast, 1 flight, 2 hit) once that stage has played,
// else 3; current counts the stages played, that one included; total is
// the number of stages the magic has.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class GameMagic;
class GamePlayer;
class PlayerMove;
class clGameMap;

class EffectFollowUp {
public:
    virtual ~EffectFollowUp() = default;
    virtual void Run() = 0;
    virtual int IsDue(int stage, int current, int total) = 0;
};

// Re-applies the player's appearance once the hit stage has played.
class AppearanceRefreshCallback final : public EffectFollowUp {
public:
    AppearanceRefreshCallback(GamePlayer* players, uint64_t playerId) : m_pPlayers(players), m_nId(playerId) {}
    void Run() override;
    int IsDue(int stage, int current, int total) override { return stage == 2 && total >= current; }

private:
    GamePlayer* m_pPlayers;
    uint64_t m_nId;
};

// A far jump: the player lands at (x, y) halfway through the hit stage;
// the own player's camera follows and the team's follower update, held
// while the effect played, starts again.
class PlayerJumpCallback final : public EffectFollowUp {
public:
    struct Target {
        GamePlayer* players = nullptr;
        clGameMap* map = nullptr;
        PlayerMove* move = nullptr;
        int screenWidth = 800;
        int screenHeight = 600;
    };
    PlayerJumpCallback(const Target& target, uint64_t playerId, int x, int y)
        : m_Target(target), m_nId(playerId), m_nX(x), m_nY(y) {}
    void Run() override;
    int IsDue(int stage, int current, int total) override { return stage == 2 && total >= current / 2; }

private:
    Target m_Target;
    uint64_t m_nId;
    int m_nX, m_nY;
};

class EffectFollowUps {
public:
    // Replaces the slot's callback; a negative slot deletes it.
    void Store(int slot, std::unique_ptr<EffectFollowUp> callback);
    EffectFollowUp* At(int slot) const;
    void Remove(int slot);
    void Clear() { m_Slots.clear(); }

    // Once per frame, over every slot of the set that holds an instance.
    void Update(GameMagic* magic, GamePlayer* players);

private:
    std::vector<std::unique_ptr<EffectFollowUp>> m_Slots;
};

// The number of stages (tracks with keys) of the instance's magic, 0 to 3.
int MagicStageCount(const GameMagic* magic, int slot);

// Plays the magic on the player (its attached effect replaced) and
// re-applies the player's appearance once the hit stage has played; a
// magic of -1, or one that does not play, re-applies at once. The slot,
// or -1.
int PlayEffectThenRefresh(GamePlayer* players, EffectFollowUps* followUps, int index, int magicId);
