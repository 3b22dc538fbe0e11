// The fight desktop "FightDesktop": the bar at the bottom right of the
// battle through which the player orders his character (eight command
// buttons, the shortcut bar with its page selector) and his fighting pet
// (five buttons, the pet's skill bar). It hands every order to the command
// manager, shows the command each actor has pending, follows the fighters
// as they live, die or leave, and runs auto-fight: the last commands of
// both actors issued again whenever they may act, 100 times, with the
// small "Auto" window counting down.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "client/battle/ui/FightCmdButton.h"
#include "client/battle/ui/FightCommands.h"
#include "client/battle/ui/FightShortcutBars.h"
#include "client/battle/ui/IFightDesktop.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsDialogBase.h"

class CmdManager;
class FighterSlotTable;
class UIFightDesktop;
class wsLabel;

// "Auto": the remaining count and a cancel button.
class CRepeatCmdDlg : public wsDialogBase {
public:
    enum { kCancelId = 1446, kWidth = 161, kHeight = 95 };

    int OnCreate() override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void SetCount(int count);

    UIFightDesktop* m_pOwner = nullptr;
    wsButton* m_pCancelButton = nullptr;
    wsLabel* m_pCountLabel = nullptr;
};

class UIFightDesktop : public wsDialogBase, public IFightDesktop {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum { kPlayerSlots = 8, kPetSlots = 5, kPetCodes = 6 };
    enum { kFirstPlayerId = 540, kFirstPetId = 548, kMinimiseId = 554 };
    // The pseudo control ids the listener gets: the magic and skill choice,
    // the item choice, the pet choice.
    enum { kOpenMagicId = 543, kOpenItemId = 544, kOpenPetId = 559 };
    enum { kAutoCount = 100 };
    // The fight hot keys of the command buttons, and the one with no
    // battle operation.
    enum { kKeyAttack = 32, kKeyPetCancel = 44, kKeyPetShortcut6 = 61 };

    struct Binding {
        CmdManager* commands = nullptr;
        // The bars' data, pick, cursor, drag images and digits; the desktop
        // puts itself in as their desktop.
        FightShortcutBars::Binding bars;
        // Where the own fighters' command counters are read.
        FighterSlotTable* fighters = nullptr;
        IDlgListener* listener = nullptr;
    };

    UIFightDesktop();
    ~UIFightDesktop() override;

    // The buttons, overlays, the pet sign and the minimise button; logs
    // "UIFightDesktop::OnInit Failed" and gives 0 when one cannot be made.
    int OnCreate() override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // Keeps the binding, builds the two bars on the desktop and makes the
    // hidden "Auto" window: 1, or 0 when either cannot be made.
    int Bind(const Binding& binding);
    // Every battle start: the bars anew, the player's commands on, the auto
    // window again when auto-fight is still on for this character; no
    // current or sent request, no command waiting for a target.
    void OnBattleEnter();
    // The same clearing when the battle scene is left; auto-fight stays on.
    void OnBattleLeave();

    // The fight hot keys 32-60 (1 when the id had an operation).
    int OnHotKey(int commandId);

    // IFightDesktop.
    void PushSentRequest(const FightCmdRequest& request) override;
    int IssueRequest(const FightCmdRequest& request) override;
    int PlayerCommand(int code) override;
    int PetCommand(int code) override;
    void ClearShortcutSlot(int slot) override;

    // The server took the oldest sent request: it becomes its actor's
    // current command. Nothing when none was sent.
    void ConfirmSentRequest();
    void ShowCurrentRequest(const FightCmdRequest& request);
    void ClearCurrentRequest(int actor);

    void EnablePlayerCommands(int on);
    void EnablePetCommands(int on);
    // The local player watches now: both sides off, the auto window hidden.
    void DisableAllCommands();

    void SetAutoFight(int on);
    void AutoFightStep(int actor);
    // The pet may act again with that counter.
    void OnFighterReady(int actor, int counter);
    // "Cancel" of the auto window.
    void CancelAutoFight();

    // The command tables; -1 (or null) outside them.
    static int PlayerSlotToCmd(int slot);
    static int PlayerCmdToSlot(int code);
    static int PetCmdToSlot(int code);
    static const char* PetCmdCaptionKey(int code);

    FightShortcutBars& GetBars() { return m_Bars; }
    const FightCmdRequest& GetCurrent(int actor) const { return actor == kCmdActorPet ? m_petCurrent : m_playerCurrent; }
    size_t GetSentCount() const { return m_sentRequests.size(); }

    uint64_t m_ownerId = 0;
    wsControl* m_playerOverlay = nullptr;
    wsControl* m_petOverlay = nullptr;
    wsButton* m_petSign = nullptr;
    wsButton* m_minimise = nullptr;
    std::vector<FightCmdButton*> m_playerButtons;
    std::vector<FightCmdButton*> m_petButtons;
    std::vector<std::string> m_playerCmdCaption;
    std::vector<std::string> m_petCmdCaption;
    std::deque<FightCmdRequest> m_sentRequests;
    FightCmdRequest m_playerCurrent;
    FightCmdRequest m_petCurrent;
    int32_t m_playerEnabled = 1;
    int32_t m_autoFight = 0;
    int32_t m_autoCount = 0;
    CRepeatCmdDlg* m_autoDialog = nullptr;

private:
    // The overlay cell of a command slot shows the activation mask, or
    // nothing.
    void SetOverlayCell(int actor, int slot, bool on);
    void SetTarget(int actor, int param, int active);
    int CommandCounter(int actor) const;
    // The character id the auto-fight belongs to.
    uint64_t OwnCharacterId() const;
    void Tell(int code, int ctrlId);

    Binding m_Binding;
    FightShortcutBars m_Bars;
};
