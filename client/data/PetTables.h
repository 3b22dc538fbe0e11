// Records of the pet tables and the names of the six pet properties.
#pragma once
#include <cstdint>
#include <string>

struct SPetInfo {
    int32_t id = 0;
    int32_t level = 0;   // needed to own or use the pet
    std::string image;   // fills "UIGame\UIPetProperty\petImage\%s.mgff"
    std::string value3;
    uint8_t skillColour = 0;  // one of the six pet properties
    uint8_t petType = 0;      // 2: skills, else magic
    std::string name;
};

// An ability that a pet stone or book teaches.
struct SPetAbilityStone {
    uint8_t a = 0;  // 1 magic, 2 skill
    uint8_t c = 0;  // level
    int32_t b = 0;  // magic or skill id
    int32_t d = 0;  // pet property kind 1..6
    uint8_t petLevel = 0;
    uint8_t zero = 0;
    std::string name;
};

// The key of a stone from its four values, each taken whole.
int64_t PetAbilityStoneKey(int32_t a, int32_t b, int32_t c, int32_t d);

// The name of pet property 1..6; null (logged) for any other.
const char* GetPetPropName(int n);
