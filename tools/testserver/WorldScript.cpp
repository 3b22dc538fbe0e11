#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/WorldScript.h"

#include <algorithm>

namespace testserver {

namespace {

uint32_t ReadU32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
    return v;
}

}  // namespace

std::vector<ShownNpc> StartNpcs() {
    // "村长" (the village head) and "杂货商" (the grocer), left of the start.
    return {{20001, 0, "\xB4\xE5\xB3\xA4", {{330, 380}}}, {20002, 0, "\xD4\xD3\xBB\xF5\xC9\xCC", {{330, 440}}}};
}

WorldScript::WorldScript(WorldSettings settings) : m_settings(std::move(settings)) {}

void WorldScript::Install(Script* script, LoginLog log) {
    m_log = std::move(log);
    script->answers[PacketType::KELGP_C_TYPE_TEAMREPORT] = [this](Peer& peer, const Record& r) { OnReport(peer, r); };
    const struct {
        uint16_t request;
        Record answer;
    } data[] = {
        {PacketType::KELGP_C_TYPE_QUERYBAG, BagRecord(m_settings.bagCapacity, m_settings.bag)},
        {PacketType::KELGP_C_TYPE_QUERYEQUIPMENT, EquipmentRecord(m_settings.equipment)},
        {PacketType::KELGP_C_TYPE_QUERYSKILLLEVELS,
         m_settings.skills.empty() ? EmptyListRecord(PacketType::KELGP_G_TYPE_SKILLLEVELS)
                                   : LevelsRecord(PacketType::KELGP_G_TYPE_SKILLLEVELS, m_settings.skills)},
        {PacketType::KELGP_C_TYPE_QUERYMAGICLEVELS, EmptyListRecord(PacketType::KELGP_G_TYPE_MAGICLEVELS)},
        {PacketType::KELGP_C_TYPE_QUERYTASKLIST, EmptyListRecord(PacketType::KELGP_G_TYPE_TASKLIST)},
        {PacketType::KELGP_C_TYPE_QUERYRECIPES, EmptyListRecord(PacketType::KELGP_G_TYPE_RECIPELIST)},
        {PacketType::KELGP_C_TYPE_QUERYSHORTCUTLAYOUT, ShortcutLayoutRecord(m_settings.shortcuts)},
    };
    for (const auto& d : data) {
        const uint16_t request = d.request;
        const Record answer = d.answer;
        script->answers[request] = [this, request, answer](Peer& peer, const Record&) { Answer(peer, request, answer); };
    }
    if (!m_settings.npcs.empty()) {
        const Record bag = data[0].answer;
        const Record npcs = NpcStateRecord(m_settings.npcs);
        script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bag, npcs](Peer& peer, const Record&) {
            Answer(peer, PacketType::KELGP_C_TYPE_QUERYBAG, bag);
            std::lock_guard<std::mutex> guard(m_lock);
            peer.Send(npcs.type, npcs.bytes);
            Log("sent the NPCs of map 1");
        };
    }
    if (m_settings.teamLeader)
        script->answers[PacketType::KELGP_C_TYPE_TEAMINVITE] = [this](Peer& peer, const Record& r) { OnTeamRequest(peer, r); };
    if (m_settings.chatSpeaker)
        script->answers[PacketType::KELGP_C_TYPE_SAY] = [this](Peer& peer, const Record& r) { OnAreaChat(peer, r); };
    if (!m_settings.npcs.empty() && m_settings.npcShop)
        InstallNpcShop(script);
    if (m_settings.trade)
        m_settings.players.push_back(TradePartner());
    if (!m_settings.players.empty()) {
        const Record players = CostarRecord(m_settings.players);
        const auto bagAnswer = script->answers[PacketType::KELGP_C_TYPE_QUERYBAG];
        script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bagAnswer, players](Peer& peer, const Record& r) {
            bagAnswer(peer, r);
            std::lock_guard<std::mutex> guard(m_lock);
            peer.Send(players.type, players.bytes);
            Log("sent the players of map 1");
        };
    }
    if (m_settings.trade)
        InstallTrade(script);
    if (m_settings.accountServer)
        InstallAccountServer(script);
    script->answers[PacketType::KELGP_C_TYPE_SHORTCUTLAYOUT] = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("layout " + r.bytes);
    };
}

void WorldScript::Answer(Peer& peer, uint16_t request, const Record& answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    peer.Send(answer.type, answer.bytes);
    Log("answered " + std::to_string(request));
}

void WorldScript::Log(const std::string& line) {
    m_lines.push_back(line);
    if (m_log)
        m_log(line);
}

void WorldScript::OnReport(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<MovingPlayer> members;
    std::string why;
    if (!ParseTeamReport(record.bytes, &members, &why)) {
        Log("bad team report (" + std::to_string(record.bytes.size()) + " bytes): " + why);
        peer.Close();
        return;
    }
    m_reports.push_back(members);
    std::string line = "team report " + std::to_string(m_reports.size()) + ":";
    for (const MovingPlayer& m : members) {
        line += " " + std::to_string(m.id);
        for (const Waypoint& w : m.waypoints) line += " (" + std::to_string(w.x) + "," + std::to_string(w.y) + ")";
    }
    Log(line);
    for (const WorldStep& step : m_settings.steps) {
        if (step.afterReports != m_reports.size())
            continue;
        for (const Record& r : step.send) {
            peer.Send(r.type, r.bytes);
            char head[48];
            std::snprintf(head, sizeof head, "sent 0x%04X", unsigned(r.type));
            Log(head);
        }
        if (step.close) {
            Log("closing the connection");
            peer.Close();
        }
    }
}

// {u32 0, u32 0, u16 length with the NUL, u16 0, text}.
void WorldScript::OnAreaChat(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string& b = record.bytes;
    const size_t length = b.size() >= 12 ? size_t(uint8_t(b[8])) | size_t(uint8_t(b[9])) << 8 : 0;
    if (b.size() < 12 || length == 0 || b.size() != 12 + length || b.back() != '\0') {
        Log("bad area line (" + std::to_string(b.size()) + " bytes)");
        return;
    }
    const std::string text = b.substr(12, length - 1);
    Log("said " + text);
    const Record echo = SayRecord(m_settings.chatSpeaker, text);
    peer.Send(echo.type, echo.bytes);
}

// 0x4705 {+4 leader, +8 member, HP, max HP, MP, max MP, +28 u16 level,
// +30 u16 profession, +32 char[32] name}.
void WorldScript::OnTeamRequest(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string& b = record.bytes;
    Log("team request " + std::to_string(b.size() >= 4 ? ReadU32(b, 0) : 0) + " (" + std::to_string(b.size()) +
        " bytes)");
    if (b.size() < 4)
        return;
    const uint32_t target = ReadU32(b, 0);
    std::string name;
    for (const ShownPlayer& p : m_settings.teamJoiners)
        if (p.id == target)
            name = p.name;
    std::string joined(64, '\0');
    auto put = [&joined](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) joined[at + size_t(i)] = char(v >> (8 * i));
    };
    put(4, m_settings.teamLeader, 4);
    put(8, target, 4);
    put(12, 80, 4), put(16, 100, 4), put(20, 40, 4), put(24, 50, 4);
    put(28, 12, 2), put(30, 20, 2);
    joined.replace(32, std::min<size_t>(name.size(), 31), name.substr(0, 31));
    peer.Send(PacketType::KELGP_G_TYPE_TEAMJOINED, joined);
    Log("sent 0x4705");
}

std::vector<std::vector<MovingPlayer>> WorldScript::Reports() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_reports;
}

std::vector<std::string> WorldScript::Lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

}  // namespace testserver
