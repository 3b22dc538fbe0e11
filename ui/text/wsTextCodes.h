// The in-band codes shared by every text form of the window system: the two
// colour notations, the word rule of the line breakers, and formatted text
// ("#" + a decimal RGB565 value, "\n" breaks) as the tip texts carry it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// RGB565 of the first six bytes read as RRGGBB, or -1 when any of them is
// missing or not a hexadecimal digit.
int wsParseHexColor(const char* text);

// Leading ASCII letters (A-Z, a-z) of the text: the Latin word that every
// line breaker keeps whole. Digits, punctuation and double-byte characters
// end it.
int wsCountWordLetters(const char* text);

// Letter runs measured once per run, so a breaker that asks at every byte
// of a long word stays linear in the text length.
class wsWordLetterCounter {
public:
    explicit wsWordLetterCounter(const std::string& text) : m_text(text) {}
    // wsCountWordLetters of the text from pos on (0 at or past the end).
    int At(size_t pos);

private:
    const std::string& m_text;
    size_t m_runStart = 0;
    size_t m_runEnd = 0;
};

struct STextCode {
    enum Kind : int32_t { kColor = 0, kBreaks = 2 };
    int32_t kind;
    int32_t position;  // offset in the plain text at which the code applies
    int32_t value;     // the colour, or how many breaks in a row
};

struct wsCodedText {
    std::vector<STextCode> codes;  // in order of position
    std::string plain;             // the text without its codes and breaks
};

class wsTextCodeParser {
public:
    virtual ~wsTextCodeParser() = default;
    // Empties result first. Never fails: what is not a code stays text.
    virtual void Parse(const std::string& text, wsCodedText& result) const;
};

void wsParseTextCodes(const std::string& text, wsCodedText& result);

// The one parser the owners of formatted text share.
const wsTextCodeParser& wsGetTextCodeParser();
