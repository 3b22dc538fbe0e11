// How the own player comes into the world and leaves the map: the world
// entry the role selection leaves for the scene, the map change, the own
// player's record on a new map (0x4201, also 0x4015), the server's refusal
// and the two ways into the battle scene (a battle, watching one). They
// start the map loader, hold the client's packets while a map loads and
// drive the fade and the loading picture. Each handler reads its record
// with the length of the frame and drops a record too short for it with a
// log line.
#pragma once
#include <cstddef>
#include <cstdint>

class clMainGameRender;
struct SWorldEntryBlock;

// The own player's record: the fields the scene reads.
struct SOwnPlayerRecord {
    uint32_t id = 0;
    uint32_t vehicleId = 0;
    uint32_t x = 0, y = 0;
    uint32_t returnMap = 0, returnX = 0, returnY = 0;
    uint32_t returnWord = 0;
    uint32_t familyId = 0;
    int32_t appearance = -1;
    uint16_t pk = 0;
    uint8_t sex = 0;
    uint8_t shownPet = 255;
    uint8_t vehicleFlag = 0;
    uint8_t inBattle = 0;
    uint8_t escortMode = 0;
    char name[17] = {};
};

enum { kOwnPlayerRecordSize = 302, kOwnPlayerNameOffset = 268 };

// False for a record shorter than its 302 bytes; the name ends at its first
// zero byte or at 16 bytes.
bool ReadOwnPlayerRecord(const unsigned char* record, size_t length, SOwnPlayerRecord* out);
// The name colour level of a PK value: 0 for 0, 1 to 1000 give 1, to 3000
// 2, to 6000 3, above 4.
int PkLevel(int pk);

// (8, 156): the block left by the role selection (null does nothing).
void OnEnterWorld(clMainGameRender& scene, const SWorldEntryBlock* block);

// The handlers of the packet table.
void NetEventEnterRefused(clMainGameRender& scene, const unsigned char* record, size_t length);
void NetEventInitPlayer2(clMainGameRender& scene, const unsigned char* record, size_t length);
void NetEventBattleStart(clMainGameRender& scene, const unsigned char* record, size_t length);
void NetEventChangeMap(clMainGameRender& scene, const unsigned char* record, size_t length);
void NetEventWatchBattle(clMainGameRender& scene, const unsigned char* record, size_t length);
