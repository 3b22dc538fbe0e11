// The sample string table's texts, by area of the client.
#pragma once
#include <map>
#include <string>

namespace samplefolder {

// The texts of the map scene, the battle, the dialogs, the tooltips and
// the resource tables' names; keys already there keep their text.
void AddWorldTexts(std::map<std::string, std::string>* texts);

}  // namespace samplefolder
