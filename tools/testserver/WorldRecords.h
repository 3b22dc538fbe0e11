// The server's records of the map scene that the test server sends (the
// own player on a map, a map change, an entry refusal, a battle, the
// movement records) and the client's team report it reads.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testserver/ServerFrames.h"

namespace testserver {

// One item of a bag or equipment record.
struct WorldItem {
    uint32_t id = 0;
    uint32_t durability = 0;
    uint16_t slot = 0;
    uint16_t count = 1;
};

enum { kOwnPlayerRecordBytes = 302 };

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

// 0x4201, the own player on the map: 302 bytes with the id at 0, x at 32,
// y at 36, a living player's vitals (maximum HP 100 and MP 50 at 116,
// HP 100 and MP 50 at 124), the sex at 248, no shown pet (255 at 251), no
// relation (255 at 266) and the name (at most 16 bytes) at 268; the rest
// zero.
// The bag (reset, the capacity), the equipment, and the empty lists of
// skill and magic levels, tasks and recipes.
Record BagRecord(uint16_t capacity, const std::vector<WorldItem>& items);
Record EquipmentRecord(const std::vector<WorldItem>& items);
Record EmptyListRecord(uint16_t type);
// A skill (0x40E3) or magic (0x40E2) level list: a zero word, the count
// and three zero bytes, then {u16 id, u16 level} each.
struct LevelEntry {
    uint16_t id;
    uint16_t level;
};
Record LevelsRecord(uint16_t type, const std::vector<LevelEntry>& entries);
// Thirty four-byte codes ("IF00", "SA01", ...); missing ones are "E000".
Record ShortcutLayoutRecord(const std::vector<std::string>& codes);

Record OwnPlayerRecord(uint32_t id, uint32_t x, uint32_t y, uint8_t sex, const std::string& name);
// 0x4202: {map id, music id, x, y}.
Record ChangeMapRecord(uint32_t mapId, uint32_t musicId, uint32_t x, uint32_t y);
// 0x46F0, the system broadcast: {u16 length, the text}. The client shows
// the text and from then on opens its developer console to the key left
// of "1".
Record BroadcastRecord(const std::string& text);
// The broadcast of the test server's --console: it tells that key.
Record ConsoleBroadcastRecord();
// 0x4005: {reason}.
Record EnterRefusedRecord(uint32_t reason);
// 0x4100: {first word, battle id, x, y}.
Record BattleStartRecord(int32_t first, int32_t battleId, int32_t x, int32_t y);

// The figures of the map and what is said there.
struct ShownPlayer {
    uint32_t id = 0;
    int32_t x = 0, y = 0;
    std::string name;
    uint32_t familyId = 0xFFFFFFFFu;
    uint16_t flags = 0;
    uint8_t escortMode = 0;
    std::string title;
};
struct ShownNpc {
    uint32_t id = 0;
    uint32_t unit = 0;
    std::string name;
    std::vector<Waypoint> points;
};
// 0x4613: the count, then 130-byte entries from +4 (sex 1, no pet, no
// NPC look, no vehicle).
Record CostarRecord(const std::vector<ShownPlayer>& players);
// 0x40A0: the count at +4 (announced; -1 for the entries' number), then
// entries from +8 {id, unit, n, name[35], n points}.
Record NpcStateRecord(const std::vector<ShownNpc>& npcs, int count = -1);
// 0x4701: {4 bytes, id, 3 bytes, n, n waypoints}.
Record PlayerWalkRecord(uint32_t id, const std::vector<Waypoint>& points);
// 0x4017: {4 bytes, u16 count, 2 bytes, ids}.
Record PlayersLeaveRecord(const std::vector<uint32_t>& ids);
// 0x4702: {4 bytes, speaker id, 4 bytes, text}.
Record SayRecord(uint32_t id, const std::string& text);
// The same for the other spoken lines: the team's (0x470A) and the
// battle's (0x470B).
Record SpokenRecord(uint16_t type, uint32_t id, const std::string& text);

// Request 309: {0, family id}.
Record FamilyIconRequest(uint32_t familyId);

}  // namespace testserver
