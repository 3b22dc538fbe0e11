/*
 * Routes changes of the own player's look to two independent targets: worn items go into the
 * player record, and everything else goes to the player set under the own player's index. That
 * index is looked up afresh for each call, so no stale index is kept when the set changes. Neither
 * pointer is owned.
 */
#include "client/mainscene/ui/OwnPlayerLook.h"

#include "client/data/CPlayerData.h"
#include "client/world/GamePlayer.h"

// Gives -1 without a player set; the callers test for index >= 0 before they use m_pPlayers, which
// also covers the null pointer.
int OwnPlayerLook::OwnIndex() const { return m_pPlayers ? m_pPlayers->GetOwnIndex() : -1; }

void OwnPlayerLook::SetEquippedItem(int slot, int32_t itemId) {
    if (!m_pPlayer)
        return;
    SPlayerInfo& info = m_pPlayer->m_Info;
    // Each worn slot stands for the appearance item of its figure part:
    // the head (part 2), the coat (part 5), the weapon (part 9) and part 4.
    switch (slot) {
    case 0: info.m_nAppear2to5[2] = itemId; break;
    case 1: info.m_nAppear6 = itemId; break;
    case 2: info.m_nAppear2to5[3] = itemId; break;
    case 8: info.m_nAppear2to5[1] = itemId; break;
    default: break;
    }
}

int OwnPlayerLook::GetAppearanceMode() {
    const int index = OwnIndex();
    return index >= 0 ? m_pPlayers->GetAppearanceMode(index) : 0;
}

int OwnPlayerLook::SelectAppearanceMode(int allowedModes) {
    const int index = OwnIndex();
    return index >= 0 ? m_pPlayers->SelectAppearanceMode(index, allowedModes) : 0;
}

void OwnPlayerLook::ApplyAppearance(int mode, ekPlayerObj* model) {
    const int index = OwnIndex();
    if (index >= 0)
        m_pPlayers->ApplyAppearance(index, mode, model);
}

void OwnPlayerLook::RefreshStateEffects() {
    const int index = OwnIndex();
    if (index >= 0)
        m_pPlayers->RefreshStateEffects(index);
}
