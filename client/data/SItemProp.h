// One fixed property of an item, as the item tables and the server give it.
#pragma once
#include <algorithm>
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

// Same length, and equal field by field in the same order.
inline bool SamePropLists(const SItemPropList& a, const SItemPropList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SItemProp& x, const SItemProp& y) {
        return x.id == y.id && x.second == y.second && x.value == y.value && x.fourth == y.fourth &&
               x.fifth == y.fifth && x.group == y.group;
    });
}
