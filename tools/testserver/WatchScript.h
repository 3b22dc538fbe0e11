// The test server's side of watching a battle: the player menu's "Watch"
// (request 385 {0, player id}) is answered with the acceptance (0x4340)
// and the spectator's snapshot of the battle (0x4341), then the other
// spectators (0x4343 to 0x4345); or accepted and refused at once (0x4732,
// which the battle the acceptance opened reads). The stop request
// (386) is noted. A cue record from the test brings what it wants next (a
// movement record that walks the spectator away, say).
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/FightRecords.h"
#include "tools/testserver/LoginScript.h"
#include "tools/testserver/TestGameServer.h"

namespace testserver {

enum : uint16_t {
    // Never sent by the client: a test sends it when the next step is due.
    kWatchCue = 0x7F01,
};

// 0x4340: 4 bytes, the battle id.
Record WatchAcceptRecord(uint32_t battleId);
// 0x4341: 4 bytes, the fighters' count (-1: the vector's), a byte, the
// fighters as the round state lays them out, then the attribute points.
Record WatchSnapshotRecord(const std::vector<RoundFighter>& fighters, const std::vector<RoundPoint>& points,
                           int count = -1);
// 0x4732: 4 bytes, the battle id, the reason.
Record WatchRefusedRecord(uint32_t battleId, uint8_t reason);
// 0x4343: 4 bytes, the count (-1: the vector's), 3 bytes, the ids.
Record WatcherListRecord(const std::vector<uint32_t>& ids, int count = -1);
// 0x4344 and 0x4345: 4 bytes, the id.
Record WatcherJoinedRecord(uint32_t id);
Record WatcherLeftRecord(uint32_t id);

struct WatchSettings {
    uint32_t battleId = 5;
    // Not 0: every request is refused with this reason.
    uint8_t refusal = 0;
    // A player of the watched battle at 3 and a monster at 12.
    std::vector<RoundFighter> fighters = DefaultFighters();
    std::vector<RoundPoint> points;
    // Spectators already there, then one that comes and one that goes.
    std::vector<uint32_t> watchers;
    std::vector<uint32_t> joined;
    std::vector<uint32_t> left;
    // Sent when the test's cue arrives.
    std::vector<Record> onCue;

    static std::vector<RoundFighter> DefaultFighters();
};

class WatchScript {
public:
    explicit WatchScript(WatchSettings settings = {});

    // Installs the answers of 385, 386 and the cue; lines go to log too
    // (may be empty). The script keeps a pointer to this object, which
    // must outlive the server.
    void Install(Script* script, LoginLog log = {});

    // The player ids of the watch requests, in order; how many stop
    // requests came (each checked: four zero bytes, else a "bad" line).
    std::vector<uint32_t> Requests() const;
    int Leaves() const;
    std::vector<std::string> Lines() const;

private:
    void OnWatch(Peer& peer, const Record& request);
    void OnLeave(const Record& request);
    void OnCue(Peer& peer);
    void Log(const std::string& line);

    mutable std::mutex m_lock;
    WatchSettings m_settings;
    LoginLog m_log;
    std::vector<uint32_t> m_requests;
    int m_nLeaves = 0;
    std::vector<std::string> m_lines;
};

}  // namespace testserver
