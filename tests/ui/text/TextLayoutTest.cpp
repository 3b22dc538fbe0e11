// The short-text layout: colour codes, breaks, wrapping with Latin words
// kept whole, double-byte characters and the extent.
#include <gtest/gtest.h>

#include <string>

#include "ui/text/wsTextLayout.h"

namespace {

// Defaults at font size 12: characters 12 and 6 wide, lines 16 apart,
// wrap width 192.
wsTextLayout Laid(const std::string& text) {
    wsTextLayout layout;
    layout.InitDefaults();
    layout.SetText(text.c_str());
    return layout;
}

// Each character item as "text@x,y"; colours as "#value", breaks as "/".
std::string Items(const wsTextLayout& layout) {
    std::string out;
    for (const wsTextLayoutItem& item : layout.GetItems()) {
        if (!out.empty())
            out += ' ';
        switch (item.kind) {
        case wsTextLayoutItem::kColor:
            out += "#" + std::to_string(item.color);
            break;
        case wsTextLayoutItem::kBreak:
            out += "/";
            break;
        default:
            out += item.text + "@" + std::to_string(item.x) + "," + std::to_string(item.y);
        }
    }
    return out;
}

TEST(TextLayout, ColourCodesTakeAtMostFiveDigits) {
    const struct {
        const char* text;
        const char* items;
    } cases[] = {
        {"#65535x", "#65535 x@0,0"},
        {"#123456", "#12345 6@0,0"},  // the sixth digit is text
        {"a#7b", "a@0,0 #7 b@6,0"},
        {"#x", "#@0,0 x@6,0"},  // not a code
        {"a#", "a@0,0 #@6,0"},  // "#" at the end stays text
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.items, Items(Laid(c.text))) << c.text;
}

TEST(TextLayout, ALatinWordThatWouldCrossTheWrapWidthMovesWithTheCharacterBeforeIt) {
    // 28 dots end at 168; the space and "hello" would end at 204.
    const wsTextLayout layout = Laid(std::string(28, '.') + " hello");
    const auto& items = layout.GetItems();
    ASSERT_EQ(34u, items.size());
    EXPECT_EQ(0, items[27].line);
    EXPECT_EQ(162, items[27].x);
    EXPECT_EQ(" ", items[28].text);
    EXPECT_EQ(0, items[28].x);
    EXPECT_EQ(16, items[28].y);
    EXPECT_EQ(1, items[28].line);
    EXPECT_EQ(6, items[29].x);  // "h"
    EXPECT_EQ(1, items[33].line);
    EXPECT_EQ(168, layout.GetExtent().widest);
    EXPECT_EQ(2, layout.GetExtent().lines);

    // Digits are no word: only the character that passes the width moves.
    const wsTextLayout digits = Laid(std::string(33, '1'));
    EXPECT_EQ(0, digits.GetItems()[31].line);
    EXPECT_EQ(1, digits.GetItems()[32].line);
    EXPECT_EQ(0, digits.GetItems()[32].x);
}

TEST(TextLayout, EmptyTextGivesOneLineOfWidthZero) {
    wsTextLayout layout = Laid("");
    EXPECT_TRUE(layout.GetItems().empty());
    EXPECT_EQ(1, layout.GetExtent().lines);
    EXPECT_EQ(0, layout.GetExtent().widest);
    layout.SetText("ab");
    layout.SetText(nullptr);  // ignored
    EXPECT_EQ("ab", layout.GetText());
    EXPECT_EQ(2u, layout.GetItems().size());
}

TEST(TextLayout, DoubleByteCharactersNeverSplit) {
    std::string text;
    for (int i = 0; i < 17; ++i)
        text += "\xB0\xA1";
    // A single byte first puts every double-byte character off the 12 grid.
    const wsTextLayout layout = Laid("a" + text);
    const auto& items = layout.GetItems();
    ASSERT_EQ(18u, items.size());
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_EQ(2u, items[i].text.size());
        EXPECT_LE(items[i].x + 12, 192);
    }
    // The 16th would end at 6 + 16 x 12 = 198: it starts the next line.
    EXPECT_EQ(0, items[15].line);
    EXPECT_EQ(174, items[15].x);
    EXPECT_EQ(1, items[16].line);
    EXPECT_EQ(0, items[16].x);
    EXPECT_EQ(16, items[16].y);
    EXPECT_EQ(186, layout.GetExtent().widest);
}

TEST(TextLayout, BreaksStartLinesAndTheExtentTakesTheWidest) {
    const wsTextLayout layout = Laid("abc\nd\n");
    EXPECT_EQ("a@0,0 b@6,0 c@12,0 / d@0,16 /", Items(layout));
    EXPECT_EQ(18, layout.GetExtent().widest);
    EXPECT_EQ(3, layout.GetExtent().lines);

    // A lead byte at the very end is kept alone, never read past.
    const wsTextLayout cut = Laid("a\xB0");
    ASSERT_EQ(2u, cut.GetItems().size());
    EXPECT_EQ("\xB0", cut.GetItems()[1].text);

    wsTextLayout layout2 = Laid("abc");
    layout2.LayoutRange(10, 0);  // past the end
    layout2.LayoutRange(1, 2);   // reversed
    EXPECT_EQ(3u, layout2.GetItems().size());
}

}  // namespace
