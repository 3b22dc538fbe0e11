// An item property as the goods, mall and trade records carry it: 16
// bytes, little-endian: int32 id, int32 second value, int32 value, bytes
// fourth, fifth and group, and a byte of padding.
#pragma once
#include <cstddef>
#include <cstdint>

#include "client/data/SItemProp.h"

class PacketReader;

struct SItemPropWire {
    enum : size_t { kSize = 16 };

    int32_t id = 0;
    int32_t second = 0;
    int32_t value = 0;
    uint8_t fourth = 0;
    uint8_t fifth = 0;
    uint8_t group = 0;
    uint8_t padding = 0;

    // The property it stands for, its three bytes widened.
    SItemProp ToProp() const { return SItemProp{id, second, value, fourth, fifth, group}; }
};
static_assert(sizeof(SItemPropWire) == SItemPropWire::kSize, "a wire property is 16 bytes");

// Reads count entries from the reader's position and appends them to the
// list in record order; false, with nothing appended, when the record
// ends before the last of them.
bool ReadItemPropWires(PacketReader& reader, int count, SItemPropList* props);
