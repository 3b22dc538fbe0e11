// The lookups of names, colours, dates, head images and ranges, and the
// two text utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/ekRegistry.h"
#include "client/shell/text/UiLookups.h"
#include "engine/core/ekSysConfig.h"
#include "tests/support/TempDir.h"

namespace {

// The texts are the keys themselves, so a lookup shows which key it took.
class UiLookups : public ::testing::Test {
protected:
    // Each record maps a key to itself. The file must be written before the first lookup, and a
    // new case below needs its key in this list. Many of the keys are the ends of a range, where
    // an index off by one would show.
    void SetUp() override {
        std::string table;
        for (const char* key : {"STR_PART_1", "STR_PART_9", "STR_ARM_1", "STR_ARM_3", "STR_ARM_6", "STR_CLOTHING_1",
                                "STR_CLOTHING_13", "STR_FASTNESS_1", "STR_FASTNESS_10", "STR_ATTACK_SKILL_6",
                                "STR_MAGIC_2", "STR_MAGIC_4", "STR_VEHICLE_LEVEL_1", "STR_VEHICLE_LEVEL_4"})
            table += std::string(key) + "=" + key + "\r\n";
        dir.write("ResLib/gamestring.txt", table);
    }

    ektest::TempDir dir{true};
};

// Building a std::string from null is undefined, so null becomes a visible word that can be
// compared like any other result.
std::string Text(const char* text) { return text ? text : "(none)"; }

TEST_F(UiLookups, NameTablesGiveTheirKeysAndNullOutside) {
    // The lookups number their values differently. GetEquipPartNameB counts from 257, so 257 - 256
    // = 1 gives STR_PART_1; clothing kinds are the value less 100, so 113 gives STR_CLOTHING_13;
    // fastness starts at 60220 and vehicle levels at 0. Arm and magic kinds follow no such sum:
    // kind 1 is STR_ARM_3 and magic 2 is STR_MAGIC_4. The ranks are fixed texts that need no
    // record in the file.
    const struct {
        const char* (*lookup)(int);
        int value;
        const char* text;
    } cases[] = {
        {GetEquipPartNameA, 0, "STR_PART_1"},  {GetEquipPartNameA, 8, "STR_PART_9"},
        {GetEquipPartNameA, 9, "(none)"},      {GetEquipPartNameA, -1, "(none)"},
        {GetEquipPartNameB, 257, "STR_PART_1"}, {GetEquipPartNameB, 265, "STR_PART_9"},
        {GetEquipPartNameB, 266, "(none)"},    {GetEquipPartNameB, 8, "(none)"},
        {GetEquipKindName, 1, "STR_ARM_3"},     {GetEquipKindName, 5, "STR_ARM_1"},
        {GetEquipKindName, 7, "STR_ARM_6"},     {GetEquipKindName, 8, "(none)"},
        {GetEquipKindName, 100, "(none)"},      {GetEquipKindName, 101, "STR_CLOTHING_1"},
        {GetEquipKindName, 113, "STR_CLOTHING_13"}, {GetEquipKindName, 114, "(none)"},
        {GetEquipKindName, 0, "(none)"},        {GetFastnessText, 60220, "STR_FASTNESS_1"},
        {GetFastnessText, 60229, "STR_FASTNESS_10"}, {GetFastnessText, 60230, "(none)"},
        {GetAttackSkillKindText, 6, "STR_ATTACK_SKILL_6"}, {GetAttackSkillKindText, 7, "(none)"},
        {GetMagicKindText, 2, "STR_MAGIC_4"},   {GetMagicKindText, 3, "STR_MAGIC_2"},
        {GetMagicKindText, 6, "(none)"},        {GetVehicleLevelText, 0, "STR_VEHICLE_LEVEL_1"},
        {GetVehicleLevelText, 3, "STR_VEHICLE_LEVEL_4"}, {GetVehicleLevelText, 4, "(none)"},
        {GetRankText, 1, "Rank E"},             {GetRankText, 6, "Rank S"},
        {GetRankText, 0, "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Text(c.lookup(c.value))) << c.value;
}

TEST_F(UiLookups, ColoursByGradeAndByValue) {
    // Read as 5-6-5 colours, 0xFFFF is white, 0xFFE0 yellow, 0x001F blue and 0xF800 red. White is
    // also the answer for values out of range, such as -1. The pairs 24 and 25, 99 and 100 pin the
    // steps where the second lookup changes colour.
    const struct {
        int value;
        uint16_t grade;
        uint16_t byValue;
    } cases[] = {
        {0, 0x8410, 0xFFFF}, {2, 0x1682, 0xFFFF}, {5, 0xFF12, 0xFFFF}, {6, 0xFFFF, 0xFFFF},
        {7, 0xFFFF, 0xFFFF}, {-1, 0xFFFF, 0xFFFF}, {24, 0xFFFF, 0xFFFF}, {25, 0xFFFF, 0xFFE0},
        {50, 0xFFFF, 0x001F}, {99, 0xFFFF, 0xF800}, {100, 0xFFFF, 0xFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.grade, GetItemGradeColor(c.value)) << c.value;
        EXPECT_EQ(c.byValue, GetGradeValueColor(c.value)) << c.value;
    }
}

TEST_F(UiLookups, DateOrderFollowsTheFontCharset) {
    // The year fills the upper 16 bits, the month the next byte and the day the lowest: 2004/12/31
    // is 0x07D40C1F.
    const uint32_t date = (2004u << 16) | (12u << 8) | 31u;
    EXPECT_STREQ("2004/12/31", FormatDateByCharset(date));  // no settings at all

    // From here on settings can be found, so the check without them has to come first.
    ekCreateRegistry();
    dir.write("config.ini", "[font]\r\nsize = 12\r\n");
    auto* config = new ekSysConfig;
    ASSERT_EQ(1, config->Open("config.ini", 0));
    ASSERT_EQ(1, config->Load());
    ekGetRegistry()->RegisterObject(config, "ISysConfig");
    EXPECT_STREQ("2004/12/31", FormatDateByCharset(date));  // missing key: 134
    config->SetString("font", "charset", "134");
    EXPECT_STREQ("2004/12/31", FormatDateByCharset(date));
    config->SetString("font", "charset", "0");
    EXPECT_STREQ("12/31/2004", FormatDateByCharset(date));

    // The registry pointer is fetched before the global one is cleared, or it could no longer be
    // released. Clearing it lets a later test start without settings again, as the first check
    // here requires.
    config->Release();
    IICF* registry = ekGetRegistry();
    ekSetRegistry(nullptr);
    registry->Release();
}

TEST_F(UiLookups, HeadImagesOfTheThreeStates) {
    // One call builds the paths of all three states and returns the normal one; the other two
    // getters answer for the latest call, so it has to come first. Image 30 falls back to 00,
    // while 24 is kept.
    EXPECT_STREQ("UIGame\\UIHeadImage\\menheadimage\\00(normal).mgff", GetHeadImagePaths(1, 30));
    EXPECT_STREQ("UIGame\\UIHeadImage\\menheadimage\\00(down).mgff", GetHeadImageDownPath());
    EXPECT_STREQ("UIGame\\UIHeadImage\\menheadimage\\00(pass).mgff", GetHeadImagePassPath());
    EXPECT_STREQ("UIGame\\UIHeadImage\\womenheadimage\\24(normal).mgff", GetHeadImagePaths(0, 24));
    EXPECT_STREQ("UIGame\\UIHeadImage\\womenheadimage\\24(pass).mgff", GetHeadImagePassPath());
    // A first argument other than 0 or 1 must also clear the down and pass paths, or the images of
    // the previous call would remain.
    EXPECT_STREQ("", GetHeadImagePaths(2, 3));
    EXPECT_STREQ("", GetHeadImageDownPath());
    EXPECT_STREQ("", GetHeadImagePassPath());
}

TEST_F(UiLookups, PetLevelTableAndEnhancementRules) {
    EXPECT_EQ(5, GetLevelTableValue(1));
    EXPECT_EQ(1200, GetLevelTableValue(10));
    EXPECT_EQ(468500, GetLevelTableValue(50));
    EXPECT_EQ(6359138, GetLevelTableValue(68));
    EXPECT_EQ(7589600, GetLevelTableValue(69));
    for (int level : {0, -1, 70, 71})
        EXPECT_EQ(0, GetLevelTableValue(level)) << level;
    // Starting from 0 also requires level 1 to be positive, which keeps each valid level distinct
    // from the 0 given outside 1 to 69.
    int previous = 0;
    for (int level = 1; level <= 69; ++level) {
        EXPECT_GT(GetLevelTableValue(level), previous) << level;
        previous = GetLevelTableValue(level);
    }

    // Type 1 takes the arm kinds tried here and refuses a clothing kind. Type 2 takes 108 but not
    // 104, so being a clothing kind is not enough, and type 3 takes neither.
    EXPECT_TRUE(CanEnhanceEquipKind(1, 1));
    EXPECT_TRUE(CanEnhanceEquipKind(1, 7));
    EXPECT_FALSE(CanEnhanceEquipKind(1, 105));
    EXPECT_TRUE(CanEnhanceEquipKind(2, 108));
    EXPECT_FALSE(CanEnhanceEquipKind(2, 104));
    EXPECT_FALSE(CanEnhanceEquipKind(3, 1));
    const struct {
        int level, low, high;
    } ranges[] = {{1, 40, 50}, {3, 60, 70}, {4, 70, 71}, {0, 0, 0}, {5, 0, 0}};
    for (const auto& r : ranges) {
        // The -7 shows whether both outputs are written: unknown levels such as 0 and 5 must set
        // them to 0, not leave them alone.
        int low = -7, high = -7;
        GetEnhanceLevelRange(r.level, &low, &high);
        EXPECT_EQ(r.low, low) << r.level;
        EXPECT_EQ(r.high, high) << r.level;
    }
}

TEST_F(UiLookups, TrailingBlanksGoButTheFirstCharacterStays) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"ab  ", "ab"}, {"   ", " "}, {"a b", "a b"}, {"", ""}};
    for (const auto& c : cases) {
        // The text is trimmed in place, so it needs a writable copy. The first character is kept
        // even when it is a blank: three blanks leave one.
        char text[16];
        std::strcpy(text, c.in);
        EXPECT_STREQ(c.out, TrimTrailingSpaces(text)) << '"' << c.in << '"';
    }
}

