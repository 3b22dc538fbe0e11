// The console's text rules, kept apart so they can be fuzzed: splitting a
// typed line into its words and cutting output into screen lines.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The words of a line. The first is the command word: up to the first
// blank or tab, or the text between double quotes when it starts with
// one. The others follow the command-line rules of the system the game
// was first written for: blanks and tabs separate, double quotes group,
// 2n backslashes before a quote give n backslashes and the quote toggles
// grouping, 2n + 1 give n backslashes and a literal quote, two quotes
// inside a group give one quote. A double-byte character is one unit, so
// a second byte that looks like a backslash escapes nothing.
std::vector<std::string> SplitConsoleLine(const char* line);

// The lengths of the pieces text is cut into for lines of width bytes:
// while more than width bytes are left, a piece steps over width - 1
// positions, a double-byte character (a lead byte and a second byte of
// 0x40 or more) counting two and never cut; the last piece holds the
// rest. Every piece has at least one character, so a piece is longer than
// width only when it is one double-byte character at width 1. Nothing for
// an empty text.
std::vector<size_t> CutConsoleText(const char* text, size_t length, size_t width);
