// The test server's stalls: the own player's stall, which sells one piece
// of what is put on at once, and the stall of player kStallOwner near the
// start, who sells two goods.

#include "client/shell/net/PacketTypes.h"
#include "tools/tabledata/TableWriter.h"
#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

namespace {

// {player, one byte, the stall name and its end}.
std::string BegunRecord(uint32_t player, const std::string& name) {
    std::string r;
    Put32(&r, player);
    r += '\0';
    r += name;
    r += '\0';
    return r;
}

// A goods record: item, value, price, key, then slot and count (0x40DA)
// or count and slot (0x40DB), no properties.
std::string Goods(uint32_t item, uint32_t key, int first, int second) {
    std::string r;
    Put32(&r, item);
    Put32(&r, 0);
    Put32(&r, kStallGoodsPrice);
    Put32(&r, key);
    r += char(first);
    r += char(second);
    r += std::string(2, '\0');
    return r;
}

}  // namespace

ShownPlayer StallOwner() {
    ShownPlayer cid;
    cid.id = kStallOwner;
    cid.x = 440;
    cid.y = 380;
    cid.name = "Cid";
    cid.flags = 0x2;  // his stall is open
    return cid;
}

Record StallEffectRecord() {
    std::string r(4, '\0');
    Put32(&r, 600000);
    r += char(1);
    r += std::string(3, '\0');
    return {PacketType::KELGP_G_TYPE_EFFECT1008OR1009, r};
}

void WorldScript::InstallStall(Script* script) {
    // With the bag: the stall effect and the open stall of the owner.
    const auto bagAnswer = script->answers[PacketType::KELGP_C_TYPE_QUERYBAG];
    script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bagAnswer](Peer& peer, const Record& r) {
        bagAnswer(peer, r);
        std::lock_guard<std::mutex> guard(m_lock);
        const Record effect = StallEffectRecord();
        peer.Send(effect.type, effect.bytes);
        peer.Send(PacketType::KELGP_G_TYPE_STALLBEGUN, BegunRecord(kStallOwner, "Cid's"));
        Log("sent the stall effect and the stall of " + std::to_string(kStallOwner));
    };
    script->answers[PacketType::KELGP_C_TYPE_BEGINSTALL] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("stall open " + Hex(r.bytes));
        const size_t n = r.bytes.size() >= 6 ? uint8_t(r.bytes[4]) : 0;
        if (n < 2 || r.bytes.size() != 5 + n)
            return;
        peer.Send(PacketType::KELGP_G_TYPE_STALLBEGUN, BegunRecord(m_settings.ownId, r.bytes.substr(5, n - 1)));
    };
    script->answers[PacketType::KELGP_C_TYPE_ENDSTALL] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("stall end " + Hex(r.bytes));
        std::string over;
        Put32(&over, m_settings.ownId);
        peer.Send(PacketType::KELGP_G_TYPE_STALLOVER, over);
    };
    script->answers[PacketType::KELGP_C_TYPE_PUTONSTALL] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("stall put on " + Hex(r.bytes));
        if (r.bytes.size() != 12)
            return;
        peer.Send(PacketType::KELGP_G_TYPE_STALLPUTON, r.bytes);
        // One piece sold: {0, money, count 1, stall slot, bag index}.
        std::string sold(4, '\0');
        Put32(&sold, kStallSaleMoney);
        sold += char(1);
        sold += r.bytes[11];
        sold += r.bytes[10];
        peer.Send(PacketType::KELGP_G_TYPE_STALLSOLD, sold);
    };
    script->answers[PacketType::KELGP_C_TYPE_QUERYSTALL] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("stall query " + Hex(r.bytes));
        if (r.bytes.size() != 8 || Get32(r.bytes, 4) != kStallOwner)
            return;
        std::string contents(8, '\0');
        contents += char(2);
        contents += std::string(3, '\0');
        contents += Goods(tabledata::kRepairMaterialItem, kStallGoodsKey, 0, 3);
        contents += Goods(tabledata::kSampleArmourItem, kStallGoodsKey + 1, 6, 1);
        peer.Send(PacketType::KELGP_G_TYPE_STALLCONTENTS, contents);
    };
    script->answers[PacketType::KELGP_C_TYPE_BUYFROMSTALL] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("stall buy " + Hex(r.bytes));
        if (r.bytes.size() != 14)
            return;
        // Bought: {0, result 0, 3 zero, the money change, slot, count}.
        const uint8_t count = uint8_t(r.bytes[12]), slot = uint8_t(r.bytes[13]);
        std::string result(8, '\0');
        Put32(&result, uint32_t(-int32_t(kStallGoodsPrice * count)));
        result += char(slot);
        result += char(count);
        peer.Send(PacketType::KELGP_G_TYPE_STALLBUYRESULT, result);
    };
}

}  // namespace testserver
