// Records of the map, pet-skill, status and marriage tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SMapNameInfo {
    char name[128] = {};
    int32_t id = 0;
};

struct SPetSkillLevel {
    std::string text;
    int32_t requirementA = -1;  // compared with the pet's level
    int32_t requirementB = -1;
    int32_t prerequisites[4] = {-1, -1, -1, -1};  // level x 65536 + skill id
};

struct SPetSkillInfo {
    int32_t id = -1;
    std::string name;
    std::string description;
    SPetSkillLevel levels[10];  // levels 1 to 10
};

struct SPetSkillCell {
    int32_t skillId = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct SPetSkillTree {
    int32_t abilityMask = 0;
    std::string name;
    std::vector<SPetSkillCell> cells;
};

// The skill trees of one skill colour.
struct SPetSkillPos {
    int32_t skillColour = 0;
    SPetSkillTree trees[3];
};

struct SSpecialStatusInfo {
    int32_t id = 0;
    int32_t valueA = 0;  // remaining ms below which the icon pulses
    int32_t valueB = 0;
    std::string name;
    std::string description;
    std::string icon;  // "UIGame\Icon\<name>.mgff"
};

struct SMapHls {
    int32_t map = 0;
    int32_t first[3] = {};
    int32_t second[3] = {};
};

struct SMarrySkill {
    int32_t id = 0;
    int32_t order = 0;
    int32_t value = 0;
    std::string text1;
    std::string text2;
};
