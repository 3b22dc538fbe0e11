// Key names as written in "CustomKey.cfg", and the scan codes they stand for.
#pragma once
#include <cstdint>

struct KeyNameRow {
    uint8_t scanCode;
    const char* name;
};

enum { kKeyNameCount = 99 };
// Upper-case names in lookup order; where a name stands twice (the left and
// right Shift, Ctrl and Alt) the first row is the one a lookup finds.
extern const KeyNameRow KeyNameTable[kKeyNameCount];

// The scan code of a key name in any case, or 0.
uint32_t KeyNameToScanCode(const char* name);
// The modifier flag of a modifier key (low byte only); any other code as given.
uint32_t ScanCodeToModifier(uint32_t scanCode);
