/*
 * Passes the scene's notices, player state bits and team alert on to whatever panel or player set
 * exists at that moment. The city-fight and team links keep the address of the manager's pointer,
 * so they follow a panel being made or released without a new binding. The player link keeps the
 * plain pointer given to Bind, which has to be renewed when the player set changes.
 */
#include "client/mainscene/ui/MapPanelLinks.h"

#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/social/UICityFightIcon.h"
#include "client/world/GamePlayer.h"

void CityFightPanelLink::OnNotice42E0(const unsigned char* record, size_t length) {
    if (UICityFightIcon* panel = Panel())
        panel->OnNotice42E0(record, length);
}

void CityFightPanelLink::OnNotice42E1(const unsigned char* record, size_t length) {
    if (UICityFightIcon* panel = Panel())
        panel->OnNotice42E1(record, length, CurrentMap());
}

void CityFightPanelLink::OnNotice42E2(const unsigned char* record, size_t length) {
    if (UICityFightIcon* panel = Panel())
        panel->OnNotice42E2(record, length, CurrentMap());
}

void CityFightPanelLink::OnNotice42E3(const unsigned char* record, size_t length) {
    if (UICityFightIcon* panel = Panel())
        panel->OnNotice42E3(record, length);
}

// Answers -1 without a panel; otherwise the id of whatever entry the panel's own search returns.
int CityFightPanelLink::FindEntry(int32_t battleId) {
    UICityFightIcon* panel = Panel();
    return panel ? panel->FindEntry(battleId).m_nId : -1;
}

void CityFightPanelLink::RemoveEntry(int32_t battleId, int kind) {
    if (UICityFightIcon* panel = Panel())
        panel->RemoveEntry(battleId, kind);
}

// The player id is turned into an index for this one call and not kept. Any nonzero set counts as
// 1, so 4 raises the bits just as 1 does.
void PlayerStateBitsLink::SetPlayerStateBits(uint64_t playerId, uint32_t bits, int set) {
    if (m_pPlayers)
        m_pPlayers->SetStateFlag(m_pPlayers->FindIndex(playerId), bits, set ? 1 : 0);
}

void PlayerStateBitsLink::SetOwnStateBits(uint32_t bits, int set) {
    if (m_pPlayers)
        m_pPlayers->SetStateFlag(m_pPlayers->GetOwnIndex(), bits, set ? 1 : 0);
}

void TeamAlertLink::SetTeamAlert(int on) {
    if (m_pSlot && *m_pSlot)
        (*m_pSlot)->SetTeamAlert(on);
}
