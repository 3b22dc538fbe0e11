// The commands a player and a fighting pet give in a battle: attack,
// defend, escape, stand by, change pet, use a bag item, cast a skill or a
// magic, use a pet skill or a shortcut slot. Every choice travels as a
// FightCmdRequest; CreateFightCommand turns it into a command object that
// checks itself against the player's data, names the fighters it may aim
// at, the cursors to show while it waits for a target, and sends the
// fight command request 4098.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "client/dialogs/common/FightCmdRequest.h"

class CFightCmdBase;
class CGameDataSet;
class CIDParseTool;
class CPlayerData;
class ekCursor;

// life 1: the target must be dead (HP below 1), anything else alive; mask:
// the target classes (TargetMarker) of which the target must be one.
struct FightTargetRule {
    int32_t life = 2;
    int32_t mask = 0;
};

// The cursor shapes while a command waits: over no fighter, over one that
// qualifies, over one that does not.
struct FightCursorSet {
    int32_t idle = 0x1000;
    int32_t valid = 0x1000;
    int32_t invalid = 0x1000;
};

enum : int32_t {
    kCursorArrow = 0x1000,
    kCursorItemWait = 0x1007,
    kCursorAttackWait = 0x2000,
    kCursorSkillWait = 0x2001,
    kCursorMagicWait = 0x2002,
    kCursorNoTarget = 0x2003,
    kCursorItemTarget = 0xA007,
    kCursorAttackTarget = 0xB000,
    kCursorSkillTarget = 0xB001,
    kCursorSupportSkillTarget = 0xB002,
    kCursorMagicTarget = 0xB003,
    kCursorSupportMagicTarget = 0xB004,
};

// What every command reads: the game data set (the player data, the
// tables, the bag, the equipment, the learned lists, the pets and the
// shortcut slots), the pick state and the cursor.
struct FightCmdContext {
    CGameDataSet* data = nullptr;
    CursorPickState* pick = nullptr;
    ekCursor* cursor = nullptr;

    CPlayerData* Player() const;
    const CIDParseTool* Tables() const;
};

class CFightCmdBase {
public:
    virtual ~CFightCmdBase() = default;
    // 0 when the command can be given now, else the class's error code.
    virtual int Check(const FightCmdContext& context) = 0;
    virtual const char* GetErrorText(int code) const = 0;
    virtual FightTargetRule GetTargetRule(const FightCmdContext& context) const = 0;
    virtual FightCursorSet GetCursors(const FightCmdContext& context) const = 0;
    // Non-zero when the command may wait for the player to click a target.
    virtual int NeedsTargetPick() const = 0;
    // Sends the command on a target position (0-19, or 255); 1 when a
    // record was made, 0 when there was nothing to send.
    virtual int Execute(const FightCmdContext& context, int target) = 0;
    virtual std::unique_ptr<CFightCmdBase> Clone() const = 0;
};

