// The map windows' pictures of the sample folder: map 1's area map image,
// the area map's window, markers and path dot, the auto-path menus.
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

std::vector<ekArchiveItem> AreaMapImages();

}  // namespace samplefolder
