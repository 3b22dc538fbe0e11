// The records of the resource battlefield (a player's in-battlefield mark,
// the room list, the sign-up result, the states inside, the queue) and of
// the city fights (a call to the fight's map, a team call, a fight in
// progress, a family's sign-up) as the test server sends them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/testserver/ServerFrames.h"
#include "tools/testserver/TestGameServer.h"

namespace testserver {

struct FieldRoom {
    uint8_t id = 0;
    uint8_t after = 0;   // shown after the slash
    uint8_t before = 0;  // shown before it
    uint8_t state = 0;   // 0-2
};

// Every battlefield record leaves its first four bytes zero.
Record FieldMarkRecord(uint32_t playerId, uint8_t inside);
// count -1 announces the rooms' number.
Record FieldRoomsRecord(const std::vector<FieldRoom>& rooms, int count = -1);
Record FieldSignUpRecord(uint8_t result, uint8_t roomId);
// State 1 preparing, 2 fighting, 3 closing.
Record FieldStateRecord(uint32_t durationMs, uint8_t state);
Record FieldEscapeRecord(uint32_t durationMs);
Record FieldProtectionRecord(uint32_t durationMs);
Record FieldLeftQueueRecord(uint8_t roomId);
Record FieldResourcesRecord(uint32_t resources);
Record FieldPlayersRecord(uint8_t connected, uint8_t disconnected);
// Queue state 0 waiting, 1 called, 2 nothing more.
Record FieldQueueRecord(uint32_t durationMs, uint8_t state);

struct CityFighter {
    uint32_t value = 0;
    std::string name;  // cut to 19 bytes
};

// The families the call is for follow at 16.
Record CityGoToMapRecord(uint32_t fightId, uint32_t secondMapId, uint32_t ms, const std::vector<uint32_t>& families);
Record CityTeamRecord(uint32_t fightId, uint32_t ms);
// count -1 announces the fighters' number.
Record CityFightStartRecord(uint32_t battleId, uint32_t ms, const std::vector<CityFighter>& fighters, int count = -1);
// timed 1 adds the time to the map's announcement.
Record CitySignUpRecord(uint32_t fightId, uint32_t secondMapId, uint32_t ms, uint32_t familyId, uint8_t timed,
                        const std::string& familyName);

// The server's side of the battlefield: the room list answers the list
// request (516); a sign-up (513) is accepted and the room's call to enter
// follows at once, open for callMs; entering (514) starts the preparation
// of prepareMs.
struct FieldSettings {
    std::vector<FieldRoom> rooms;
    uint32_t callMs = 15000;
    uint32_t prepareMs = 60000;
};
void InstallFieldAnswers(Script* script, const FieldSettings& settings);

}  // namespace testserver
