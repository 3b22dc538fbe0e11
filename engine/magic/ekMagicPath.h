// A split path, and the path of a source relative to the program folder.
#pragma once
#include <string>

class mgPathInfo {
public:
    enum { kFieldSize = 256 };

    // Stores path as the absolute path, then splits its upper-cased form
    // into drive, folder, file name and extension. A relative path is
    // taken relative to the current folder.
    void Split(const char* path);
    // Splits name (relative to the program folder, which is the current
    // folder of the client) and fills the relative folder: "." + "\" +
    // the name's sub-folders + "\". 0 for a name that is empty, absolute,
    // leaves the folder or does not fit in 260 characters.
    int MakeRelativePath(const char* name);

    char extension[kFieldSize] = {};
    char fileName[kFieldSize] = {};
    char folder[kFieldSize] = {};
    char relativeFolder[kFieldSize] = {};
    std::string absolutePath;
    char drive[3] = {};
};

// True for a name from data that may be opened: relative, and no ".."
// that climbs above the folder it is read from.
bool mgIsContainedName(const char* name);
