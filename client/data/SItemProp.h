// One fixed property of an item, as the item tables and the server give it.
#pragma once
#include <cstdint>
#include <vector>

// One fixed property of an item: six values in this order.
struct SItemProp {
    int32_t id = 0;  // its low 16 bits key the description and order tables
    int32_t second = 0;
    int32_t value = 0;  // its sign chooses the description text
    int32_t fourth = 0;
    int32_t fifth = 0;
    int32_t group = 0;  // the high 16 bits of those keys
};
using SItemPropList = std::vector<SItemProp>;
