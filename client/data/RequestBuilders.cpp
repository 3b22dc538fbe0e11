/*
 * Packs plain numbers into fixed-size request records and hands them to SendRequest, whose 1 or 0
 * comes back to the caller. The small helpers in the unnamed namespace hold the layouts several
 * requests share; requests with a layout of their own build it in place. A record's length is
 * fixed before its fields are written, so the two must be changed together. Nothing is kept
 * between calls, and the one piece of game state read here is the fight state, for mirroring an
 * attack's target. TeamInviteRecord is the exception that returns its record unsent.
 */
#include "client/data/RequestBuilders.h"

#include <cstring>

#include "base/ekDBCS.h"
#include "base/ekReport.h"
#include "client/data/RequestRecord.h"
#include "client/data/SceneHooks.h"
#include "client/data/SlotDetailRequest.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// Most records start with a reserved zero word.
RequestRecord AfterWord(size_t length) {
    // The length counts the four reserved bytes too: a record with one byte field is 5 long, one
    // with a 32-bit field 8.
    RequestRecord record(length);
    record.Seek(4);
    return record;
}

int SendByte(uint16_t type, int value) {
    RequestRecord record = AfterWord(5);
    // The cast keeps the low eight bits, so 256 would go out as 0; callers must stay within 0 to
    // 255.
    record.U8(uint8_t(value));
    return SendRequest(type, record);
}

int SendWord32(uint16_t type, uint32_t value) {
    RequestRecord record = AfterWord(8);
    record.U32(value);
    return SendRequest(type, record);
}

int SendEmpty(uint16_t type) {
    RequestRecord record(4);
    return SendRequest(type, record);
}

// Layout of the 12 bytes: target at 3, actor at 4, kind at 5, value at 8. The target is written as
// given, so any mirroring has to happen before this call.
int SendFightCommand(int target, int actor, int kind, uint32_t value) {
    RequestRecord record(12);
    record.Seek(3);
    record.U8(uint8_t(target));
    record.U8(uint8_t(actor));
    record.U8(uint8_t(kind));
    // The three byte fields end at offset 6; the seek leaves bytes 6 and 7 zero and puts the value
    // at 8.
    record.Seek(8);
    record.U32(value);
    return SendRequest(PacketType::KELGP_C_TYPE_FIGHTCOMMAND, record);
}

// The 19 bytes are the reserved word, a zero word, the target, another zero word, a zero byte, the
// bag slot and a closing 1.
int SendUseItem(int bagSlot, int32_t targetId) {
    RequestRecord record = AfterWord(19);
    record.U32(0);
    record.I32(targetId);
    record.U32(0);
    record.U8(0);
    record.U8(uint8_t(bagSlot));
    record.U8(1);
    return SendRequest(PacketType::KELGP_C_TYPE_USEITEM, record);
}

}  // namespace

int MirrorFightTarget(int target, int mirrored, int ownPosition) {
    // An own position of 10 or more already stands on the side shown as ours.
    if (target == kNoFightTarget || !mirrored || ownPosition >= 10)
        return target;
    // The tests run from the highest row down, each relying on the one before: 17 becomes 2, 12
    // becomes 7, 2 becomes 17, and what is left, 5 to 9, moves up by 5, so 7 becomes 12.
    if (target >= 15)
        return target - 15;
    if (target >= 10)
        return target - 5;
    if (target <= 4)
        return target + 15;
    return target + 5;
}

int ServerStatusId(int clientStatusId) {
    // Pairs of client id and server id; status 1012, for example, goes out as 9. An id without a
    // row here cannot be cancelled through SendCancelStatusReq.
    static const int table[][2] = {{1006, 1}, {1005, 3},  {1014, 5}, {1015, 6},
                                   {1010, 7}, {1012, 9}, {1011, 10}, {1013, 11}};
    for (const auto& row : table)
        if (row[0] == clientStatusId)
            return row[1];
    return -1;
}

