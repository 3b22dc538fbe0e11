// The program's own texts of the start-up boxes (they cannot come from the
// string table, which is not readable yet or lives in a damaged archive).
#pragma once
#include <cstring>

#include "client/shell/text/GameString.h"

constexpr const char* kTextPathTooLong = "Path too long!";
constexpr const char* kTextProductTitle = "Gorsewind";  // caption of the start-up boxes
constexpr const char* kTextRunGameFailed = "Run game failed.Please restart windows and try again！";
constexpr const char* kTextResourcesLost =
    "Some game files are missing or damaged. Please run the updater to repair the game.";
constexpr const char* kTextDevicesFailed =
    "The game could not start its display, sound or input. Please check config.ini and the game's files.";

// The string table's text when it has one, else the built-in text.
inline const char* StartupText(const char* tableText, const char* builtIn) {
    return tableText && std::strcmp(tableText, GameStringTable::kMissing) != 0 ? tableText : builtIn;
}
