// Chat documents with faces loaded: face codes, face names typed by
// players, lines that share their bottom, animation, and a document of
// mixed codes drawn with the real font and checked at chosen pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/FrameDump.h"
#include "tests/support/ui/RecordingFont.h"
#include "tests/ui/text/ChatFaceFixture.h"
#include "ui/text/wsRichText.h"

namespace {

class RichTextFaceTest : public uitest::ChatFaceFixture {
protected:
    void SetUp() override {
        ChatFaceFixture::SetUp();
        Face(0, 16, 16, {uitest::kGreen});
        Face(5, 24, 24, {uitest::kRed, uitest::kGreen, uitest::kBlue});
        Face(12, 10, 10, {uitest::kCyan});
        ASSERT_EQ(1, ChatFaceCache::Create(&mgr()));
    }

    static wsRichText Laid(const std::string& text, int width = 0) {
        wsRichText doc;
        doc.SetWidth(width);
        doc.SetText(text.c_str());
        return doc;
    }

    // Faces as "[n]", characters as themselves, lines joined by "|".
    static std::string Shown(const wsRichText& doc) {
        std::string out;
        for (size_t l = 0; l < doc.GetLines().size(); ++l) {
            if (l)
                out += '|';
            for (const SRichItem& item : doc.GetLines()[l].items) {
                if (item.kind == SRichItem::kFace)
                    out += "[" + std::to_string(item.data.face.number) + "]";
                else if (item.kind == SRichItem::kChar || item.kind == SRichItem::kDoubleChar)
                    out += item.data.text;
            }
        }
        return out;
    }

    int Count(int left, int top, int right, int bottom, uint16_t colour) {
        return ektest::CountIn(*frame(), left, top, right, bottom, colour);
    }
};

TEST_F(RichTextFaceTest, FaceCodes) {
    struct Case {
        const char* text;
        const char* shown;
        int positions;
    } cases[] = {
        {"$5", "[5]", 2},         {"$05", "[5]", 3},      {"$005", "[5]", 4},
        {"$0123", "[12]3", 5},    {"$999", "999", 3},     {"$97", "97", 2},
        {"$96", "[96]", 3},       {"a$0b", "a[0]b", 4},   {"$$5", "$[5]", 3},
    };
    for (const auto& c : cases) {
        wsRichText doc = Laid(c.text);
        EXPECT_EQ(c.shown, Shown(doc)) << c.text;
        int positions = 0;
        for (const SRichLine& line : doc.GetLines())
            positions += line.positionCount;
        EXPECT_EQ(c.positions, positions) << c.text;
    }
    // A face whose image is missing takes no room.
    const wsRichText doc = Laid("$96");
    const SRichItem& missing = doc.GetLines()[0].items[0];
    EXPECT_EQ(0, missing.width);
    EXPECT_EQ(0, missing.data.face.frameCount);
}

TEST_F(RichTextFaceTest, PositionsMapBackToTheBytesOfTheirItems) {
    // Positions are per item: "##" is one, a face one per byte of its code,
    // a "$" that is no face none.
    struct Case {
        const char* text;
        int start, length;
        const char* bytes;
    } cases[] = {
        {"a$5b##c", 1, 3, "$5b"},
        {"a$5b##c", 4, 2, "##c"},
        {"a$5b##c", 2, 1, ""},  // inside the face: no item starts there
        {"x$999y", 0, 5, "x999y"},
        {"cost $100 ok", 9, 2, "ok"},
        {"#FF0000#red", 8, 3, "red"},
        {"#FF0000#red", 0, 9, "#FF0000#r"},
        {"\xD6\xD0\xCE\xC4" "ab", 2, 3, "\xCE\xC4" "a"},
        {"[URL]go[/URL]!", 5, 9, "go[/URL]!"},
        {"ab\ncd", 1, 3, "b\nc"},
        {"ab", 1, 100, "b"},
        {"ab", -1, 5, ""},
        {"ab", 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, Laid(c.text).TextOfPositions(c.start, c.length)) << c.text << " " << c.start;
    // Lines wrapped by the width keep their bytes too.
    EXPECT_EQ("abc def", Laid("abc def", 30).TextOfPositions(0, 7));
}

TEST_F(RichTextFaceTest, ItemsShareTheLineBottom) {
    wsRichText doc = Laid("a$5b");
    const SRichLine& line = doc.GetLines()[0];
    EXPECT_EQ(24, line.height);
    EXPECT_EQ(24, doc.GetHeight());
    EXPECT_EQ(36, doc.GetWidth());
    // The text's top is 12 down; the face fills the line.
    EXPECT_EQ(nullptr, wsRichText::ItemAt(doc, 2, 5, 0));
    EXPECT_EQ(SRichItem::kChar, wsRichText::ItemAt(doc, 2, 15, 0)->kind);
    EXPECT_EQ(SRichItem::kFace, wsRichText::ItemAt(doc, 15, 2, 0)->kind);
    EXPECT_EQ(SRichItem::kFace, wsRichText::ItemAt(doc, 30, 24, 0)->kind);

    // A face wraps like a character: it does not fit after 20 pixels of 40.
    doc = Laid("abc$5", 40);
    EXPECT_EQ("abc|[5]", Shown(doc));
}

TEST_F(RichTextFaceTest, EncodeFaceNames) {
    struct Case {
        std::string text;
        std::string encoded;
    } cases[] = {
        {"#tongue", "$000"},
        {"#Tongue", "$000"},
        {"#Cry!", "$001!"},
        {"a#Cry#TONGUE b", "a$001$000 b"},
        {"#Lound Laugh", "$002"},
        {"#FF0000#", "#FF0000#"},
        {"##", "##"},
        {"##Cry", "##Cry"},
        {"#FF0000#Cry", "#FF0000#Cry"},
        // The closing "#" of a colour code starts no name.
        {"##FF0000#Cry", "##FF0000#Cry"},
        {"#FF0000##Cry", "#FF0000#$001"},
        {"#Nothing", "#Nothing"},
        {"#", "#"},
        {"#Tong", "#Tong"},
        {"x#schadenfreudeX", "x$089X"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(c.encoded, wsRichText::EncodeFaceNames(text)) << c.text;
        EXPECT_EQ(c.encoded, text) << c.text;
    }
}

TEST_F(RichTextFaceTest, FacesAnimate) {
    wsRichText doc = Laid("$5$0");
    const auto& items = doc.GetLines()[0].items;
    std::vector<int> frames, still;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(items[0].data.face.frame);
        still.push_back(items[1].data.face.frame);
        wsRichText::AnimateFaces(doc, 0);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), frames);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), still);  // one frame only

    // Each step draws the next frame: three colours in turn.
    std::vector<uint16_t> shown;
    for (int i = 0; i < 3; ++i) {
        wsRichText::DrawLines(font(), doc, 0, 0, -1, 0, frame(), 0, -1, nullptr, -1, -1, -1, 0);
        shown.push_back(frame()->rows[10][10]);
        wsRichText::AnimateFaces(doc, 0);
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_NE(shown[0], shown[2]);
    for (uint16_t c : shown)
        EXPECT_TRUE(c == uitest::kRed || c == uitest::kGreen || c == uitest::kBlue) << c;

    // Lines before the first one asked for keep their frames.
    doc = Laid("$5\n$5");
    wsRichText::AnimateFaces(doc, 1);
    EXPECT_EQ(0, doc.GetLines()[0].items[0].data.face.frame);
    EXPECT_EQ(1, doc.GetLines()[1].items[0].data.face.frame);
}