int SendPetReq78(int bar) { return SendByte(PacketType::KELGP_C_TYPE_RESTOREBAR, bar); }
int SendTeamReq54(uint32_t playerId) { return SendWord32(PacketType::KELGP_C_TYPE_TEAMJOIN, playerId); }
// The 33 bytes are four 32-bit words and a 17-byte name field. There is no reserved word in front:
// the target id comes first and the zero word second.
RequestRecord TeamInviteRecord(uint32_t targetId, uint32_t level, uint32_t profession, const char* name) {
    enum { kNameField = 17 };
    RequestRecord record(16 + kNameField);
    record.U32(targetId);
    record.U32(0);
    record.U32(level);
    record.U32(profession);
    // Zeroed first, and at most 16 bytes are copied in, so the field always ends in a zero byte,
    // even with a full-length or null name.
    char field[kNameField] = {};
    if (name)
        std::memcpy(field, name, ekDBCSFit(name, std::strlen(name), kNameField - 1));
    record.Bytes(field, kNameField);
    return record;
}

int SendTeamReq55(uint32_t applicantId) { return SendWord32(PacketType::KELGP_C_TYPE_APPLICANTACCEPT, applicantId); }
int SendTeamReq56(uint32_t applicantId) { return SendWord32(PacketType::KELGP_C_TYPE_APPLICANTREFUSE, applicantId); }

int SendMallPageReq(int category, int currency) {
    RequestRecord record = AfterWord(6);
    record.U8(uint8_t(category));
    record.U8(uint8_t(currency));
    return SendRequest(PacketType::KELGP_C_TYPE_MALLPAGE, record);
}

// The count is written before the slot, the reverse of the parameter order; both are cut to 16
// bits.
int SendMallBuyReq(uint32_t itemId, int slot, int category, int currency, int count) {
    RequestRecord record = AfterWord(14);
    record.U32(itemId);
    record.U16(uint16_t(count));
    record.U16(uint16_t(slot));
    record.U8(uint8_t(category));
    record.U8(uint8_t(currency));
    return SendRequest(PacketType::KELGP_C_TYPE_MALLBUY, record);
}

int SendFightItemCommand(int target, int bagSlot) {
    return SendFightCommand(target, kFightActorPlayer, kFightCommandItem, uint32_t(bagSlot));
}
int SendFightSkillCommand(int target, uint32_t packedSkill) {
    return SendFightCommand(target, kFightActorPlayer, kFightCommandSkill, packedSkill);
}
int SendFightMagicCommand(int target, uint32_t packedMagic) {
    return SendFightCommand(target, kFightActorPlayer, kFightCommandMagic, packedMagic);
}
int SendPetSkillCommand(int target, uint32_t value) {
    return SendFightCommand(target, kFightActorPet, kFightCommandSkill, value);
}
int SendPetMagicCommand(int target, uint32_t value) {
    return SendFightCommand(target, kFightActorPet, kFightCommandMagic, value);
}

int SendFightAttackCommand(int actor, int target, int kind, uint32_t value) {
    // Without a fight state both values are 0, which makes MirrorFightTarget return the target
    // unchanged.
    const int mirrored = g_pFightState ? g_pFightState->GetMirrorFlag() : 0;
    const int own = g_pFightState ? g_pFightState->GetOwnPosition() : 0;
    // Pass the unconverted target to this function: mirroring is its own inverse, so a target
    // already mapped would be turned back. The other fight senders do not mirror at all.
    return SendFightCommand(MirrorFightTarget(target, mirrored, own), actor, kind, value);
}

// The count comes third from last as a parameter but last in the record, after the account key,
// item id and instance.
int SendAccountBarReq(uint32_t accountKey, int count, uint32_t itemId, uint32_t instance) {
    RequestRecord record = AfterWord(18);
    record.U32(accountKey);
    record.U32(itemId);
    record.U32(instance);
    record.U16(uint16_t(count));
    return SendRequest(PacketType::KELGP_C_TYPE_ACCOUNTITEMTAKE, record);
}

int SendVehicleReq91(int index) { return SendByte(PacketType::KELGP_C_TYPE_QUERYVEHICLEENTRY, index); }
int SendEquipDlgReq374(int index) { return SendByte(PacketType::KELGP_C_TYPE_EQUIPDLG374, index); }

int SendEquipDlgReq375(int index, int count) {
    RequestRecord record = AfterWord(6);
    record.U8(uint8_t(index));
    record.U8(uint8_t(count));
    return SendRequest(PacketType::KELGP_C_TYPE_EQUIPDLG375, record);
}

