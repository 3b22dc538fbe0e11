// A small INI file: "[section]" headers and "key=value" lines, section and
// key names compared without ASCII case and without blanks around them
// (in get and set alike), other lines kept as they are.
#pragma once
#include <string>
#include <vector>

namespace platform {

class IniFile {
public:
    // False when the file cannot be read; the contents are then empty.
    bool load(const std::string& path);
    // Writes a new file beside the old one and renames it over, so a reader
    // never sees half a file. Mode 0600.
    bool save(const std::string& path) const;

    // Blanks around the value are dropped.
    bool get(const std::string& section, const std::string& key, std::string* value) const;
    // False, and nothing changed, for names or a value that would break a
    // line: line ends, "]" in a section, "=" in a key or "[" before it,
    // empty names.
    bool set(const std::string& section, const std::string& key, const std::string& value);

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    // Index of the key's line in the section, or -1; *sectionEnd is where
    // a new key of the section goes (-1 when the section is missing).
    int find(const std::string& section, const std::string& key, int* sectionEnd) const;

    std::vector<std::string> m_lines;
};

}  // namespace platform
