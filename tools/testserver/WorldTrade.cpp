// The test server's trade partner: he stands near the start of map 1,
// answers a trade request naming him with the trade's opening and his
// offer, locks and confirms once the client's offer comes, completes the
// trade on the client's confirmation and then asks for another trade.
#include <memory>

#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

namespace {

constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;

// {money, 0 blocks, 1 item, 2 zero, {item, 0, 1 piece, no properties, 0}}.
std::string PartnerOffer() {
    std::string r;
    Put32(&r, kTradePartnerMoney);
    r += char(0);
    r += char(1);
    r += std::string(2, '\0');
    Put32(&r, kTradePartnerItem);
    Put32(&r, 0);
    Put16(&r, 1);
    r += std::string(2, '\0');
    return r;
}

}  // namespace

ShownPlayer TradePartner() {
    ShownPlayer bob;
    bob.id = kTradePartner;
    bob.x = 400;
    bob.y = 430;
    bob.name = "Bob";
    return bob;
}

Record TradeRequestRecord() {
    std::string r;
    Put32(&r, 1);
    Put32(&r, kTradePartner);
    r += "Bob";
    r += '\0';
    return {PacketType::KELGP_G_TYPE_TRADEREQUEST, r};
}

void WorldScript::InstallTrade(Script* script) {
    // The bag slots the client offered, by the offer's entries.
    auto offered = std::make_shared<std::vector<uint32_t>>();
    script->answers[PacketType::KELGP_C_TYPE_TRADEINVITE] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("trade request " + Hex(r.bytes));
        if (r.bytes.size() != 25 || Get32(r.bytes, 0) != kTradePartner)
            return;
        std::string start(4, '\0');
        Put32(&start, kTradePartner);
        peer.Send(PacketType::KELGP_G_TYPE_TRADESTART, start);
        peer.Send(PacketType::KELGP_G_TYPE_TRADEOFFER, PartnerOffer());
    };
    script->answers[PacketType::KELGP_C_TYPE_TRADEOFFER] = [this, offered](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("trade offer " + Hex(r.bytes));
        const size_t n = r.bytes.size() >= 12 ? uint8_t(r.bytes[8]) : 0;
        if (r.bytes.size() != 12 + 8 * n)
            return;
        offered->clear();
        for (size_t k = 0; k < n; ++k) offered->push_back(Get32(r.bytes, 12 + 8 * k));
        peer.Send(PacketType::KELGP_G_TYPE_TRADELOCKED, std::string(4, '\0'));
        peer.Send(PacketType::KELGP_G_TYPE_TRADECONFIRMED, std::string(4, '\0'));
    };
    script->answers[PacketType::KELGP_C_TYPE_TRADECONFIRM] = [this, offered](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("trade confirm " + Hex(r.bytes));
        peer.Send(PacketType::KELGP_G_TYPE_TRADECOMPLETE, std::string(4, '\0'));
        // The offered slots freed, the partner's item in its slot.
        std::string lists(4, '\0');
        lists += char(offered->size() + 1);
        lists += char(0);
        lists += std::string(2, '\0');
        for (uint32_t slot : *offered) {
            Put32(&lists, kEmptySlot);
            Put32(&lists, 0);
            Put16(&lists, uint16_t(slot));
            Put16(&lists, 0);
        }
        Put32(&lists, kTradePartnerItem);
        Put32(&lists, 0);
        Put16(&lists, kTradeArrivalSlot);
        Put16(&lists, 1);
        peer.Send(PacketType::KELGP_G_TYPE_SLOTLISTS, lists);
        const Record again = TradeRequestRecord();
        peer.Send(again.type, again.bytes);
    };
    for (const auto& noted : {std::pair<uint16_t, const char*>{PacketType::KELGP_C_TYPE_TRADEACCEPT, "trade accepted "},
                              {PacketType::KELGP_C_TYPE_TRADEREFUSE, "trade refused "},
                              {PacketType::KELGP_C_TYPE_TRADEWITHDRAW, "trade withdrawn "},
                              {PacketType::KELGP_C_TYPE_TRADECANCEL, "trade cancelled "}}) {
        const std::string what = noted.second;
        script->answers[noted.first] = [this, what](Peer&, const Record& r) {
            std::lock_guard<std::mutex> guard(m_lock);
            Log(what + Hex(r.bytes));
        };
    }
}

}  // namespace testserver
