#include "tools/testserver/BattleScript.h"

#include <cstdio>

#include "tools/testserver/WorldRecords.h"

namespace testserver {

SetupFighter SampleMonster(uint8_t pos, const std::string& name) {
    SetupFighter monster;
    monster.id = 1;
    monster.items[0] = 5;
    monster.pos = pos;
    monster.kind = 1;
    monster.name = name;
    return monster;
}

BattleScript::BattleScript(BattleSettings settings) : m_settings(std::move(settings)) {}

void BattleScript::Install(Script* script, LoginLog log) {
    m_log = std::move(log);
    const auto before = script->answers.find(kTeamReportRequest);
    if (before != script->answers.end())
        m_before = before->second;
    script->answers[kTeamReportRequest] = [this](Peer& peer, const Record& r) {
        if (m_before)
            m_before(peer, r);
        OnReport(peer);
    };
}

void BattleScript::OnReport(Peer& peer) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!peer.IsOpen() || m_bStarted || ++m_nReports != m_settings.afterReports)
        return;
    const BattleSettings& s = m_settings;
    std::vector<Record> burst = {BattleStartRecord(0, s.battleId, s.x, s.y),
                                 FightSetupRecord(s.petIndex, s.ownPos, s.petPos, s.fighters)};
    burst.insert(burst.end(), s.during.begin(), s.during.end());
    std::string line = "battle " + std::to_string(s.battleId) + ":";
    for (const Record& r : burst) {
        peer.Send(r.type, r.bytes);
        char type[16];
        std::snprintf(type, sizeof type, " 0x%04X", unsigned(r.type));
        line += type;
    }
    m_bStarted = true;
    m_lines.push_back(line);
    if (m_log)
        m_log(line);
}

bool BattleScript::Started() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bStarted;
}

std::vector<std::string> BattleScript::Lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

}  // namespace testserver
