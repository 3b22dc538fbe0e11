// The module state behind ekSpecEffect, shared by its source files.
#pragma once
#include <vector>

#include "engine/actors/ekSpecEffect.h"

namespace ekspec {

struct State {
    ekImageSource* images = nullptr;
    std::vector<ekEffectRecord> effects;
    int32_t shadows[ekSpecEffect::kUnitTypes][ekSpecEffect::kDirections];
    ekEffectRecord flags[4];
    State();
};

State& Get();
ekEffectRecord EmptyRecord(int period);

extern const char* const kMagicFolder;

}  // namespace ekspec
