// The entry format shared by the help file and the newbie-help file: an
// entry is a run of non-blank lines ended by a blank line; lines after the
// last blank line form no entry.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Reads the file and hands every entry of two or more lines to onEntry, in
// file order; an entry of one line is logged and dropped. Braces in a line
// become double quotes (a quote itself would open a quoted token). 0 when
// the file cannot be read.
int ReadHelpEntries(const char* fileName, const std::function<void(std::vector<std::string>& lines)>& onEntry);
