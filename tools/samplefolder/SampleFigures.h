// The player figures of the sample folder: for both models, every action
// in eight directions of a few frames, a body (slot 0), a shirt (slot 5)
// and two hair styles (slot 2), the shirts and hair in several colours
// through the part table's colour keys. The role slots, the create dialog
// and later the map draw them.
#pragma once
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Each action's "action.pof" and the part images below "NPC\MLib00M\".
std::vector<ekArchiveItem> FigureFiles();
// The lines of "Reslib\CharPartDB.csv".
std::string FigurePartTable();

}  // namespace samplefolder
