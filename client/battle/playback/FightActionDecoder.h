// Turns the round's action record (0x4109) into the fighters' queued
// actions: who prepares, runs, strikes, casts, is hit, wavers or changes
// sides, each action on the queue of the fighter it belongs to, every
// queue sorted by start time. Times become playback-clock times. Nothing
// is drawn here; the few changes that touch only the own player's data
// (items used up, the item cool-down, point counters, the HP plates of
// summoned fighters) are made at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "client/battle/playback/FightActionCode.h"
#include "client/battle/playback/FightActionRecord.h"

class CIDParseTool;
class CPlayerBag;
class CPlayerData;
class FighterSlotTable;
class IFightActionScene;
class SceneDialogs;
class ShortcutSlots;

struct FightActionSources {
    FighterSlotTable* slots = nullptr;
    IFightActionScene* scene = nullptr;
    // The rest may be missing; what needs them is left out.
    const CIDParseTool* tables = nullptr;
    const CPlayerData* player = nullptr;  // the own id
    CPlayerBag* bag = nullptr;
    ShortcutSlots* shortcuts = nullptr;
    // The fight's dialogs: the item cool-down, the bag grid, the effect list.
    SceneDialogs* dialogs = nullptr;
};

class FightActionDecoder {
public:
    // Uniform draws for the spread of a magic's hits over time.
    using Random = std::function<uint32_t()>;

    enum { kCardItemKind = 2082, kSpreadMs = 1000 };

    FightActionDecoder();

    void Bind(const FightActionSources& sources) { m_Src = sources; }
    const FightActionSources& GetSources() const { return m_Src; }
    // std::rand when never set.
    void SetRandom(Random random) { m_Random = std::move(random); }

    // Appends the record's actions to the queues (what is still queued
    // stays) and sorts them; sets the scene's playback wait to the
    // round's longest end. A record too short for its header changes
    // nothing; one that ends inside its entries is played up to its last
    // whole entry. Both are logged, as is every entry naming a position
    // outside the battle, which alone is left out.
    void NetEventBeginAction(const unsigned char* record, size_t size);

    FightActionDecoder(const FightActionDecoder&) = delete;
    FightActionDecoder& operator=(const FightActionDecoder&) = delete;

private:
    struct Round;

    void QueueStarts(const SKelGPBeginActionG& packet, Round& round);
    void QueueMoves(const SKelGPBeginActionG& packet, Round& round);
    void QueueExecutes(SKelGPBeginActionG& packet, Round& round);
    void QueuePassives(const SKelGPBeginActionG& packet, Round& round);
    void QueueStates(const SKelGPBeginActionG& packet, Round& round);

    // The fighter's new round begins with this entry: out of its charge,
    // chant or defend pose, and its point counter spent once a record.
    void BeginRound(Round& round, int pos, int32_t points);
    int32_t PointCost(uint8_t code, int32_t value) const;
    void StartItemCoolDown(int32_t itemId);
    void UseUpItems(const SFightExecuteEntry& entry);
    void ShowSummons(const FightSummon& summon);
    bool IsOwnPlayer(int pos) const;

    FightActionSources m_Src;
    Random m_Random;
};
