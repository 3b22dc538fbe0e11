// The sample pictures of the equipment dialog (its background, buttons,
// selection frames, bag tabs, the fly menu), the small team and
// fly-position boxes below "UIGame\UIKickout\" and "UIGame\UILeaveTeam\",
// and the icon of the sample sword, each carrying its words.
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet.
void AddEquipmentImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
