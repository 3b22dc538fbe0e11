// Arbitrary bytes as a console line: split into words and cut into screen
// lines, directly and through AddLine. The words only hold bytes of the
// line; the pieces add up to the text, have at least one byte, keep to the
// width and never part the two bytes of a character.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/ekDBCS.h"
#include "client/shell/core/ConsoleText.h"
#include "client/shell/core/GameConsole.h"

namespace {

// Where the characters of text start, by the console's own pairing rule.
std::set<size_t> CharacterStarts(const std::string& text) {
    std::set<size_t> starts;
    size_t i = 0;
    while (i < text.size()) {
        starts.insert(i);
        const bool pair = ekIsDBCSLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                          static_cast<unsigned char>(text[i + 1]) >= 0x40;
        i += pair ? 2 : 1;
    }
    starts.insert(text.size());
    return starts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 13))  // a typed line is at most 1023 bytes
        return 0;
    // The first byte picks the width; the line stops at its first zero.
    const size_t width = 1 + data[0] % 160;
    const std::string line = std::string(reinterpret_cast<const char*>(data) + 1, size - 1).c_str();

    size_t wordBytes = 0;
    const std::vector<std::string> words = SplitConsoleLine(line.c_str());
    if (words.empty())
        __builtin_trap();
    for (const std::string& w : words)
        wordBytes += w.size();
    if (wordBytes > line.size())
        __builtin_trap();

    const std::set<size_t> starts = CharacterStarts(line);
    size_t at = 0;
    for (size_t piece : CutConsoleText(line.c_str(), line.size(), width)) {
        if (piece == 0 || (piece > width && !(width == 1 && piece == 2)))
            __builtin_trap();
        at += piece;
        if (!starts.count(at))
            __builtin_trap();
    }
    if (at != line.size())
        __builtin_trap();

    // Not created, the console still keeps its lines (800 wide, size 12).
    static GameConsole console;
    console.ClearLines();
    console.AddLine(line.c_str(), 0);
    std::string joined;
    for (const ConsoleLine& l : console.GetLines()) {
        if (l.length != int32_t(l.text.size()))
            __builtin_trap();
        joined += l.text;
    }
    if (joined != line)
        __builtin_trap();
    return 0;
}
