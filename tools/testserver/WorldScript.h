// The test server's side of the map scene, after the role selection let
// the player in: it checks and notes every team report (request 34) the
// client sends while the own player moves, and at chosen reports answers
// with what a test wants next (a map change, a refusal, a battle) or ends
// the connection.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/LoginScript.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/WorldRecords.h"

namespace testserver {

// What the server does once it has received that many team reports.
struct WorldStep {
    size_t afterReports = 1;
    std::vector<Record> send;
    bool close = false;
};

// What the server answers to the requests for the player's data: the bag
// (64 -> 0x4020), the equipment (65 -> 0x4021), skill and magic levels
// (61 -> 0x40E3, 60 -> 0x40E2), tasks (62 -> 0x40E4), recipes (63 ->
// 0x4244) and the shortcut layout (7936 -> 0x4600). The NPCs of map 1
// stand near the start (the sample folder's unit 0) and come with the bag.
std::vector<ShownNpc> StartNpcs();

struct WorldSettings {
    std::vector<WorldStep> steps;
    uint16_t bagCapacity = 40;
    std::vector<WorldItem> bag;
    std::vector<WorldItem> equipment;
    std::vector<std::string> shortcuts;
    // The learned skills {id, level} (0x40E3); none: the empty list.
    std::vector<LevelEntry> skills;
    std::vector<ShownNpc> npcs = StartNpcs();
    // Not 0: an area line (request 36) comes back as this player's
    // saying (0x4702), as the server echoes what is said near him.
    uint32_t chatSpeaker = 0;
    // The NPCs answer talks, answers and purchases (InstallNpcShop).
    bool npcShop = true;
};

class WorldScript {
public:
    explicit WorldScript(WorldSettings settings = {});

    // Installs the answer of request 34; lines go to log too (may be
    // empty). The script keeps a pointer to this object, which must
    // outlive the server.
    void Install(Script* script, LoginLog log = {});

    // The reports received, in order, and every line logged so far (one
    // "answered <type>" per data request, "layout <codes>" per layout saved,
    // "said <text>" per area line).
    std::vector<std::vector<MovingPlayer>> Reports() const;
    std::vector<std::string> Lines() const;

private:
    void OnReport(Peer& peer, const Record& record);
    void OnAreaChat(Peer& peer, const Record& record);
    void Answer(Peer& peer, uint16_t request, const Record& answer);
    void Log(const std::string& line);
    // The NPC talk and its shop: 80 a page of words and two answers, 81
    // (the first answer) the money and buying shop list 1, 85 the trade's
    // result and the bought item in the first free bag slot.
    void InstallNpcShop(Script* script);

    mutable std::mutex m_lock;
    WorldSettings m_settings;
    LoginLog m_log;
    std::vector<std::vector<MovingPlayer>> m_reports;
    std::vector<std::string> m_lines;
};

}  // namespace testserver
