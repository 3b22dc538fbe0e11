// What the family model asks of the map: the players shown on it (their
// family ids, emblem references and titles) and the family emblem cache.
// The map scene implements it over its player set and emblem cache and
// sets g_pFamilyWorld while they exist; null leaves the map alone.
#pragma once
#include <cstdint>

struct SFamilyIconEntry;  // an emblem of the cache, with its use count

class IFamilyWorld {
public:
    // The player set.
    // The own player's record takes the family id and its emblem.
    virtual void SetOwnFamilyId(int32_t familyId) = 0;
    // Every record of the player id takes the family id and its emblem.
    virtual void SetFamilyIdById(int64_t playerId, int32_t familyId) = 0;
    // Every player whose family id is the id gives back its emblem
    // reference, keeps its family id and takes the family's emblem anew
    // (after the emblem arrived).
    virtual void ReacquireFamilyEmblems(int32_t familyId) = 0;
    // Every player whose family id is the id gives back its emblem
    // reference and gets family id -1 and an empty title.
    virtual void DropFamilyMembers(int32_t familyId) = 0;

    // The emblem cache.
    // The family's emblem with its use count raised; null for ids below 0.
    virtual SFamilyIconEntry* AcquireIcon(int32_t familyId) = 0;
    // Lowers the use count of an emblem taken with AcquireIcon.
    virtual void ReleaseIcon(SFamilyIconEntry* icon) = 0;
    // emblem: 16 x 16 pixels of one byte; name: 16 bytes.
    virtual void AddIcon(int32_t familyId, const char* name, const uint8_t* emblem) = 0;
    virtual void UpdateIcon(int32_t familyId, const uint8_t* emblem) = 0;
    virtual void RemoveIcon(int32_t familyId) = 0;

protected:
    ~IFamilyWorld() = default;
};

extern IFamilyWorld* g_pFamilyWorld;
