// Help markup: "#" pairs around a code letter and its argument ("#cRRGGBB#"
// colour, "#s12#" size, "#pname#" picture, "#n#" nothing, "##" a literal
// "#"), read into runs that the help dialogs feed to a rich-text window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SColorTextRun {
    int32_t start;    // first byte of the run in the markup
    int32_t end;      // one past the last byte
    int32_t picture;  // 1: the run's text names a picture
    int32_t plain;    // 1: the markup had no "#" and this run is all of it
    uint16_t color;
    int32_t size;
};

class wsColorText {
public:
    static const uint16_t kDefaultColor = 0xFFB2;

    // 1, or 0 for malformed markup (the runs read before the fault stay).
    int Parse(const std::string& markup);

    const std::vector<SColorTextRun>& runs() const { return m_runs; }

private:
    std::vector<SColorTextRun> m_runs;
};
