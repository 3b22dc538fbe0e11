// Records of the task tables: main tasks, their phases and sub tasks,
// prizes, the region and special-task indexes, special items and event
// descriptions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/ItemTables.h"

struct SMainTaskInfo {
    int32_t id = 0;
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    int32_t value4 = 0;
    int32_t storyFlag = 0;
    int32_t specialCategory = 0;  // index into the special-task index, -1 none
    int32_t followUp = 0;         // -1 none
    int32_t orderKey = 0;
    int32_t prizeMoney = 0;
    int32_t prizeExperience = 0;
    int32_t prizePotential = 0;
    uint16_t prizeMode = 0;  // 257 choose one prize, 258 all prizes
    uint16_t value13 = 0;
    char name[33] = {};
    int32_t predecessor = 0;  // the task this one follows, 0 none
};

struct SRegionIndexEntry {
    int32_t number = 0;
    std::string name;
    std::vector<std::string> places;
};

struct SSpecTaskIndexEntry {
    int32_t index = 0;
    std::string name;
};

struct SPhaseTaskInfo {
    int32_t taskId = 0;
    int32_t phase = 0;
    std::string title;
    std::string place;
    int32_t placeX = 0;
    int32_t placeY = 0;
    std::string reportTo;
    std::string reportPlace;
    int32_t x = 0;
    int32_t y = 0;
    std::string description;
};

struct SSubTaskInfo {
    uint64_t key = 0;
    char running[513] = {};
    char finished[257] = {};
};

// sub task x 2^32 + task x 2^16 + phase, in 64-bit arithmetic.
uint64_t SubTaskKey(int64_t task, int64_t phase, int64_t subTask);

struct SPrizeItem {
    int32_t taskId = 0;
    int32_t itemId = 0;
    int32_t count = 0;
    int32_t value3 = 0;
};

struct SPrizeItemProp {
    int64_t key = 0;  // task id x 2^32 + prize item id
    SItemProp prop;
};

struct SSpecialItem {
    int32_t itemId = 0;
    int32_t value = 0;
};

struct SEventDescription {
    char text[256] = {};
    int32_t id = 0;
};
