#include "tools/testserver/WorldScript.h"

namespace testserver {

std::vector<ShownNpc> StartNpcs() {
    // "村长" (the village head) and "杂货商" (the grocer), left of the start.
    return {{20001, 0, "\xB4\xE5\xB3\xA4", {{330, 380}}}, {20002, 0, "\xD4\xD3\xBB\xF5\xC9\xCC", {{330, 440}}}};
}

WorldScript::WorldScript(WorldSettings settings) : m_settings(std::move(settings)) {}

void WorldScript::Install(Script* script, LoginLog log) {
    m_log = std::move(log);
    script->answers[kTeamReportRequest] = [this](Peer& peer, const Record& r) { OnReport(peer, r); };
    const struct {
        uint16_t request;
        Record answer;
    } data[] = {
        {kBagRequest, BagRecord(m_settings.bagCapacity, m_settings.bag)},
        {kEquipmentRequest, EquipmentRecord(m_settings.equipment)},
        {kSkillLevelsRequest, m_settings.skills.empty() ? EmptyListRecord(kSkillLevelsRecordType)
                                                        : LevelsRecord(kSkillLevelsRecordType, m_settings.skills)},
        {kMagicLevelsRequest, EmptyListRecord(kMagicLevelsRecordType)},
        {kTaskListRequest, EmptyListRecord(kTaskListRecordType)},
        {kRecipeListRequest, EmptyListRecord(kRecipeListRecordType)},
        {kShortcutLayoutRequest, ShortcutLayoutRecord(m_settings.shortcuts)},
    };
    for (const auto& d : data) {
        const uint16_t request = d.request;
        const Record answer = d.answer;
        script->answers[request] = [this, request, answer](Peer& peer, const Record&) { Answer(peer, request, answer); };
    }
    if (!m_settings.npcs.empty()) {
        const Record bag = data[0].answer;
        const Record npcs = NpcStateRecord(m_settings.npcs);
        script->answers[kBagRequest] = [this, bag, npcs](Peer& peer, const Record&) {
            Answer(peer, kBagRequest, bag);
            std::lock_guard<std::mutex> guard(m_lock);
            peer.Send(npcs.type, npcs.bytes);
            Log("sent the NPCs of map 1");
        };
    }
    if (m_settings.chatSpeaker)
        script->answers[kAreaChatRequest] = [this](Peer& peer, const Record& r) { OnAreaChat(peer, r); };
    if (!m_settings.npcs.empty() && m_settings.npcShop)
        InstallNpcShop(script);
    script->answers[kShortcutLayoutSave] = [this](Peer&, const Record& r) {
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

std::vector<std::vector<MovingPlayer>> WorldScript::Reports() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_reports;
}

std::vector<std::string> WorldScript::Lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

}  // namespace testserver
