// Records of the shop goods tables.
#pragma once
#include <cstdint>
#include <vector>

struct STradeItem {
    int32_t slot = 0;
    int32_t item = 0;
    int32_t price = 0;
};

// The goods of one shop list and the currency they are paid in.
struct STradeItemList {
    int32_t id = 0;
    int32_t currencyKind = 0;   // 0, 1 or 2
    int32_t currencyParam = 0;  // handed to the currency of kind 0
    std::vector<STradeItem> goods;
};
