/*
 * Checks word masking, name checks and URL tag rewriting on GBK bytes. Word tables are arrays of C
 * strings closed by an empty one; a filter loads six of them, and MaskFilter fills only the first
 * so that masking can be watched alone. Other tests load several tables or the built-in ones. Much
 * of the data guards character boundaries, because the second byte of a GBK character can equal an
 * ASCII letter or another character's first byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/WordLists.h"
#include "platform/TextCodec.h"

namespace {

const char* const kNone[] = {""};

CWordFilter MaskFilter(const char* const* words) {
    CWordFilter filter;
    filter.Load({words, kNone, kNone, kNone, kNone, kNone});
    return filter;
}

std::set<std::string> TableSet(const char* const* table) {
    std::set<std::string> set;
    // Stops at the first entry whose first byte is 0, so a table lacking its closing empty string
    // would be read past its end.
    for (; **table; ++table)
        set.insert(*table);
    return set;
}

TEST(WordFilter, MaskWordsOnCharacterBoundariesInListOrder) {
    // Words run in list order over the already masked text: "abc" turns "abcd" into "***d", where
    // "**d" then matches from the second byte and gives "****". With "bc" before "ab", "abc"
    // becomes "a**" and "ab" no longer occurs.
    struct Case {
        std::vector<const char*> words;
        std::string text;
        std::string masked;
    } cases[] = {
        {{"ab"}, "xabyab", "x**y**"},
        {{"aa"}, "aaa", "**a"},                                    // the search goes on after the mask
        {{"\xC4\xE3\xBA\xC3"}, "x\xC4\xE3\xBA\xC3", "x****"},      // one '*' per byte
        {{"\xB0\xA1"}, "\xC4\xB0\xA1\xC4", "\xC4\xB0\xA1\xC4"},    // trail byte + next lead byte
        {{"ab"}, "\xB0" "ab", "\xB0" "ab"},                        // 'a' is the trail byte of B0 61
        {{"ab"}, "\xB0\x61" "ab", "\xB0\x61**"},
        {{"abc", "**d"}, "abcd", "****"},                          // later words see earlier masks
        {{"bc", "ab"}, "abc", "a**"},
        {{"x"}, "a\xB0", "a\xB0"},                                 // a lead byte without its trail
        {{"x"}, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> words = c.words;
        // The case is const, so the closing entry goes onto a copy.
        words.push_back("");
        EXPECT_EQ(c.masked, MaskFilter(words.data()).MaskWords(c.text)) << c.text;
    }
}

TEST(WordFilter, FindWordStartsOnlyWhereACharacterBegins) {
    EXPECT_EQ(2, CWordFilter::FindWord("\xC4\xE3" "ab", 0, "ab"));
    // C4 takes 'a' as its second byte, which leaves only 'b' as a character of its own.
    EXPECT_EQ(-1, CWordFilter::FindWord("\xC4" "ab", 0, "ab"));
    // The result counts from the start of the text, not from the given offset.
    EXPECT_EQ(3, CWordFilter::FindWord("abab", 2, "b"));
    EXPECT_EQ(-1, CWordFilter::FindWord("abab", 4, "b"));
    EXPECT_EQ(-1, CWordFilter::FindWord("abab", 0, ""));
}

TEST(WordFilter, NameRefusedByAnyListAndTablesEndAtTheFirstEmptyEntry) {
    const char* const mask[] = {"bad", "", "late"};
    const char* const symbols[] = {"\xA3\xAC", ""};
    const char* const reserved[] = {"GM", ""};
    const char* const banned[] = {" ", ""};
    CWordFilter filter;
    // The order of the six tables matters: mask words come first, then two left empty here, then
    // symbols, reserved and banned. A name is refused when it contains an entry of any filled one.
    filter.Load({mask, kNone, kNone, symbols, reserved, banned});
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {
        {"good", true},  {"isbad", false},          {"a\xA3\xAC" "b", false}, {"xGMx", false},
        {"xgmx", true},  {"a b", false},            {"late", true},
        {"\xB0\xA3\xAC", true},  // the symbol's bytes, but from the middle of a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, filter.IsNameAllowed(c.name)) << c.name;
    EXPECT_EQ("***e", filter.MaskWords("bade"));
    EXPECT_EQ("late", filter.MaskWords("late"));
}

TEST(WordFilter, AddAndRemoveKeepTheOrderAndRefuseDuplicates) {
    // Load keeps the repeated "one", while AddWord refuses a word already listed.
    const char* const words[] = {"one", "two", "one", "three", ""};
    CWordFilter filter = MaskFilter(words);
    EXPECT_FALSE(filter.AddWord("two"));
    EXPECT_FALSE(filter.AddWord(""));
    EXPECT_TRUE(filter.AddWord("four"));
    EXPECT_EQ((std::vector<std::string>{"one", "two", "one", "three", "four"}), filter.MaskList());
    EXPECT_EQ("****", filter.MaskWords("four"));

    // Both copies of "one" go, and an unknown word changes nothing. "three" thereby moves from
    // index 3 to 1.
    filter.RemoveWords("one");
    filter.RemoveWords("missing");
    EXPECT_EQ((std::vector<std::string>{"two", "three", "four"}), filter.MaskList());
    EXPECT_EQ(-1, filter.FindString("one"));
    EXPECT_EQ(1, filter.FindString("three"));
    EXPECT_EQ("one ***", filter.MaskWords("one two"));
}

TEST(WordFilter, BuiltInListsRefuseStaffNamesSpacesAndSymbols) {
    CWordFilter filter;
    EXPECT_EQ(1, filter.Load());
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {
        {"Hero", true},       {"xGMx", false},        {"xgmx", true},     {"CMer", false},
        {"two words", false}, {"a\xA1\xA1" "b", false},  // ideographic space
        {"a\xA3\xA1", false},  // full-width '!'
        {"\xC4\xE3\xBA\xC3", true},
        {"\xCB\xFB\xC2\xE8\xB5\xC4", false},  // a profanity
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, filter.IsNameAllowed(c.name)) << c.name;
    // Three characters of two bytes each give six stars, so the text keeps its byte length.
    EXPECT_EQ("x******y", filter.MaskWords("x\xCB\xFB\xC2\xE8\xB5\xC4y"));
    // The GM and CM entries come last, after the game's own reserved words.
    const char* const* reserved = BuiltInWordTables().reserved;
    std::vector<std::string> tail;
    for (; **reserved; ++reserved)
        tail.push_back(*reserved);
    // An assertion rather than an expectation: with fewer than two entries the index below would
    // wrap around.
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ("GM", tail[tail.size() - 2]);
    EXPECT_EQ("CM", tail.back());
}

TEST(WordFilter, SymbolAndBannedListsFollowTheGbkRows) {
    const std::set<std::string> symbols = TableSet(BuiltInWordTables().symbols);
    const std::set<std::string> banned = TableSet(BuiltInWordTables().banned);
    EXPECT_TRUE(banned.count(" "));
    EXPECT_TRUE(banned.count("\xA1\xA1"));
    for (int lead = 0xA1; lead <= 0xA9; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            // Braces build a string of these two bytes; parentheses would select the constructor
            // that takes a count and a fill character.
            const std::string cell{static_cast<char>(lead), static_cast<char>(trail)};
            const bool character = platform::DecodeCharacter(0, cell) != 0;
            EXPECT_EQ(character, symbols.count(cell) == 1) << std::hex << lead << " " << trail;
            // Below A4 the banned list is not the exact complement of the characters: A1 A1, the
            // ideographic space, is a character and banned as well.
            if (lead >= 0xA4) {
                EXPECT_EQ(!character, banned.count(cell) == 1) << std::hex << lead << " " << trail;
            }
        }
}

// Only the exact tag with its closing bracket changes, and only its last letter, so the length
// stays the same and the text can be rewritten in its own buffer.
TEST(WordFilter, UrlTagsAreNeutralizedInPlace) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"[URL]a[URL]", "[URl]a[URl]"},
        {"[[URL]]", "[[URl]]"},
        {"[url] [URL [URl]", "[url] [URL [URl]"},
        {"\xB0[URL]", "\xB0[URl]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // The same pointer comes back, so the call can stand inside an expression.
        EXPECT_EQ(&text[0], NeutralizeUrlTags(&text[0]));
        EXPECT_EQ(c.result, text) << c.text;
    }
    EXPECT_EQ(nullptr, NeutralizeUrlTags(nullptr));
}

}  // namespace