TEST_F(RichTextFaceTest, MixedDocumentDrawn) {
    // Line 0 (24 high): red "AB", face 5 at x 12, a link "go" at 36.
    // Line 1 at y 26: indent mark, two double-byte characters, words; it
    // wraps before " mno", and line 2 starts at the indent.
    wsRichText doc;
    doc.SetWidth(120);
    doc.lineGap = 2;
    doc.SetText("#FF0000#AB$005[URL]go[/URL]\n[I]\xD6\xD0\xCE\xC4 abc def ghi jkl mno[/I]");
    ASSERT_EQ(3u, doc.GetLines().size());
    ASSERT_EQ(26, doc.GetLines()[1].y);
    ASSERT_EQ(40, doc.GetLines()[2].y);

    const int x0 = 10, y0 = 20;
    IWinFont* f = font();
    f->SetTarget(frame());
    graphics()->SetTarget(frame());
    wsRichText::DrawLines(f, doc, x0, y0, 12, 0, frame(), 0, -1, graphics(), -1, -1, -1, 0);
    ektest::DumpFrame(*frame(), "RichTextFaceTest.MixedDocument-plain");
    // "A" in red on the line's bottom, nothing of it above.
    EXPECT_GT(Count(10, 32, 16, 44, uitest::kRed), 0);
    EXPECT_EQ(0, Count(10, 32, 16, 44, uitest::kWhite));
    EXPECT_EQ(0, Count(10, 20, 22, 32, uitest::kRed));
    // The face fills its 24 x 24 cell with one of its frames.
    const uint16_t face = Pixel(22, 20);
    EXPECT_TRUE(face == uitest::kRed || face == uitest::kGreen || face == uitest::kBlue) << face;
    EXPECT_EQ(24 * 24, Count(22, 20, 46, 44, face));
    // The link is underlined in its colour on the bottom row, ends included.
    EXPECT_EQ(13, Count(46, 43, 59, 44, uitest::kRed));
    // Line 2 starts at the indent: its space, then "mno".
    EXPECT_EQ(0, Count(10, 60, 28, 72, uitest::kRed));
    EXPECT_GT(Count(28, 60, 34, 72, uitest::kRed), 0);

    // Hover over the link, the caret on "B", the two characters selected.
    for (int y = 0; y < frame()->height; ++y)
        std::fill(frame()->rows[y], frame()->rows[y] + frame()->width, uint16_t(0));
    wsRichText::DrawLines(f, doc, x0, y0, 12, 0, frame(), 0, -1, graphics(), 0, 9, 31, 4);
    ektest::DumpFrame(*frame(), "RichTextFaceTest.MixedDocument-hover-caret-selection");
    EXPECT_GT(Count(46, 32, 58, 43, uitest::kYellow), 0);
    EXPECT_EQ(0, Count(46, 32, 58, 44, uitest::kRed));
    EXPECT_EQ(13, Count(46, 43, 59, 44, uitest::kYellow));
    EXPECT_EQ(uitest::kWhite, Pixel(16, 44));  // the caret's foot below the glyph
    EXPECT_EQ(uitest::kWhite, Pixel(17, 44));
    EXPECT_GT(Count(10, 46, 34, 58, 0x4B53), 0);
    EXPECT_EQ(0, Count(34, 46, 60, 58, 0x4B53));
    EXPECT_EQ(1, f->IsTransparent());
    f->ReleaseTarget();
    graphics()->ReleaseTarget();

    // The link and the face answer hit tests in document coordinates.
    const SRichItem* hit = wsRichText::ItemAt(doc, 40, 20, 0);
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ("go", doc.GetLink(hit->link));
    hit = wsRichText::ItemAt(doc, 20, 5, 0);
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ(SRichItem::kFace, hit->kind);
}

