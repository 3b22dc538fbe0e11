/*
 * Holds a text file in memory as a list of lines and edits single entries in place, so unrelated
 * lines and their order survive load, set and save. Both get and set go through find, which
 * reports the line of an existing key or the place for a new one. Nothing is parsed ahead: each
 * lookup scans the lines again, and set changes only memory until save writes them out.
 */
#include "platform/IniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/File.h"
#include "platform/FolderIndex.h"

namespace platform {

namespace {

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The section name of a header line, or false.
bool header(const std::string& line, std::string* name) {
    const std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    *name = trim(t.substr(1, t.size() - 2));
    return true;
}

bool breaksLine(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

bool IniFile::load(const std::string& path) {
    m_lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the "\n", so the "\r" of a CRLF file goes here; save then writes
        // plain "\n" ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(line);
    }
    return true;
}

bool IniFile::save(const std::string& path) const {
    const std::string temp = path + ".new";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\n";
    bool ok = writeAll(fd, text.data(), text.size());
    // Synced before the rename, so the data reaches the disk ahead of the new name. "&& ok" stands
    // last so that fsync and close run even after a failed write.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    const bool renamed = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!renamed)
        unlink(temp.c_str());
    // Noted after a failed rename too, since the temporary name came and went in the folder.
    noteFolderChange();
    return renamed;
}

int IniFile::find(const std::string& sectionName, const std::string& keyName, int* sectionEnd) const {
    // Names are compared as they stand in the file: without their blanks.
    const std::string section = trim(sectionName), key = trim(keyName);
    *sectionEnd = -1;
    bool inside = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string name;
        if (header(m_lines[i], &name)) {
            // The next header ends the search, so of two sections with the same name only the
            // first is used.
            if (inside)
                return -1;
            inside = equalsNoCase(name.c_str(), section.c_str());
            if (inside)
                *sectionEnd = static_cast<int>(i) + 1;
            continue;
        }
        if (!inside)
            continue;
        const size_t eq = m_lines[i].find('=');
        if (eq != std::string::npos && equalsNoCase(trim(m_lines[i].substr(0, eq)).c_str(), key.c_str()))
            return static_cast<int>(i);
        // Only non-blank lines move the insertion point: with "[a]", "x=1", "", "[b]" a new key of
        // a goes to index 2, ahead of the blank line.
        if (!trim(m_lines[i]).empty())
            *sectionEnd = static_cast<int>(i) + 1;
    }
    return -1;
}

bool IniFile::get(const std::string& section, const std::string& key, std::string* value) const {
    int end;
    const int i = find(section, key, &end);
    if (i < 0)
        return false;
    // find returns only lines that hold "=", and the first one splits: "a=b=c" gives "b=c".
    const std::string& line = m_lines[static_cast<size_t>(i)];
    *value = trim(line.substr(line.find('=') + 1));
    return true;
}

bool IniFile::set(const std::string& section, const std::string& key, const std::string& value) {
    // A key "[k" with the value "v]" would read back as a header, hence the test of the key's
    // first character.
    if (trim(section).empty() || trim(key).empty() || breaksLine(section) || breaksLine(key) || breaksLine(value) ||
        section.find(']') != std::string::npos || key.find('=') != std::string::npos || trim(key)[0] == '[')
        return false;
    const std::string line = trim(key) + "=" + value;
    int end;
    const int i = find(section, key, &end);
    if (i >= 0) {
        // The key keeps the spelling it has in the file.
        std::string& old = m_lines[static_cast<size_t>(i)];
        old = trim(old.substr(0, old.find('='))) + "=" + value;
    } else if (end >= 0) {
        m_lines.insert(m_lines.begin() + end, line);
    } else {
        m_lines.push_back("[" + trim(section) + "]");
        m_lines.push_back(line);
    }
    return true;
}

}  // namespace platform
