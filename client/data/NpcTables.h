// Records of the NPC tables: worn-item pieces, names, world placement.
#pragma once
#include <cstdint>
#include <string>

struct SNpcChangeEquip {
    int32_t item = 0;
    int32_t part = 0;   // model part kind
    int32_t piece = 0;  // model piece
};

struct SNpcInfo {
    int32_t id = 0;
    int32_t orientation = 0;  // 0 and 1 set the fighter's mirror flag
    uint8_t flag = 0;
    std::string name;
    uint8_t value6 = 0;
};

struct SNpcDirection {
    int32_t id = 0;
    int32_t direction = 0;
    int32_t value3 = 0;
    int32_t cursor = 0;  // -1 the default cursor
    int32_t hover = 0;
    int32_t nameFlag = 0;  // 0: no name at all
    std::string name;
    int32_t textFlag = 0;
    std::string text;
    int16_t colour = 0;  // 0 shows as 26611
    int32_t map = 0;
    int16_t x = 0;
    int16_t y = 0;
    int32_t function = 0;  // marker kind on the maps
    int32_t mapMarker = 0;
    int32_t liveMarker = 0;
    int32_t textsShown = 0;
};
