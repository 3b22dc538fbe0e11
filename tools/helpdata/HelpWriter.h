// The bytes of "Help.csv" and "GreenHand.csv": entries of non-blank lines,
// each followed by a blank line, CR LF line ends. A double quote in a line
// is written as a brace, which the readers turn back into a quote. Lines
// are written as given: one that is empty, starts with blanks or holds "//"
// or "/*" does not read back unchanged.
#pragma once
#include <string>
#include <vector>

namespace helpdata {

struct HelpEntry {
    std::string key;
    std::vector<std::string> children;  // keys; none writes "-"
    std::vector<std::string> text;      // lines, joined when read
};

struct GreenHandEntry {
    std::string title;
    std::vector<std::string> text;  // at least one line, or the tip is dropped
};

std::string BuildHelpFile(const std::vector<HelpEntry>& entries);
std::string BuildGreenHandFile(const std::vector<GreenHandEntry>& entries);

}  // namespace helpdata
