/*
 * Checks short animated texts built from glyph images. BuildGlyphs turns a string into image
 * numbers, Add puts the text on an entry that has one record in the object manager, and UpdateAll
 * takes each text through reveal, hold and fade until the entry is free again. The fixture writes
 * each image file as solid sprites in colours of their own, so one pixel of a drawn frame tells
 * which image and which of its frames is showing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/GameAfloat.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/support/FrameDump.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"

namespace {

const int kGlyph = 6;  // glyph pictures are 6 x 6; the star 2 x 2 in their corner

// Every image of the table has its own colour, one per frame.
uint16_t Colour(int image, int frame) { return uint16_t(0x0840 + image * 8 + frame); }

// The position in this list is the image number: 0 to 9 red digits, 10 to 19 blue ones, 20 to 23
// the signs, 24 to 27 the letters of "miss", then the star and the words. Reordering it would
// break the numbers expected below.
const char* const kFiles[] = {"red/0",  "red/1",  "red/2",  "red/3",  "red/4",  "red/5",  "red/6",  "red/7",
                              "red/8",  "red/9",  "blue/0", "blue/1", "blue/2", "blue/3", "blue/4", "blue/5",
                              "blue/6", "blue/7", "blue/8", "blue/9", "red/+",  "red/-",  "blue/+", "blue/-",
                              "m",      "i",      "s",      "s",      "star",   "Resist", "Block",  "immune",
                              "Dodge"};

class GameAfloatTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int image = 0; image <= GameAfloat::kDodge; ++image) {
            // Both "s" entries name one file. Writing it again would replace the colours of image
            // 26 with those of 27, and Shown would report the wrong number.
            if (image == 27)
                continue;  // the second "s"
            const int size = image == GameAfloat::kStar ? 2 : kGlyph;
            // The frames hold plain pointers, so this vector keeps the sprites alive until
            // BuildMgff has run.
            std::vector<ekSpritePtr> sprites;
            std::vector<mgff::Frame> frames(2);
            for (int f = 0; f < 2; ++f) {
                sprites.push_back(uitest::SolidSprite(size, size, Colour(image, f)));
                frames[size_t(f)].sprite = sprites.back().get();
            }
            std::string bytes;
            ASSERT_TRUE(mgff::BuildMgff(frames, mgff::Options(), &bytes));
            dir.write(std::string("UIGame/NUMBER/") + kFiles[image] + ".mgff", bytes);
        }
        ASSERT_EQ(1, numbers.Init(&objects, 20));
    }

    // Elapsed time in 20 ms frames.
    void Run(int ms) {
        // Rounds up to whole updates: 50 ms would run three of them.
        for (; ms > 0; ms -= 20) numbers.UpdateAll(20);
    }
    // The image and frame whose colour stands at (x, y), or -1.
    std::pair<int, int> Shown(int x, int y) {
        // The colours are 8 apart per image and an image has two frames, so no two pairs share
        // one. The background 0 matches none and gives -1.
        const uint16_t c = frame.at(x, y);
        for (int image = 0; image < GameAfloat::kImageCount; ++image)
            for (int f = 0; f < 2; ++f)
                if (c == Colour(image, f))
                    return {image, f};
        return {-1, -1};
    }
    void Draw(const std::string& name) {
        frame.fill(0);
        objects.Draw(0, 0, frame.get());
        ektest::DumpFrame(frame.buffer, "GameAfloat-" + name);
    }
    // The images of a text's glyph row, read at each glyph's middle.
    std::vector<int> Row(int left, int top, int step, int count) {
        std::vector<int> out;
        // Three pixels in is inside the 6 x 6 glyph but clear of the 2 x 2 star, so the glyph is
        // read even while its star shows.
        for (int i = 0; i < count; ++i) out.push_back(Shown(left + i * step + 3, top + 3).first);
        return out;
    }

    ektest::TempDir dir{true};
    // Declared before numbers, which receives its address in Init, and so destroyed after it.
    ekObjectMgr objects;
    GameAfloat numbers;
    ektest::Surface16 frame{400, 300};
};

TEST(GameAfloatGlyphs, TextsMapToTheirImages) {
    // Any colour but 0 selects the blue set: digits move up by 10, so 3 becomes image 13, and the
    // signs by 2. Each set also has two other characters for its signs, "DE" for red and "<=" for
    // blue. A number's offset is -16 per glyph, so "-123" gives -64, and digits after the eighth
    // are cut off. A word is one image at -48, and a leading part of it is enough, but "Blocked"
    // runs past "Block". Whatever fits nothing becomes "miss" with result 0.
    struct Case {
        const char* text;
        int colour;
        std::vector<int> images;
        int xOffset;
        int result;
    } cases[] = {
        {"-123", 0, {21, 1, 2, 3}, -64, 1},
        {"-123", 1, {23, 11, 12, 13}, -64, 1},
        {"+90", 0, {20, 9, 0}, -48, 1},
        {"+90", 7, {22, 19, 10}, -48, 1},
        {"DE", 0, {20, 21}, -32, 1},
        {"<=", 1, {22, 23}, -32, 1},
        {"123456789", 0, {1, 2, 3, 4, 5, 6, 7, 8}, -128, 1},
        {"B", 0, {30}, -48, 1},
        {"Bl", 1, {30}, -48, 1},
        {"Block", 0, {30}, -48, 1},
        {"Res", 0, {29}, -48, 1},
        {"Immune", 0, {31}, -48, 1},
        {"Dodging", 0, {32}, -48, 1},
        {"Blocked", 0, {24, 25, 26, 27}, -32, 0},
        {"12a", 0, {24, 25, 26, 27}, -32, 0},
        {"<", 0, {24, 25, 26, 27}, -32, 0},
        {"DE", 1, {24, 25, 26, 27}, -32, 0},
        {"D", 0, {32}, -48, 1},  // a leading part of "Dodging" before a number
        {"", 0, {24, 25, 26, 27}, -32, 0},
        {nullptr, 0, {24, 25, 26, 27}, -32, 0},
    };
    for (const Case& c : cases) {
        const std::string name = c.text ? c.text : "(null)";
        AfloatText t;
        EXPECT_EQ(c.result, GameAfloat::BuildGlyphs(c.text, &t, c.colour)) << name;
        EXPECT_EQ(int(c.images.size()), t.glyphCount) << name;
        EXPECT_EQ(c.xOffset, t.xOffset) << name;
        for (size_t i = 0; i < c.images.size(); ++i) EXPECT_EQ(c.images[i], t.glyphs[i].image) << name << " " << i;
        // The list ends with image -1 unless it is full, when no slot is left for the end mark.
        if (c.images.size() < AfloatText::kMaxGlyphs) {
            EXPECT_EQ(-1, t.glyphs[c.images.size()].image) << name;
        }
        if (c.result) {
            EXPECT_EQ(GameAfloat::kStar, t.glyphs[0].starImage) << name;
        }
    }
}

TEST_F(GameAfloatTest, NumbersRevealOneGlyphAFrameInTheirColour) {
    EXPECT_EQ(5, numbers.Add(5, "-123", 200.5f, 100.0f, 1000.0f, 0));
    EXPECT_EQ(6, numbers.Add(6, "-123", 200.0f, 200.0f, 1000.0f, 1));
    EXPECT_EQ(2, numbers.GetLiveCount());
    // The newest text stands 20 pixels below the entry; four glyphs from
    // x - 32, 16 apart.
    Draw("first-glyph");
    EXPECT_EQ((std::vector<int>{21, -1, -1, -1}), Row(168, 120, 16, 4));
    // A glyph starts once the one before has shown its last frame.
    Run(120);
    Draw("three-glyphs");
    EXPECT_EQ((std::vector<int>{21, 1, 2, -1}), Row(168, 120, 16, 4));
    Run(200);
    Draw("revealed");
    EXPECT_EQ((std::vector<int>{21, 1, 2, 3}), Row(168, 120, 16, 4));
    EXPECT_EQ((std::vector<int>{23, 11, 12, 13}), Row(168, 220, 16, 4));
    // The place after the fourth glyph stays background.
    EXPECT_EQ(0, frame.at(168 + 64 + 3, 123));

    const ekObjectRecord* r = objects.GetRecord(numbers.GetEntry(5)->drawRecord);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(GameAfloat::kDrawType, r->kind);
    // The fraction of 200.5 is dropped.
    EXPECT_EQ(200, r->x);
    EXPECT_EQ(1000, r->z);
}

TEST_F(GameAfloatTest, LongNumbersWordsAndMissDrawAtTheirOffsets) {
    numbers.Add(0, "123456789", 200.0f, 50.0f, 1000.0f, 0);
    numbers.Add(1, "Bl", 200.0f, 120.0f, 1000.0f, 0);
    numbers.Add(2, "12a", 200.0f, 190.0f, 1000.0f, 0);
    Run(600);
    Draw("long-word-miss");
    // The left edge is the entry's x plus 32 plus the text's offset: 200 + 32 - 128 = 104 for
    // eight digits, 200 + 32 - 48 = 184 for a word.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, -1}), Row(200 - 128 + 32, 70, 16, 9));
    // A word starts 16 pixels left of the entry and takes 32.
    EXPECT_EQ(GameAfloat::kBlock, Shown(200 - 16 + 3, 143).first);
    // The two s glyphs show the one file.
    EXPECT_EQ((std::vector<int>{24, 25, 26, 26, -1}), Row(200, 210, 16, 5));
}

TEST_F(GameAfloatTest, RevealHoldAndFadeFollowTheirTimes) {
    numbers.Add(3, "7", 100.0f, 100.0f, 1000.0f, 0);
    const int x = 100 - 16 + 32, y = 120;
    // Draws afresh and reads two pixels: the glyph's middle, and the corner that the star covers
    // while it shows.
    auto at = [&]() {
        Draw("timing");
        return std::make_pair(Shown(x + 3, y + 3), Shown(x, y).first);
    };
    // Frame 0 with the star over its corner.
    EXPECT_EQ(std::make_pair(std::make_pair(7, 0), int(GameAfloat::kStar)), at());
    Run(40);
    EXPECT_EQ(0, at().first.second);
    Run(20);  // past 50 ms: the last frame, and the reveal is over
    EXPECT_EQ(std::make_pair(std::make_pair(7, 1), 7), at());
    EXPECT_EQ(AfloatText::kHold, numbers.GetEntry(3)->texts.front().state);
    // The hold lasts until its time is exceeded: after exactly 1500 ms the text still holds, and
    // the next update starts the fade.
    Run(1500);
    EXPECT_EQ(AfloatText::kHold, numbers.GetEntry(3)->texts.front().state);
    Run(20);
    EXPECT_EQ(AfloatText::kFade, numbers.GetEntry(3)->texts.front().state);
    // The fade plays the frames backwards, and each again needs three updates to pass 50 ms.
    Run(40);
    EXPECT_EQ(1, at().first.second);
    Run(20);  // one frame back
    EXPECT_EQ(0, at().first.second);
    EXPECT_EQ(1, objects.GetLiveCount());
    // From Add to here the text has lived 60 + 1520 + 60 + 20 = 1660 ms.
    Run(20);  // done: the entry is free again
    EXPECT_EQ(-1, numbers.GetEntry(3)->drawRecord);
    EXPECT_EQ(0, objects.GetLiveCount());
    EXPECT_EQ(0, numbers.GetLiveCount());
    EXPECT_EQ(-1, at().first.first);
}

TEST_F(GameAfloatTest, TextsAtOnePlaceStackAndAnotherPlaceDropsThem) {
    const int x = 100 - 16 + 32 + 3;
    numbers.Add(4, "1", 100.0f, 100.0f, 1000.0f, 0);
    Run(1000);
    Draw("one");
    EXPECT_EQ(1, Shown(x, 123).first);
    numbers.Add(4, "2", 100.0f, 100.0f, 1000.0f, 0);
    Draw("stacked");
    EXPECT_EQ(2, Shown(x, 123).first);
    // The older text has moved up by 30 pixels, from 123 to 93, to make room.
    EXPECT_EQ(1, Shown(x, 93).first);
    // The older text ends first; the newer one stays.
    Run(700);
    ASSERT_EQ(1u, numbers.GetEntry(4)->texts.size());
    EXPECT_EQ(2, numbers.GetEntry(4)->texts.front().glyphs[0].image);
    numbers.Add(4, "3", 100.0f, 100.0f, 1000.0f, 0);
    EXPECT_EQ(2u, numbers.GetEntry(4)->texts.size());
    // One pixel of difference counts as another place: both waiting texts go, and the new one
    // starts alone on the same record.
    numbers.Add(4, "4", 100.0f, 101.0f, 1000.0f, 0);
    Draw("moved");
    EXPECT_EQ(1u, numbers.GetEntry(4)->texts.size());
    EXPECT_EQ(4, Shown(x, 124).first);
    EXPECT_EQ(-1, Shown(x, 94).first);
    EXPECT_EQ(1, objects.GetLiveCount());
}

TEST_F(GameAfloatTest, FreeEntriesAreTakenFirstThenTheSetGrowsToItsLimit) {
    for (int i = 0; i < 20; ++i) ASSERT_EQ(i, numbers.Add(i, "1", 10.0f, 10.0f, 1000.0f, 0));
    // An explicit index must lie inside the present set; only -1 lets Add choose a free entry or
    // grow the set.
    EXPECT_EQ(-1, numbers.Add(20, "1", 10.0f, 10.0f, 1000.0f, 0));
    numbers.RemoveAt(7);
    // The freed entry 7 is reused before the set grows.
    EXPECT_EQ(7, numbers.Add(-1, "1", 10.0f, 10.0f, 1000.0f, 0));
    for (int i = 20; i < GameAfloat::kMaxEntries; ++i) ASSERT_EQ(i, numbers.Add(-1, "1", 10.0f, 10.0f, 1000.0f, 0));
    // Starts capturing only now, with the set full, so the message found belongs to the refused
    // Add.
    ektest::ReportCapture log;
    EXPECT_EQ(-1, numbers.Add(-1, "1", 10.0f, 10.0f, 1000.0f, 0));
    EXPECT_TRUE(log.has("GameAfloat:Too much game objects : Max AFOAT COUNT is 84."));
    EXPECT_EQ(84, numbers.GetLiveCount());
    EXPECT_EQ(84, objects.GetLiveCount());

    numbers.ClearAll();
    // ClearAll empties the entries but keeps them, so the set stays at its grown size; Release
    // drops them.
    EXPECT_EQ(84, numbers.GetEntryCount());
    EXPECT_EQ(0, numbers.GetLiveCount());
    EXPECT_EQ(0, objects.GetLiveCount());
}

TEST_F(GameAfloatTest, ReleaseGivesEveryImageBackAndRefusesUntilInit) {
    EXPECT_NE(-1, numbers.GetImageHandle(0));
    // The two "s" images come from one file and share one handle.
    EXPECT_EQ(numbers.GetImageHandle(26), numbers.GetImageHandle(27));
    EXPECT_EQ(2, numbers.GetImageFrameCount(GameAfloat::kDodge));
    EXPECT_EQ(-1, numbers.GetImageHandle(33));
    numbers.Add(0, "1", 10.0f, 10.0f, 1000.0f, 0);
    ektest::ReportCapture log;
    numbers.Release();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(0, numbers.GetEntryCount());
    EXPECT_EQ(-1, numbers.GetImageHandle(0));
    EXPECT_EQ(0, numbers.GetImageFrameCount(0));
    // After Release both ways of adding are refused, by free choice and by index, until Init
    // succeeds again.
    EXPECT_EQ(-1, numbers.Add(-1, "1", 10.0f, 10.0f, 1000.0f, 0));
    EXPECT_EQ(-1, numbers.Add(0, "1", 10.0f, 10.0f, 1000.0f, 0));
    EXPECT_EQ(0, numbers.Init(nullptr, 20));

    // Without the image files the set still works; nothing is drawn.
    objects.Clear();
    ektest::TempDir empty(true);
    ASSERT_EQ(1, numbers.Init(&objects, 20));
    EXPECT_EQ(-1, numbers.GetImageHandle(GameAfloat::kStar));
    EXPECT_EQ(3, numbers.Add(3, "1", 100.0f, 100.0f, 1000.0f, 0));
    // Well beyond the 1660 ms a single digit lives, so the text has to end even though it has no
    // image to play.
    Run(3000);
    EXPECT_EQ(0, numbers.GetLiveCount());
}

}  // namespace
