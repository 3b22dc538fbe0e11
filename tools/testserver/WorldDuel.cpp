// The test server's duel partner: a challenge naming him opens the duel's
// preparation with the own player (kDuelChallenger) on the first side and him on the
// second; leaving it closes the duel and brings the hall of fame's wealth
// ranking.

#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

namespace {

constexpr uint16_t kChallenge = 144, kLeave = 153;
constexpr uint16_t kDuelStartType = 0x4220, kDuelClosedType = 0x4757, kStatisticsType = 0x4400;

// {u32 id, u16 level, u8 profession, 16 name bytes, 1 pad}.
void PutSide(std::string* r, uint32_t id, uint16_t level, const std::string& name) {
    Put32(r, id);
    Put16(r, level);
    r->push_back(char(1));
    *r += (name + std::string(16, '\0')).substr(0, 16);
    r->push_back('\0');
}

// {u32 0, u32 1, u32 1, the own player's row, Bob's row}.
std::string DuelStart() {
    std::string r;
    Put32(&r, 0);
    Put32(&r, 1);
    Put32(&r, 1);
    PutSide(&r, kDuelChallenger, 1, "Hero1");
    PutSide(&r, kTradePartner, 12, "Bob");
    return r;
}

// Kind 2 (wealth), two entries of {u32 money, u8 level, u8 profession,
// char[18] name}.
std::string WealthRanking() {
    std::string r = {char(2), char(2), 0, 0};
    const struct {
        uint32_t money;
        uint8_t level;
        const char* name;
    } rows[] = {{987654, 60, "Bob"}, {1234, 1, "Hero1"}};
    for (const auto& row : rows) {
        Put32(&r, row.money);
        r.push_back(char(row.level));
        r.push_back(char(1));
        r += (std::string(row.name) + std::string(18, '\0')).substr(0, 18);
    }
    return r;
}

}  // namespace

void WorldScript::InstallDuel(Script* script) {
    script->answers[kChallenge] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("duel request " + Hex(r.bytes));
        peer.Send(kDuelStartType, DuelStart());
    };
    script->answers[kLeave] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("duel left " + Hex(r.bytes));
        peer.Send(kDuelClosedType, std::string(4, '\0'));
        peer.Send(kStatisticsType, WealthRanking());
    };
}

}  // namespace testserver
