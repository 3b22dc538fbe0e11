/*
 * Turns a profession code into a string-table text and a portrait index into an image path, with
 * no state but one static path buffer.
 */
#include "client/data/PlayerTexts.h"

#include <cstdio>
#include <iterator>

#include "client/shell/text/GameString.h"

namespace {

// Profession codes in the order of their keys "STR_PRO_ID1" to "STR_PRO_ID19";
// every other code is "STR_PRO_ID20".
const int kProfessionCodes[] = {10, 20, 30, 40, 50, 11, 12, 21, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 255};

}  // namespace

const char* GetProfessionName(int profession) {
    int number = 20;
    // The position in the list gives the key number: code 11 sits at index 5 and yields
    // STR_PRO_ID6.
    for (size_t i = 0; i < std::size(kProfessionCodes); ++i)
        if (kProfessionCodes[i] == profession)
            number = int(i) + 1;
    char key[16];
    std::snprintf(key, sizeof(key), "STR_PRO_ID%d", number);
    return GetGameStringByKey(key);
}

const char* GetHeadImagePath(int index, int sex) {
    static char path[60];
    if (index < 0 || index > 24 || (sex != 0 && sex != 1))
        return nullptr;
    // Index 7 with sex 1 ends in "menheadimage\07(pass).mgff".
    std::snprintf(path, sizeof(path),
                  sex ? "UIGame\\UIHeadImage\\menheadimage\\%02d(pass).mgff"
                      : "UIGame\\UIHeadImage\\womenheadimage\\%02d(pass).mgff",
                  index);
    return path;
}
