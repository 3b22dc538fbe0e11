// Enumerates disk files that match a "*"/"?" pattern ("Patch*.Data"),
// names compared without regard to ASCII case.
//
// The folder of a search is the absolute POSIX folder of the pattern
// ("/opt/tarnwick/bin"; "/" for the root); GetFilePath joins it to the
// name with "\", which the file layer splits like "/".
#pragma once
#include <cstdint>
#include <vector>
#include "base/ekFile.h"
#include "platform/FindFiles.h"

class ekFindFile {
public:
    ekFindFile();
    ~ekFindFile();

    // A null pattern is "*.*". 1 with a current match; 0 when nothing
    // matches, and 0 with last error 123 when the folder's absolute path
    // cannot be built.
    int FindFirst(const char* pattern);
    int FindNext();
    void Close();

    int GetFilePath(char* buffer, int size);
    int GetFileName(char* buffer, int size);
    int GetFileTitle(char* buffer, int size);  // the name without extension
    int GetFolder(char* buffer, int size);
    uint64_t GetFileSize();
    // Last-write time in the local time zone.
    int GetFileTime(ekDateTime* out);
    int IsDirectory();
    int IsDots();

    ekFindFile(const ekFindFile&) = delete;
    ekFindFile& operator=(const ekFindFile&) = delete;

private:
    [[maybe_unused]] int32_t m_bArchive = 0;  // only disk files are listed
    platform::FoundFile m_findData;
    std::vector<platform::FoundFile> m_matches;  // the search, taken at FindFirst
    size_t m_nNext = 0;
    bool m_bSearching = false;
    int32_t m_bFound = 0;
    char m_chSeparator;
    char m_szFolder[kMaxPath] = {};
};