int SendEquipDlgReq378(int index) { return SendByte(PacketType::KELGP_C_TYPE_EQUIPDLG378, index); }
int SendSlotDetailReq70(int list) { return SendSlotDetailRecord(PacketType::KELGP_C_TYPE_QUERYEQUIPSLOTDETAIL, list); }

int SendCancelStatusReq(int clientStatusId) {
    const int serverId = ServerStatusId(clientStatusId);
    // Tested before the cast below, which would turn -1 into 0xFFFFFFFF and send it as an id.
    if (serverId < 0) {
        ekReport(kLevelError, "无法转换特殊状态ID(%d)为服务器需要的ID", clientStatusId);
        return 0;
    }
    return SendWord32(PacketType::KELGP_C_TYPE_CANCELSTATUS, uint32_t(serverId));
}

int SendEquipDlgReq376() { return SendEmpty(PacketType::KELGP_C_TYPE_TIDYBAG); }
int SendReq384(uint32_t targetId) { return SendWord32(PacketType::KELGP_C_TYPE_ATTACK, targetId); }

int SendPetLearnSkillReq(int petIndex, int skillId) {
    RequestRecord record = AfterWord(7);
    record.U16(uint16_t(skillId));
    record.U8(uint8_t(petIndex));
    return SendRequest(PacketType::KELGP_C_TYPE_PETLEARNSKILL, record);
}

int SendPetBankReq417(int first, int slotA, int slotB, int second, int last) {
    RequestRecord record = AfterWord(8);
    // When both flags are set, first decides the operation but second still swaps the slots. With
    // first 0, slots 2 and 5, second 1 and last 0, the bytes are 2, 5, 2, 0.
    const uint8_t operation = first ? 3 : second ? 2 : 1;
    record.U8(operation);
    record.U8(uint8_t(second ? slotB : slotA));
    record.U8(uint8_t(second ? slotA : slotB));
    record.U8(last ? 1 : 0);
    return SendRequest(PacketType::KELGP_C_TYPE_PETBANK, record);
}

// Shares the packet type and length of SendPetBankReq417 but uses operation 4; the first slot byte
// is 0 and the last byte stays unwritten.
int SendPetBankTakeReq(int slot) {
    RequestRecord record = AfterWord(8);
    record.U8(4);
    record.U8(0);
    record.U8(uint8_t(slot));
    return SendRequest(PacketType::KELGP_C_TYPE_PETBANK, record);
}

int SendPetBankBuySlotReq() { return SendEmpty(PacketType::KELGP_C_TYPE_PETBANKBUYSLOT); }

int SendRepairReq(int position, int value) {
    RequestRecord record = AfterWord(8);
    record.U16(uint16_t(position));
    record.U16(uint16_t(value));
    return SendRequest(PacketType::KELGP_C_TYPE_REPAIR, record);
}

// Position 0xFFFF stands for everything, so a position of -1 with value 0 given to SendRepairReq
// would produce the same record.
int SendRepairAllReq() { return SendRepairReq(0xFFFF, 0); }

int SendEquipReq71(int sourceContainer, int sourceSlot, int destinationSlot, int destinationContainer) {
    if (sourceContainer == 0 && destinationContainer == 0)
        return 0;
    RequestRecord record = AfterWord(8);
    // Containers shrink to flags, 1 for the bag and 0 for anything else. Moving worn slot 3 to bag
    // slot 7 writes 0, 1, 3, 7.
    record.U8(sourceContainer == 0 ? 1 : 0);
    record.U8(destinationContainer == 0 ? 1 : 0);
    record.U8(uint8_t(sourceSlot));
    record.U8(uint8_t(destinationSlot));
    return SendRequest(PacketType::KELGP_C_TYPE_EQUIPMOVE, record);
}

// The target -1 goes out as four 0xFF bytes and means that no target was given.
int SendUseItemReq(int bagSlot) { return SendUseItem(bagSlot, -1); }
int SendUseItemOnReq(int bagSlot, int32_t targetId) { return SendUseItem(bagSlot, targetId); }
int SendItemReq76(int bagSlot) { return SendByte(PacketType::KELGP_C_TYPE_ITEM76, bagSlot); }
int SendDartReq154(uint32_t targetId) { return SendWord32(PacketType::KELGP_C_TYPE_DART, targetId); }
int SendReq387(uint32_t targetId) { return SendWord32(PacketType::KELGP_C_TYPE_ROB, targetId); }
