/*
 * Turns fight requests into command objects and the commands into packets. CreateFightCommand
 * picks the class by actor, group and code; the object then answers Check, GetTargetRule,
 * GetCursors and Execute from the context it is handed, looking up bag, skill and pet data anew
 * rather than keeping it. Check returns 0 or an error code that the same object's GetErrorText
 * turns into text. A shortcut slot wraps an item, skill or magic command that it builds in Check,
 * so Check has to come first there. A target rule with mask 0 fits no fighter.
 */
#include "client/battle/ui/FightCommands.h"

#include <climits>

#include "client/battle/fighters/TargetMarker.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/ItemTables.h"
#include "client/data/PetTables.h"
#include "client/data/RequestBuilders.h"
#include "client/data/SceneHooks.h"
#include "client/data/SkillTables.h"
#include "client/shell/text/GameString.h"

namespace {

// Item kinds a battle may use and what they aim at.
enum { kItemKindHeal = 1024, kItemKindEnemy = 2082, kItemKindAny = 32768 };
// Items that bring a fallen fighter back.
enum { kReviveItemA = 9999, kReviveItemB = 27002 };
// Fight command kinds of the packet.
enum { kKindAttack = 2 };

// These two masks share no bit (7 is 1+2+4, 120 is 8+16+32+64), so ANDing a decoded mask with one
// drops the other side's classes.
constexpr int kEnemies = kTargetSideA;  // 7
constexpr int kSupport = kTargetPlayerB | kTargetPetB | kTargetOwnPlayer | kTargetOwnPet;  // 120

// A missing player counts as 0 HP, so the player's commands are refused as if it had fallen.
int PlayerHp(const FightCmdContext& c) {
    const CPlayerData* player = c.Player();
    return player ? player->m_Info.m_nHP : 0;
}

CPetRecord* FightPet(const FightCmdContext& c) { return c.data ? c.data->m_Pets.GetFightPet() : nullptr; }

// A magic for a pet that uses magic, else a skill (as its slots were filled).
bool UsesMagic(const CPetRecord& pet) { return pet.m_pPetInfo && pet.m_pPetInfo->petType != 2; }

// The MP a skill or magic takes: mode 1 is a percentage of the maximum.
int64_t Cost(int cost, int mode, const FightCmdContext& c) {
    // Counted in 64 bits so that a large cost times the maximum does not overflow an int, and
    // rounded down: 15 percent of 230 MP is 3450 / 100 = 34.
    const CPlayerData* player = c.Player();
    const int64_t maximum = player ? player->m_Info.m_nMaxMP : 0;
    return mode == 1 ? int64_t(cost) * maximum / 100 : int64_t(cost);
}

int PlayerMp(const FightCmdContext& c) {
    const CPlayerData* player = c.Player();
    return player ? player->m_Info.m_nMP : 0;
}

// Whether a record's weapon kinds (0 or less: any) allow the equipped weapon.
bool WeaponFits(int weapons, const FightCmdContext& c) {
    if (weapons <= 0)
        return true;
    // One shared bit is enough: weapons 6 accepts worn 4 but not worn 1. Without game data the
    // worn mask is taken as 1.
    const int worn = c.data ? c.data->m_Equip.GetWeaponKindMask() : 1;
    return (weapons & worn) != 0;
}

// Id in the high half, level in the low: id 3 at level 2 gives 0x00030002. The mask keeps a large
// or negative level from running into the id.
uint32_t Packed(const SSkillEntry& e) { return (uint32_t(e.m_nId) << 16) | (uint32_t(e.m_nLevel) & 0xFFFFu); }

// The classes a learned list's commands start from: attack lists aim at
// enemies, support lists at the own side.
int ListMask(int list) { return list == 1 || list == 3 ? kEnemies : list == 2 ? kSupport : 0; }

// The lookups below pass null along for missing data, entry or tables, so a command needs to test
// only the last result.
const SSkillEntry* SkillEntry(const FightCmdContext& c, int list, int index) {
    return c.data ? c.data->m_Skills.GetEntry(list, index) : nullptr;
}
const SSkillEntry* MagicEntry(const FightCmdContext& c, int list, int index) {
    return c.data ? c.data->m_Magics.GetEntry(list, index) : nullptr;
}
const SSkillInfo* SkillRecord(const FightCmdContext& c, const SSkillEntry* e) {
    return e && c.Tables() ? c.Tables()->GetSkillInfo(e->m_nId, e->m_nLevel) : nullptr;
}
const SMagicInfo* MagicRecord(const FightCmdContext& c, const SSkillEntry* e) {
    return e && c.Tables() ? c.Tables()->GetMagicInfo(e->m_nId, e->m_nLevel) : nullptr;
}

const SBagSlot* BagSlot(const FightCmdContext& c, int slot) { return c.data ? c.data->m_Bag.GetSlot(slot) : nullptr; }
// A record found means the slot was found too, which is why the item command reads slot after
// testing only item.
const SItemInfo* ItemRecord(const FightCmdContext& c, const SBagSlot* s) {
    return s && c.Tables() ? c.Tables()->GetItemInfo(s->m_nItemId) : nullptr;
}

}  // namespace

