// What the command manager, the target selection and the shortcut bars
// ask of the fight desktop: the desktop implements it and hands itself
// to them.
#pragma once

struct FightCmdRequest;

class IFightDesktop {
public:
    // The command manager sent the request (its param holds the target).
    virtual void PushSentRequest(const FightCmdRequest& request) = 0;
    // The desktop's way of issuing: dropped (0) while auto-fight runs,
    // else the command manager's answer.
    virtual int IssueRequest(const FightCmdRequest& request) = 0;
    // The command buttons' operations, with the menu codes.
    virtual int PlayerCommand(int code) = 0;
    virtual int PetCommand(int code) = 0;
    // A shortcut dropped outside the bar is removed.
    virtual void ClearShortcutSlot(int slot) = 0;

protected:
    ~IFightDesktop() = default;
};
