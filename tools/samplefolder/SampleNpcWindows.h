// The sample pictures of the NPC windows: the talk box below
// "UIGame\UISysModalNPCDialog\", the buying and sale pages below
// "UIGame\UINPCTrade\", the special repair below "UIGame\UIRepair\", and
// the shared close button, tab pages and list scroll bar they use, each
// carrying its words.
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet.
void AddNpcWindowImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
