// The sample pictures of the item mall (below "UIGame\UIStore\"), the bank
// (below "UIGame\UIBank\"), the account item bar and the market, each
// carrying its words.
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet.
void AddMallWindowImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
