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

// One row of "helpTip.csv": the bubble's window, text and places.
struct HelpTipEntry {
    int id = 0;
    std::string name;
    std::string text;  // double quotes are written as braces
    int x800 = 0, y800 = 0;      // on a desktop exactly 800 wide
    int xWide = 0, yWide = 0;    // wider
    int xSmall = 0, ySmall = 0;  // narrower
    int panelX = 0, panelY = 0;
    int arrowX = 0, arrowY = 0;
    int direction = 0;
    int rect[4] = {};  // left = right: no rectangle
};

// Rows of 19 comma-separated columns, LF line ends; column 2 is empty. A
// comma in a name or text would split its row.
std::string BuildHelpTipFile(const std::vector<HelpTipEntry>& entries);
// The sample folder's tips 1 to 10, each in the bottom-left quarter of
// the screen beside its window.
std::vector<HelpTipEntry> SampleHelpTips();

std::string BuildHelpFile(const std::vector<HelpEntry>& entries);
std::string BuildGreenHandFile(const std::vector<GreenHandEntry>& entries);

}  // namespace helpdata
