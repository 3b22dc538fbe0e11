// The requests dialogs, scene handlers and battle commands send with plain
// values: each builder owns its record's layout and packet type, fills the
// record (every byte without a field 0) and sends it through the program's
// game client. Each returns 1 when the record went out, 0 when it did not
// (no game client, or nothing to send).
#pragma once
#include <cstdint>

#include "client/data/RequestRecord.h"

// Fight commands: who acts and what kind of command it is.
enum FightActor : uint8_t { kFightActorPlayer = 0, kFightActorPet = 1 };
enum FightCommandKind : uint8_t { kFightCommandItem = 0, kFightCommandMagic = 3, kFightCommandSkill = 4 };
enum { kNoFightTarget = 255 };

// The target position as the server counts it: unchanged for 255, while
// the battlefield is not mirrored or when the own position is 10 or more;
// else the two sides' rows swap (0-4 <-> 15-19, 5-9 <-> 10-14). The
// mapping is its own inverse.
int MirrorFightTarget(int target, int mirrored, int ownPosition);
// The server's id of a special status the player may cancel; -1 for a
// status it has none for.
int ServerStatusId(int clientStatusId);

// Bars: 1 HP, 2 MP of the player; 3, 4, 5 the pet's three bars.
int SendPetReq78(int bar);
int SendTeamReq54(uint32_t playerId);
// Request 48, the team request on another player, as the team pick and
// the player menu send it: {target, 0, own level, own profession, own name
// (at most 16 bytes, never half a double-byte character; null: none)}.
RequestRecord TeamInviteRecord(uint32_t targetId, uint32_t level, uint32_t profession, const char* name);
int SendTeamReq55(uint32_t applicantId);
int SendTeamReq56(uint32_t applicantId);
// currency: 1 gold, 2 silver.
int SendMallPageReq(int category, int currency);
// slot: the goods' index in the category.
int SendMallBuyReq(uint32_t itemId, int slot, int category, int currency, int count);

int SendFightItemCommand(int target, int bagSlot);
int SendFightSkillCommand(int target, uint32_t packedSkill);  // id x 65536 + level
int SendFightMagicCommand(int target, uint32_t packedMagic);
int SendPetSkillCommand(int target, uint32_t value);
int SendPetMagicCommand(int target, uint32_t value);
// The target is mirrored as the battle scene's state asks.
int SendFightAttackCommand(int actor, int target, int kind, uint32_t value);

int SendAccountBarReq(uint32_t accountKey, int count, uint32_t itemId, uint32_t instance);
int SendVehicleReq91(int index);
int SendEquipDlgReq374(int index);
int SendEquipDlgReq375(int index, int count);
int SendEquipDlgReq378(int index);
int SendSlotDetailReq70(int list);
// Logs and sends nothing for a status the server has no id for.
int SendCancelStatusReq(int clientStatusId);
int SendEquipDlgReq376();
int SendReq384(uint32_t targetId);
int SendPetLearnSkillReq(int petIndex, int skillId);
// A pet bank move: operation 3 when first is set, else 2 when second is
// set, else 1; the slots go out as (b, a) when second is set, else (a, b).
int SendPetBankReq417(int first, int slotA, int slotB, int second, int last);
int SendPetBankTakeReq(int slot);
int SendPetBankBuySlotReq();
int SendRepairReq(int position, int value);
int SendRepairAllReq();
// Containers: 0 the bag, anything else the worn equipment; a move from
// the bag to the bag sends nothing.
int SendEquipReq71(int sourceContainer, int sourceSlot, int destinationSlot, int destinationContainer);
int SendUseItemReq(int bagSlot);
int SendUseItemOnReq(int bagSlot, int32_t targetId);
int SendItemReq76(int bagSlot);
int SendDartReq154(uint32_t targetId);
int SendReq387(uint32_t targetId);
