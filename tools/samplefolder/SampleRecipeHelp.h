// The sample folder's pictures of the recipe dialog, the help browser and
// the tree control both use.
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

void AddRecipeHelpImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
