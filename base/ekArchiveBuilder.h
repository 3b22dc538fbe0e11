// Archives made from bytes in memory, and the names an archive lists: for
// tests, tools and the sample data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "base/ekArchiveFiles.h"
#include "base/ekFile.h"

struct ekArchiveItem {
    std::string name;   // as the entry is added, "\" between folders
    std::string bytes;
    ekDateTime time = {};
};

// Creates (or replaces) the archive at path holding the items and a
// "(filelist)" of their names. slots 0 means just enough for them.
// 1 on success.
int ekWriteArchive(const char* path, const std::vector<ekArchiveItem>& items, uint32_t slots = 0,
                   uint32_t flag = 0);

// The names in "(filelist)" as the manager finds it; false without one.
bool ekReadFileList(IArchiveFiles& manager, std::vector<std::string>* names);
