// The program's own texts of the start-up boxes (they cannot come from the
// string table, which is not readable yet).
#pragma once

constexpr const char* kTextPathTooLong = "Path too long!";
constexpr const char* kTextProductTitle = "Gorsewind";  // caption of the start-up boxes
constexpr const char* kTextRunGameFailed = "Run game failed.Please restart windows and try again！";
