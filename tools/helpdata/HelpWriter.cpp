#include "tools/helpdata/HelpWriter.h"

namespace helpdata {

namespace {

void AddLine(std::string& out, const std::string& line) {
    for (char c : line)
        out += c == '"' ? '{' : c;
    out += "\r\n";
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

}  // namespace helpdata