CPlayerData* FightCmdContext::Player() const { return data ? data->GetPlayer() : nullptr; }
const CIDParseTool* FightCmdContext::Tables() const { return data ? data->GetTables() : nullptr; }

// The arguments change places here: callers give the flags first, TargetRuleToClassMask takes them
// second.
int DecodeTargetFlags(int flags, int forPlayer) { return TargetRuleToClassMask(forPlayer, flags); }

int ServerFightPosition(int pos) {
    // Without a fight state the mirror flag and own position are both taken as 0.
    const int mirrored = g_pFightState ? g_pFightState->GetMirrorFlag() : 0;
    const int own = g_pFightState ? g_pFightState->GetOwnPosition() : 0;
    return MirrorFightTarget(pos, mirrored, own);
}

// ---- attack ----

int FightAttackCmd::Check(const FightCmdContext& c) {
    if (m_nActor == kCmdActorPlayer)
        return PlayerHp(c) <= 0 ? kPlayerDead : 0;
    const CPetRecord* pet = FightPet(c);
    if (!pet)
        return kNoFightPet;
    return pet->m_nHP <= 0 ? kPetDead : 0;
}

const char* FightAttackCmd::GetErrorText(int code) const {
    switch (code) {
    case kNoFightPet: return GAME_TEXT("STR_NO_FIGHT_PET");
    case kPetDead: return GAME_TEXT("STR_PET_DIE");
    case kPlayerDead: return GAME_TEXT("STR_PLAYER_DIE");
    default: return "";
    }
}

FightCursorSet FightAttackCmd::GetCursors(const FightCmdContext&) const {
    return {kCursorAttackWait, kCursorAttackTarget, kCursorNoTarget};
}

// Hands over the position as displayed, without ServerFightPosition, unlike the item, skill and
// magic commands.
int FightAttackCmd::Execute(const FightCmdContext&, int target) {
    SendFightAttackCommand(m_nActor, target, kKindAttack, 0);
    return 1;
}

// ---- the player's and the pet's own commands ----

int FightSelfCmd::Check(const FightCmdContext& c) { return PlayerHp(c) <= 0 ? kPlayerDead : 0; }

const char* FightSelfCmd::GetErrorText(int code) const { return code == kPlayerDead ? GAME_TEXT("STR_PLAYER_DIE") : ""; }

// The target plays no part: position 0 goes out with the kind and value the factory set.
int FightSelfCmd::Execute(const FightCmdContext&, int) {
    SendFightAttackCommand(kCmdActorPlayer, 0, m_nKind, m_nValue);
    return 1;
}

int FightPetSelfCmd::Check(const FightCmdContext& c) {
    // Only the pet is looked at; the player's own HP does not stop a pet command.
    const CPetRecord* pet = FightPet(c);
    if (!pet)
        return kNoFightPet;
    return pet->m_nHP <= 0 ? kPetDead : 0;
}

const char* FightPetSelfCmd::GetErrorText(int code) const {
    switch (code) {
    case kNoFightPet: return GAME_TEXT("STR_NO_FIGHT_PET");
    case kPetDead: return GAME_TEXT("STR_PET_DIE");
    default: return "";
    }
}

int FightPetSelfCmd::Execute(const FightCmdContext&, int) {
    SendFightAttackCommand(kCmdActorPet, 0, m_nKind, 0);
    return 1;
}

// ---- bag items ----

int FightItemCmd::Check(const FightCmdContext& c) {
    if (PlayerHp(c) <= 0)
        return kPlayerDead;
    const SBagSlot* slot = BagSlot(c, m_nBagSlot);
    const SItemInfo* item = ItemRecord(c, slot);
    if (!item)
        return kInvalid;
    const int kind = slot->m_nKind;
    // Both have to hold: one of the three battle kinds and a usePlace other than 0.
    if ((kind != kItemKindHeal && kind != kItemKindEnemy && kind != kItemKindAny) || item->usePlace == 0)
        return kNotForFights;
    return 0;
}

