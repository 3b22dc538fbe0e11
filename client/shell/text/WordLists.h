// The game's own word lists: the tables of the word filter and the words no
// role name may hold.
#pragma once

#include "client/shell/text/CWordFilter.h"

// The word filter's built-in tables. The symbol list holds every GBK
// character of the symbol rows A1 to A9; the banned-character list the
// space, the ideographic space and every code of rows A4 to A9 that is no
// GBK character.
const WordTables& BuiltInWordTables();

// Upper-case words no role name may contain, ended by an empty entry.
extern const char* const kReservedNameList[];
