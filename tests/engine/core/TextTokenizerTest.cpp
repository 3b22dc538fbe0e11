/*
 * Checks how ekTextTokenizer splits a text into tokens and gathers them into CSV records, and how
 * ekTokenizerRef and ekCsvRecord::Read work on top of it. A text enters through LoadMemory or
 * LoadFile, NextToken walks it, and IsSeparatorToken, GetOffset and GetLine then describe the
 * position reached. ReadRecord advances through the same text with the same separator set, so a
 * change to the token rules shows in the record tests too. The number parsers at the end need no
 * tokenizer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/ekTextTokenizer.h"
#include "tests/support/TempDir.h"

namespace {

using Tokens = std::vector<std::string>;

// Collects the tokens of a whole text. An empty token counts only while text remains, so the ""
// inside name=""; is kept, while the empty string returned at the end is dropped.
Tokens TokensOf(const std::string& text, const char* separators = nullptr) {
    ekTextTokenizer t;
    if (separators)
        t.SetSeparators(separators);
    EXPECT_EQ(1, t.LoadMemory(text.data(), static_cast<int>(text.size())));
    Tokens out;
    // The guard bounds the loop, so a tokenizer that stops advancing gives a wrong list instead of
    // a hang.
    for (int guard = 0; guard < 1000 && !t.IsEnd(); ++guard) {
        const char* token = t.NextToken();
        if (!*token && t.IsEnd())
            break;
        out.emplace_back(token);
    }
    return out;
}

TEST(TextTokenizer, DefaultSeparatorSet) {
    ekTextTokenizer t;
    EXPECT_STREQ("(){}[]';,:+=-*/~!@#$%^&|\\<>", t.GetSeparators());
    // The point and the underscore are not separators, so a number such as 2.9 or a name such as
    // a_b stays one token.
    for (char c : std::string(".\"_aZ09"))
        EXPECT_FALSE(t.IsSeparator(c)) << c;
    // A search of the set as a C string would also match its terminator, so NUL needs its own
    // check. The byte 0xB0 is negative where char is signed.
    EXPECT_FALSE(t.IsSeparator('\0'));
    EXPECT_FALSE(t.IsSeparator(static_cast<char>(0xB0)));
}

