// What other players say near the own player, in the team and in the
// family, the shouts of the chat channels, the own shout's result, the
// invitation and refusal notices, the system notice and the server's
// changes to the chat mask list. Every text ends at its record; "[URL]"
// in a player's text is neutralised in the chat line so that no player
// forges another's name reference.
#pragma once
#include <cstddef>

class clMainGameRender;

#define TW_CHAT_HANDLER(name) void name(clMainGameRender& scene, const unsigned char* record, size_t length);
TW_CHAT_HANDLER(NetEventSay)              // 0x4702
TW_CHAT_HANDLER(NetEventTeamChat)         // 0x470A
TW_CHAT_HANDLER(NetEventFamilyChat)       // 0x42AA
TW_CHAT_HANDLER(NetEventChatChannel3)     // 0x4030
TW_CHAT_HANDLER(NetEventChatChannel4)     // 0x4031
TW_CHAT_HANDLER(NetEventShoutMessage)     // 0x4033
TW_CHAT_HANDLER(NetEventShoutResult)      // 0x4032
TW_CHAT_HANDLER(NetEventInviteNotice)     // 0x4704
TW_CHAT_HANDLER(NetEventDenyJoinNotice)   // 0x4706
TW_CHAT_HANDLER(NetEventSystemNotice)     // 0x46FF
TW_CHAT_HANDLER(NetEventAddMaskWords)     // 0x46F2
TW_CHAT_HANDLER(NetEventRemoveMaskWords)  // 0x46F3
#undef TW_CHAT_HANDLER

enum { kChatBuffer = 2048, kBubbleRise = 80, kNoticeCap = 1024, kSystemNoticeMs = 5000, kNoticeSystem = 8 };
// The notice buffer's size for a text of length L.
inline size_t SystemNoticeSize(size_t textLength) {
    return (textLength + 6 < size_t(kNoticeCap) ? textLength + 6 : size_t(kNoticeCap)) + 12;
}
