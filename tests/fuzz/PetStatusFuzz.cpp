// A fighter's status properties of any ids and values applied to the
// fighting pet's shown values. Every input is records of {u32 id, i32
// value}. The combat values keep their limits, combat value 0 never falls
// below 2500, and the pet record the values came from is never written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/ekReport.h"
#include "client/data/PetModels.h"
#include "client/dialogs/character/PetStatusView.h"

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ekSetReportLevel(kLevelError + 100);
    std::vector<PetStatusProp> props;
    for (size_t at = 0; at + 8 <= size; at += 8) {
        PetStatusProp p;
        std::memcpy(&p.id, data + at, 4);
        std::memcpy(&p.value, data + at + 4, 4);
        props.push_back(p);
    }
    CPetRecord pet;
    pet.Init(1, nullptr, nullptr);
    pet.m_nMaxHP = 500;
    pet.m_nMaxMP = 300;
    pet.m_nValue32 = 3000;
    for (int i = 0; i < 14; ++i) pet.m_wValues[i] = uint16_t(50 + i);
    for (uint8_t& r : pet.m_btValues) r = 100;
    uint16_t words[14];
    uint8_t bytes[10];
    std::memcpy(words, pet.m_wValues, sizeof words);
    std::memcpy(bytes, pet.m_btValues, sizeof bytes);

    PetStatusView view = PetStatusView::Of(pet);
    view.Apply(props.data(), props.size());
    const int high[11] = {0, 30000, 30000, 30000, 30000, 1000, 10000, 100, 100, 0, 100};
    for (int c = 1; c <= 10; ++c)
        if (high[c])
            Check(view.combat[c] >= 1 && view.combat[c] <= high[c]);
    Check(view.combat0 >= 2500);
    Check(std::memcmp(words, pet.m_wValues, sizeof words) == 0);
    Check(std::memcmp(bytes, pet.m_btValues, sizeof bytes) == 0);
    Check(pet.m_nValue32 == 3000 && pet.m_nMaxHP == 500 && pet.m_nMaxMP == 300);
    return 0;
}
