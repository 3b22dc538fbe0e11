/*
 * Plays the server's part when a client watches a battle. Free functions build the record bodies
 * byte by byte, with numbers low byte first, and the handlers installed in the Script queue them
 * on the Peer in the order the client is to read them. The handlers hold m_lock while they update
 * the request list, the leave count and the log lines, and the getters return copies under the
 * same lock, so a test may look on while the server runs.
 */
#include "tools/testserver/WatchScript.h"

#include <cstdio>

#include "client/shell/net/PacketTypes.h"

namespace testserver {
namespace {

void U8(std::string* s, uint8_t v) { s->push_back(char(v)); }
// Low byte first: 5 becomes 05 00 00 00.
void U32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(s, uint8_t(v >> (8 * i)));
}

// Bytes past the end count as zero instead of being read: at offset 4 of a 6-byte string only the
// two low bytes are filled.
uint32_t ReadU32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return v;
}

std::string TypeList(const std::vector<Record>& records) {
    std::string line;
    for (const Record& r : records) {
        char type[16];
        std::snprintf(type, sizeof type, " 0x%04X", unsigned(r.type));
        line += type;
    }
    return line;
}

}  // namespace

Record WatchAcceptRecord(uint32_t battleId) {
    std::string r(4, '\0');
    U32(&r, battleId);
    return {PacketType::KELGP_G_TYPE_WATCHBATTLE, r};
}

Record WatchSnapshotRecord(const std::vector<RoundFighter>& fighters, const std::vector<RoundPoint>& points,
                           int count) {
    // The entries and points are laid out as in a round state behind its
    // 48-byte head.
    RoundState state;
    state.fighters = fighters;
    state.points = points;
    const std::string round = FightRoundRecord(state).bytes;
    std::string r(4, '\0');
    // A count of 0 or more is written as given while the entries stay the same, so a test can
    // announce a number that does not match them. Just the low byte is kept.
    U8(&r, uint8_t(count < 0 ? fighters.size() : size_t(count)));
    U8(&r, 0);
    // Reusing the round state's builder keeps both layouts the same; only its head is cut off.
    r.append(round, 48, std::string::npos);
    return {PacketType::KELGP_G_TYPE_WATCHSNAPSHOT, r};
}

Record WatchRefusedRecord(uint32_t battleId, uint8_t reason) {
    std::string r(4, '\0');
    U32(&r, battleId);
    U8(&r, reason);
    return {PacketType::KELGP_G_TYPE_WATCHREFUSED, r};
}

Record WatcherListRecord(const std::vector<uint32_t>& ids, int count) {
    std::string r(4, '\0');
    // For ids {7, 9} and no count given, the record is 16 bytes: four zeros, 02, three zeros, then
    // the two ids.
    U8(&r, uint8_t(count < 0 ? ids.size() : size_t(count)));
    r.append(3, '\0');
    for (uint32_t id : ids) U32(&r, id);
    return {PacketType::KELGP_G_TYPE_WATCHERLIST, r};
}

Record WatcherJoinedRecord(uint32_t id) {
    std::string r(4, '\0');
    U32(&r, id);
    return {PacketType::KELGP_G_TYPE_WATCHERJOINED, r};
}

Record WatcherLeftRecord(uint32_t id) {
    // Joining and leaving share one body, so only the type differs.
    Record r = WatcherJoinedRecord(id);
    r.type = PacketType::KELGP_G_TYPE_WATCHERLEFT;
    return r;
}

std::vector<RoundFighter> WatchSettings::DefaultFighters() {
    RoundFighter player;
    player.kind = 0;
    player.pos = 3;
    player.npcId = int32_t(0xFFFFFFFF);
    player.name = "Duelist";
    RoundFighter monster;
    monster.kind = 1;
    monster.npcId = 1;
    monster.pos = 12;
    monster.name = "野狼";
    return {player, monster};
}

WatchScript::WatchScript(WatchSettings settings) : m_settings(std::move(settings)) {}

void WatchScript::Install(Script* script, LoginLog log) {
    m_log = std::move(log);
    // These assignments replace earlier answers for the same types. TestGameServer takes its
    // Script by value, so Install has to run before the server is constructed from it.
    script->answers[PacketType::KELGP_C_TYPE_WATCHFIGHT] = [this](Peer& peer, const Record& r) { OnWatch(peer, r); };
    script->answers[PacketType::KELGP_C_TYPE_LEAVEWATCH] = [this](Peer&, const Record& r) { OnLeave(r); };
    script->answers[kWatchCue] = [this](Peer& peer, const Record&) { OnCue(peer); };
}

void WatchScript::OnWatch(Peer& peer, const Record& request) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The id is noted before the check, so a malformed request is also listed, with missing bytes
    // read as zero.
    const uint32_t player = ReadU32(request.bytes, 4);
    m_requests.push_back(player);
    // A bad request only leaves a line in the log; it is answered like a good one.
    if (request.bytes.size() != 8 || ReadU32(request.bytes, 0) != 0)
        Log("bad watch request of " + std::to_string(request.bytes.size()) + " bytes");
    const WatchSettings& s = m_settings;
    std::vector<Record> burst;
    if (s.refusal) {
        // The refusal reaches the battle the acceptance opened.
        burst = {WatchAcceptRecord(s.battleId), WatchRefusedRecord(s.battleId, s.refusal)};
    } else {
        burst = {WatchAcceptRecord(s.battleId), WatchSnapshotRecord(s.fighters, s.points)};
        // Without watchers no list is sent at all, rather than an empty one.
        if (!s.watchers.empty())
            burst.push_back(WatcherListRecord(s.watchers));
        for (uint32_t id : s.joined) burst.push_back(WatcherJoinedRecord(id));
        for (uint32_t id : s.left) burst.push_back(WatcherLeftRecord(id));
    }
    // Sending only queues, so the burst leaves in one flush and the acceptance stays ahead of what
    // depends on it.
    for (const Record& r : burst) peer.Send(r.type, r.bytes);
    Log("watch " + std::to_string(player) + ":" + TypeList(burst));
}

void WatchScript::OnLeave(const Record& request) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Malformed stop requests count too, and none gets a reply.
    ++m_nLeaves;
    if (request.bytes != std::string(4, '\0'))
        Log("bad stop request of " + std::to_string(request.bytes.size()) + " bytes");
    else
        Log("stopped watching");
}

void WatchScript::OnCue(Peer& peer) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The settings are not changed or used up, so a repeated cue sends the same records again.
    for (const Record& r : m_settings.onCue) peer.Send(r.type, r.bytes);
    Log("cue:" + TypeList(m_settings.onCue));
}

// Callers hold m_lock already. The log function runs under it as well, so it must not call
// Requests, Leaves or Lines of this object: the mutex is not recursive and the call would block.
void WatchScript::Log(const std::string& line) {
    m_lines.push_back(line);
    if (m_log)
        m_log(line);
}

std::vector<uint32_t> WatchScript::Requests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

int WatchScript::Leaves() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nLeaves;
}

std::vector<std::string> WatchScript::Lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

}  // namespace testserver
