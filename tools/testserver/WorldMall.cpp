// The test server's item mall and bank: a page of swords for any page
// asked, each purchase answered and followed by the bank's contents.

#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

namespace {

// 0x4301: {0, count, category, currency, mode 3, goods of 20 bytes}.
std::string PageRecord(uint8_t category, uint8_t currency) {
    std::string r;
    Put32(&r, 0);
    r += char(kMallGoods);
    r += char(category);
    // Category and currency are just repeated from the request; the goods below are the same for
    // every page.
    r += char(currency);
    r += char(3);
    for (int i = 0; i < kMallGoods; ++i) {
        Put32(&r, kTradePartnerItem);
        Put32(&r, 0);
        Put32(&r, kMallPrice);
        Put32(&r, kMallPrice * 2);
        // The position in the page serves as the goods' index, which a purchase sends back.
        Put16(&r, uint16_t(i));
        r += char(1);
        r += char(0);
    }
    return r;
}

// 0x40C5: {0, money, count, 3 bytes, entries of 16 bytes}.
std::string BankRecord() {
    std::string r;
    Put32(&r, 0);
    Put32(&r, uint32_t(kBankMoney));
    r += char(2);
    r += std::string(3, '\0');
    // Two entries in slots 0 and 1, matching the count above. The contents are fixed and do not
    // depend on what was bought.
    for (uint16_t slot = 0; slot < 2; ++slot) {
        Put32(&r, kTradePartnerItem);
        Put32(&r, 0);
        Put16(&r, slot);
        Put16(&r, 1);
        r += std::string(4, '\0');
    }
    return r;
}

}  // namespace

void WorldScript::InstallMall(Script* script) {
    // The bag and purchase answers share this one balance, so a bag query after a purchase reports
    // what is left. It is a pointer into this object, which must outlive the installed answers.
    int32_t* gold = &m_nMallGold;
    // Copied before the entry is replaced; otherwise the new answer would find itself in the map.
    // The bag's answer must already be there, since it is called unchecked.
    const auto bagAnswer = script->answers[PacketType::KELGP_C_TYPE_QUERYBAG];
    script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bagAnswer, gold](Peer& peer, const Record& r) {
        // Called before locking, because a wrapped answer may take the same non-recursive lock.
        // The balances thus follow the bag.
        bagAnswer(peer, r);
        std::lock_guard<std::mutex> guard(m_lock);
        std::string balances;
        Put32(&balances, 0);
        Put32(&balances, uint32_t(*gold));
        Put32(&balances, uint32_t(kMallSilver));
        peer.Send(PacketType::KELGP_G_TYPE_GOLDSILVER, balances);
        Log("sent 0x4300");
    };
    script->answers[PacketType::KELGP_C_TYPE_MALLPAGE] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("mall page " + Hex(r.bytes));
        // The length check comes before bytes 4 and 5 are read; any other size is logged and left
        // unanswered.
        if (r.bytes.size() != 6)
            return;
        peer.Send(PacketType::KELGP_G_TYPE_MALLPAGE, PageRecord(uint8_t(r.bytes[4]), uint8_t(r.bytes[5])));
        Log("sent 0x4301");
    };
    script->answers[PacketType::KELGP_C_TYPE_MALLBUY] = [this, gold](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("mall buy " + Hex(r.bytes));
        if (r.bytes.size() != 14 || r.bytes[13] != 1)
            return;
        // Low byte first, each taken as unsigned so that values from 0x80 up do not turn negative:
        // 2C 01 gives 44 + 256 = 300.
        const int count = uint8_t(r.bytes[8]) | uint8_t(r.bytes[9]) << 8;
        *gold -= kMallPrice * count;
        std::string result;
        Put32(&result, 0);
        result += std::string(4, '\0');  // result 0
        Put32(&result, uint32_t(*gold));
        // The index and the two bytes after it are copied as they came, so they keep the request's
        // byte order.
        result += r.bytes.substr(10, 2);  // the goods' index
        result += r.bytes.substr(12, 2);  // category, currency
        result += std::string(4, '\0');   // no bag slots
        peer.Send(PacketType::KELGP_G_TYPE_MALLBUYRESULT, result);
        // Sent behind the result, so the client learns of the purchase before it gets the bank's
        // contents.
        peer.Send(PacketType::KELGP_G_TYPE_BANKCONTENTS, BankRecord());
        Log("sent 0x4302 and 0x40C5");
    };
    // Both types are only logged. The type is captured by value, so each answer keeps its own
    // after the loop has ended.
    for (uint16_t type : {uint16_t(PacketType::KELGP_C_TYPE_BANKMOVE), uint16_t(PacketType::KELGP_C_TYPE_BANKCLOSE)})
        script->answers[type] = [this, type](Peer&, const Record& r) {
            std::lock_guard<std::mutex> guard(m_lock);
            Log((type == PacketType::KELGP_C_TYPE_BANKMOVE ? "bank move " : "bank close ") + Hex(r.bytes));
        };
}

}  // namespace testserver
