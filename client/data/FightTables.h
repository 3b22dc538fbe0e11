// The fight scene's ".ini" tables: effects, images and sounds of monsters,
// indexed directly by monster id.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

enum { kMonsterCount = 2000, kMagicSoundCount = 200, kSoundPathSize = 260 };

struct SMonsterAttackEffect {
    int32_t first = -1;
    int32_t second = -1;
};

struct SMonsterEffect {
    int32_t values[4] = {};
};

struct SSoundPath {
    char text[kSoundPathSize];
};

// "sound\<name>.wav" paths of magic, monsters and player weapons.
struct SFightSounds {
    std::unique_ptr<SSoundPath[]> magic;       // by magic number
    std::unique_ptr<SSoundPath[]> monster[3];  // categories 1..3, by monster id
    std::map<int32_t, std::string> player[2];  // category 1 by sound key, per selector
    char defaults[2][2][kSoundPathSize] = {};  // categories 2 and 3, per selector

    bool Allocated() const { return magic && monster[0] && monster[1] && monster[2]; }
    void Release();
};
