// The map's side of the family model: the player set and the emblem cache
// behind the interface the model calls. The map scene owns one while its
// sets exist and publishes it as g_pFamilyWorld.
#pragma once
#include "client/data/IFamilyWorld.h"

class CFamilyIconCache;
class GamePlayer;

class FamilyWorld final : public IFamilyWorld {
public:
    FamilyWorld(GamePlayer* players, CFamilyIconCache* emblems) : m_pPlayers(players), m_pEmblems(emblems) {}

    void SetOwnFamilyId(int32_t familyId) override;
    void SetFamilyIdById(int64_t playerId, int32_t familyId) override;
    void ReacquireFamilyEmblems(int32_t familyId) override;
    void DropFamilyMembers(int32_t familyId) override;

    SFamilyIconEntry* AcquireIcon(int32_t familyId) override;
    void ReleaseIcon(SFamilyIconEntry* icon) override;
    void AddIcon(int32_t familyId, const char* name, const uint8_t* emblem) override;
    void UpdateIcon(int32_t familyId, const uint8_t* emblem) override;
    void RemoveIcon(int32_t familyId) override;

private:
    GamePlayer* m_pPlayers;
    CFamilyIconCache* m_pEmblems;
};
