// Texts and image names made from values of the player record.
#pragma once

// The string-table name of a profession code; an unknown code gives the
// text of "STR_PRO_ID20".
const char* GetProfessionName(int profession);
// The head image of portrait index 0 to 24 for sex 1 (men) or 0 (women);
// null otherwise. The text is overwritten by the next call.
const char* GetHeadImagePath(int index, int sex);
