// What the stall asks of the scene around it: sending, the chat and
// notices, the players on the map and the dialogs that stand in the
// stall's way. The map UI manager gives one; without it the stall sends
// through its client and touches nothing outside its windows.
#pragma once
#include <cstdint>
#include <string>

class IStallHost {
public:
    // 1 when the record went out.
    virtual int Send(uint16_t type, const void* record, int length) = 0;
    virtual void PostChat(int channel, const char* text) = 0;
    virtual void ShowNotice(const char* text, int ms) = 0;
    virtual uint32_t OwnId() = 0;
    virtual std::string NameOf(uint32_t playerId) = 0;
    virtual int IsTradeShown() = 0;
    virtual int IsRepairShown() = 0;
    virtual int InTeam() = 0;
    // The player's action (0 normal, 6 stall pose), its stall mark and the
    // stall name over its head.
    virtual void SetPlayerStall(uint32_t playerId, int action, int stalling, const char* name) = 0;
    virtual void SetStallName(uint32_t playerId, const char* name) = 0;
    // The own stall opened: the equipment and recipe dialogs hide, the team
    // is left, the companion leaves the map and the walk stops.
    virtual void OnOwnStallBegun() = 0;
    // The bag cells of the equipment dialog, after a sale.
    virtual void RefreshBagViews() = 0;
    virtual void SetMessengerStatus(int status) = 0;

protected:
    ~IStallHost() = default;
};
