/*
 * Takes a fight command from request to packet: IssueCommand builds the command object, checks it
 * and looks for a target among the own positions or the selected fighter. A new command without a
 * target can wait in m_Pending while the pick state holds a raw pointer to it, until
 * OnTargetChosen checks it again and sends it; a repeated one falls back to an attack instead. A
 * command must be checked before its target rule is read, because a shortcut builds its inner
 * command in Check.
 */
#include "client/battle/ui/CmdManager.h"

#include <utility>

#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/FightPick.h"
#include "client/battle/ui/IFightDesktop.h"
#include "client/dialogs/social/CUIChat.h"

namespace {

FightCmdRequest Attack(int actor) {
    FightCmdRequest r;
    r.actor = actor;
    r.group = kCmdGroupMenu;
    r.code = kCmdAttack;
    return r;
}

// Error codes without a text of their own give an empty string, and nothing is shown for that.
void ShowText(const char* text) {
    if (text && *text)
        CUIChat::ShowSystemNotice(text);
}

}  // namespace

CmdManager::CmdManager() : m_LastPlayer(Attack(kCmdActorPlayer)), m_LastPet(Attack(kCmdActorPet)) {}

// The pick state may already be gone; the scene clears before it goes.
CmdManager::~CmdManager() = default;

int CmdManager::Init(const FightCmdContext& context, IFightDesktop* desktop) {
    m_Context = context;
    m_pDesktop = desktop;
    m_LastPlayer = Attack(kCmdActorPlayer);
    m_LastPet = Attack(kCmdActorPet);
    return 1;
}

void CmdManager::Clear() {
    // A pick still pointing at a command must not outlive it.
    if (m_Context.pick && FightPickCommand(*m_Context.pick))
        ResetPick();
    m_Pending.clear();
}

bool CmdManager::IsValidTarget(int position, int life, int mask) {
    if (!IsFightPosition(position) || !(TargetMarker::ClassOf(position) & mask))
        return false;
    const FighterSlotTable* table = TargetMarker::State().table;
    const FighterSlot* slot = table ? table->GetSlot(position) : nullptr;
    if (!slot)
        return false;
    // Life 1 wants HP below 1; any other value, such as the 2 the rules use, wants a living
    // fighter.
    return life == 1 ? slot->m_nHp < 1 : slot->m_nHp >= 1;
}

int CmdManager::FindDefaultTarget(int life, int mask) {
    // The mask is compared whole, so 96, own player and own pet together, falls through to the
    // selected fighter.
    int position;
    if (mask == kTargetOwnPlayer)
        position = OwnFightPos;
    else if (mask == kTargetOwnPet)
        position = OwnPetFightPos;
    else
        position = TargetMarker::State().hover;
    return IsValidTarget(position, life, mask) ? position : -1;
}

void CmdManager::StoreLast(const FightCmdRequest& request) {
    (request.actor == kCmdActorPet ? m_LastPet : m_LastPlayer) = request;
}

void CmdManager::Execute(CFightCmdBase& command, FightCmdRequest& request, int target) {
    command.Execute(m_Context, target);
    // Written before the desktop and StoreLast see the request, so both get the target.
    request.param = target;
    if (m_pDesktop)
        m_pDesktop->PushSentRequest(request);
}

void CmdManager::ResetPick() {
    ResetFightPick(m_Context.pick);
    SelectCursor(m_Context.cursor, kCursorArrow);
}

bool CmdManager::BeginTargetPick(CFightCmdBase* command) {
    CursorPickState* pick = m_Context.pick;
    // A pick already under way is left alone, and the new command does not wait.
    if (!pick || pick->m_nMode != kPickNothing)
        return false;
    const FightCursorSet cursors = command->GetCursors(m_Context);
    SetFightPickTarget(pick, command, cursors, command->GetTargetRule(m_Context));
    SelectCursor(m_Context.cursor, cursors.idle);
    return true;
}