TEST_F(UiLookups, TruncationKeepsWholeCharactersAndStaysInsideItsBuffer) {
    // The ellipsis is one double-byte character, so it takes two bytes, and the three characters
    // below take six.
    const std::string dots = "\xA1\xAD";
    const std::string three = "\xB0\xA1\xB0\xA2\xB0\xA3";
    // A longer text keeps at most n - 1 bytes before the ellipsis. With three and n = 4 that is 3
    // bytes, which would split the second character, so 2 are kept. The buffer size limits it
    // further, since the ellipsis and the end take 3 bytes: size 8 leaves 5 for text, and size 2
    // has no room, so the result is empty.
    const struct {
        std::string in;
        int n;
        size_t size;
        std::string out;
    } cases[] = {
        {"abcdefgh", 5, 16, "abcd" + dots},
        {three, 4, 16, "\xB0\xA1" + dots},
        {"abcde", 5, 16, "abcde"},          // not longer than n: unchanged
        {"abcdefgh", 8, 16, "abcdefgh"},
        {"abcdefgh", 7, 8, "abcde" + dots},  // 6 + 2 + 1 would not fit 8 bytes
        {three, 6, 6, "\xB0\xA1" + dots},   // the whole text fills the buffer
        {"abcdefgh", 5, 2, ""},
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, 'Z', sizeof buffer);
        // Copies the closing zero only if it fits. With size 6 the six bytes of three arrive
        // without one, so the end must not be searched for past the given size.
        std::memcpy(buffer, c.in.data(), std::min(c.in.size() + 1, c.size));
        TruncateDbcsWithEllipsis(buffer, c.n, c.size);
        EXPECT_EQ(c.out, std::string(buffer)) << c.in << " n=" << c.n << " size=" << c.size;
        // The Z fill beyond the claimed size must survive, although the real array is larger and
        // an overrun would otherwise go unnoticed.
        for (size_t i = c.size; i < sizeof buffer; ++i)
            ASSERT_EQ('Z', buffer[i]) << "written past the buffer at " << i;
    }
}

}  // namespace
