// One property of an item: six signed 32-bit values. The description and
// order tables are keyed by (group << 16) | (id & 0xFFFF).
#pragma once
#include <cstdint>

struct SItemProp {
    int32_t m_nId;      // 65535: the text comes from the 65535 property table
    int32_t m_nValue2;
    int32_t m_nValue;   // its sign chooses the description text
    int32_t m_nValue4;
    int32_t m_nValue5;
    int32_t m_nGroup;
};
