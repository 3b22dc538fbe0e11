// The sample pictures of the common boxes: the confirmation, invitation,
// description, name and use-or-equip boxes below "UIGame\UICommonRes\",
// the quantity and money boxes below "UIGame\UISysModalQuantity\" and the
// throw-away question below "UIGame\UIThrowAwayItem\", each carrying its
// words (title, field frames, button captions).
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet.
void AddCommonBoxImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
