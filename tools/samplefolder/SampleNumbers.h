// The floating battle numbers of the sample folder: red and blue digits
// with their signs, the letters of "miss", the sparkle and the four word
// images below "UIGame\NUMBER".
#pragma once
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

void AddNumberImages(std::vector<ekArchiveItem>* items);

}  // namespace samplefolder