TEST(TextTokenizer, Tokens) {
    struct Case {
        const char* text;
        const char* separators;
        Tokens tokens;
    } cases[] = {
        {"a b ,c", nullptr, {"a b ", ",", "c"}},
        {"a/b", nullptr, {"a", "/", "b"}},
        {"a//b c\nd", nullptr, {"a", "d"}},
        {"ab/*c/*d*/e*/f", nullptr, {"ab", "f"}},
        {"ab/*c/*d*/e*/f", ",\n", {"abf"}},
        {"-12", nullptr, {"-", "12"}},
        {"x\"q, /*c*/ //d\n e\"y", nullptr, {"x", "q, /*c*/ //d\n e", "y"}},
        {"name=\"\";", nullptr, {"name", "=", "", ";"}},
        {"  \n\t// only\n/* comments */  ", nullptr, {}},
        {"\xB5\xA5\xCE\xBB 1;", nullptr, {"\xB5\xA5\xCE\xBB 1", ";"}},
        {"a\r\nb", ",\n", {"a", "\n", "b"}},
        {"unterminated /* comment", nullptr, {"unterminated "}},
        {"\"open quote", nullptr, {"open quote"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, TokensOf(c.text, c.separators)) << c.text;
}

TEST(TextTokenizer, SeparatorFlagAndOffset) {
    ekTextTokenizer t;
    const std::string text = "key = value";
    t.LoadMemory(text.data(), static_cast<int>(text.size()));
    EXPECT_STREQ("key ", t.NextToken());
    EXPECT_EQ(0, t.IsSeparatorToken());
    // The offset is where the last token begins, not where reading goes on.
    EXPECT_EQ(0, t.GetOffset());
    EXPECT_STREQ("=", t.NextToken());
    EXPECT_EQ(1, t.IsSeparatorToken());
    EXPECT_EQ(4, t.GetOffset());
    EXPECT_STREQ("value", t.NextToken());
    // The "=" stands at 4 and the blank at 5 is skipped, so the offset is 6.
    EXPECT_EQ(6, t.GetOffset());
    EXPECT_EQ(1, t.IsEnd());
    // Past the end the result is an empty string, never null, so callers may dereference it.
    EXPECT_STREQ("", t.NextToken());
    t.Rewind();
    EXPECT_STREQ("key ", t.NextToken());
}

TEST(TextTokenizer, NormalisesTheText) {
    ekTextTokenizer t;
    // CR LF becomes LF, a CR alone inside the text stays, and the byte 0x1A ends the text. The
    // literal is split because the hex escape would otherwise take in the "af" of "after".
    const std::string text = std::string("a\r\nb\rc\r\n\x1A" "after") ;
    ASSERT_EQ(1, t.LoadMemory(text.data(), static_cast<int>(text.size())));
    EXPECT_STREQ("a\nb\rc\n", t.GetText());
    // A CR as the last byte is dropped, unlike the one between b and c above.
    const std::string trailing = "x\r";
    t.LoadMemory(trailing.data(), 2);
    EXPECT_STREQ("x", t.GetText());
    // A text without line ends to shrink is still terminated.
    const char raw[3] = {'a', 'b', 'c'};
    t.LoadMemory(raw, 3);
    EXPECT_STREQ("abc", t.GetText());
}

TEST(TextTokenizer, CountsLines) {
    ekTextTokenizer t;
    // Of the six LFs, one is inside the comment and one inside the quotes. The other four are the
    // ones that come back as separator tokens below, and GetLine agrees with that number.
    const std::string text = "a\nb\n\n/*\n*/\"\n\"c\n";
    t.LoadMemory(text.data(), static_cast<int>(text.size()));
    // Stopping at the first empty token works because this text has no empty quoted pair.
    while (*t.NextToken()) {
    }
    EXPECT_EQ(4, t.GetLine());
    t.SetSeparators(",\n");
    // The line count starts over too: the second pass ends at 4 again, not at 8.
    t.Rewind();
    int newlines = 0;
    while (!t.IsEnd()) {
        const char* token = t.NextToken();
        // The flag is needed because the quoted LF is also a token that starts with LF; counting
        // it would give 5.
        newlines += t.IsSeparatorToken() && token[0] == '\n';
    }
    EXPECT_EQ(4, newlines);
    EXPECT_EQ(4, t.GetLine());
}

TEST(TextTokenizer, ControlCharacterEndsTheText) {
    ekTextTokenizer t;
    // The NUL ends the text although the length passed is 4, so b is never reached.
    const char text[] = {'a', ',', '\0', 'b'};
    t.LoadMemory(text, 4);
    EXPECT_STREQ("a", t.NextToken());
    EXPECT_STREQ(",", t.NextToken());
    EXPECT_EQ(1, t.IsEnd());
    EXPECT_STREQ("", t.NextToken());
}

TEST(TextTokenizer, LongTokensAreCut) {
    const std::string word(1500, 'w');
    Tokens tokens = TokensOf(word);
    ASSERT_EQ(2u, tokens.size());
    // A token holds at most 1023 characters. The rest of a plain word follows as the next token,
    // 1023 + 477 = 1500, so nothing is lost.
    EXPECT_EQ(1023u, tokens[0].size());
    EXPECT_EQ(477u, tokens[1].size());
    // A cut quoted text skips the byte after the cut.
    tokens = TokensOf("\"" + word + "\"");
    ASSERT_EQ(2u, tokens.size());
    EXPECT_EQ(1023u, tokens[0].size());
    EXPECT_EQ(1500u - 1024u, tokens[1].size());
}

TEST(TextTokenizer, SetSeparators) {
    ekTextTokenizer t;
    // The result is the length accepted, or 0 for a refusal, which leaves the current set alone.
    // The longest set is 79 characters.
    EXPECT_EQ(0, t.SetSeparators(nullptr));
    EXPECT_EQ(0, t.SetSeparators(""));
    EXPECT_EQ(0, t.SetSeparators(std::string(80, ',').c_str()));
    EXPECT_STREQ(ekTextTokenizer::kDefaultSeparators, t.GetSeparators());
    EXPECT_EQ(79, t.SetSeparators(std::string(79, ',').c_str()));
    EXPECT_EQ(2, t.SetSeparators(",;"));
    // Reset drops the text but not the chosen separators.
    t.Reset();
    EXPECT_STREQ(",;", t.GetSeparators());
}

// Builds an expected record that can be compared as a whole with ReadRecord's result.
ekCsvRecord Record(std::initializer_list<const char*> fields) {
    ekCsvRecord r;
    for (const char* f : fields)
        r.emplace_back(f);
    return r;
}

TEST(TextTokenizer, ReadRecord) {
    ekTextTokenizer t;
    t.SetSeparators(",");
    const std::string text = "1,,3\na,b,\n,\n\nx,\"\",y\nq,r//c\ns,t";
    t.LoadMemory(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(Record({"1", "", "3"}), t.ReadRecord());
    // The first read adds LF to the set, since the end of a record is recognised by the LF token.
    EXPECT_STREQ(",\n", t.GetSeparators());
    EXPECT_EQ(Record({"a", "b", ""}), t.ReadRecord());
    // A separator always has a field on both sides, so a lone comma gives two empty fields and a
    // blank line gives one.
    EXPECT_EQ(Record({"", ""}), t.ReadRecord());
    EXPECT_EQ(Record({""}), t.ReadRecord());
    // An empty quoted pair ends the record.
    EXPECT_EQ(Record({"x", ""}), t.ReadRecord());
    EXPECT_EQ(Record({"", "y"}), t.ReadRecord());
    // A line comment swallows its LF: the next line joins the record.
    EXPECT_EQ(Record({"q", "r", "s", "t"}), t.ReadRecord());
    EXPECT_EQ(1, t.IsEnd());
    // A record without fields means the end of the text, which keeps it apart from a blank line's
    // single empty field.
    EXPECT_TRUE(t.ReadRecord().empty());
}

TEST(TextTokenizer, ReadRecordWithAFullSetStaysInBounds) {
    ekTextTokenizer t;
    ASSERT_EQ(79, t.SetSeparators(std::string(79, ',').c_str()));
    const std::string text = "a,b\nc";
    t.LoadMemory(text.data(), static_cast<int>(text.size()));
    // A set of 79 has no room for the LF. The LF still parts b from c, but it no longer ends the
    // record, so both lines come back as one.
    EXPECT_EQ(Record({"a", "b", "c"}), t.ReadRecord());
    EXPECT_EQ(79u, std::string(t.GetSeparators()).size());
}

TEST(TextTokenizer, CsvRecordReadSkipsEmptyLinesAndChecksCount) {
    ekTextTokenizer t;
    // Declared after t so that it is destroyed first: with a field count set, its destructor
    // resets the tokenizer, which must still exist.
    ekTokenizerRef ref;
    ASSERT_EQ(&t, ref.Attach(&t));
    t.SetSeparators(",\n");
    const std::string text = "\n\n1,one\n\n2,two,extra\n3,three\n";
    t.LoadMemory(text.data(), static_cast<int>(text.size()));
    ref.SetFieldCount(2);
    ekCsvRecord r;
    EXPECT_TRUE(ekCsvRecord::Read(r, ref, true));
    EXPECT_EQ(Record({"1", "one"}), r);
    // The blank line is skipped and the row with three fields is refused. That row is used up all
    // the same, so the next read gets row 3.
    EXPECT_FALSE(ekCsvRecord::Read(r, ref, true));
    EXPECT_TRUE(ekCsvRecord::Read(r, ref, false));
    EXPECT_EQ(Record({"3", "three"}), r);
    EXPECT_FALSE(ekCsvRecord::Read(r, ref, false));
    EXPECT_TRUE(r.empty());
}

TEST(TextTokenizer, TokenizerRefOwnership) {
    ekTextTokenizer borrowed;
    const std::string text = "a";
    borrowed.LoadMemory(text.data(), 1);
    {
        ekTokenizerRef ref;
        ref.Attach(&borrowed);
        ref.SetFieldCount(3);
    }
    // A holder with a field count resets a borrowed tokenizer, never deletes it.
    EXPECT_EQ(nullptr, borrowed.GetText());
    ekTokenizerRef owned;
    // Without a tokenizer to borrow, Attach makes one with the default separators.
    ekTextTokenizer* made = owned.Attach(nullptr);
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ(ekTextTokenizer::kDefaultSeparators, made->GetSeparators());
    EXPECT_EQ(made, owned.Get());
    ekCsvRecord r;
    ekTokenizerRef empty;
    EXPECT_FALSE(ekCsvRecord::Read(r, empty, false));
}

TEST(TextTokenizer, LoadFile) {
    ektest::TempDir dir{true};
    dir.write("table.csv", "1,a\r\n2,b\r\n");
    ekTextTokenizer t;
    ASSERT_EQ(1, t.LoadFile(dir.file("table.csv").c_str()));
    EXPECT_STREQ("1,a\n2,b\n", t.GetText());
    // A failed load also discards the text loaded before, and the tokenizer then acts as if at the
    // end.
    EXPECT_EQ(0, t.LoadFile(dir.file("missing.csv").c_str()));
    EXPECT_EQ(nullptr, t.GetText());
    EXPECT_EQ(1, t.IsEnd());
    EXPECT_STREQ("", t.NextToken());
    dir.write("empty.csv", "");
    // An empty file is a successful load, unlike a missing one.
    EXPECT_EQ(1, t.LoadFile(dir.file("empty.csv").c_str()));
    EXPECT_EQ(1, t.IsEnd());
}

TEST(TextTokenizer, ParseNumber) {
    // Fractions are cut toward zero and decimal values beyond the range stop at its limits. Hex
    // keeps the low 32 bits instead, so 0x123456789 gives 0x23456789 and 0xffffffff gives -1. Only
    // a lower-case 0x is a hex prefix; 0X1F is read as decimal and stops after the 0.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"2.9", 2},
        {"-2.9", -2},
        {"0x1F", 31},
        {"0x1F ", 31},
        {"0X1F", 0},
        {"0xffffffff", -1},
        {"0x123456789", 0x23456789},
        {"0x", 0},
        {"  -42abc", -42},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"3e10.", INT32_MAX},
        {"-1.5e10", INT32_MIN},
        {"nan.", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, ParseNumber(c.text)) << (c.text ? c.text : "(null)");
    EXPECT_EQ(0u, ParseHex(""));
    // Both letter cases are digits, and reading stops at the g.
    EXPECT_EQ(0xABCu, ParseHex("aBcg1"));
    EXPECT_TRUE(HasDecimalPoint("1.0"));
    EXPECT_FALSE(HasDecimalPoint("10"));
    EXPECT_FALSE(HasDecimalPoint(nullptr));
}

}  // namespace
