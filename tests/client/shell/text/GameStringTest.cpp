#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ekReport.h"
#include "client/shell/text/GameString.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::pair<int, std::string>> g_log;

void Collect(int, int level, const char* text) { g_log.emplace_back(level, text); }

class GameStrings : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        ekAddReportListener(Collect, 0);
    }
    void TearDown() override { ekRemoveReportListener(Collect); }

    void WriteTable(const std::string& text) { dir.write("ResLib/gamestring.txt", text); }
    int Count(int level, const std::string& line) const {
        int n = 0;
        for (const auto& entry : g_log)
            n += entry.first == level && entry.second == line;
        return n;
    }

    ektest::TempDir dir{true};
    GameStringTable table;
};

TEST_F(GameStrings, RecordsFollowTheLineRules) {
    WriteTable(
        "\n"
        "\r\n"
        "A=  hello  \r\n"
        "B =spaced key\n"
        "C=line one\\nline two\\n\n"
        "D=\n"
        "E=first\n"
        "no equals sign here\n"
        "E=second\n"
        "F=a=b\n"
        "   G=tab\there\n"
        "   =only blanks before\n"
        "H=last line");
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"A", "hello  "},                 // blanks after "=" go, trailing ones and no CR stay
        {"B", "(null)"},                  // the blank before "=" belongs to the key
        {"B ", "spaced key"},
        {"C", "line one\nline two\n"},
        {"D", ""},                        // empty, not missing
        {"E", "second"},                  // the later record wins
        {"F", "a=b"},
        {"G", "tab\there"},               // leading blanks of the key go; a tab is text
        {"", "(null)"},
        {"H", "last line"},
    };
    int slot = 1;
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.text), table.GetText(slot++, c.key)) << "key '" << c.key << "'";
}

TEST_F(GameStrings, ASlotKeepsItsFirstTextAndAKeyMovesIntoOneSlot) {
    WriteTable("ONE=1\nTWO=2\n");
    const char* one = table.GetText(5, "ONE");
    EXPECT_STREQ("1", one);
    EXPECT_EQ(one, table.GetText(5, "TWO"));  // the key of a filled slot is not looked at
    EXPECT_STREQ("(null)", table.GetText(6, "ONE"));  // taken out of the table by slot 5
    EXPECT_STREQ("2", table.GetText(900, "TWO"));
    EXPECT_TRUE(g_log.size() == 1u && g_log[0].first == 200);
}

TEST_F(GameStrings, AMissingKeyIsLoggedOncePerSlot) {
    WriteTable("ONE=1\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ("(null)", table.GetText(7, "NOPE"));
    EXPECT_STREQ("(null)", table.GetText(8, "NOPE"));
    EXPECT_EQ(2, Count(200, "Error: Can't Get String NOPE"));
    EXPECT_EQ(2u, g_log.size());

    EXPECT_STREQ("(null)", table.GetText(-1, "ONE"));  // refused, and ONE stays in the table
    EXPECT_STREQ("1", table.GetText(9, "ONE"));
}

TEST_F(GameStrings, AMissingFileIsTriedAgain) {
    EXPECT_STREQ("(null)", table.GetText(1, "ONE"));
    EXPECT_EQ(1, Count(100, "Error: Can't Open File ResLib\\gamestring.txt"));
    EXPECT_FALSE(table.IsLoaded());

    WriteTable("ONE=1\n");
    EXPECT_STREQ("1", table.GetText(1, "ONE"));  // nothing was cached by the failed call
    EXPECT_TRUE(table.IsLoaded());
}

TEST_F(GameStrings, TheProcessTableServesEveryCaller) {
    WriteTable("STR_GAME_NAME=Gorsewind\n");
    const char* name = GetGameString(1033, "STR_GAME_NAME");
    EXPECT_STREQ("Gorsewind", name);
    EXPECT_EQ(name, GetGameString(1033, "STR_GAME_NAME"));
}

TEST_F(GameStrings, ALineOfAMissingKeyIsEmptyAndNamesTheKeyOnce) {
    WriteTable("STR_GAME_NAME=Gorsewind\n");
    EXPECT_STREQ("Gorsewind", GetGameLineText("STR_GAME_NAME"));
    // A key with a slot that the file lacks, and a key the client does not
    // know at all.
    for (const char* key : {"STR_P_LEVEL_IS", "STR_NO_SUCH_KEY_ANYWHERE"}) {
        for (int i = 0; i < 3; ++i) EXPECT_STREQ("", GetGameLineText(key)) << key;
        EXPECT_EQ(1, Count(200, std::string("Error: Can't Get String ") + key)) << key;
    }
}

}  // namespace

TEST(GameStringSlots, EveryKeyAndEverySlotIsUnique) {
    std::set<int> slots;
    std::set<std::string> keys;
    for (const GameStringSlotEntry& e : kGameStringSlots) {
        EXPECT_GT(e.slot, 0) << e.key;
        EXPECT_TRUE(slots.insert(e.slot).second) << "slot " << e.slot << " taken twice";
        EXPECT_TRUE(keys.insert(e.key).second) << e.key << " listed twice";
    }
    static_assert(GameStringSlotOf("STR_GAME_NAME") == 1033);
    EXPECT_EQ(GameStringSlotOf("STR_NOT_A_KEY"), -1);
    static_assert(sizeof(GAME_TEXT("STR_GAME_NAME")) == sizeof(const char*));
}