const char* FightItemCmd::GetErrorText(int code) const {
    switch (code) {
    case kInvalid: return GAME_TEXT("STR_ITEM_INVALID");
    case kNotForFights: return GAME_TEXT("STR_ITEM_NO_FIGHT");
    case kPlayerDead: return GAME_TEXT("STR_PLAYER_DIE");
    default: return "";
    }
}

FightTargetRule FightItemCmd::GetTargetRule(const FightCmdContext& c) const {
    const SBagSlot* slot = BagSlot(c, m_nBagSlot);
    const SItemInfo* item = ItemRecord(c, slot);
    if (!item)
        return {2, 0};
    FightTargetRule rule;
    // The two revival items want a fallen fighter; the rest want a living one.
    rule.life = slot->m_nItemId == kReviveItemA || slot->m_nItemId == kReviveItemB ? 1 : 2;
    switch (slot->m_nKind) {
    // Healing loses the enemy classes whatever the item says: a decoded 41 (1+8+32) becomes 40.
    case kItemKindHeal: rule.mask = DecodeTargetFlags(item->targets, 1) & ~kEnemies; break;
    case kItemKindAny: rule.mask = DecodeTargetFlags(item->targets, 1); break;
    case kItemKindEnemy: rule.mask = kEnemies; break;
    default: rule.mask = 0; break;
    }
    return rule;
}

FightCursorSet FightItemCmd::GetCursors(const FightCmdContext&) const {
    return {kCursorItemWait, kCursorItemTarget, kCursorNoTarget};
}

int FightItemCmd::Execute(const FightCmdContext&, int target) {
    SendFightItemCommand(ServerFightPosition(target), m_nBagSlot);
    return 1;
}

// ---- skills and magic of the player ----

int FightSkillCmd::Check(const FightCmdContext& c) {
    if (PlayerHp(c) <= 0)
        return kPlayerDead;
    const SSkillInfo* skill = SkillRecord(c, SkillEntry(c, m_nList, m_nIndex));
    if (!skill)
        return kInvalid;
    // Tested after the record, so an unknown entry of list 4 reads as invalid rather than passive.
    if (m_nList == 4)
        return kPassive;
    if (!WeaponFits(skill->weapons, c))
        return kWrongWeapon;
    // MP equal to the cost is enough: a cost of 34 passes with 34 MP and fails with 33.
    if (PlayerMp(c) < Cost(skill->mpCost, skill->costKind, c))
        return kNoMp;
    return 0;
}

const char* FightSkillCmd::GetErrorText(int code) const {
    switch (code) {
    case kInvalid: return GAME_TEXT("STR_INVALID_SKILL");
    case kPassive: return GAME_TEXT("STR_PASS_SKILL");
    case kWrongWeapon: return GAME_TEXT("STR_FIGHT_NO_ARM_MATCH");
    case kNoMp: return GAME_TEXT("STR_FIGHT_NO_MP");
    case kPlayerDead: return GAME_TEXT("STR_PLAYER_DIE");
    default: return "";
    }
}

FightTargetRule FightSkillCmd::GetTargetRule(const FightCmdContext& c) const {
    const SSkillInfo* skill = SkillRecord(c, SkillEntry(c, m_nList, m_nIndex));
    if (!skill)
        return {2, 0};
    // List and record both have to allow a class: a decoded 41 leaves 1 for list 1 and 40 for list
    // 2. Lists outside 1 to 3 leave 0.
    return {2, ListMask(m_nList) & DecodeTargetFlags(skill->fightTargets, 1)};
}

FightCursorSet FightSkillCmd::GetCursors(const FightCmdContext&) const {
    return {kCursorSkillWait, m_nList == 2 ? kCursorSupportSkillTarget : kCursorSkillTarget, kCursorNoTarget};
}

int FightSkillCmd::Execute(const FightCmdContext& c, int target) {
    const SSkillEntry* e = SkillEntry(c, m_nList, m_nIndex);
    if (!e)
        return 0;
    SendFightSkillCommand(ServerFightPosition(target), Packed(*e));
    return 1;
}

