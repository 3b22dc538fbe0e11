// The sample pictures of the task dialog and the task library (tabs,
// buttons, trees, the library's background), each carrying its words; the
// task texts' colour patterns "ResLib\TaskLib\TaskDescPattle.csv"; and the
// texts of the task panes.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"

namespace samplefolder {

// Adds every picture whose name is not there yet, and the pattern file.
void AddTaskImages(std::vector<ekArchiveItem>* items);
// Keys already there keep their text.
void AddTaskTexts(std::map<std::string, std::string>* texts);

}  // namespace samplefolder
