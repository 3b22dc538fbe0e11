// Layout and hit tests of chat documents without faces loaded; faces,
// drawing and pixels are in RichTextFaceTest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui/text/ChatFaceCache.h"
#include "ui/text/wsRichText.h"

namespace {

// One token per item, lines joined by "|": characters as themselves,
// "{RRRR}" colour (RGB565 hex), "<L>" link mark, "<I>" indent mark, "~"
// break, "[n]" face.
std::string Describe(const wsRichText& doc) {
    std::string out;
    for (size_t l = 0; l < doc.GetLines().size(); ++l) {
        if (l)
            out += '|';
        for (const SRichItem& item : doc.GetLines()[l].items) {
            char buf[16];
            switch (item.kind) {
            case SRichItem::kColor:
                std::snprintf(buf, sizeof buf, "{%04X}", item.data.color);
                out += buf;
                break;
            case SRichItem::kChar:
            case SRichItem::kDoubleChar:
                out += item.data.text;
                break;
            case SRichItem::kBreak: out += '~'; break;
            case SRichItem::kLinkMark: out += "<L>"; break;
            case SRichItem::kIndentMark: out += "<I>"; break;
            case SRichItem::kFace:
                std::snprintf(buf, sizeof buf, "[%d]", item.data.face.number);
                out += buf;
                break;
            }
        }
    }
    return out;
}

wsRichText Laid(const std::string& text, int width = 0, int size = 12) {
    wsRichText doc;
    doc.SetWidth(width);
    doc.SetLineHeight(size);
    doc.SetText(text.c_str());
    return doc;
}

std::vector<int> Xs(const SRichLine& line) {
    std::vector<int> xs;
    for (const SRichItem& item : line.items)
        xs.push_back(item.x);
    return xs;
}

int TotalPositions(const wsRichText& doc) {
    int n = 0;
    for (const SRichLine& line : doc.GetLines())
        n += line.positionCount;
    return n;
}

TEST(RichTextLayout, GrammarWithoutWrapping) {
    ASSERT_FALSE(ChatFaceCache::Exists());
    struct Case {
        std::string text;
        std::string items;
        int positions;
    } cases[] = {
        {"abc", "abc", 3},
        {"a##b", "a#b", 3},
        {"#FF0000#red", "{F800}red", 11},
        {"#ff8000#", "{FC00}", 8},
        {"#12345x", "#12345x", 7},         // no closing "#": plain text
        {"#GG0000#", "#GG0000#", 8},
        {"#FF0000", "#FF0000", 7},          // too short for a code
        {"$5", "5", 1},                     // no faces loaded: the "$" goes
        {"$", "$", 1},
        {"$x", "$x", 2},
        {"a\nb", "a~|b", 3},
        {"[URL]go[/URL]!", "<L>go<L>!", 14},
        {"[/URL]", "[/URL]", 6},            // a closing mark outside a link is text
        {"[I]a[/I]", "<I>a<I>", 8},
        {"[/I][I][I]", "[/I]<I>[I]", 10},
        {"\xB0\xA1x", "\xB0\xA1x", 3},
        {"x\xB0", "x\xB0", 2},              // a lead byte at the end stands alone
        {"", "", 0},
    };
    for (const auto& c : cases) {
        wsRichText doc = Laid(c.text);
        if (c.text.empty()) {
            EXPECT_TRUE(doc.GetLines().empty());
            continue;
        }
        EXPECT_EQ(c.items, Describe(doc)) << c.text;
        EXPECT_EQ(c.positions, TotalPositions(doc)) << c.text;
    }
}

TEST(RichTextLayout, ItemsAndLineMetrics) {
    wsRichText doc = Laid("ab\xB0\xA1#00FF00#c\nd", 0, 12);
    ASSERT_EQ(2u, doc.GetLines().size());
    const SRichLine& first = doc.GetLines()[0];
    EXPECT_EQ((std::vector<int>{0, 6, 12, 24, 24, 30}), Xs(first));
    EXPECT_EQ(0xFFFFFF, first.items[0].color);   // white until a colour code
    EXPECT_EQ(0x07E0, first.items[4].color);
    EXPECT_EQ(12, first.items[2].width);
    EXPECT_EQ(2, first.items[2].count);
    EXPECT_EQ(0, first.items[3].width);
    EXPECT_EQ(0, first.items[3].height);
    EXPECT_EQ(0, first.firstPosition);
    EXPECT_EQ(14, first.positionCount);           // a, b, 2 for the pair, 8, c, the break
    const SRichLine& second = doc.GetLines()[1];
    EXPECT_EQ(12, second.y);
    EXPECT_EQ(14, second.firstPosition);
    EXPECT_EQ(1, second.positionCount);
    EXPECT_EQ(30, doc.GetWidth());
    EXPECT_EQ(24, doc.GetHeight());

    doc.lineGap = 2;
    doc.SetText("x\ny");
    EXPECT_EQ(14, doc.GetLines()[1].y);
    EXPECT_EQ(26, doc.GetHeight());
}

TEST(RichTextLayout, WrapsBeforeWordsThatDoNotFit) {
    // A space at x = 48 followed by a 10-letter word: the break comes before
    // the space, which starts the next line.
    wsRichText doc = Laid("xxxxxxxx abcdefghij", 100);
    EXPECT_EQ("xxxxxxxx| abcdefghij", Describe(doc));
    EXPECT_EQ(0, doc.GetLines()[1].items[0].x);
    EXPECT_EQ(6, doc.GetLines()[1].items[1].x);

    // A word wider than the line breaks before each letter, even at the
    // start, until the rest fits.
    doc = Laid("abcdefghijklmnopqrstuvwxyz", 100);
    EXPECT_EQ("|a|b|c|d|e|f|g|h|i|j|klmnopqrstuvwxyz", Describe(doc));

    // Double-byte characters break anywhere: 8 of 12 pixels in 100.
    std::string wide;
    for (int i = 0; i < 10; ++i)
        wide += "\xB0\xA1";
    doc = Laid(wide, 100);
    ASSERT_EQ(2u, doc.GetLines().size());
    EXPECT_EQ(8u, doc.GetLines()[0].items.size());
    EXPECT_EQ(16, doc.GetLines()[1].firstPosition);

    // Width 0 never wraps.
    doc = Laid(std::string(300, 'a'), 0);
    EXPECT_EQ(1u, doc.GetLines().size());

    // A "##" wraps like a character; a colour code never does.
    doc = Laid("abcdefghi##", 58);
    EXPECT_EQ("abcdefghi|#", Describe(doc));
    doc = Laid("12345678#FF0000#", 48);
    EXPECT_EQ("12345678{F800}", Describe(doc));
}

TEST(RichTextLayout, NoCutInsideADoubleByteCharacter) {
    // At every width each double-byte item holds its lead and trail, and
    // the lines together hold every byte once, in order.
    const std::string text = "ab\xB0\xA1 cd\xB0\xA2\xB0\xA3" "efg \xD6\xD0x\xCE\xC4";
    for (int width = 1; width <= 80; ++width) {
        wsRichText doc = Laid(text, width);
        std::string shown;
        for (const SRichLine& line : doc.GetLines())
            for (const SRichItem& item : line.items) {
                if (item.kind == SRichItem::kDoubleChar) {
                    EXPECT_EQ(2u, std::strlen(item.data.text)) << width;
                }
                shown += item.data.text;
            }
        EXPECT_EQ(text, shown) << width;
    }
}

TEST(RichTextLayout, HangingIndent) {
    wsRichText doc = Laid("ab[I]cd\nef ghijkl[/I]\nmn", 60);
    ASSERT_EQ(4u, doc.GetLines().size());
    EXPECT_EQ(0, doc.GetLines()[0].items[0].x);   // the block's first line keeps its start
    EXPECT_EQ(12, doc.GetLines()[1].items[0].x);  // after "\n"
    EXPECT_EQ(12, doc.GetLines()[2].items[0].x);  // after a wrap
    EXPECT_EQ(0, doc.GetLines()[3].items[0].x);   // after the block
    EXPECT_EQ("ab<I>cd~|ef| ghijkl<I>~|mn", Describe(doc));

    doc.indent = 30;
    doc.SetText("[I]a\nb");
    EXPECT_EQ(30, doc.GetLines()[1].items[0].x);

    // An unclosed block indents to the end; nothing is read past it.
    doc = Laid("[I]a\nb\nc");
    EXPECT_EQ(12, doc.GetLines()[2].items[0].x);
}

TEST(RichTextLayout, Links) {
    wsRichText doc = Laid("[URL]one[/URL] [URL]two\nx[URL]three");
    ASSERT_EQ(2, doc.GetLinkCount());
    EXPECT_EQ("one", doc.GetLink(0));
    EXPECT_EQ("two", doc.GetLink(1));  // a "\n" ends the link
    EXPECT_EQ("", doc.GetLink(2));      // never closed
    EXPECT_EQ("", doc.GetLink(-1));
    const auto& first = doc.GetLines()[0].items;
    EXPECT_EQ(-1, first[0].link);   // the mark itself
    EXPECT_EQ(0, first[1].link);    // "o"
    EXPECT_EQ(-1, first[5].link);   // " "
    EXPECT_EQ(1, first[7].link);    // "t"
    const auto& second = doc.GetLines()[1].items;
    EXPECT_EQ(-1, second[0].link);  // "x"
    EXPECT_EQ(2, second.back().link);

    // Colour codes inside a link stay in its text; the colour changes.
    doc = Laid("[URL]#FF0000#x[/URL]");
    EXPECT_EQ("#FF0000#x", doc.GetLink(0));
    EXPECT_EQ(0xF800, doc.GetLines()[0].items[2].color);
}

TEST(RichTextLayout, SetTextLaysOutOnlyOnChange) {
    wsRichText doc = Laid("123456");
    doc.SetWidth(12);
    doc.SetText("123456");
    EXPECT_EQ(1u, doc.GetLines().size());
    doc.SetText("123457");
    EXPECT_EQ(3u, doc.GetLines().size());
    doc.SetText(nullptr);
    EXPECT_EQ(1u, doc.GetLines().size());
    EXPECT_TRUE(doc.GetLines()[0].items.empty());
}

TEST(RichTextHitTest, CharactersEdgesAndGaps) {
    // Line 0: "ab" at 12 high; line 1: a link "cd".
    wsRichText doc = Laid("ab\n[URL]cd[/URL]");
    auto hit = [&](int x, int y, uint32_t first = 0) -> std::string {
        const SRichItem* item = wsRichText::ItemAt(doc, x, y, first);
        return item ? item->data.text : "-";
    };
    EXPECT_EQ("a", hit(0, 0));
    EXPECT_EQ("a", hit(3, 11));
    EXPECT_EQ("a", hit(6, 12));   // edges count: "a" is matched before "b"
    EXPECT_EQ("b", hit(7, 5));
    EXPECT_EQ("b", hit(12, 5));
    EXPECT_EQ("-", hit(13, 5));   // past the end of the line
    EXPECT_EQ("c", hit(2, 18));
    EXPECT_EQ("d", hit(8, 18));
    EXPECT_EQ(0, wsRichText::ItemAt(doc, 8, 18, 0)->link);
    EXPECT_EQ("-", hit(2, 40));
    EXPECT_EQ("c", hit(2, 5, 1)); // counted from line 1's top
    EXPECT_EQ("-", hit(2, 5, 2)); // no such line
}

TEST(RichTextAnimation, FacesWrapAtTheirFrameCount) {
    // Without faces there is nothing to step; the call is harmless.
    wsRichText doc = Laid("abc");
    wsRichText::AnimateFaces(doc, 0);
    wsRichText::AnimateFaces(doc, 5);
    EXPECT_EQ("abc", Describe(doc));
}

}  // namespace
