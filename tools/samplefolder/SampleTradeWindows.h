// The sample pictures of the player trade (below "UIGame\UITrade\" and
// "UIGame\UISysModalRequsetTrade\"), the player menu (below
// "UIGame\UIMapPopMenu\") and the map's function bar's icons and alerts
// (below "UIGame\UIMapDesktop\") and the stall (below "UIGame\UIStall\"),
// each carrying its words.
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet.
void AddTradeWindowImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
