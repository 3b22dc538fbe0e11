// The map windows' pictures of the sample folder: map 1's area map image.
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

std::vector<ekArchiveItem> AreaMapImages();

}  // namespace samplefolder
