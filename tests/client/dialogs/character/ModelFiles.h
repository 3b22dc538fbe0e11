// A small player model for the model views' tests: folder "NPC\MLib00<n>"
// with five actions of three frames, the standing one (4) with dirs
// directions and the others with others, each wearing the face and the
// coat; and the part table that knows both parts for both model kinds.
#pragma once
#include <array>
#include <cstdio>
#include <string>

#include "engine/actors/ekCharPartDB.h"
#include "tests/engine/FakeImages.h"
#include "tests/support/TempDir.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace modelfiles {

inline void WriteModel(const ektest::TempDir& dir, FakeImages* images, int index, int dirs, int others = 1) {
    const std::array<int8_t, 12> rank = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int a = 0; a < 5; ++a) {
        unitdata::WriteFile(dir.file("NPC/MLib00" + std::to_string(index) + "/ACT0" + std::to_string(a) + "/action.pof"),
                            unitdata::BuildUniformActionTable(uint8_t(a == 4 ? dirs : others), 3, rank));
        for (int part : {0, 5}) {
            char path[64];
            std::snprintf(path, sizeof path, "NPC\\MLib00%d\\ACT%02d\\PART%02d\\%04d.mgff", index, a, part, part * 100);
            images->Add(path, 24, FakeFrame{1, 1, 0x1234, 0, 0, 0, 0});
        }
    }
}

// 1 when the part table loaded.
inline int WritePartTable(const ektest::TempDir& dir) {
    unitdata::WriteFile(dir.file("Reslib/CharPartDB.csv"),
                        unitdata::CharPartLine(0, 0, 0, 0) + unitdata::CharPartLine(5, 0, 0, 500) +
                            unitdata::CharPartLine(0, 0, 1, 0) + unitdata::CharPartLine(5, 0, 1, 500));
    return LoadCharPartDB("Reslib\\CharPartDB.csv");
}

}  // namespace modelfiles
