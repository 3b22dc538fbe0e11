// The sample pictures of the skill study, the pet bank, the special
// statuses, the effect lists, the durability icons and the cool-down box,
// each carrying its words.
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet.
void AddCharacterImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