TEST_F(RichTextFaceTest, CaretOnATrailByteStandsBeforeItsCharacter) {
    // Positions 0 and 1 are the two bytes of the first character: a caret
    // at either is drawn at its left edge, never inside it.
    wsRichText doc = Laid("\xD6\xD0\xCE\xC4");
    graphics()->SetTarget(frame());
    for (int caret : {0, 1}) {
        for (int y = 0; y < 40; ++y)
            std::fill(frame()->rows[y], frame()->rows[y] + 100, uint16_t(0));
        wsRichText::DrawLines(font(), doc, 20, 10, 12, 0, frame(), 0, -1, graphics(), -1, caret, -1, 0);
        // The caret's foot shows below the glyphs.
        EXPECT_EQ(uitest::kWhite, frame()->rows[22][20]) << caret;
        EXPECT_EQ(uitest::kWhite, frame()->rows[22][21]) << caret;
        EXPECT_EQ(0, ektest::CountIn(*frame(), 22, 22, 60, 23, uitest::kWhite)) << caret;
    }
    // Position 2 is the second character's.
    wsRichText::DrawLines(font(), doc, 20, 10, 12, 0, frame(), 0, -1, graphics(), -1, 2, -1, 0);
    EXPECT_EQ(uitest::kWhite, frame()->rows[22][32]);
    graphics()->ReleaseTarget();
    DumpFrame();
}

TEST_F(RichTextFaceTest, DrawingStopsAtTheSurfaceBottom) {
    ektest::Surface16 small(100, 30);
    ektest::RecordingFont recorder;
    wsRichText doc = Laid("a\nb\nc\nd");
    // Lines at 0, 12 and 24 start on the surface; the one at 36 does not.
    wsRichText::DrawLines(&recorder, doc, 0, 0, 12, 0, small.get(), 0, -1, nullptr, -1, -1, -1, 0);
    EXPECT_EQ("abc", recorder.Joined());
    // Without a surface nothing stops; from line 2 on, line 2 is the top.
    recorder.drawn.clear();
    wsRichText::DrawLines(&recorder, doc, 0, 100, 12, 0, nullptr, 2, -1, nullptr, -1, -1, -1, 0);
    EXPECT_EQ("cd", recorder.Joined());
    EXPECT_EQ(100, recorder.drawn[0].y);
    recorder.drawn.clear();
    wsRichText::DrawLines(&recorder, doc, 0, 0, 12, 0, nullptr, 4, -1, nullptr, -1, -1, -1, 0);
    EXPECT_TRUE(recorder.drawn.empty());
}

}  // namespace
