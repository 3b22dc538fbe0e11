// The world and the battle of one evening of play, as the scripted run
// walks through it: a greeting in the chat, a sword to wear, the NPC's
// shop, a trade, a team mate, free points, a fighting pet, a family, the
// task log, a stall to look at and a wolf that comes with the first walk
// after the stall's purchase.
#pragma once
#include "tools/testserver/BattleScript.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

// The player who greets and echoes (kTradePartner), the greeting, and the
// player the team pick finds (Tom, by the start).
inline constexpr const char* kEveningGreeting = "good evening";
enum : uint32_t { kEveningTeamMate = 200002 };
// The bag slot of the sword the evening wears, and the wolf's position.
enum : uint16_t { kEveningSwordSlot = 3 };
enum : uint8_t { kEveningWolfPos = 7 };

// The own player as the evening's entry places him: at the start of map 1,
// at kEveningLevel, the sword's level and more.
enum : uint16_t { kEveningLevel = 10 };
Record EveningOwnPlayer();

// leaderId: the own role's id, who leads the team and masters the family.
WorldSettings EveningWorld(uint32_t leaderId);
BattleSettings EveningBattle(uint32_t characterId);

}  // namespace testserver
