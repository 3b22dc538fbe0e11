// Records of the skill and magic tables, one row per (id, level).
#pragma once
#include <cstdint>
#include <string>

struct SSkillInfo {
    int32_t id = 0;
    int32_t level = 0;
    int32_t category = 0;  // 6 shows no cost lines
    int32_t value4 = 0;
    int32_t weapons = 0;       // weapon kinds it can be used with
    int32_t fightTargets = 0;  // allowed fight targets
    int32_t value7 = 0;
    int32_t value8 = 0;
    int32_t value9 = 0;
    int32_t storePoints = 0;
    int32_t mpCost = 0;
    uint8_t costKind = 0;  // 0 a number of MP, 1 a percentage
    int32_t value12 = 0;
    int32_t value13 = 0;
    int32_t value14 = 0;
    int32_t value15 = 0;
    int32_t value19 = 0;
    std::string name;
    std::string icon;
    std::string description;
};

struct SMagicInfo {
    int32_t id = 0;
    int32_t level = 0;
    int32_t category = 0;
    int32_t value4 = 0;
    int32_t fightTargets = 0;
    int32_t value6 = 0;
    int32_t value7 = 0;
    int32_t value8 = 0;
    int32_t storePoints = 0;
    int32_t mpCost = 0;
    uint8_t costKind = 0;
    int32_t effect[3] = {};  // for middle, large and small screens
    int32_t value18 = 0;
    int32_t weapons = 0;
    std::string name;
    std::string icon;
    std::string description;
};

// A row of "SkillPropLib.csv" or "MagicPropLib.csv".
struct SSkillPropInfo {
    int32_t id = 0;
    int32_t level = 0;
    int32_t values[7] = {};
};
using SMagicPropInfo = SSkillPropInfo;
