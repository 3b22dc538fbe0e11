// The NPCs of the map: entering the view (0x40A0), walking, leaving,
// changing model, the skill list of a teacher, and the companions beside
// players (a player's pet, the own shown pet, its name and its removal).
#pragma once
#include <cstddef>

class clMainGameRender;

#define TW_NPC_HANDLER(name) void name(clMainGameRender& scene, const unsigned char* record, size_t length);
TW_NPC_HANDLER(NetEventNpcState)         // 0x40A0
// The battle's copy of 0x40A0: a new NPC faces direction 4, and its title
// is shown without asking the server for the map's city owner.
TW_NPC_HANDLER(NetEventNpcStateInBattle)
TW_NPC_HANDLER(NetEventNpcWalk)          // 0x40A1
TW_NPC_HANDLER(NetEventNpcsLeave)        // 0x40A2
TW_NPC_HANDLER(NetEventNpcChangeModel)   // 0x4214
TW_NPC_HANDLER(NetEventSkillTeachList)   // 0x40CA
TW_NPC_HANDLER(NetEventPlayerPet)        // 0x4234
TW_NPC_HANDLER(NetEventShowPet)          // 0x47A5
TW_NPC_HANDLER(NetEventPetName)          // 0x47A0
TW_NPC_HANDLER(NetEventPetRemoved)       // 0x47A3
#undef TW_NPC_HANDLER

enum : int { kNpcEntryHead = 44, kDefaultNpcNameColor = 26611 };
