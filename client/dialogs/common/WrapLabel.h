// A label that wraps its text into lines of at most so many characters
// (bytes): a double-byte character is never split, and a run of ASCII
// letters and digits that would not end on the line moves to the next
// one, unless it is longer than a whole line, which is split at the line
// width so that wrapping always ends.
#pragma once
#include <string>
#include <vector>

#include "ui/controls/wsLabel.h"

class WrapLabel : public wsLabel {
public:
    enum { kDefaultLineChars = 25 };

    // Adds the text's lines after those there; null adds nothing.
    void SetText(const char* text);
    void SetWrap(int on) { m_bWrap = on; }
    // Below 1 counts as 1.
    void SetLineChars(int chars) { m_nLineChars = chars; }

    int m_bWrap = 1;
    int m_nLineChars = kDefaultLineChars;
    // The longest text given, in bytes.
    int m_nLongestText = 0;
};

// The lines SetText makes of length bytes of text.
std::vector<std::string> WrapGbkLines(const char* text, size_t length, int lineChars);
