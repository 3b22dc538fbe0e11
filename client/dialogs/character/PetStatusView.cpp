/*
 * Copies a pet's battle values out of its record and applies status properties to the copy. Each
 * property id falls into a range that names the value and the direction of the change. Of must
 * come first, since Apply works on what the view already holds.
 */
#include "client/dialogs/character/PetStatusView.h"

#include "base/ekReport.h"
#include "client/data/PetModels.h"

namespace {

// Where the record keeps combat values 1..10 and resistances 0..9.
const int kCombatSlot[11] = {-1, 11, 13, 10, 12, 6, 5, 7, 9, -1, 8};
// Read as resistance number to record byte: 1 and 2 are swapped, and so are 5 and 6.
const int kResistSlot[10] = {0, 2, 1, 3, 4, 6, 5, 7, 8, 9};

// Example: first 2801 with span 400 adds for ids 2801 to 3200 and subtracts for 3201 to 3600.
struct Row {
    uint32_t first;  // the "+" range; the "-" range follows it
    uint32_t span;
    int target;      // combat value number, or 100 + resistance number
    int low, high;   // limits of a combat value
};

// The ranges must not overlap: the search in Apply does not stop at a match, so a later row would
// win.
const Row kRows[] = {
    {2801, 400, 1, 1, 30000},    {3601, 400, 3, 1, 30000},   {4401, 400, 2, 1, 30000},
    {5201, 400, 4, 1, 30000},    {6001, 400, 5, 1, 1000},    {6801, 400, 6, 1, 10000},
    {7601, 400, 7, 1, 100},      {8401, 400, 10, 1, 100},    {9201, 400, 8, 1, 100},
    {12001, 200, 100, 0, 0},     {12401, 200, 101, 0, 0},    {12801, 200, 104, 0, 0},
    {13201, 200, 106, 0, 0},     {13601, 200, 105, 0, 0},    {14001, 200, 103, 0, 0},
    {14401, 200, 107, 0, 0},     {14801, 200, 108, 0, 0},    {15201, 200, 109, 0, 0},
    {15601, 200, 102, 0, 0},
};

}  // namespace

PetStatusView PetStatusView::Of(const CPetRecord& pet) {
    PetStatusView v;
    v.maxHP = pet.m_nMaxHP;
    v.maxMP = pet.m_nMaxMP;
    v.combat0 = pet.m_nValue32;
    for (int c = 1; c <= 10; ++c)
        if (kCombatSlot[c] >= 0)
            v.combat[c] = pet.m_wValues[kCombatSlot[c]];
    for (int r = 0; r < 10; ++r) v.resistance[r] = pet.m_btValues[kResistSlot[r]];
    return v;
}

// Properties take effect in list order, and limits apply after each one: a combat value of 5 with
// low limit 1, changed by -10 and then +3, ends at 4. A null list changes nothing.
void PetStatusView::Apply(const PetStatusProp* props, size_t count) {
    for (size_t i = 0; props && i < count; ++i) {
        const uint32_t id = props[i].id;
        const int32_t value = props[i].value;
        if (id >= 2001 && id <= 2400) {
            // Added as unsigned, because signed overflow would be undefined; a negative value
            // still lowers the maximum.
            maxHP = int32_t(uint32_t(maxHP) + uint32_t(value));
            continue;
        }
        if (id >= 2401 && id <= 2800) {
            maxMP = int32_t(uint32_t(maxMP) + uint32_t(value));
            continue;
        }
        if (id >= 17101 && id <= 17900) {
            // Summed in 64 bits so that the limits see the true result: 3000 less 800 is 2200 and
            // becomes 2500.
            const int64_t sum = int64_t(combat0) + (id <= 17500 ? int64_t(value) : -int64_t(value));
            combat0 = sum < 2500 ? 2500 : sum > INT32_MAX ? INT32_MAX : int32_t(sum);
            continue;
        }
        if (id >= 18901 && id <= 19300) {
            const uint8_t b = uint8_t(value);
            for (uint8_t& r : resistance) r = uint8_t(id <= 19100 ? r + b : r - b);
            continue;
        }
        const Row* row = nullptr;
        for (const Row& r : kRows)
            if (id >= r.first && id < r.first + 2 * r.span)
                row = &r;
        if (!row) {
            ekReport(kLevelWarning, "UIPetBaseProperty:未知属性%u", id);
            continue;
        }
        const bool add = id < row->first + row->span;
        if (row->target >= 100) {
            uint8_t& r = resistance[row->target - 100];
            r = uint8_t(add ? r + uint8_t(value) : r - uint8_t(value));
            continue;
        }
        // 16-bit arithmetic, then the limits of the value.
        uint16_t& c = combat[row->target];
        // Read back as signed so a fall below zero is seen: 5 less 10 gives -5 and ends at the low
        // limit, where an unsigned 65531 would end at the high one.
        const int16_t changed = int16_t(add ? uint16_t(c + uint16_t(value)) : uint16_t(c - uint16_t(value)));
        c = uint16_t(changed < row->low ? row->low : changed >= row->high ? row->high : changed);
    }
}
