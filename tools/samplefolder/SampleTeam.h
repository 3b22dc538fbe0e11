// The sample pictures of the team dialog (background, buttons, the row
// highlight, the leader flag, the level back and the profession icons),
// the teammate frames and the team invitation box, each carrying its
// words, and the texts of the team's lines.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet.
void AddTeamImages(std::vector<ekArchiveItem>* items);
// Keys already there keep their text.
void AddTeamTexts(std::map<std::string, std::string>* texts);

}  // namespace samplefolder
