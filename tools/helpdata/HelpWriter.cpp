#include "tools/helpdata/HelpWriter.h"

#include <cstdio>

namespace helpdata {

namespace {

void AddLine(std::string& out, const std::string& line) {
    for (char c : line)
        out += c == '"' ? '{' : c;
    out += "\r\n";
}

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

std::string BuildHelpFile(const std::vector<HelpEntry>& entries) {
    std::string out;
    for (const HelpEntry& entry : entries) {
        AddLine(out, entry.key);
        std::string children;
        for (size_t i = 0; i < entry.children.size(); ++i)
            children += (i ? "," : "") + entry.children[i];
        AddLine(out, entry.children.empty() ? std::string("-") : children);
        for (const std::string& line : entry.text)
            AddLine(out, line);
        out += "\r\n";
    }
    return out;
}

std::string BuildGreenHandFile(const std::vector<GreenHandEntry>& entries) {
    std::string out;
    for (const GreenHandEntry& entry : entries) {
        AddLine(out, entry.title);
        for (const std::string& line : entry.text)
            AddLine(out, line);
        out += "\r\n";
    }
    return out;
}

bool WriteHelpFile(const std::string& path, const std::vector<HelpEntry>& entries) {
    return WriteText(path, BuildHelpFile(entries));
}

bool WriteGreenHandFile(const std::string& path, const std::vector<GreenHandEntry>& entries) {
    return WriteText(path, BuildGreenHandFile(entries));
}

}  // namespace helpdata
