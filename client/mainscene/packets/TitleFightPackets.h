// Titles over players (the own list 0x4041, one player's title 0x4353)
// and the families' fights over cities (0x42E0 to 0x42E5): the panel's
// records, the announcements as notices and chat lines, and the cache of
// which family holds which map.
#pragma once
#include <cstddef>

class clMainGameRender;

#define TW_TITLE_HANDLER(name) void name(clMainGameRender& scene, const unsigned char* record, size_t length);
TW_TITLE_HANDLER(NetEventInitPlayerTitle)   // 0x4041
TW_TITLE_HANDLER(NetEventPlayerTitle)       // 0x4353
TW_TITLE_HANDLER(NetEventCityFightNotice0)  // 0x42E0
TW_TITLE_HANDLER(NetEventCityFightNotice1)  // 0x42E1
TW_TITLE_HANDLER(NetEventFightStartNotice)  // 0x42E2
TW_TITLE_HANDLER(NetEventFamilyFightStart)  // 0x42E3
TW_TITLE_HANDLER(NetEventFightRepeal)       // 0x42E4
TW_TITLE_HANDLER(NetEventFightResult)       // 0x42E5
#undef TW_TITLE_HANDLER

enum { kTitleChars = 24, kFightNoticeMs = 2000, kFamilyFightNoticeMs = 2500 };
