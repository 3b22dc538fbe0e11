// What a dialog hands the battle's command manager: who acts, from where,
// which command, a number and an argument. The dialogs (the equipment
// dialog's bag, the skill book) reach the manager only through
// IFightCmdIssuer, which the fight UI manager implements.
#pragma once
#include <cstdint>
#include <memory>

#include "client/world/CursorPickState.h"

class CFightCmdBase;

// Where in the learned lists a skill or magic command's entry is.
struct TSkillCmdParam {
    int32_t isSkill = 0;  // non-zero a skill, 0 a magic
    int32_t list = 0;     // 1-4 for skills, 1-3 for magic
    int32_t index = 0;
};

// The argument of a request: nothing, a number (a bag slot or a pet id),
// a skill or magic entry, or the command waiting for its target (not
// owned). It is also what the pick state holds while a command waits, so
// that letting go of the pick never deletes the command.
class FightCmdArg : public CursorPickObject {
public:
    enum Type { kNone, kNumber, kSkill, kCommand };

    FightCmdArg() = default;
    explicit FightCmdArg(int64_t number) : m_nType(kNumber), m_nNumber(number) {}
    explicit FightCmdArg(const TSkillCmdParam& skill) : m_nType(kSkill), m_Skill(skill) {}
    explicit FightCmdArg(CFightCmdBase* command) : m_nType(kCommand), m_pCommand(command) {}

    Type GetType() const { return m_nType; }
    int64_t GetNumber() const { return m_nNumber; }
    const TSkillCmdParam& GetSkill() const { return m_Skill; }
    CFightCmdBase* GetCommand() const { return m_nType == kCommand ? m_pCommand : nullptr; }
    std::unique_ptr<FightCmdArg> Clone() const { return std::make_unique<FightCmdArg>(*this); }

private:
    Type m_nType = kNone;
    int64_t m_nNumber = 0;
    TSkillCmdParam m_Skill;
    CFightCmdBase* m_pCommand = nullptr;
};

enum FightCmdActor : int32_t { kCmdActorPlayer = 0, kCmdActorPet = 1 };
enum FightCmdGroup : int32_t { kCmdGroupNone = 0, kCmdGroupMenu = 1, kCmdGroupSlot = 2 };

// Command-menu codes. Player: 0 attack, 1 defend, 2 magic or skill, 3
// change pet, 4 escape, 5 item, 6 repeat the last, 7 stand by. Pet: 0
// attack, 1 defend, 2 repeat the last, 4 escape, 5 stand by.
enum : int32_t {
    kCmdAttack = 0,
    kCmdDefend = 1,
    kCmdMagic = 2,
    kCmdChangePet = 3,
    kCmdEscape = 4,
    kCmdItem = 5,
    kCmdRepeat = 6,
    kCmdStandBy = 7,
    kPetCmdRepeat = 2,
    kPetCmdStandBy = 5,
};

// One command as the desktop, the bars and the dialogs hand it over.
// Copies copy the argument.
struct FightCmdRequest {
    int32_t actor = kCmdActorPlayer;
    int32_t group = kCmdGroupNone;
    int32_t code = 0;
    int32_t param = 0;  // the target position once executed
    FightCmdArg arg;
};

// Takes a request for the battle scene's command manager; non-zero when
// the command was accepted.
class IFightCmdIssuer {
public:
    virtual int IssueFightRequest(const FightCmdRequest& request) = 0;

protected:
    ~IFightCmdIssuer() = default;
};
