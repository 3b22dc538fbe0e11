// The rich-text window of the task dialogs: task texts drawn with the
// colour codes of "ResLib\TaskLib\TaskDescPattle.csv" ("#", a code
// character, the text, "#"), and the lines of running and finished sub
// tasks. The pattern table is one for the whole program.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/controls/wsRtfWnd.h"

struct STaskDescPattern {
    char code[2] = {0, 0};  // one character and a terminator
    uint16_t colour = 0;    // RGB565
};

class CRixRtfCtrlWnd : public wsRtfWnd {
public:
    static constexpr const char* kPatternFile = "ResLib\\TaskLib\\TaskDescPattle.csv";
    enum : uint16_t { kWhite = 0xFFFF, kYellow = 0xFFE0, kGrey = 0x8401 };

    // "!" in yellow, the first length bytes of the text with its colour
    // codes, then the unfinished mark, on the row.
    virtual void AppendUnfinishedText(int row, const char* text, int length);
    // "?" in yellow, the whole text and the finished mark in grey (colour
    // codes not applied).
    virtual void AppendFinishedText(int row, const char* text);
    // The row emptied and drawn again as finished.
    virtual void RebuildRowFinished(int row, const char* text);

    // Loads the pattern table; on failure the window's rows are deleted,
    // the table emptied and 0 returned.
    int InitTaskDescPatterns();
    // Appends the text to the row with its colour codes applied.
    void AppendTaskText(const char* text, int row);

    // Reads the pattern file into the table: 1, or 0 (logged) when it does
    // not load or a row is malformed.
    static int LoadStaticTaskDescPattle();
    // The colour of the first pattern of the code, white when none.
    static uint16_t LookupPatternColour(char code);
    static std::vector<STaskDescPattern>& Patterns();

private:
    void AppendRuns(const char* text, size_t length, int row);
};
