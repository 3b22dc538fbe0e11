// Chat text into tokens, colours and laid-out elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/ChatRichText.h"
#include "client/world/ChatTokenizer.h"
#include "tests/ui/text/ChatFaceFixture.h"

namespace {

std::string Describe(const std::string& text) {
    std::vector<ChatToken> tokens;
    ChatTokenizer::Tokenize(text, tokens);
    std::string out;
    for (const ChatToken& t : tokens) out += std::to_string(t.kind) + ":" + t.text + "|";
    return out;
}

TEST(ChatTokenizerTest, Tokens) {
    struct Case {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"a$$b", "0:a|0:$|0:b|"},
        {"##", "0:#|"},
        {"$5", "1:$5|"},
        {"$999", "1:$999|"},
        {"$1234", "1:$123|0:4|"},
        {"x#00FF00#y", "0:x|16:#00FF00#|0:y|"},
        {"#00FG00#y", "0:#00FG00#y|"},
        {"#Tongueabc", "3:#Tongue|0:abc|"},
        {"hi #See You!", "0:hi |3:#See You|0:!|"},
        {"#tongue", "0:#tongue|"},
        // Two GBK characters stay one run, whatever their second bytes.
        {"a\xB0\xA1\xC4\x40z", "0:a|4:\xB0\xA1\xC4\x40|0:z|"},
        {"\xFF\xFF$1", "4:\xFF\xFF|1:$1|"},
        // A lone high byte at the end takes nothing with it.
        {"ab\xB0", "0:ab\xB0|"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.tokens, Describe(c.text)) << c.text;
}

TEST(ChatTokenizerTest, ParseColour) {
    struct Case {
        const char* text;
        uint16_t colour;
    } cases[] = {
        {"#00FF00#", 0x07E0}, {"#ff0000#", 0xF800}, {"#0000Ff#", 0x001F}, {"#FFFFFF#", 0xFFFF},
        {"00FF00", 0x07E0},   {"00FF00zz", 0xFFFF}, {"00FF00z", 0x07E0}, {"x00FF00#", 0xFFFF}, {"#00FF00x", 0xFFFF},
        {"#00GG00#", 0xFFFF}, {"00FF0", 0xFFFF},    {"", 0xFFFF},         {"#102030#", 0x1106},
    };
    for (const auto& c : cases) EXPECT_EQ(c.colour, ChatTokenizer::ParseColour(c.text)) << c.text;
}

class ChatRichTextTest : public uitest::ChatFaceFixture {
protected:
    ChatLayout Params(int maxWidth, int lineStart = 0, int rightMargin = 0) {
        ChatLayout p;
        p.font = font();
        p.maxWidth = maxWidth;
        p.lineStartX = lineStart;
        p.rightMargin = rightMargin;
        p.fontSize = 12;
        return p;
    }
    static const ChatTextElement& Text(const ChatRichText& rt, size_t i) {
        return dynamic_cast<const ChatTextElement&>(*rt.GetElements().at(i));
    }
    static std::string Pieces(const ChatTextElement& e) {
        std::string out;
        for (const auto& p : e.GetPieces())
            out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ":" +
                   e.GetText().substr(p.first, p.end - p.first) + ")";
        return out;
    }
};

TEST_F(ChatRichTextTest, WrapsByUnit) {
    struct Case {
        const char* text;
        int maxWidth;
        const char* pieces;
        int width, height;
    } cases[] = {
        // 6 pixels a byte: 10 bytes fit in 60.
        {"abcdefghijklmno", 60, "(0,15:abcdefghij)(0,30:klmno)", 60, 30},
        // 12 pixels a character: four fit in 54, never half of one.
        {"\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5", 54, "(0,15:\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4)(0,30:\xB0\xA5)", 54,
         30},
        // No wrapping: one piece, the width the elements' sum.
        {"abcdefghijklmno", -1, "(0,15:abcdefghijklmno)", 90, 15},
    };
    for (const auto& c : cases) {
        ChatRichText rt;
        ChatRichText::Build(c.text, rt, Params(c.maxWidth));
        ASSERT_EQ(1u, rt.GetElements().size()) << c.text;
        EXPECT_EQ(c.pieces, Pieces(Text(rt, 0))) << c.text;
        EXPECT_EQ(c.width, rt.GetWidth()) << c.text;
        EXPECT_EQ(c.height, rt.GetHeight()) << c.text;
    }
}

TEST_F(ChatRichTextTest, ColoursSumsAndContinuations) {
    ChatRichText rt;
    ChatRichText::Build("ab#00FF00#\xB0\xA1" "cd", rt, Params(-1));
    ASSERT_EQ(3u, rt.GetElements().size());
    EXPECT_EQ(0xFFFF, Text(rt, 0).GetColour());
    EXPECT_EQ(0x07E0, Text(rt, 1).GetColour());
    EXPECT_TRUE(Text(rt, 1).IsDbcs());
    EXPECT_EQ(0x07E0, Text(rt, 2).GetColour());
    EXPECT_EQ(12 + 12 + 12, rt.GetWidth());

    // Continuation pieces start at the line start, 15 lower each; the last
    // sits on the end point's line.
    ChatRichText wrapped;
    ChatRichText::Build(std::string(30, 'x'), wrapped, Params(64, 10, 4));
    EXPECT_EQ("(10,15:xxxxxxxx)(10,30:xxxxxxxx)(10,45:xxxxxxxx)(10,60:xxxxxx)", Pieces(Text(wrapped, 0)));
    EXPECT_EQ(64, wrapped.GetWidth());
    EXPECT_EQ(60, wrapped.GetHeight());
}

TEST_F(ChatRichTextTest, TooWideElementsAreDropped) {
    ChatRichText rt;
    // A double-byte character is 12 wide: no 10-pixel line takes it.
    ChatRichText::Build("ab\xB0\xA1" "c", rt, Params(10));
    ASSERT_EQ(2u, rt.GetElements().size());
    EXPECT_EQ("ab", Text(rt, 0).GetText());
    EXPECT_EQ("c", Text(rt, 1).GetText());
    // A line start that leaves no room at all would never end a line.
    ChatRichText::Build("abc", rt, Params(20, 18, 0));
    EXPECT_TRUE(rt.Empty());
}

TEST_F(ChatRichTextTest, FacesAnimateAndDraw) {
    Face(5, 20, 18, {uitest::kRed, uitest::kGreen, uitest::kBlue});
    Face(96, 10, 10, {uitest::kRed});
    ASSERT_EQ(1, ChatFaceCache::Create(&mgr()));
    ChatRichText rt;
    ChatLayout p = Params(-1, 0, 0);
    p.topMargin = 4;
    p.bottomMargin = 2;
    ChatRichText::Build("$5$999#00FF00#ab", rt, p);
    ASSERT_EQ(3u, rt.GetElements().size());
    const auto& face = dynamic_cast<const ChatFaceElement&>(*rt.GetElements()[0]);
    EXPECT_EQ(5, face.GetFace());
    EXPECT_EQ(96, dynamic_cast<const ChatFaceElement&>(*rt.GetElements()[1]).GetFace());
    EXPECT_EQ(20 + 10 + 12, rt.GetWidth());
    EXPECT_EQ(18 + 2 + 4, rt.GetHeight());  // the tallest element and both margins
    EXPECT_EQ(22, face.GetY());                 // the line's bottom
    ChatRichText::Update(99, rt);
    EXPECT_EQ(0, face.GetFrame());
    ChatRichText::Update(1, rt);
    EXPECT_EQ(1, face.GetFrame());
    ChatRichText::Update(100, rt);
    ChatRichText::Update(100, rt);
    EXPECT_EQ(0, face.GetFrame());  // three frames, round again

    Render();
    ChatRichText::Update(100, rt);
    ChatRichText::Draw(rt, 100, 100, frame());
    DumpFrame();
    EXPECT_EQ(uitest::kGreen, Pixel(110, 112));  // frame 1  // bottom at 100 + 22, 18 high
    const ekRect green = Bounds({120, 90, 200, 140}, 0x07E0);
    EXPECT_GE(green.left, 130);
    EXPECT_GE(green.top, 107);
    EXPECT_LE(green.bottom, 123);
}

// An unwrapped piece of any length is drawn whole.
TEST_F(ChatRichTextTest, LongPieceDrawsWhole) {
    ChatRichText rt;
    ChatRichText::Build(std::string(400, 'W'), rt, Params(-1));
    Render();
    ChatRichText::Draw(rt, 0, 100, frame());
    const ekRect box = Bounds({0, 0, 800, 600}, uitest::kWhite);
    EXPECT_LT(box.left, 6);
    EXPECT_GT(box.right, 795);
}

}  // namespace
