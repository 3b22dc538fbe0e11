// The server's movement records of the map scene and the client's team
// report, as the test server builds and reads them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testserver/ServerFrames.h"

namespace testserver {

enum : uint16_t {
    kTeamReportRequest = 34,
    kFamilyIconRequest = 309,
    kPlayerJumpRecordType = 0x4018,
    kMoveTickRecordType = 0x4610,
    kTeamPlacedRecordType = 0x4611,
    kMovePlayersRecordType = 0x47C0,
};

struct Waypoint {
    int32_t x = 0, y = 0;
};

struct MovingPlayer {
    uint32_t id = 0;
    std::vector<Waypoint> waypoints;
};

// 0x47C0: the count (announced; -1 for the entries' number), a byte, the
// map id, then per entry {id, waypoint count, 3 bytes, waypoints}.
Record MovePlayersRecord(uint16_t mapId, const std::vector<MovingPlayer>& players, int count = -1);
// 0x4018: 4 bytes, then {id, x, y}.
Record PlayerJumpRecord(uint32_t id, int32_t x, int32_t y);
// 0x4610: the move tick, with nothing in it.
Record MoveTickRecord();
// 0x4611: {x, y, u16 count}.
Record TeamPlacedRecord(int32_t x, int32_t y, uint16_t count);

// Request 34 as the client must build it: the member count, three zero
// bytes, then per member {id, waypoint count, three zero bytes,
// waypoints}, with nothing after the last. False (with the reason)
// otherwise.
bool ParseTeamReport(std::string_view record, std::vector<MovingPlayer>* members, std::string* why);

// Request 309: {0, family id}.
Record FamilyIconRequest(uint32_t familyId);

}  // namespace testserver
