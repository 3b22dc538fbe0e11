// The values a pet detail window shows that status effects change in a
// battle: taken from the pet record, changed by the fighter's property
// list on this copy only (the pet list is never written).
#pragma once
#include <cstddef>
#include <cstdint>

class CPetRecord;

struct PetStatusProp {
    uint32_t id;
    int32_t value;
};

struct PetStatusView {
    int32_t maxHP = 0;
    int32_t maxMP = 0;
    int32_t combat0 = 0;
    uint16_t combat[11] = {};     // by combat value number; 0 unused (combat0)
    uint8_t resistance[10] = {};  // by resistance number, stored with 100 added

    static PetStatusView Of(const CPetRecord& pet);
    // Every property by its id range; an unknown id is logged and passed.
    void Apply(const PetStatusProp* props, size_t count);
};
