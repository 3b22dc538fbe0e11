/*
 * Lists the disk files that match a pattern. FindFirst gathers the matches at once and makes the
 * first one current; FindNext steps through that stored list, so a running search does not see
 * later changes on disk. The getters read the current match and return 0 when there is none:
 * before FindFirst, after the last match or after Close.
 */
#include "base/ekFindFile.h"

#include <cstring>
#include <string>

#include "platform/File.h"
#include "platform/LastError.h"

namespace {

bool isSeparator(char c) { return platform::isPathSeparator(c); }

// The absolute folder of a pattern with "." and ".." collapsed, in the
// case found on disk; empty when it cannot be built.
std::string absoluteFolder(const char* pattern) {
    std::string full;
    if (!isSeparator(pattern[0])) {
        full = platform::currentDirectory();
        if (full.empty())
            return std::string();
        full += '/';
    }
    full += pattern;
    std::vector<std::string> parts;
    platform::collapsePath(full.c_str(), &parts, true);
    if (!parts.empty())
        parts.pop_back();  // the name pattern
    std::string folder;
    for (const std::string& part : parts)
        folder += "/" + part;
    if (folder.empty())
        return "/";
    return platform::resolvePath(folder.c_str());
}

int copyText(const std::string& text, char* buffer, int size) {
    // The text must fit together with its closing zero, so a 5-character name needs a size of at
    // least 6; otherwise the buffer is left untouched.
    if (!buffer || size <= 0 || text.size() >= static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

}  // namespace

ekFindFile::ekFindFile() : m_chSeparator('\\') {}

ekFindFile::~ekFindFile() { Close(); }

int ekFindFile::FindFirst(const char* pattern) {
    Close();
    if (!pattern)
        pattern = "*.*";
    std::vector<platform::FoundFile> matches;
    if (!platform::findFiles(pattern, &matches))
        return 0;
    std::string folder = absoluteFolder(pattern);
    if (folder.empty() || folder.size() > kMaxPath - 1) {
        Close();
        platform::SetLastError(platform::kErrorInvalidName);
        return 0;
    }
    std::memcpy(m_szFolder, folder.c_str(), folder.size() + 1);
    m_matches = std::move(matches);
    // Index 0 relies on findFiles returning true only when it has stored a match.
    m_findData = m_matches[0];
    m_nNext = 1;
    m_bSearching = true;
    m_bFound = 1;
    return 1;
}

int ekFindFile::FindNext() {
    if (!m_bSearching || !m_bFound)
        return 0;
    // With three matches, m_nNext is 1 after FindFirst, two calls succeed and the third ends here.
    // Clearing m_bFound turns off the getters and makes further calls return 0 at the test above.
    if (m_nNext >= m_matches.size()) {
        m_bFound = 0;
        m_findData = platform::FoundFile();
        platform::SetLastError(platform::kErrorNoMoreFiles);
        return 0;
    }
    m_findData = m_matches[m_nNext++];
    return 1;
}

void ekFindFile::Close() {
    m_matches.clear();
    m_nNext = 0;
    m_bSearching = false;
    m_bFound = 0;
    m_findData = platform::FoundFile();
    m_szFolder[0] = '\0';
}

int ekFindFile::GetFilePath(char* buffer, int size) {
    if (!m_bFound || !m_szFolder[0])
        return 0;
    std::string path = m_szFolder;
    // The root folder already ends in a separator: "/" gives "/a.dat", while "/opt" gives
    // "/opt\a.dat".
    if (!isSeparator(path.back()))
        path += m_chSeparator;
    path += m_findData.name;
    return copyText(path, buffer, size);
}

int ekFindFile::GetFileName(char* buffer, int size) {
    return m_bFound ? copyText(m_findData.name, buffer, size) : 0;
}

int ekFindFile::GetFileTitle(char* buffer, int size) {
    if (!m_bFound)
        return 0;
    const std::string& name = m_findData.name;
    // The last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty title with result
    // 1.
    size_t dot = name.rfind('.');
    return copyText(dot == std::string::npos ? name : name.substr(0, dot), buffer, size);
}

int ekFindFile::GetFolder(char* buffer, int size) {
    return m_bFound ? copyText(m_szFolder, buffer, size) : 0;
}

uint64_t ekFindFile::GetFileSize() { return m_bFound ? m_findData.size : 0; }

int ekFindFile::GetFileTime(ekDateTime* out) {
    if (!m_bFound || !out)
        return 0;
    return platform::toLocalTime(m_findData.lastWrite, out) ? 1 : 0;
}

int ekFindFile::IsDirectory() { return m_bFound && m_findData.directory ? 1 : 0; }

int ekFindFile::IsDots() {
    return m_bFound && m_findData.directory && m_findData.name[0] == '.' ? 1 : 0;
}
