// The sample pictures of the duel dialogs, the relations panel and its
// boxes, the hall of fame, the letter and the notice board, each carrying
// its words; their texts; and the board's "Message.txt" with one link.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet.
void AddSocialImages(std::vector<ekArchiveItem>* items);
// Keys already there keep their text.
void AddSocialTexts(std::map<std::string, std::string>* texts);
// The notice board's text (GBK), a link among its lines.
std::string BoardMessage();

}  // namespace samplefolder
