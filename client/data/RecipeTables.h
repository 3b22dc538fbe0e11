// Records of the recipe, product, "65535" text, item status, vehicle,
// container and enhancement tables.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/data/ItemTables.h"

struct SRecipeMaterial {
    int32_t item = 0;
    int32_t count = 0;
};

struct SRecipeInfo {
    int32_t id = 0;
    int32_t order = 0;
    int32_t kind = 0;   // produce kind 1..3
    int32_t level = 0;  // required production level
    int32_t product = 0;
    int32_t value5 = 0;
    int32_t branch = 0;  // 0 any branch
    std::vector<SRecipeMaterial> materials;
    char name[128] = {};
    char description[513] = {};
};

// The properties of a recipe's product have the shape of item properties.
using SRecipeProduct = SItemProp;
using SRecipeProductList = SItemPropList;

struct S65535Prop {
    int32_t id = 0;
    char text[516] = {};  // at most 512 bytes
};

struct SItemStatusProp {
    int32_t itemId = 0;
    std::map<int32_t, int32_t> conditions;  // status key to status value
};

struct SVehicleInfo {
    int32_t id = 0;
    int32_t itemCapacity = 0;
    int32_t partSlots = 0;
    int32_t kind = 0;
    int32_t image1 = 0;  // when the player's appearance flag is 1
    int32_t image2 = 0;
};

struct SVehiclePart {
    int32_t id = 0;
    int32_t slot = 0;
    std::string text1;
    std::string text2;
};

struct SContainerInfo {
    int32_t itemId = 0;
    int32_t capacity = 0;
    int32_t value = 0;
};

struct SEnhancePoint {
    int32_t id = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

// Branch counts of the produce kinds 1, 2 and 3, branch 0 (any) included.
extern const int kProduceBranchCounts[3];