int CmdManager::IssueCommand(int actor, int group, int code, int param, FightCmdArg arg) {
    FightCmdRequest request;
    request.actor = actor;
    request.group = group;
    request.code = code;
    request.param = param;
    request.arg = std::move(arg);
    if (actor != kCmdActorPlayer && actor != kCmdActorPet)
        return 0;
    bool repeat = false;
    // A repeat code swaps in the stored request; the param and arg passed with the code are
    // dropped.
    if (group == kCmdGroupMenu && actor == kCmdActorPlayer && code == kCmdRepeat) {
        request = m_LastPlayer;
        repeat = true;
    } else if (group == kCmdGroupMenu && actor == kCmdActorPet && code == kPetCmdRepeat) {
        request = m_LastPet;
        repeat = true;
    }
    std::unique_ptr<CFightCmdBase> command = CreateFightCommand(request);
    if (!command)
        return 0;
    return repeat ? RepeatPath(request, std::move(command)) : NormalPath(request, std::move(command));
}

// A repeated command never waits: when it cannot be given it becomes an
// attack on the selected enemy.
int CmdManager::RepeatPath(FightCmdRequest& request, std::unique_ptr<CFightCmdBase> command) {
    bool fallback = false;
    bool checked = command->Check(m_Context) == 0;
    // Runs at most twice: a command that fails its check or finds no target is replaced by an
    // attack, and the attack ends the call either way.
    for (;;) {
        if (!checked) {
            request = Attack(request.actor);
            command = std::make_unique<FightAttackCmd>(request.actor);
            fallback = true;
            const int error = command->Check(m_Context);
            if (error) {
                ShowText(command->GetErrorText(error));
                StoreLast(request);
                return 0;
            }
        }
        const FightTargetRule rule = command->GetTargetRule(m_Context);
        int target = FindDefaultTarget(rule.life, rule.mask);
        if (target < 0) {
            // Lets the marker look for a fighter, then searches once more; the own-player and
            // own-pet masks do not depend on it.
            TargetMarker::NextAlive();
            target = FindDefaultTarget(rule.life, rule.mask);
        }
        if (target >= 0) {
            Execute(*command, request, target);
            StoreLast(request);
            return 1;
        }
        if (fallback) {
            StoreLast(request);
            return 0;
        }
        checked = false;
    }
}

int CmdManager::NormalPath(FightCmdRequest& request, std::unique_ptr<CFightCmdBase> command) {
    const int error = command->Check(m_Context);
    if (error) {
        ShowText(command->GetErrorText(error));
        StoreLast(request);
        return 0;
    }
    const FightTargetRule rule = command->GetTargetRule(m_Context);
    const int target = FindDefaultTarget(rule.life, rule.mask);
    if (target >= 0) {
        Execute(*command, request, target);
        StoreLast(request);
        return 1;
    }
    if (command->NeedsTargetPick() && BeginTargetPick(command.get())) {
        // The key is read before the move; moving the unique_ptr leaves the object's address,
        // which the pick state also holds, unchanged. StoreLast waits for OnTargetChosen.
        const CFightCmdBase* key = command.get();
        m_Pending[key] = Pending{std::move(command), request};
        return 1;
    }
    StoreLast(request);
    return 0;
}

int CmdManager::OnTargetChosen(int position) {
    CursorPickState* pick = m_Context.pick;
    CFightCmdBase* held = pick ? FightPickCommand(*pick) : nullptr;
    auto it = held ? m_Pending.find(held) : m_Pending.end();
    if (it == m_Pending.end()) {
        ResetPick();
        return 0;
    }
    const FightTargetRule rule = FightPickRule(*pick);
    // A wrong click shows what is wanted and leaves the command waiting.
    if (!IsValidTarget(position, rule.life, rule.mask)) {
        ShowText(GetTargetKindText(rule.life, rule.mask).c_str());
        return 0;
    }
    // Moved out before the entry is erased, or the command would die with it. The second Check
    // covers HP, MP or items lost since the command was issued.
    Pending taken = std::move(it->second);
    m_Pending.erase(it);
    const int error = taken.command->Check(m_Context);
    if (error == 0)
        Execute(*taken.command, taken.request, position);
    else
        ShowText(taken.command->GetErrorText(error));
    // The pick lets go while taken still owns the command. The click counts as used, hence 1, even
    // when the check failed.
    ResetPick();
    StoreLast(taken.request);
    return 1;
}
