/*
 * Plays the server's part of a scripted battle through handlers hung on a Script's answers.
 * Install comes first; from then on team reports reach OnReport, which sends the opening burst
 * once, and fight commands reach OnCommand, which answers the nth well-formed command with the nth
 * turn. Both share their counters, flags and lines with the reading methods under m_lock.
 */
#include "tools/testserver/BattleScript.h"

#include <cstdio>

#include "client/shell/net/PacketTypes.h"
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

CommandTurn WinningTurn(const FightWin& win) {
    CommandTurn turn;
    turn.then = {FightWinRecord(win)};
    return turn;
}

BattleScript::BattleScript(BattleSettings settings) : m_settings(std::move(settings)) {}

void BattleScript::Install(Script* script, LoginLog log) {
    m_log = std::move(log);
    const auto before = script->answers.find(PacketType::KELGP_C_TYPE_TEAMREPORT);
    if (before != script->answers.end())
        m_before = before->second;
    script->answers[PacketType::KELGP_C_TYPE_TEAMREPORT] = [this](Peer& peer, const Record& r) {
        if (m_before)
            m_before(peer, r);
        OnReport(peer);
    };
    if (m_settings.armedBy) {
        const uint16_t type = m_settings.armedBy;
        const Answer armer = script->answers[type];
        // The earlier answer runs before the lock is taken: it is OnReport's own if armedBy is the
        // team report, and m_lock cannot be taken twice by one thread. That report then arms the
        // battle but is not itself counted.
        script->answers[type] = [this, armer](Peer& peer, const Record& r) {
            if (armer)
                armer(peer, r);
            std::lock_guard<std::mutex> guard(m_lock);
            m_bArmed = true;
        };
    }
    script->answers[PacketType::KELGP_C_TYPE_FIGHTCOMMAND] = [this](Peer& peer, const Record& r) {
        OnCommand(peer, r);
    };
}

void BattleScript::OnReport(Peer& peer) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The increment stands last, so only reports that pass the other tests count: with
    // afterReports 2 the first raises the count to 1 and returns, the next starts the battle.
    if (!peer.IsOpen() || m_bStarted || (m_settings.armedBy && !m_bArmed) || ++m_nReports != m_settings.afterReports)
        return;
    const BattleSettings& s = m_settings;
    std::vector<Record> burst = {BattleStartRecord(0, s.battleId, s.x, s.y),
                                 FightSetupRecord(s.petIndex, s.ownPos, s.petPos, s.fighters)};
    burst.insert(burst.end(), s.during.begin(), s.during.end());
    m_bStarted = true;
    Send(peer, burst, "battle " + std::to_string(s.battleId) + ":");
}

void BattleScript::OnCommand(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    FightCommand c;
    if (!ReadFightCommand(record.bytes, &c)) {
        m_lines.push_back("bad command (" + std::to_string(record.bytes.size()) + " bytes)");
        if (m_log)
            m_log(m_lines.back());
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "command %u %u %u %u", unsigned(c.target), unsigned(c.actor), unsigned(c.kind),
                  unsigned(c.value));
    m_lines.push_back(text);
    if (m_log)
        m_log(text);
    // The index is taken before the push, and a malformed command has already returned, so it uses
    // up no turn.
    const size_t n = m_commands.size();
    m_commands.push_back(c);
    if (!peer.IsOpen() || n >= m_settings.turns.size())
        return;
    const CommandTurn& turn = m_settings.turns[n];
    const uint8_t pos = c.actor == 1 ? m_settings.petPos : m_settings.ownPos;
    std::vector<Record> answer = {CommandAnswerRecord(pos, turn.reason)};
    // Without a pet petPos is 255: a pet's command is still answered, but brings no strike.
    if (turn.strike && turn.reason <= 1 && c.kind == 2 && pos != 255)
        for (const SetupFighter& f : m_settings.fighters)
            if (f.pos == c.target) {
                // f.hp is not lowered by a strike, so a second one on the same target carries the
                // same loss.
                answer.push_back(BeginActionRecord(StrikeRound(pos, c.target, f.hp)));
                break;
            }
    answer.insert(answer.end(), turn.then.begin(), turn.then.end());
    Send(peer, answer, "answered 4098:");
}

// The caller must hold m_lock. The log runs under it too, so it must not call Started, Commands or
// Lines. The line grows to, say, "battle 1: 0x4100 0x4101".
void BattleScript::Send(Peer& peer, const std::vector<Record>& records, std::string line) {
    for (const Record& r : records) {
        peer.Send(r.type, r.bytes);
        char type[16];
        std::snprintf(type, sizeof type, " 0x%04X", unsigned(r.type));
        line += type;
    }
    m_lines.push_back(line);
    if (m_log)
        m_log(line);
}

bool BattleScript::Started() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bStarted;
}

std::vector<FightCommand> BattleScript::Commands() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_commands;
}

std::vector<std::string> BattleScript::Lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

}  // namespace testserver
