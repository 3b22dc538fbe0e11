#include "client/data/PlayerTexts.h"

#include <cstdio>

#include "client/shell/GameString.h"

namespace {

struct ProfessionKey {
    int code;
    int slot;
    const char* key;
};

// Every key keeps its own string-table slot: 1101 to 1120 for
// "STR_PRO_ID1" to "STR_PRO_ID20".
const ProfessionKey kProfessions[] = {
    {10, 1101, "STR_PRO_ID1"},  {20, 1102, "STR_PRO_ID2"},  {30, 1103, "STR_PRO_ID3"},
    {40, 1104, "STR_PRO_ID4"},  {50, 1105, "STR_PRO_ID5"},  {11, 1106, "STR_PRO_ID6"},
    {12, 1107, "STR_PRO_ID7"},  {21, 1108, "STR_PRO_ID8"},  {22, 1109, "STR_PRO_ID9"},
    {23, 1110, "STR_PRO_ID10"}, {31, 1111, "STR_PRO_ID11"}, {32, 1112, "STR_PRO_ID12"},
    {33, 1113, "STR_PRO_ID13"}, {41, 1114, "STR_PRO_ID14"}, {42, 1115, "STR_PRO_ID15"},
    {43, 1116, "STR_PRO_ID16"}, {51, 1117, "STR_PRO_ID17"}, {52, 1118, "STR_PRO_ID18"},
    {255, 1119, "STR_PRO_ID19"},
};

}  // namespace

const char* GetProfessionName(int profession) {
    for (const ProfessionKey& p : kProfessions)
        if (p.code == profession)
            return GetGameString(p.slot, p.key);
    return GetGameString(1120, "STR_PRO_ID20");
}

const char* GetHeadImagePath(int index, int sex) {
    static char path[60];
    if (index < 0 || index > 24 || (sex != 0 && sex != 1))
        return nullptr;
    std::snprintf(path, sizeof(path),
                  sex ? "UIGame\\UIHeadImage\\menheadimage\\%02d(pass).mgff"
                      : "UIGame\\UIHeadImage\\womenheadimage\\%02d(pass).mgff",
                  index);
    return path;
}
