// The test server's side of a battle: at a chosen team report it starts a
// battle (0x4100) and lays it out at once (0x4101; by default the own
// player at 12 against one monster at 7), then sends what a test wants to
// happen during it: fighter state notices, chat, records of the map world,
// a round. Fight commands (request 4098) get the answers of its turns.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/BattleRecords.h"
#include "tools/testserver/FightRecords.h"
#include "tools/testserver/LoginScript.h"
#include "tools/testserver/TestGameServer.h"

namespace testserver {

// The sample folder's monster (id 1) at pos, level 5, named as the
// monster table names it so that its plate and its hover tag agree.
SetupFighter SampleMonster(uint8_t pos = 7, const std::string& name = "野狼");

// The answer to one fight command: 0x4110 with reason for the fighter
// that gave it, the round of its strike when it is a taken attack, then
// the records of then (a result, say).
struct CommandTurn {
    uint8_t reason = 0;
    // The commanding fighter strikes the command's target, which loses
    // all the HP it has in the settings.
    bool strike = true;
    std::vector<Record> then;
};

// A turn that takes the attack, plays its strike and ends the battle
// with the rewarding result for the character.
CommandTurn WinningTurn(const FightWin& win);

struct BattleSettings {
    size_t afterReports = 1;  // the team report that brings the battle
    // Not 0: the reports count only once a record of this type has come,
    // so that a run's earlier walks do not bring the battle.
    uint16_t armedBy = 0;
    int32_t battleId = 1;
    int32_t x = 0, y = 0;
    int32_t petIndex = -1;
    uint8_t ownPos = 12;
    uint8_t petPos = 255;
    std::vector<SetupFighter> fighters = {SampleMonster()};
    // Sent right behind the set-up, in the same burst.
    std::vector<Record> during;
    // The answers to the fight commands, in order; later commands are
    // logged and get none.
    std::vector<CommandTurn> turns;
};

class BattleScript {
public:
    explicit BattleScript(BattleSettings settings = {});

    // Installs on top of the team-report answer already there (the world
    // script's, which still runs first). Lines go to log too (may be
    // empty). The script keeps a pointer to this object, which must
    // outlive the server.
    void Install(Script* script, LoginLog log = {});

    // True once the battle's records have gone out; the fight commands
    // received; every line logged ("battle <id>: <types>", "command
    // <target> <actor> <kind> <value>", "answered 4098: <types>", "bad
    // command (<n> bytes)").
    bool Started() const;
    std::vector<FightCommand> Commands() const;
    std::vector<std::string> Lines() const;

private:
    void OnReport(Peer& peer);
    void OnCommand(Peer& peer, const Record& record);
    void Send(Peer& peer, const std::vector<Record>& records, std::string line);

    mutable std::mutex m_lock;
    BattleSettings m_settings;
    LoginLog m_log;
    Answer m_before;
    size_t m_nReports = 0;
    bool m_bArmed = false;
    bool m_bStarted = false;
    std::vector<FightCommand> m_commands;
    std::vector<std::string> m_lines;
};

}  // namespace testserver
