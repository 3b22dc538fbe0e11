// The test server's side of the property dialog and of inspecting a
// player: free points come with the bag, spending them is confirmed, and
// the description request naming kTradePartner brings his level and his
// worn sword.

#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

namespace {

// {u32 0, five attributes, the free points}.
Record FreePointsRecord() {
    std::string r;
    Put32(&r, 0);
    for (int a = 0; a < 5; ++a) Put16(&r, kPropertyAttribute);
    Put16(&r, kPropertyFreePoints);
    return {PacketType::KELGP_G_TYPE_FREEPOINTS, r};
}

}  // namespace

Record InspectedPlayerRecord() {
    // {u32 0, u32 id, two kept words, u16 level, u8 profession, u8 n}, then
    // {i32 item, u32 value, u8 position, u8 count, u8 properties, pad}.
    std::string r;
    Put32(&r, 0);
    Put32(&r, kTradePartner);
    Put32(&r, 0);
    Put32(&r, 0);
    Put16(&r, kInspectedLevel);
    r.push_back(char(1));
    r.push_back(char(1));
    Put32(&r, kTradePartnerItem);
    Put32(&r, 0);
    r += std::string("\x00\x01\x00\x00", 4);
    return {PacketType::KELGP_G_TYPE_PLAYERDESCRIPTION, r};
}

void WorldScript::InstallProperty(Script* script) {
    const Record points = FreePointsRecord();
    const auto bagAnswer = script->answers[PacketType::KELGP_C_TYPE_QUERYBAG];
    script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bagAnswer, points](Peer& peer, const Record& r) {
        bagAnswer(peer, r);
        std::lock_guard<std::mutex> guard(m_lock);
        peer.Send(points.type, points.bytes);
        Log("sent the free points");
    };
    script->answers[PacketType::KELGP_C_TYPE_SPENDPOINTS] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("points " + Hex(r.bytes));
        // The confirmation repeats what was spent, after the same word.
        if (r.bytes.size() == 14)
            peer.Send(PacketType::KELGP_G_TYPE_POINTSSPENT, r.bytes);
    };
    const Record inspected = InspectedPlayerRecord();
    script->answers[PacketType::KELGP_C_TYPE_DESCRIPTION] = [this, inspected](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("description " + Hex(r.bytes));
        if (r.bytes.size() == 8 && Get32(r.bytes, 4) == kTradePartner)
            peer.Send(inspected.type, inspected.bytes);
    };
}

}  // namespace testserver
