// The own player's look over the map's player set and the own record: the
// worn items go into the record's appearance items, the modes and the
// dressing into the player set. Without either part it does nothing.
#pragma once
#include "client/mainscene/ui/IOwnPlayerLook.h"

class CPlayerData;
class GamePlayer;

class OwnPlayerLook final : public IOwnPlayerLook {
public:
    OwnPlayerLook(GamePlayer* players, CPlayerData* player) : m_pPlayers(players), m_pPlayer(player) {}

    // Slots 0, 1, 2 and 8 dress the figure; the others change nothing.
    void SetEquippedItem(int slot, int32_t itemId) override;
    int GetAppearanceMode() override;
    int SelectAppearanceMode(int allowedModes) override;
    void ApplyAppearance(int mode, ekPlayerObj* model) override;
    void RefreshStateEffects() override;

private:
    int OwnIndex() const;

    GamePlayer* m_pPlayers;
    CPlayerData* m_pPlayer;
};
