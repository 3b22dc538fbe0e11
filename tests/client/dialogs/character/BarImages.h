// The sample folder's interface and world pictures written into a test's
// folder ("/" between folders), so that the shortcut bar and the skill
// book can build their controls.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/samplefolder/SampleImages.h"

namespace bartest {

inline void WriteBarImages(const ektest::TempDir& dir) {
    std::vector<ekArchiveItem> items = samplefolder::InterfaceImages();
    for (ekArchiveItem& item : samplefolder::WorldImages()) items.push_back(std::move(item));
    for (const ekArchiveItem& item : items) {
        std::string name = item.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        dir.write(name, item.bytes);
    }
}

}  // namespace bartest
