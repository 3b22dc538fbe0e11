// What the battle scene asks of the parts around it that are built
// elsewhere: the fight UI manager with its dialogs and desktop, the
// command manager, and the map scene (which owns the detached chat
// window, the trade dialog and the map music's dialogs). The program
// gives the real ones (client/app/); until then the scene holds parts
// that do nothing.
#pragma once
#include <cstddef>
#include <cstdint>

class CKelGameClient;
class CmdManager;
class IFightDesktop;
class IFightSelectionViews;
class WatcherLists;
class wsWndMgr;

class IFightUI {
public:
    virtual ~IFightUI() = default;
    // 0 on failure.
    virtual int Init(wsWndMgr* windows, CKelGameClient* client, int screenWidth, int screenHeight) = 0;
    // Shows and refreshes the dialogs for a new battle.
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual void Release() = 0;
    // The own position as the record gives it, then as it is shown.
    virtual void SetOwnFightPosition(int raw) = 0;
    virtual void SetOwnDisplayPosition(int pos) = 0;
    // The own fighting pet's name with its command controls on; null: no
    // pet, its controls off and its command target cleared.
    virtual void SetFightPet(const char* name) = 0;

    // What the battle's packets, notices and keys ask of the fight UI
    // manager, its desktop and its dialogs. Each does nothing until the
    // part that owns it is given.
    // The manager's packet dispatcher: 1 when it took the packet.
    virtual int OnPacket(intptr_t) { return 0; }
    // Packets of the map scene's dialogs that go on in a battle (family,
    // team, stalls, newbie help, careers and pets): 1 when one took it.
    virtual int OnDialogPacket(uint16_t, const unsigned char*, size_t) { return 0; }
    // The desktop: the oldest sent request becomes its actor's command;
    // the player's (0) or pet's (1) current command is cleared.
    virtual void ConfirmSentRequest() {}
    virtual void ClearCurrentRequest(int) {}
    virtual int IsAutoFight() { return 0; }
    virtual void AutoFightStep(int) {}
    // The pet (1) is ready with that many points.
    virtual void OnFighterReady(int, int) {}
    virtual int PlayerCommand(int) { return 0; }
    virtual int PetCommand(int) { return 0; }
    virtual void UseShortcut(int) {}
    virtual void SetShortcutPage(int) {}
    virtual void UsePetShortcut(int) {}
    // The status effect list's state values of a position.
    virtual void SetEffectState(int, int, int) {}
    virtual void SetEffectStateB(int, int) {}
    // A word of the list's record of a position: 0 maximum HP, 1 HP, 3
    // state value B.
    virtual void SetEffectStat(int, int, int32_t) {}
    virtual void RefreshEffectLists() {}
    virtual void ClearFighterNames() {}
    // A fighter's name, level and type sign in the status effect list (its
    // frame refreshed when it is the selected one); the entry form keeps
    // the type.
    virtual void SetFighterInfo(const char*, int, int, int) {}
    virtual void SetEffectListEntry(int, const char*, int) {}
    // An attribute change of the own player (property dialog) and the pet
    // property dialog refreshed from the slot at pos.
    virtual void ApplyOwnStatus(int, int, int) {}
    virtual void ApplyPetAttributes(int) {}
    // Entering a battle: the newbie help's battle tips aimed at the desktop
    // (the first battle) or every tip closed. Leaving it: the property
    // dialog's status-effect bonuses cleared.
    virtual void ShowBattleHelp() {}
    virtual void ClearStatusBonuses() {}
    // Hot keys 2 and 7 (player information, pet dialog) and the close
    // request (system settings shown or hidden).
    virtual void PressPlayerInfo() {}
    virtual void PressPetDialog() {}
    virtual void ToggleSystemSettings() {}
    virtual void DropChatFocus() {}
    virtual void ToggleFriendList() {}
    // The battle result that waited for the fighters.
    virtual void ApplyBattleResult() {}
    // Watching: the spectator lists the manager owns (null before Init),
    // and every command button of the desktop off.
    virtual WatcherLists* GetWatcherLists() { return nullptr; }
    virtual void DisableAllCommands() {}
    // The command manager, the desktop and the views the battle's target
    // selection works with (null while there are none).
    virtual CmdManager* GetCmdManager() { return nullptr; }
    virtual IFightDesktop* GetDesktop() { return nullptr; }
    virtual IFightSelectionViews* GetSelectionViews() { return nullptr; }
    // What applying a battle result asks of the dialogs: the victory view
    // of a rewarding end, the equipment and relation views, the team.
    virtual void ShowFightResultView(const unsigned char*, size_t) {}
    virtual void RefreshEquipmentDialog() {}
    virtual void RefreshRelationList() {}
    virtual void ClearTeam(int) {}
};

class IFightCommands {
public:
    virtual ~IFightCommands() = default;
    virtual int Init() = 0;
    virtual void Clear() = 0;
};

class IFightMapScene {
public:
    virtual ~IFightMapScene() = default;
    virtual bool HasDetachedChat() = 0;
    // The detached chat window reports to the battle while it lasts.
    virtual void LendDetachedChat() = 0;
    virtual void DestroyDetachedChat() = 0;
    virtual void HideTradeDialog() = 0;
    // The map dialog the map scene also hides when a battle starts.
    virtual void HideBattleHiddenDialog() = 0;
};

// What the battle scene holds while no fight UI manager or command manager
// is given: set-up succeeds, nothing is shown and no packet is taken.
class NoFightUI final : public IFightUI {
public:
    int Init(wsWndMgr*, CKelGameClient*, int, int) override { return 1; }
    void Enter() override {}
    void Leave() override {}
    void Release() override {}
    void SetOwnFightPosition(int) override {}
    void SetOwnDisplayPosition(int) override {}
    void SetFightPet(const char*) override {}
};

class NoFightCommands final : public IFightCommands {
public:
    int Init() override { return 1; }
    void Clear() override {}
};
