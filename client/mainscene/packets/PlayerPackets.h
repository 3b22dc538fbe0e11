// The other players near the own player: entering the view with their
// look (0x4613), leaving it, walking, jumping, changing look, marks,
// escort carts, family, team flag, name colour and the effects the server
// plays on players or map points. Ids without a record are skipped
// silently; a record too short for its fields is dropped with a log line.
#pragma once
#include <cstddef>

class clMainGameRender;

#define TW_PLAYER_HANDLER(name) void name(clMainGameRender& scene, const unsigned char* record, size_t length);
TW_PLAYER_HANDLER(NetEventCostarState)                // 0x4613
TW_PLAYER_HANDLER(NetEventPlayersLeave)               // 0x4017
TW_PLAYER_HANDLER(NetEventPlayersLeaveWithFollowers)  // 0x4612
TW_PLAYER_HANDLER(NetEventPlayerLeave)                // 0x401A
TW_PLAYER_HANDLER(NetEventPlayerRemove)               // 0x4703
TW_PLAYER_HANDLER(NetEventPlayerJump)                 // 0x4018
TW_PLAYER_HANDLER(NetEventPlayerWalk)                 // 0x4701
TW_PLAYER_HANDLER(NetEventPlayerState)                // 0x401E
TW_PLAYER_HANDLER(NetEventPlayerEffectOn)             // 0x40EB
TW_PLAYER_HANDLER(NetEventPlayerEffectOff)            // 0x40EC
TW_PLAYER_HANDLER(NetEventPlayerActionState)          // 0x40EF
TW_PLAYER_HANDLER(NetEventPlayerMarks)                // 0x4211
TW_PLAYER_HANDLER(NetEventClearMarks)                 // 0x4212
TW_PLAYER_HANDLER(NetEventPlayerAppearance)           // 0x4213
TW_PLAYER_HANDLER(NetEventPlayerFamily)               // 0x42AE
TW_PLAYER_HANDLER(NetEventTeamFlag)                   // 0x43F1
TW_PLAYER_HANDLER(NetEventPkValue)                    // 0x40E9
TW_PLAYER_HANDLER(NetEventPlayerNameColor)            // 0x40ED
TW_PLAYER_HANDLER(NetEventPlayerItemEffect)           // 0x4722
TW_PLAYER_HANDLER(NetEventOwnPlayerEffect)            // 0x40E8
TW_PLAYER_HANDLER(NetEventCraftLevelUp)               // 0x4243
TW_PLAYER_HANDLER(NetEventGroundEffect)               // 0x40EA
TW_PLAYER_HANDLER(NetEventMapMagic)                   // 0x47F1
#undef TW_PLAYER_HANDLER

enum { kCostarEntrySize = 130, kJumpMagic = 200, kLookChangeMagic = 48 };
