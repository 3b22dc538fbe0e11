// The dialogs and panels the map scene's packet handlers and world clicks
// drive but do not own: the NPC talk dialogs and the trade, bank and
// skill-study windows whose range the scene watches, the property
// dialog's titles, the little map's NPC markers, the pet views, the
// player pop-up menu and what a click on a player asks of the social
// dialogs, and the city-fight panel. The UI layer answers them (wired in
// app/); without them (null) the scene does the rest of its work alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ISceneDialogs {
public:
    // The dialogs whose range the NPC talk state watches: 0 NPC shop, 1
    // NPC sell dialog, 2 bank, 4 player trade, 5 skill study.
    virtual int IsTalkDialogShown(int mode) = 0;
    virtual void HideTalkDialog(int mode) = 0;
    // A click on an NPC: when one of the two NPC dialogs exists and is
    // hidden, both take the NPC and the talk window shows the text; 1 then.
    virtual int OpenNpcTalk(uint32_t npcId, const char* shownName) = 0;
    // The property dialog's title list and its view of the chosen title.
    virtual void SetTitleList(const std::vector<std::string>& titles) = 0;
    virtual void RefreshTitle() = 0;
    // The little map's NPC markers.
    virtual void AddNpcMarker(int kind, uint32_t npcId, const char* name, int x, int y) = 0;
    virtual void MoveNpcMarker(uint32_t npcId, int x, int y) = 0;
    virtual void RemoveNpcMarker(uint32_t npcId) = 0;
    // The area map draws the team leader's path again.
    virtual void BindTeamLeaderPath() = 0;
    // The pet dialogs after a pet changed; the skill study took a list.
    virtual void RefreshPetViews() = 0;
    virtual void RefreshSkillStudy(const unsigned char* record, size_t length) = 0;
    // The equipment dialog's model view: 1 the first, 2 the second.
    virtual void SetEquipModelView(int view) = 0;
    // The player pop-up menu.
    virtual int IsPopMenuShown() = 0;
    virtual int PopMenuContains(int x, int y) = 0;
    virtual void HidePopMenu() = 0;
    virtual void ShowPopMenu(int x, int y, uint64_t playerId) = 0;
    // What a click asks of the other dialogs.
    virtual void DiscardHeldItem() = 0;
    // A shortcut dragged off its bar onto the map leaves the bar.
    virtual void ClearShortcutSlot(int slot) = 0;
    virtual void SendTeamRequest(uint64_t playerId, const char* name) = 0;
    virtual void InviteToFamily(uint64_t playerId) = 0;
    virtual void AddMessengerFriend(const char* name) = 0;
    virtual void RequestTrade(uint64_t playerId) = 0;
    virtual void QueryStall(uint64_t playerId) = 0;

protected:
    ~ISceneDialogs() = default;
};

// The city-fight panel: the fights the own family takes part in. The
// notices hand it their whole record.
class ICityFightPanel {
public:
    virtual void OnNotice42E0(const unsigned char* record, size_t length) = 0;
    virtual void OnNotice42E1(const unsigned char* record, size_t length) = 0;
    virtual void OnNotice42E2(const unsigned char* record, size_t length) = 0;
    virtual void OnNotice42E3(const unsigned char* record, size_t length) = 0;
    // The id of the panel's entry of that battle, -1 for none.
    virtual int FindEntry(int32_t battleId) = 0;
    // Removes the entry of a battle (-1 every entry) of a kind (-1 any).
    virtual void RemoveEntry(int32_t battleId, int kind) = 0;

protected:
    ~ICityFightPanel() = default;
};
