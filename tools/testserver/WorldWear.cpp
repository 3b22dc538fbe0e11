// The test server's wearing of a bag item and the greeting said near the
// player as he enters.
#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

namespace {

constexpr uint32_t kEmptySlot = 0xFFFFFFFF;
constexpr uint8_t kOpenPosition = 0xFF;

}  // namespace

std::string WearLine(uint16_t bagSlot, uint16_t position) {
    return "wear " + std::to_string(bagSlot) + " at " + std::to_string(position);
}

// 71 {u32 0, u8 from the equipment, u8 to the equipment, u8 from, u8 to}.
void WorldScript::InstallWear(Script* script) {
    script->answers[PacketType::KELGP_C_TYPE_EQUIPMOVE] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        const std::string& b = r.bytes;
        if (b.size() != 8 || b[4] != 0 || b[5] != 1) {
            Log("equipment move " + Hex(b));
            return;
        }
        const uint16_t from = uint8_t(b[6]);
        const uint16_t to = uint8_t(b[7]) == kOpenPosition ? 0 : uint8_t(b[7]);
        const WorldItem* item = nullptr;
        for (const WorldItem& i : m_settings.bag)
            if (i.slot == from)
                item = &i;
        if (!item) {
            Log("equipment move from the empty bag slot " + std::to_string(from));
            return;
        }
        Log(WearLine(from, to));
        // 0x404C {4 bytes, u8 bag entries, u8 equipment entries, 2 bytes,
        // entries {id, durability, u16 slot, u16 count}}.
        std::string lists(4, '\0');
        lists += char(1);
        lists += char(1);
        lists += std::string(2, '\0');
        Put32(&lists, kEmptySlot);
        Put32(&lists, 0);
        Put16(&lists, from);
        Put16(&lists, 0);
        Put32(&lists, item->id);
        Put32(&lists, item->durability);
        Put16(&lists, to);
        Put16(&lists, 1);
        peer.Send(PacketType::KELGP_G_TYPE_SLOTLISTS, lists);
    };
}

void WorldScript::InstallGreeting(Script* script) {
    const Record greeting = SayRecord(m_settings.chatSpeaker, m_settings.greeting);
    const auto bagAnswer = script->answers[PacketType::KELGP_C_TYPE_QUERYBAG];
    script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bagAnswer, greeting](Peer& peer, const Record& r) {
        bagAnswer(peer, r);
        std::lock_guard<std::mutex> guard(m_lock);
        peer.Send(greeting.type, greeting.bytes);
        Log("said the greeting");
    };
}

}  // namespace testserver
