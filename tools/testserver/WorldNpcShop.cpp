// The test server's NPC: a talk page for the talk request, the money and
// the buying shop for the first answer, the trade's result and the bought
// items for a purchase of the sample folder's shop list. Every request is
// logged with its bytes in hex.
#include <cstdio>
#include <set>

#include "tools/tabledata/TableWriter.h"
#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

namespace {

constexpr uint32_t kShopMoney = 5000;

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
        // {0, NPC id, n, direction, 2 zero, n x {goods index, count}}: a
        // purchase of the sample shop's goods.
        const std::string& b = r.bytes;
        const size_t n = b.size() >= 12 ? uint8_t(b[8]) : 0;
        if (b.size() < 12 || n == 0 || b.size() != 12 + 2 * n || b[9] != 0) {
            Log("bad shop trade (" + std::to_string(b.size()) + " bytes)");
            return;
        }
        const std::vector<tabledata::ShopGoods>& goods = tabledata::SampleShopGoods();
        std::set<uint16_t> used;
        for (const WorldItem& item : m_settings.bag) used.insert(item.slot);
        for (const WorldItem& item : m_bought) used.insert(item.slot);
        std::vector<WorldItem> items;
        uint32_t total = 0;
        uint16_t slot = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t index = uint8_t(b[12 + 2 * k]), count = uint8_t(b[13 + 2 * k]);
            if (index >= goods.size() || count == 0) {
                Log("bad shop trade entry " + std::to_string(k));
                return;
            }
            total += uint32_t(goods[index].price) * uint32_t(count);
            while (used.count(slot)) ++slot;
            WorldItem item;
            item.id = uint32_t(goods[index].item);
            item.slot = slot;
            item.count = uint16_t(count);
            used.insert(slot);
            items.push_back(item);
        }
        std::string result(4, '\0');
        Put32(&result, uint32_t(-int64_t(total)));
        result += std::string(4, '\0');  // 0: done
        peer.Send(PacketType::KELGP_G_TYPE_NPCSHOPRESULT, result);
        // The bought items in the first free bag slots.
        Record entry = BagRecord(m_settings.bagCapacity, items);
        entry.bytes[8] = 0;  // the entries only, the bag kept
        peer.Send(entry.type, entry.bytes);
        m_bought.insert(m_bought.end(), items.begin(), items.end());
        Log("sold " + std::to_string(items.size()) + " entries for " + std::to_string(total));
    };
    script->answers[PacketType::KELGP_C_TYPE_NPCSHOPCLOSE] = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("shop close " + Hex(r.bytes));
    };
}

}  // namespace testserver
