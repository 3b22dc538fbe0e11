#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ekDBCS.h"
#include "tests/support/ui/RecordingFont.h"
#include "ui/text/wsTextBlock.h"

namespace {

// Each line as its runs' texts joined by "/", lines by "|".
std::string Runs(const wsTextBlock& block, const wsCodedText& text) {
    std::string out;
    for (size_t l = 0; l < block.lines().size(); ++l) {
        if (l)
            out += '|';
        bool first = true;
        for (const auto& item : block.lines()[l].items)
            if (auto* run = dynamic_cast<const wsTextRunItem*>(item.get())) {
                if (!first)
                    out += '/';
                out += text.plain.substr(run->offset(), run->length());
                first = false;
            }
    }
    return out;
}

struct Block {
    explicit Block(int wrap = 192, int gap = 4) {
        block.wrapWidth = wrap;
        block.lineGap = gap;
    }
    // Each text is kept: the runs point into it.
    const wsCodedText& Add(const std::string& text) {
        texts.emplace_back();
        wsGetTextCodeParser().Parse(text, texts.back());
        block.AddCodedText(texts.back());
        return texts.back();
    }
    wsTextBlock block;
    std::vector<wsCodedText> texts{};

    Block(const Block&) = delete;
};

TEST(TextBlock, SixteenDoubleByteCharactersPerLine) {
    Block b;
    b.texts.reserve(1);
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "\xB0\xA1";
    const wsCodedText& coded = b.Add(text);
    ASSERT_EQ(3u, b.block.lines().size());
    EXPECT_EQ(192, b.block.lines()[0].width);
    EXPECT_EQ(192, b.block.lines()[1].width);
    EXPECT_EQ(96, b.block.lines()[2].width);
    EXPECT_EQ(32u, Runs(b.block, coded).find('|'));
    EXPECT_EQ(192, b.block.width);
    EXPECT_EQ(3 * (4 + 12), b.block.height);
}

TEST(TextBlock, LatinWords) {
    struct Case {
        int wrap;
        std::string text;
        std::string runs;
    } cases[] = {
        // A word that does not fit after a space moves down whole; the
        // space ends the line before.
        {60, "abcdefg hijklm", "abcdefg |hijklm"},
        // A word too long at the very start leaves letters behind one by
        // one until the rest fits.
        {60, "abcdefghijklmnop", "a|b|c|d|e|f|ghijklmnop"},
        // Digits and punctuation are no word: they break anywhere.
        {36, "12345678", "123456|78"},
        {36, "ab,cd,ef", "ab,cd,|ef"},
    };
    for (const auto& c : cases) {
        Block b(c.wrap);
        b.texts.reserve(1);
        EXPECT_EQ(c.runs, Runs(b.block, b.Add(c.text))) << c.text;
    }
}

TEST(TextBlock, CodesBreaksAndContinuation) {
    Block b;
    b.texts.reserve(3);
    const wsCodedText& first = b.Add("#63488ab\n\ncd");
    ASSERT_EQ(3u, b.block.lines().size());
    const auto& line0 = b.block.lines()[0].items;
    ASSERT_EQ(4u, line0.size());  // colour, size, the colour code, "ab"
    EXPECT_EQ(0xFFFF, dynamic_cast<const wsTextColorItem&>(*line0[0]).color());
    EXPECT_EQ(12, dynamic_cast<const wsFontSizeItem&>(*line0[1]).size());
    EXPECT_EQ(63488, dynamic_cast<const wsTextColorItem&>(*line0[2]).color());
    EXPECT_TRUE(b.block.lines()[1].items.empty());
    EXPECT_EQ(12, b.block.lines()[1].height);  // the empty line between
    EXPECT_EQ("ab||cd", Runs(b.block, first));
    EXPECT_EQ(63488, b.block.color);

    // A second text goes on after "cd", on the same line.
    b.Add("ef");
    ASSERT_EQ(3u, b.block.lines().size());
    EXPECT_EQ(2u, b.block.lines()[2].items.size());
    EXPECT_EQ(24, b.block.lines()[2].width);
    EXPECT_EQ(3 * 16, b.block.height);

    // Reset keeps the gap and the wrap width only.
    b.block.fontSize = 16;
    b.block.Reset();
    EXPECT_TRUE(b.block.lines().empty());
    EXPECT_EQ(0, b.block.width);
    EXPECT_EQ(0, b.block.height);
    EXPECT_EQ(12, b.block.fontSize);
    EXPECT_EQ(0xFFFF, b.block.color);
    EXPECT_EQ(4, b.block.lineGap);
    EXPECT_EQ(192, b.block.wrapWidth);
}

TEST(TextBlock, NoRunStartsOnATrailByte) {
    const std::string text = "ab\xB0\xA1 cd\xB0\xA2\xB0\xA3" "efghij \xD6\xD0x\xCE\xC4";
    for (int wrap = 13; wrap <= 80; ++wrap) {
        Block b(wrap);
        b.texts.reserve(1);
        const wsCodedText& coded = b.Add(text);
        std::string shown;
        for (const auto& line : b.block.lines())
            for (const auto& item : line.items)
                if (auto* run = dynamic_cast<const wsTextRunItem*>(item.get())) {
                    EXPECT_EQ(0, ekIsDBCSTrail(run->offset(), coded.plain.c_str())) << wrap;
                    shown += coded.plain.substr(run->offset(), run->length());
                }
        EXPECT_EQ(text, shown) << wrap;
    }
}

TEST(TextBlock, NoWrapWidthLaysOutNothing) {
    for (int wrap : {0, 12}) {
        Block b(wrap);
        b.texts.reserve(1);
        b.Add("abc");
        EXPECT_TRUE(b.block.lines().empty()) << wrap;
        EXPECT_EQ(0, b.block.width);
        EXPECT_EQ(0, b.block.height);
    }
}

TEST(TextBlock, DrawsLinesOnTheirBottomsInTheirColours) {
    Block b(60, 4);
    b.texts.reserve(2);
    b.Add("ab#2016cd efghijk");
    b.block.fontSize = 24;
    b.Add("X");
    ektest::RecordingFont font;
    STextDrawContext at{&font, 100, 50};
    b.block.Draw(at);
    // Line 0 "ab" "cd " at size 12; line 1 "efghijk" then "X" at 24.
    ASSERT_EQ(4u, font.drawn.size());
    const auto& d = font.drawn;
    EXPECT_EQ("ab", d[0].text);
    EXPECT_EQ(100, d[0].x);
    EXPECT_EQ(52, d[0].y);            // y + gap / 2
    EXPECT_EQ(0xFFFF, d[0].color);
    EXPECT_EQ("cd ", d[1].text);
    EXPECT_EQ(112, d[1].x);
    EXPECT_EQ(2016, d[1].color);
    EXPECT_EQ("efghijk", d[2].text);
    EXPECT_EQ(100, d[2].x);
    EXPECT_EQ(52 + 12 + 4 + 12, d[2].y);  // 24 high: the 12-pixel run sits on the bottom
    EXPECT_EQ("X", d[3].text);
    EXPECT_EQ(100 + 42, d[3].x);
    EXPECT_EQ(52 + 12 + 4, d[3].y);
}

TEST(TextBlock, DoubleByteCharactersCutByCodesOrTheEnd) {
    Block b;
    b.texts.reserve(2);
    // A colour code between lead and trail: the pair stays one run and the
    // trail is not drawn a second time.
    b.Add("\xB0#100\xA1x");
    // A lead byte that ends the text is drawn alone, nothing read past it.
    b.Add("y\xB1");
    ektest::RecordingFont font;
    STextDrawContext at{&font, 0, 0};
    b.block.Draw(at);
    EXPECT_EQ("\xB0\xA1" "xy\xB1", font.Joined());
}

}  // namespace