int FightMagicCmd::Check(const FightCmdContext& c) {
    if (PlayerHp(c) <= 0)
        return kPlayerDead;
    // No list is refused here as list 4 is for skills; a list outside 1 to 3 ends with mask 0 in
    // GetTargetRule instead.
    const SMagicInfo* magic = MagicRecord(c, MagicEntry(c, m_nList, m_nIndex));
    if (!magic)
        return kInvalid;
    if (!WeaponFits(magic->weapons, c))
        return kWrongWeapon;
    if (PlayerMp(c) < Cost(magic->mpCost, magic->costKind, c))
        return kNoMp;
    return 0;
}

const char* FightMagicCmd::GetErrorText(int code) const {
    switch (code) {
    case kInvalid: return GAME_TEXT("STR_INVALID_MAGIC");
    case kWrongWeapon: return GAME_TEXT("STR_FIGHT_NO_ARM_MATCH");
    case kNoMp: return GAME_TEXT("STR_FIGHT_NO_MP");
    case kPlayerDead: return GAME_TEXT("STR_PLAYER_DIE");
    default: return "";
    }
}

FightTargetRule FightMagicCmd::GetTargetRule(const FightCmdContext& c) const {
    const SSkillEntry* e = MagicEntry(c, m_nList, m_nIndex);
    const SMagicInfo* magic = MagicRecord(c, e);
    if (!magic)
        return {2, 0};
    // e is set whenever magic is, since MagicRecord gives null without an entry. The revival magic
    // alone wants a fallen target.
    return {e->m_nId == kReviveMagic ? 1 : 2, ListMask(m_nList) & DecodeTargetFlags(magic->fightTargets, 1)};
}

FightCursorSet FightMagicCmd::GetCursors(const FightCmdContext&) const {
    return {kCursorMagicWait, m_nList == 2 ? kCursorSupportMagicTarget : kCursorMagicTarget, kCursorNoTarget};
}

int FightMagicCmd::Execute(const FightCmdContext& c, int target) {
    const SSkillEntry* e = MagicEntry(c, m_nList, m_nIndex);
    if (!e)
        return 0;
    SendFightMagicCommand(ServerFightPosition(target), Packed(*e));
    return 1;
}

// ---- the pet's skill slots ----

namespace {

// What a pet's slot holds, whether skill or magic. entry can be set while found is false, when the
// tables have no record for it; targets then stays 0.
struct PetSlotRecord {
    const SSkillEntry* entry = nullptr;
    bool found = false;  // the entry's record exists
    bool magic = false;
    int category = 0;  // the skill's or magic's kind, 0 without a record
    int cost = 0;
    int targets = 0;
};

PetSlotRecord PetSlot(const FightCmdContext& c, int slot) {
    PetSlotRecord r;
    const CPetRecord* pet = FightPet(c);
    if (!pet)
        return r;
    // Set before the slot is read, so an empty slot still tells GetCursors which cursor family to
    // use.
    r.magic = UsesMagic(*pet);
    r.entry = pet->GetSkillSlot(slot);
    if (!r.entry || !c.Tables())
        return r;
    if (r.magic) {
        if (const SMagicInfo* m = c.Tables()->GetMagicInfo(r.entry->m_nId, r.entry->m_nLevel)) {
            r.found = true;
            r.category = m->category;
            r.cost = m->mpCost;
            r.targets = m->fightTargets;
        }
    } else if (const SSkillInfo* s = c.Tables()->GetSkillInfo(r.entry->m_nId, r.entry->m_nLevel)) {
        r.found = true;
        r.category = s->category;
        r.cost = s->mpCost;
        r.targets = s->fightTargets;
    }
    return r;
}

// Magic kinds 2, 3, 5 and skill kinds 3, 4 support the own side.
bool Supports(const PetSlotRecord& r) {
    // The two numberings differ: 4 is support for a skill but not for a magic, and 2 the other way
    // round.
    return r.magic ? r.category == 2 || r.category == 3 || r.category == 5 : r.category == 3 || r.category == 4;
}

}  // namespace

int FightPetSkillCmd::Check(const FightCmdContext& c) {
    const CPetRecord* pet = FightPet(c);
    if (!pet)
        return kNoFightPet;
    if (pet->m_nHP <= 0)
        return kPetDead;
    const PetSlotRecord r = PetSlot(c, m_nSlot);
    if (!r.found)
        return kInvalid;
    // The cost is taken as plain MP, not through Cost, so no percentage mode applies to pets.
    return pet->m_nMP < r.cost ? kNoMp : 0;
}

