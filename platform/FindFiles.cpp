/*
 * Lists the entries of one folder whose names match a wildcard pattern. findFiles splits the
 * pattern at its last separator, resolves the folder's case through resolvePath, and tests each
 * entry with matchesPattern, which ignores ASCII case. Wildcards work only in the last component.
 * Finding nothing is a failure, with its reason in the last error.
 */
#include "platform/FindFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/LastError.h"

namespace platform {

namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matchFrom(const char* p, const char* n) {
    // Greedy with one back-track point: linear in practice, never exponential.
    const char* star = nullptr;
    // Where in the name the latest '*' stops matching; each retry moves it one character on.
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?' || (*p && foldAscii(*p) == foldAscii(*n))) {
            ++p;
            ++n;
        } else if (star) {
            // Lets the last '*' take one more character and retries. For "*ab" on "aab", 'b' fails
            // against the second 'a', so '*' takes the first 'a' and "ab" matches the rest.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing, so "a*" matches "a".
    while (*p == '*')
        ++p;
    return *p == '\0';
}

}  // namespace

bool matchesPattern(const char* pattern, const char* name) {
    if (!pattern || !name)
        return false;
    if (matchFrom(pattern, name))
        return true;
    // A final ".*" also matches a name without extension ("*.*" is all).
    size_t length = std::strlen(pattern);
    // "read*.*" on "README" fails above for want of a dot, then matches as "read*".
    if (length >= 2 && pattern[length - 2] == '.' && pattern[length - 1] == '*' &&
        !std::strchr(name, '.')) {
        std::string shorter(pattern, length - 2);
        return matchFrom(shorter.c_str(), name);
    }
    return false;
}

bool findFiles(const char* pattern, std::vector<FoundFile>* out) {
    if (!pattern || !out) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    out->clear();
    const char* cut = nullptr;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '/' || *p == '\\')
            cut = p;
    }
    std::string folder;
    const char* namePattern = pattern;
    if (cut) {
        std::string folderPart(pattern, static_cast<size_t>(cut - pattern));
        folder = folderPart.empty() ? "/" : resolvePath(folderPart.c_str());
        if (folder.empty())
            folder = "/";
        // For "Data\*.txt" the folder is "Data" and the name pattern "*.txt". A pattern ending in
        // a separator leaves an empty name pattern, which matches no entry.
        namePattern = cut + 1;
    } else {
        folder = ".";
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? kErrorPathNotFound
                                                          : errorFromErrno(errno));
        return false;
    }
    std::string prefix = folder;
    if (prefix.back() != '/')
        prefix += '/';
    while (struct dirent* e = readdir(dir)) {
        if (!matchesPattern(namePattern, e->d_name))
            continue;
        struct stat st;
        std::string full = prefix + e->d_name;
        // stat follows links; lstat is the fallback that still lists a link whose target is gone,
        // with the link's own size and time.
        if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0)
            continue;  // vanished while listing
        FoundFile f;
        f.name = e->d_name;
        f.directory = S_ISDIR(st.st_mode);
        f.size = f.directory ? 0 : static_cast<uint64_t>(st.st_size);
        f.lastWrite.seconds = st.st_mtim.tv_sec;
        f.lastWrite.nanoseconds = static_cast<int32_t>(st.st_mtim.tv_nsec);
        out->push_back(std::move(f));
    }
    closedir(dir);
    // readdir gives no fixed order. Names sort by byte value, so "B" comes before "a".
    std::sort(out->begin(), out->end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    if (out->empty()) {
        SetLastError(kErrorFileNotFound);
        return false;
    }
    SetLastError(kErrorSuccess);
    return true;
}

}  // namespace platform
