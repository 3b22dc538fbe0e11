// The sample folder's pictures of the common boxes and the NPC windows,
// written into a test's folder ("/" between folders) so that the boxes a
// dialog keeps can be made, and the family's system emblems.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/samplefolder/SampleBoxes.h"
#include "tools/samplefolder/SampleFamily.h"
#include "tools/samplefolder/SampleNpcWindows.h"

namespace boxtest {

inline void WriteBoxImages(const ektest::TempDir& dir) {
    std::vector<ekArchiveItem> items;
    samplefolder::AddCommonBoxImages(&items);
    samplefolder::AddNpcWindowImages(&items);
    for (const ekArchiveItem& item : items) {
        std::string name = item.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        dir.write(name, item.bytes);
    }
    // The family windows of the map scene are not made without their
    // system emblems.
    dir.write("UIGame/UIFamily/FamilyInfo/SysIcon.dat", samplefolder::SystemEmblems());
}

}  // namespace boxtest