const char* FightPetSkillCmd::GetErrorText(int code) const {
    switch (code) {
    case kInvalid: return GAME_TEXT("STR_INVALID_SKILL");
    case kNoMp: return GAME_TEXT("STR_FIGHT_NO_MP");
    case kNoFightPet: return GAME_TEXT("STR_NO_FIGHT_PET");
    case kPetDead: return GAME_TEXT("STR_PET_DIE");
    default: return "";
    }
}

FightTargetRule FightPetSkillCmd::GetTargetRule(const FightCmdContext& c) const {
    const PetSlotRecord r = PetSlot(c, m_nSlot);
    // Kinds outside 1 to 5 can pass Check but get mask 0 and so no target.
    if (!r.found || r.category < 1 || r.category > 5)
        return {2, 0};
    // Decoded with 0 for forPlayer, where the player's commands pass 1.
    return {2, (Supports(r) ? kSupport : kEnemies) & DecodeTargetFlags(r.targets, 0)};
}

FightCursorSet FightPetSkillCmd::GetCursors(const FightCmdContext& c) const {
    const PetSlotRecord r = PetSlot(c, m_nSlot);
    if (r.magic)
        return {kCursorMagicWait, Supports(r) ? kCursorSupportMagicTarget : kCursorMagicTarget, kCursorNoTarget};
    return {kCursorSkillWait, Supports(r) ? kCursorSupportSkillTarget : kCursorSkillTarget, kCursorNoTarget};
}

int FightPetSkillCmd::Execute(const FightCmdContext& c, int target) {
    const PetSlotRecord r = PetSlot(c, m_nSlot);
    if (!r.entry)
        return 0;
    if (r.magic)
        SendPetMagicCommand(ServerFightPosition(target), Packed(*r.entry));
    else
        SendPetSkillCommand(ServerFightPosition(target), Packed(*r.entry));
    return 1;
}

// ---- shortcut slots ----

namespace {

// -1 (nothing) for a number an int cannot hold.
int Narrow(int64_t n) { return n >= INT_MIN && n <= INT_MAX ? int(n) : -1; }

}  // namespace

// The inner command is cloned because each shortcut owns its own; a copy made before Check has
// none.
FightShortcutCmd::FightShortcutCmd(const FightShortcutCmd& other)
    : FightCmdCopyable(other), m_nSlot(other.m_nSlot), m_pInner(other.m_pInner ? other.m_pInner->Clone() : nullptr) {}

int FightShortcutCmd::Check(const FightCmdContext& c) {
    // Dropped first, so a failed rebuild leaves no inner command and GetErrorText answers with the
    // shortcut's own text.
    m_pInner.reset();
    const SShortcutSlot* slot = c.data ? c.data->m_Shortcuts.GetSlot(m_nSlot) : nullptr;
    if (!slot)
        return kInvalid;
    // The layout comes from the server: out-of-range numbers name nothing.
    const int64_t value = slot->m_nValue, index = slot->m_nIndex;
    switch (slot->m_nSource) {
    case SShortcutSlot::kItem:
        // The value is a page counted from 1: page 1 index 3 is bag slot 3, page 2 index 3 is
        // kPageSize + 3. Worked in 64 bits, so a result too big for an int becomes -1.
        m_pInner = std::make_unique<FightItemCmd>(
            Narrow(value * ShortcutSlots::kPageSize + index - ShortcutSlots::kPageSize));
        break;
    // Values 6 to 9 are skill lists 1 to 4; for magic, 10 is list 1.
    case SShortcutSlot::kSkill: m_pInner = std::make_unique<FightSkillCmd>(Narrow(value - 5), slot->m_nIndex); break;
    case SShortcutSlot::kMagic: m_pInner = std::make_unique<FightMagicCmd>(Narrow(value - 9), slot->m_nIndex); break;
    default: return kInvalid;
    }
    return m_pInner->Check(c);
}

const char* FightShortcutCmd::GetErrorText(int code) const {
    // Check passes the inner command's code on unchanged, so the code is read back by that same
    // command, whose numbering it follows.
    return m_pInner ? m_pInner->GetErrorText(code) : GAME_TEXT("STR_INVALID_SHORT");
}

FightTargetRule FightShortcutCmd::GetTargetRule(const FightCmdContext& c) const {
    // Until Check has built an inner command, mask 0 matches nobody and Execute returns 0.
    return m_pInner ? m_pInner->GetTargetRule(c) : FightTargetRule{2, 0};
}

