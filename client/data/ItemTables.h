// Records of the item tables: items, their fixed properties, equipment
// requirements, and the description texts and display order of properties.
#pragma once
#include <cstdint>
#include <string>

#include "client/data/SItemProp.h"

// One row of "ItemLib.csv".
struct SItemInfo {
    int32_t id = 0;
    int32_t kind = 0;        // tooltip layout: 257..266 equipment, 2048 keys, 2080 pet cards
    int32_t durability = 0;  // maximum durability
    int32_t price = 0;
    int32_t stack = 0;       // largest stack
    int32_t targets = 0;     // mask of whom the item can be used on
    int32_t level = 0;       // required level
    int32_t usePlace = 0;    // 0 outside fights, 1 in fights
    int32_t attackAction = 0;
    int32_t fightMagic = 0;
    uint64_t mask1 = 0;  // appearance masks handed to the fighter's model
    uint64_t mask2 = 0;
    std::string icon;    // "UIGame\Icon\<name>.mgff", at most 255 bytes
    int16_t nameColour = 0;
    std::string name;
    int32_t flags = 0;   // bit 0: tradeable
};

// Description and order keys of a property.
inline int32_t PropKey(const SItemProp& p) {
    return static_cast<int32_t>((static_cast<uint32_t>(p.group) << 16) | (static_cast<uint32_t>(p.id) & 0xFFFFu));
}

// One row of "EquipLib.csv"; numbers are cut to their field's width.
struct SEquipInfo {
    int32_t id = 0;
    uint8_t profession = 0;  // 255 any; the weapon kind for weapons
    uint8_t level = 0;
    uint8_t sex = 0;         // 0 or 1 only that sex, else both
    uint16_t strength = 0;
    uint16_t sense = 0;
    uint16_t resistance = 0;
    uint16_t agility = 0;
    uint16_t luck = 0;
    int32_t repairMoney = 0;     // per 20 durability points
    int32_t repairMaterial = 0;  // per 20 durability points
};

// The texts of a property for a value of 0 or more and for a negative one.
struct SPropDesc {
    std::string positive;
    std::string negative;
};

struct SPropSort {
    int32_t order = 0;
    int32_t colour = 0;  // RGB565
};
