// The test server's NPC: a talk page for the talk request, the money and
// the buying shop for the first answer, the trade's result and the bought
// item for a purchase. Every request is logged with its bytes in hex.
#include <cstdio>

#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

namespace {

constexpr uint32_t kShopMoney = 1000;
constexpr int kShopPrice = 500, kShopItem = 1001;

void Put16(std::string* r, uint16_t v) {
    r->push_back(char(v & 0xFF));
    r->push_back(char(v >> 8));
}
void Put32(std::string* r, uint32_t v) {
    Put16(r, uint16_t(v & 0xFFFF));
    Put16(r, uint16_t(v >> 16));
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// Words and two answers, each {u16 length with its zero, text} padded so
// the next begins (length + 5) & ~3 bytes on.
Record TalkPage() {
    std::string r(4, '\0');
    r += char(1);
    r += char(3);
    r += std::string(2, '\0');
    for (const char* text : {"\xC4\xE3\xBA\xC3", "\xC2\xF2\xB6\xAB\xCE\xF7", "\xD4\xD9\xBC\xFB"}) {
        const size_t start = r.size(), length = std::string(text).size() + 1;
        Put16(&r, uint16_t(length));
        r += text;
        r += '\0';
        r.resize(start + ((length + 5) & ~size_t(3)), '\0');
    }
    return {PacketType::KELGP_G_TYPE_NPCTEXT, r};
}

}  // namespace

void WorldScript::InstallNpcShop(Script* script) {
    script->answers[PacketType::KELGP_C_TYPE_TALK] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("talk " + Hex(r.bytes));
        const Record page = TalkPage();
        peer.Send(page.type, page.bytes);
    };
    script->answers[PacketType::KELGP_C_TYPE_ANSWER] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("npc answer " + Hex(r.bytes));
        if (r.bytes.size() != 8 || r.bytes[4] != 1)
            return;
        std::string money(4, '\0');
        Put32(&money, kShopMoney);
        peer.Send(PacketType::KELGP_G_TYPE_MONEY, money);
        std::string shop(4, '\0');
        shop += char(0);  // buying
        shop += char(1);  // shop list 1
        shop += std::string(2, '\0');
        peer.Send(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, shop);
    };
    script->answers[PacketType::KELGP_C_TYPE_NPCSHOPTRADE] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("shop trade " + Hex(r.bytes));
        if (r.bytes.size() < 14 || r.bytes[9] != 0)
            return;
        const int count = (unsigned char)(r.bytes[13]);
        std::string result(4, '\0');
        Put32(&result, uint32_t(-kShopPrice * count));
        result += std::string(4, '\0');  // 0: done
        peer.Send(PacketType::KELGP_G_TYPE_NPCSHOPRESULT, result);
        // The bought item in the first slot after the bag's own.
        WorldItem item;
        item.id = kShopItem;
        item.slot = uint16_t(m_settings.bag.size());
        item.count = uint16_t(count);
        Record entry = BagRecord(m_settings.bagCapacity, {item});
        entry.bytes[8] = 0;  // one entry, the bag kept
        peer.Send(entry.type, entry.bytes);
    };
    script->answers[PacketType::KELGP_C_TYPE_NPCSHOPCLOSE] = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("shop close " + Hex(r.bytes));
    };
}

}  // namespace testserver
