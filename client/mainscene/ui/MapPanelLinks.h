// What the map scene's packet handlers reach of two panels of its UI
// manager: the city-fight icons behind the scene's notice interface, and
// the battlefield's marks on the players of the map.
#pragma once
#include <cstddef>
#include <cstdint>

#include <memory>

#include "client/dialogs/common/TeamAlert.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/mainscene/ISceneDialogs.h"

class GamePlayer;
class UICityFightIcon;
class UIMapDesktop;

// Forwards the scene's notices to the panel in the UI manager's slot (none
// before the panel is made or after it is released: nothing happens then).
// The team and fight-start notices take the map the scene stands on.
class CityFightPanelLink final : public ICityFightPanel {
public:
    explicit CityFightPanelLink(UICityFightIcon* const* slot) : m_pSlot(slot) {}

    // The scene's current map id; none reads as -1.
    void BindCurrentMap(const int32_t* mapId) { m_pCurrentMap = mapId; }

    void OnNotice42E0(const unsigned char* record, size_t length) override;
    void OnNotice42E1(const unsigned char* record, size_t length) override;
    void OnNotice42E2(const unsigned char* record, size_t length) override;
    void OnNotice42E3(const unsigned char* record, size_t length) override;
    int FindEntry(int32_t battleId) override;
    void RemoveEntry(int32_t battleId, int kind) override;

private:
    UICityFightIcon* Panel() const { return m_pSlot ? *m_pSlot : nullptr; }
    int32_t CurrentMap() const { return m_pCurrentMap ? *m_pCurrentMap : -1; }

    UICityFightIcon* const* m_pSlot;
    const int32_t* m_pCurrentMap = nullptr;
};

// The desktop's team button in the UI manager's slot (nothing while there
// is no desktop).
class TeamAlertLink final : public ITeamAlert {
public:
    explicit TeamAlertLink(const std::unique_ptr<UIMapDesktop>* slot) : m_pSlot(slot) {}
    void SetTeamAlert(int on) override;

private:
    const std::unique_ptr<UIMapDesktop>* m_pSlot;
};

// The battlefield's bits in the 32-bit state flags of the map's player set.
class PlayerStateBitsLink final : public IPlayerStateBits {
public:
    void Bind(GamePlayer* players) { m_pPlayers = players; }

    void SetPlayerStateBits(uint64_t playerId, uint32_t bits, int set) override;
    void SetOwnStateBits(uint32_t bits, int set) override;

private:
    GamePlayer* m_pPlayers = nullptr;
};
