/*
 * Checks two lookups that turn player numbers into text: a profession code into an entry of the
 * string table, and a head index with a sex into an image path, null when either number is out of
 * range.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/data/PlayerTexts.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PlayerTexts, ProfessionNamesFromTheStringTable) {
    ektest::TempDir dir(true);
    std::string table;
    for (int n = 1; n <= 20; ++n)
        table += "STR_PRO_ID" + std::to_string(n) + "=pro" + std::to_string(n) + "\r\n";
    dir.write("ResLib/gamestring.txt", table);
    // Code 255 has its own text, pro19, while the codes outside the list share pro20. The -1 row
    // would give pro19 if the code were cut to an unsigned byte.
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {10, "pro1"},  {11, "pro6"},  {12, "pro7"},  {20, "pro2"},  {21, "pro8"},  {22, "pro9"},
        {23, "pro10"}, {30, "pro3"},  {31, "pro11"}, {32, "pro12"}, {33, "pro13"}, {40, "pro4"},
        {41, "pro14"}, {42, "pro15"}, {43, "pro16"}, {50, "pro5"},  {51, "pro17"}, {52, "pro18"},
        {255, "pro19"}, {13, "pro20"}, {0, "pro20"}, {-1, "pro20"}, {256, "pro20"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, GetProfessionName(c.code)) << c.code;
}

TEST(PlayerTexts, HeadImagePaths) {
    // Indexes run from 0 to 24 and are padded to two digits, so 3 becomes 03. Sex 0 picks the
    // women's folder and 1 the men's.
    struct Case {
        int index;
        int sex;
        const char* path;
    } cases[] = {
        {3, 0, "UIGame\\UIHeadImage\\womenheadimage\\03(pass).mgff"},
        {0, 1, "UIGame\\UIHeadImage\\menheadimage\\00(pass).mgff"},
        {24, 1, "UIGame\\UIHeadImage\\menheadimage\\24(pass).mgff"},
        {25, 1, nullptr},
        {-1, 0, nullptr},
        {3, 2, nullptr},
        {3, -1, nullptr},
    };
    for (const Case& c : cases) {
        const char* path = GetHeadImagePath(c.index, c.sex);
        if (c.path)
            EXPECT_STREQ(c.path, path) << c.index << " " << c.sex;
        else
            EXPECT_EQ(nullptr, path) << c.index << " " << c.sex;
    }
}

}  // namespace