// Gives a command class its copy.
template <class Derived>
class FightCmdCopyable : public CFightCmdBase {
public:
    std::unique_ptr<CFightCmdBase> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class FightAttackCmd : public FightCmdCopyable<FightAttackCmd> {
public:
    enum { kNoFightPet = 1, kPetDead = 2, kPlayerDead = 3 };
    explicit FightAttackCmd(int actor) : m_nActor(actor) {}
    int Check(const FightCmdContext& context) override;
    const char* GetErrorText(int code) const override;
    FightTargetRule GetTargetRule(const FightCmdContext&) const override { return {2, 7}; }
    FightCursorSet GetCursors(const FightCmdContext&) const override;
    int NeedsTargetPick() const override { return 0; }
    int Execute(const FightCmdContext& context, int target) override;

private:
    int m_nActor;
};

// Defend (kind 7), change pet (11, the pet id as value), escape (8),
// stand by (9) of the player; always sent on position 0.
class FightSelfCmd : public FightCmdCopyable<FightSelfCmd> {
public:
    enum { kPlayerDead = 1 };
    FightSelfCmd(int kind, uint32_t value) : m_nKind(kind), m_nValue(value) {}
    int Check(const FightCmdContext& context) override;
    const char* GetErrorText(int code) const override;
    FightTargetRule GetTargetRule(const FightCmdContext&) const override { return {2, 32}; }
    FightCursorSet GetCursors(const FightCmdContext&) const override { return {}; }
    int NeedsTargetPick() const override { return 0; }
    int Execute(const FightCmdContext& context, int target) override;

private:
    int m_nKind;
    uint32_t m_nValue;
};

// Defend, escape and stand by of the pet.
class FightPetSelfCmd : public FightCmdCopyable<FightPetSelfCmd> {
public:
    enum { kNoFightPet = 1, kPetDead = 2 };
    explicit FightPetSelfCmd(int kind) : m_nKind(kind) {}
    int Check(const FightCmdContext& context) override;
    const char* GetErrorText(int code) const override;
    FightTargetRule GetTargetRule(const FightCmdContext&) const override { return {2, 64}; }
    FightCursorSet GetCursors(const FightCmdContext&) const override { return {}; }
    int NeedsTargetPick() const override { return 0; }
    int Execute(const FightCmdContext& context, int target) override;

private:
    int m_nKind;
};

class FightItemCmd : public FightCmdCopyable<FightItemCmd> {
public:
    enum { kInvalid = 1, kNotForFights = 2, kPlayerDead = 3 };
    explicit FightItemCmd(int bagSlot) : m_nBagSlot(bagSlot) {}
    int Check(const FightCmdContext& context) override;
    const char* GetErrorText(int code) const override;
    FightTargetRule GetTargetRule(const FightCmdContext& context) const override;
    FightCursorSet GetCursors(const FightCmdContext&) const override;
    int NeedsTargetPick() const override { return 1; }
    int Execute(const FightCmdContext& context, int target) override;

private:
    int m_nBagSlot;
};

class FightSkillCmd : public FightCmdCopyable<FightSkillCmd> {
public:
    enum { kInvalid = 1, kPassive = 2, kWrongWeapon = 3, kNoMp = 4, kPlayerDead = 5 };
    FightSkillCmd(int list, int index) : m_nList(list), m_nIndex(index) {}
    int Check(const FightCmdContext& context) override;
    const char* GetErrorText(int code) const override;
    FightTargetRule GetTargetRule(const FightCmdContext& context) const override;
    FightCursorSet GetCursors(const FightCmdContext&) const override;
    int NeedsTargetPick() const override { return 1; }
    int Execute(const FightCmdContext& context, int target) override;

private:
    int m_nList;
    int m_nIndex;
};

class FightMagicCmd : public FightCmdCopyable<FightMagicCmd> {
public:
    enum { kInvalid = 1, kWrongWeapon = 2, kNoMp = 3, kPlayerDead = 4 };
    enum { kReviveMagic = 306 };
    FightMagicCmd(int list, int index) : m_nList(list), m_nIndex(index) {}
    int Check(const FightCmdContext& context) override;
    const char* GetErrorText(int code) const override;
    FightTargetRule GetTargetRule(const FightCmdContext& context) const override;
    FightCursorSet GetCursors(const FightCmdContext&) const override;
    int NeedsTargetPick() const override { return 1; }
    int Execute(const FightCmdContext& context, int target) override;

private:
    int m_nList;
    int m_nIndex;
};

// One of the fighting pet's skill slots: a magic for a pet that uses
// magic, else a skill.
class FightPetSkillCmd : public FightCmdCopyable<FightPetSkillCmd> {
public:
    enum { kInvalid = 1, kNoMp = 2, kNoFightPet = 3, kPetDead = 4 };
    explicit FightPetSkillCmd(int slot) : m_nSlot(slot) {}
    int Check(const FightCmdContext& context) override;
    const char* GetErrorText(int code) const override;
    FightTargetRule GetTargetRule(const FightCmdContext& context) const override;
    FightCursorSet GetCursors(const FightCmdContext& context) const override;
    int NeedsTargetPick() const override { return 1; }
    int Execute(const FightCmdContext& context, int target) override;

private:
    int m_nSlot;
};

// A shortcut slot: the item, skill or magic command it names, built anew
// at every check.
class FightShortcutCmd : public FightCmdCopyable<FightShortcutCmd> {
public:
    enum { kInvalid = 1 };
    explicit FightShortcutCmd(int slot) : m_nSlot(slot) {}
    FightShortcutCmd(const FightShortcutCmd& other);
    int Check(const FightCmdContext& context) override;
    const char* GetErrorText(int code) const override;
    FightTargetRule GetTargetRule(const FightCmdContext& context) const override;
    FightCursorSet GetCursors(const FightCmdContext& context) const override;
    int NeedsTargetPick() const override { return 1; }
    int Execute(const FightCmdContext& context, int target) override;

    // Null until a check found the slot's command.
    const CFightCmdBase* GetInner() const { return m_pInner.get(); }

private:
    int m_nSlot;
    std::unique_ptr<CFightCmdBase> m_pInner;
};

// The command of a request; null for an unknown (actor, group, code), the
// repeat codes, or a missing or wrong argument.
std::unique_ptr<CFightCmdBase> CreateFightCommand(const FightCmdRequest& request);

// "STR_OBJ_INVALID", then "STR_OBJ_INVALID_DEAD" for a rule that wants the
// dead, then the text of the classes the rule names.
std::string GetTargetKindText(int life, int mask);

// The target flags of an item, skill or magic record as target classes;
// for a pet's skill slot the own-fighter bit means the own pet.
int DecodeTargetFlags(int flags, int forPlayer);

// A position as the server numbers it (255 stays).
int ServerFightPosition(int pos);
