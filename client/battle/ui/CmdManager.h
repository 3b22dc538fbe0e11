// The battle's command manager: every command of the player and of the
// fighting pet goes through IssueCommand, which builds it, checks it,
// finds its target or lets the player click one, sends it and keeps it as
// the actor's last command for the repeat codes. A command waiting for
// its target lives in the pending table until OnTargetChosen takes it or
// Clear drops it.
#pragma once
#include <cstddef>
#include <map>
#include <memory>

#include "client/battle/ui/FightCommands.h"

class IFightDesktop;

class CmdManager {
public:
    CmdManager();
    ~CmdManager();

    // Binds the context and the desktop (either may be null: nothing is
    // then handed on); both last requests back to attack. Always 1.
    int Init(const FightCmdContext& context, IFightDesktop* desktop);
    // 1 when the command was sent or now waits for its target, else 0.
    int IssueCommand(int actor, int group, int code, int param, FightCmdArg arg);
    int IssueCommand(const FightCmdRequest& request) {
        return IssueCommand(request.actor, request.group, request.code, request.param, request.arg);
    }
    // The player clicked a fighter while a command waits: 1 when the
    // waiting command took the click, 0 otherwise.
    int OnTargetChosen(int position);
    // Every waiting command deleted; a pick still holding one lets go.
    void Clear();

    // A position 0-19 of one of the classes whose fighter is dead for
    // life 1, alive otherwise.
    static bool IsValidTarget(int position, int life, int mask);
    // The own position for mask 32, the own pet's for 64, else the
    // selected fighter; -1 when that one does not qualify.
    static int FindDefaultTarget(int life, int mask);

    const FightCmdRequest& GetLastRequest(int actor) const { return actor == kCmdActorPet ? m_LastPet : m_LastPlayer; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    const FightCmdContext& GetContext() const { return m_Context; }

    CmdManager(const CmdManager&) = delete;
    CmdManager& operator=(const CmdManager&) = delete;

private:
    struct Pending {
        std::unique_ptr<CFightCmdBase> command;
        FightCmdRequest request;
    };

    int RepeatPath(FightCmdRequest& request, std::unique_ptr<CFightCmdBase> command);
    int NormalPath(FightCmdRequest& request, std::unique_ptr<CFightCmdBase> command);
    // Sends the command on the target and hands the request to the desktop.
    void Execute(CFightCmdBase& command, FightCmdRequest& request, int target);
    // Mode 1 only: the pick state waits for the command's target.
    bool BeginTargetPick(CFightCmdBase* command);
    void ResetPick();
    void StoreLast(const FightCmdRequest& request);

    std::map<const CFightCmdBase*, Pending> m_Pending;
    IFightDesktop* m_pDesktop = nullptr;
    FightCmdContext m_Context;
    FightCmdRequest m_LastPlayer;
    FightCmdRequest m_LastPet;
};
