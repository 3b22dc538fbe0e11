// What the family model changes on the map without standing on the world:
// the family ids of the players shown there and the emblem cache behind
// their family lines. The world's player set and emblem cache implement
// these; the composition hands them to the model.
#pragma once
#include <cstdint>
#include <vector>

// An emblem entry of the cache; the model only holds and gives back
// references to it.
struct SFamilyIconEntry;

class IFamilyEmblems {
public:
    // The family's entry with one more reference; null for a negative id or
    // when no room can be made. Give it back with Release.
    virtual SFamilyIconEntry* Acquire(int familyId) = 0;
    // Drops one reference taken by Acquire; null is ignored.
    virtual void Release(SFamilyIconEntry* entry) = 0;
    // emblem: 256 colour indices, 16 x 16, top row first. Nothing without a
    // name or an emblem.
    virtual void AddIcon(int familyId, const char* name, const uint8_t* emblem) = 0;
    virtual void UpdateIcon(int familyId, const uint8_t* emblem) = 0;
    virtual void Remove(int familyId) = 0;

protected:
    ~IFamilyEmblems() = default;
};

class IFamilyPlayers {
public:
    // The record index of the player, -1 when it is not on the map.
    virtual int FindIndex(uint64_t playerId) const = 0;
    // A new emblem reference when the id changes; nothing for a free record.
    virtual void SetFamilyId(int index, int familyId) = 0;
    // The first record of that player; a negative family id also empties its
    // title. 0 when the player is not on the map.
    virtual int SetFamilyIdById(int64_t playerId, int familyId) = 0;
    // Every record of that family, in record order.
    virtual void FindFamilyMember(int familyId, std::vector<int>* indexes) const = 0;
    // Drops the record's emblem reference and takes a fresh one for its
    // family id (after the family's emblem arrived).
    virtual void ReacquireFamilyEmblem(int index) = 0;
    // At most 24 bytes; null empties it.
    virtual void SetTitle(int index, const char* title) = 0;

protected:
    ~IFamilyPlayers() = default;
};
