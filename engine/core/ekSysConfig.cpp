/*
 * Holds a settings file as a list of text lines and serves reads and writes from that list. Load
 * fills the list from the opened file; the getters and setters look lines up through FindHeader
 * and FindKey; Save and SaveAs join the list again with CR LF ends. An edit therefore reaches the
 * disk only with a save. Load and Save need a successful Open first, while SaveAs opens and closes
 * a file of its own.
 */
#include "engine/core/ekSysConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/ekTextTokenizer.h"

namespace {

// Shared by every configuration object, as callers of GetValue expect.
int s_nValue = 0;
char s_szValue[ekSysConfig::kMaxLine + 1];
float s_fValue = 0.0f;

bool IsEmpty(const char* text) { return !text || !*text; }

// The '[' must be the first character, but text after the ']' is allowed: "[screen] main" is a
// header, " [screen]" is not.
bool IsHeaderLine(const std::string& line) { return !line.empty() && line[0] == '[' && line.find(']') != std::string::npos; }

bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// The last line gets its CR LF too. An empty list gives an empty string, for which Save and SaveAs
// skip the write.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace

ekSysConfig::~ekSysConfig() { Close(); }

int ekSysConfig::Open(const char* path, int writable) {
    m_bOpen = m_file.Open(path, writable ? 7 : 1) != 0;
    return m_bOpen ? 1 : 0;
}

// Drops the lines as well, so edits not yet saved are lost.
void ekSysConfig::Close() {
    if (!m_bOpen)
        return;
    m_lines.clear();
    m_file.Close();
    m_bOpen = false;
}

int ekSysConfig::Load() {
    if (!m_bOpen)
        return 0;
    // Cleared before anything can fail: a load that returns 0 leaves no lines of an earlier one.
    m_lines.clear();
    // The size recorded at open goes stale once Save has rewritten the
    // file, so measure it afresh.
    int size = m_file.GetSize();
    if (m_file.SeekToEnd()) {
        int end = m_file.Tell();
        if (end >= 0)
            size = end;
    }
    if (!m_file.SeekToBegin() || size < 0)
        return 0;
    std::string text;
    try {
        text.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (size > 0 && !m_file.Read(text.data(), size))
        return 0;
    // The text is read as a C string: a NUL ends it.
    const char* p = text.c_str();
    while (*p) {
        const char* start = p;
        // CR ends a line; LF too, for files edited where that is the custom.
        while (*p && *p != '\r' && *p != '\n')
            ++p;
        // Blank lines are not kept: "a", an empty line and "b" load as two lines, and the next
        // Save writes just those two.
        if (p > start)
            m_lines.emplace_back(start, p);
        while (*p == '\r' || *p == '\n')
            ++p;
    }
    return 1;
}

int ekSysConfig::Save() {
    if (!m_bOpen)
        return 0;
    // The old content is cut off before writing, so a shorter text leaves no old tail behind it.
    if (!m_file.SeekToBegin() || !m_file.SetEnd(0))
        return 0;
    const std::string out = JoinLines(m_lines);
    if (!out.empty() && !m_file.Write(out.data(), static_cast<int>(out.size())))
        return 0;
    m_file.Flush();
    return 1;
}

int ekSysConfig::SaveAs(const char* path) {
    ekFile file;
    if (IsEmpty(path) || !file.Open(path, 2))
        return 0;
    const std::string out = JoinLines(m_lines);
    int ok = out.empty() || file.Write(out.data(), static_cast<int>(out.size()));
    file.Close();
    return ok ? 1 : 0;
}

int ekSysConfig::FindHeader(const std::string& section) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        if (!IsHeaderLine(line))
            continue;
        // Compares just the text between the brackets: in "[screen]" the ']' is at 7, so 6
        // characters from position 1. The first of several equal headers wins.
        if (line.compare(1, line.find(']') - 1, section) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Without a section the search covers all lines from the top, headers or not; with one it stops at
// the next header. Matching by prefix means "width" also finds "widthMax = 1" if that line comes
// first.
int ekSysConfig::FindKey(const char* section, const char* key) const {
    if (IsEmpty(key))
        return -1;
    // A key that reads as a comment never matches.
    if (key[std::strspn(key, " \t")] == ';')
        return -1;
    size_t first = 0;
    bool bounded = false;
    if (!IsEmpty(section)) {
        int header = FindHeader(section);
        if (header < 0)
            return -1;
        first = static_cast<size_t>(header) + 1;
        bounded = true;
    }
    const size_t keyLength = std::strlen(key);
    for (size_t i = first; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        if (bounded && IsHeaderLine(line))
            break;
        if (line.compare(0, keyLength, key) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns 0 and leaves buffer untouched when the key or its '=' is absent. A text longer than size
// - 1 is cut, and the result is terminated in either case.
int ekSysConfig::GetString(const char* section, const char* key, char* buffer, int size) {
    if (IsEmpty(key) || !buffer || size < 2)
        return 0;
    int index = FindKey(section, key);
    if (index < 0)
        return 0;
    const std::string line = m_lines[static_cast<size_t>(index)].substr(0, kMaxLine);
    size_t pos = line.find('=');
    if (pos == std::string::npos)
        return 0;
    // For "width = 800" the '=' is at 6 and this stops at 8. It skips repeated '=' as well, so a
    // value never starts with '=' or a blank; trailing blanks stay.
    while (pos < line.size() && (line[pos] == '=' || line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    size_t n = line.size() - pos;
    if (n > static_cast<size_t>(size - 1))
        n = static_cast<size_t>(size - 1);
    std::memcpy(buffer, line.data() + pos, n);
    buffer[n] = '\0';
    return 1;
}

// The pointer returned stays the same for a given type, so its value holds only until the next
// read of that type. Copy it before reading again.
void* ekSysConfig::GetValue(const char* section, const char* key, int type) {
    char text[kMaxLine + 1];
    if (!GetString(section, key, text, sizeof(text)))
        return nullptr;
    switch (type) {
    case kConfigInt:
        s_nValue = ParseDecimal(text);
        return &s_nValue;
    case kConfigString:
        std::memcpy(s_szValue, text, sizeof(s_szValue));
        return s_szValue;
    case kConfigFloat:
        s_fValue = static_cast<float>(std::atof(text));
        return &s_fValue;
    default:
        return nullptr;
    }
}

int ekSysConfig::SetString(const char* section, const char* key, const char* text) {
    if (IsEmpty(key) || !text)
        return 0;
    // The 4 is " = " plus the terminator: a 5-character key takes at most 251 characters of text,
    // which makes a line of 259.
    if (std::strlen(key) + std::strlen(text) + 4 > kMaxLine + 1)
        return 0;
    // A line break would write extra lines (and so extra keys) into the file.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(text))
        return 0;
    std::string line = std::string(key) + " = " + text;
    int index = FindKey(section, key);
    if (index >= 0) {
        m_lines[static_cast<size_t>(index)] = std::move(line);
        return 1;
    }
    // A new key without a section goes to the very top, ahead of any header, so that it falls in
    // no section. With a section it goes right below the header.
    size_t at = 0;
    if (!IsEmpty(section)) {
        int header = FindHeader(section);
        if (header < 0) {
            // The empty line sets the new section apart in the saved file.
            m_lines.emplace_back();
            m_lines.push_back(std::string("[") + section + "]");
            header = static_cast<int>(m_lines.size()) - 1;
        }
        at = static_cast<size_t>(header) + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    return 1;
}

// type tells what value points to: an int, a C string or a float. SetString then applies the limit
// on the whole line.
int ekSysConfig::SetValue(const char* section, const char* key, const void* value, int type) {
    if (IsEmpty(key) || !value)
        return 0;
    char text[kMaxLine + 1];
    switch (type) {
    case kConfigInt:
        std::snprintf(text, sizeof(text), "%d", *static_cast<const int*>(value));
        break;
    case kConfigString:
        std::snprintf(text, sizeof(text), "%.259s", static_cast<const char*>(value));
        break;
    case kConfigFloat:
        // Six decimals are written: 0.5 is stored as "0.500000".
        std::snprintf(text, sizeof(text), "%f", static_cast<double>(*static_cast<const float*>(value)));
        break;
    default:
        return 0;
    }
    return SetString(section, key, text);
}