FightCursorSet FightShortcutCmd::GetCursors(const FightCmdContext& c) const {
    return m_pInner ? m_pInner->GetCursors(c) : FightCursorSet{};
}

int FightShortcutCmd::Execute(const FightCmdContext& c, int target) {
    return m_pInner ? m_pInner->Execute(c, target) : 0;
}

// ---- the factory and the texts ----

std::unique_ptr<CFightCmdBase> CreateFightCommand(const FightCmdRequest& r) {
    // A combination no branch knows gives null, and IssueCommand then returns 0 without a text.
    // Repeat codes have no case here, since IssueCommand swaps in the stored request first.
    const FightCmdArg& arg = r.arg;
    const bool number = arg.GetType() == FightCmdArg::kNumber;
    if (r.actor == kCmdActorPlayer && r.group == kCmdGroupMenu) {
        switch (r.code) {
        case kCmdAttack: return std::make_unique<FightAttackCmd>(kCmdActorPlayer);
        case kCmdDefend: return std::make_unique<FightSelfCmd>(7, 0);
        case kCmdChangePet:
            // The number's low 32 bits become the value sent; a request without a number gives
            // null, as for an item.
            return number ? std::make_unique<FightSelfCmd>(11, uint32_t(arg.GetNumber())) : nullptr;
        case kCmdEscape: return std::make_unique<FightSelfCmd>(8, 0);
        case kCmdStandBy: return std::make_unique<FightSelfCmd>(9, 0);
        case kCmdItem: {
            if (!number)
                return nullptr;
            return std::make_unique<FightItemCmd>(Narrow(arg.GetNumber()));
        }
        case kCmdMagic: {
            // The one menu code covers both skills and magic; isSkill tells which.
            if (arg.GetType() != FightCmdArg::kSkill)
                return nullptr;
            const TSkillCmdParam& p = arg.GetSkill();
            if (p.isSkill)
                return std::make_unique<FightSkillCmd>(p.list, p.index);
            return std::make_unique<FightMagicCmd>(p.list, p.index);
        }
        default: return nullptr;
        }
    }
    if (r.actor == kCmdActorPet && r.group == kCmdGroupMenu) {
        switch (r.code) {
        case kCmdAttack: return std::make_unique<FightAttackCmd>(kCmdActorPet);
        case kCmdDefend: return std::make_unique<FightPetSelfCmd>(7);
        case kCmdEscape: return std::make_unique<FightPetSelfCmd>(8);
        case kPetCmdStandBy: return std::make_unique<FightPetSelfCmd>(9);
        default: return nullptr;
        }
    }
    // In this group code is a slot number: a shortcut slot for the player, a skill slot for the
    // pet.
    if (r.group == kCmdGroupSlot) {
        if (r.actor == kCmdActorPlayer)
            return std::make_unique<FightShortcutCmd>(r.code);
        if (r.actor == kCmdActorPet)
            return std::make_unique<FightPetSkillCmd>(r.code);
    }
    return nullptr;
}

std::string GetTargetKindText(int life, int mask) {
    std::string text = GAME_TEXT("STR_OBJ_INVALID");
    if (life == 1)
        text += GAME_TEXT("STR_OBJ_INVALID_DEAD");
    const char* kind;
    // Matched whole, not bit by bit: 41 (1+8+32) names players of both sides, 82 (2+16+64) pets of
    // both, and a mask without a case, such as 40, gets the general word.
    switch (mask) {
    case 1: kind = GAME_TEXT("STR_EM"); break;
    case 2: kind = GAME_TEXT("STR_EM_PET"); break;
    case 4: kind = GAME_TEXT("STR_NPC"); break;
    case 7: kind = GAME_TEXT("STR_EM_OBJ"); break;
    case 8: kind = GAME_TEXT("STR_FRIEND"); break;
    case 16: kind = GAME_TEXT("STR_FRIEND_PET"); break;
    case 32: kind = GAME_TEXT("STR_SELF"); break;
    case 41: kind = GAME_TEXT("STR_PLAYER"); break;
    case 64: kind = GAME_TEXT("STR_SELFPET"); break;
    case 82: kind = GAME_TEXT("STR_PET"); break;
    case 96: kind = GAME_TEXT("STR_SELF_PET"); break;
    case 120: kind = GAME_TEXT("STR_SELF_OBJ"); break;
    default: kind = GAME_TEXT("STR_OBJ"); break;
    }
    return text + kind;
}
