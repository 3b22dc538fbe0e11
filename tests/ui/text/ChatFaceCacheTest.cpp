/*
 * Takes the static ChatFaceCache through its life: no table, created from an image source,
 * destroyed and created again. The fixture's Face() writes an image file that a later Create()
 * picks up, so faces a test does not write count as missing. Names resolve even when no image was
 * loaded. The cache outlives a single call, so the fixture's TearDown() destroys it after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/NullImageSource.h"
#include "tests/ui/text/ChatFaceFixture.h"

namespace {

using ChatFaceCacheTest = uitest::ChatFaceFixture;

TEST_F(ChatFaceCacheTest, NamesBeforeAndAfterCreate) {
    EXPECT_EQ(-1, ChatFaceCache::FindFace("#Tongue"));  // no table yet
    EXPECT_EQ(0, ChatFaceCache::GetFaceCount());
    ASSERT_EQ(1, ChatFaceCache::Create(&mgr()));
    // Lookup ignores case but needs the whole name with its "#": "#TONGUE" gives 0, while "Tongue"
    // and "#Tongue " with a trailing space give -1. Odd spellings are keys as they stand.
    struct Case {
        const char* name;
        int face;
    } cases[] = {
        {"#Tongue", 0},  {"#tongue", 0},       {"#TONGUE", 0},      {"#Tongue ", -1}, {"Tongue", -1},
        {"#Cry", 1},     {"#Lound Laugh", 2},  {"#Death's-head", 33}, {"#howl", 23},  {"#HOWL", 23},
        {"#See You", 96}, {"#schadenfreude", 89}, {"#Congratualation", 8}, {"#", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.face, ChatFaceCache::FindFace(c.name)) << c.name;
    EXPECT_EQ(-1, ChatFaceCache::FindFace(nullptr));
    EXPECT_EQ(97, ChatFaceCache::GetFaceNameCount());
    EXPECT_STREQ("#See You", ChatFaceCache::GetFaceName(96));
    EXPECT_EQ(nullptr, ChatFaceCache::GetFaceName(97));
    EXPECT_EQ(nullptr, ChatFaceCache::GetFaceName(-1));
    // Every name maps back to its own number.
    for (int i = 0; i < ChatFaceCache::kFaceTotal; ++i)
        EXPECT_EQ(i, ChatFaceCache::FindFace(ChatFaceCache::GetFaceName(i))) << i;
}

TEST_F(ChatFaceCacheTest, LoadedAndMissingFaces) {
    Face(3, 20, 18, {uitest::kRed, uitest::kGreen});
    ASSERT_EQ(1, ChatFaceCache::Create(&mgr()));
    // Counts table slots, not loaded images: just one face was written, yet the answer is 97.
    EXPECT_EQ(97, ChatFaceCache::GetFaceCount());
    EXPECT_GE(ChatFaceCache::GetFaceImage(3), 1);
    EXPECT_EQ(2, ChatFaceCache::GetFaceFrameCount(3));
    // -5 marks the outputs, so a call that leaves them alone can be told from one that writes.
    int w = -5, h = -5;
    ChatFaceCache::GetFaceSize(3, &w, &h);
    EXPECT_EQ(20, w);
    EXPECT_EQ(18, h);

    // A face missing from the archives keeps -1 and answers nothing.
    EXPECT_EQ(-1, ChatFaceCache::GetFaceImage(4));
    w = h = -5;
    ChatFaceCache::GetFaceSize(4, &w, &h);
    EXPECT_EQ(-5, w);
    EXPECT_EQ(-5, h);
    EXPECT_EQ(0, ChatFaceCache::GetFaceFrameCount(4));
    // These two calls have no result to check; they must merely get through a face whose image id
    // is -1.
    ChatFaceCache::SetFaceFrame(4, 1);
    ChatFaceCache::DrawFaceImage(0, 0, ChatFaceCache::GetFaceImage(4), frame());
    EXPECT_EQ(-1, ChatFaceCache::GetFaceImage(97));
    EXPECT_EQ(0, ChatFaceCache::GetFaceFrameCount(97));

    // Drawing shows the current frame; setting a frame steps it once on.
    ChatFaceCache::SetFaceFrame(3, -1);
    ChatFaceCache::DrawFaceImage(5, 6, ChatFaceCache::GetFaceImage(3), frame());
    const uint16_t first = frame()->rows[6][5];
    // With two frames one step swaps the colour; two steps would bring the first one back and fail
    // the comparison.
    ChatFaceCache::SetFaceFrame(3, -1);
    ChatFaceCache::DrawFaceImage(5, 6, ChatFaceCache::GetFaceImage(3), frame());
    EXPECT_NE(first, frame()->rows[6][5]);
    // The 18-pixel-high face covers rows 6 to 23, so row 24 is the first below it.
    EXPECT_EQ(uitest::kBlack, frame()->rows[6 + 18][5]);
}

// Counts the images it is asked for; loads none.
class CountingSource final : public uitest::NullImageSource {
public:
    int LoadImage(const char*, const ekRecolorKey*) override {
        ++loads;
        return -1;
    }
    void ReleaseImage(int) override { ++releases; }
    int loads = 0, releases = 0;
};

TEST_F(ChatFaceCacheTest, OneInstanceUntilDestroyed) {
    Face(0, 8, 8, {uitest::kBlue});
    ASSERT_EQ(1, ChatFaceCache::Create(&mgr()));
    const int id = ChatFaceCache::GetFaceImage(0);
    ASSERT_GE(id, 1);

    // A second Create keeps the first images, whatever the source.
    CountingSource other;
    EXPECT_EQ(1, ChatFaceCache::Create(&other));
    EXPECT_EQ(0, other.loads);
    EXPECT_EQ(id, ChatFaceCache::GetFaceImage(0));
    EXPECT_EQ(0, ChatFaceCache::Load(nullptr));
    EXPECT_EQ(id, ChatFaceCache::GetFaceImage(0));

    // Destroy returns every image; the next Create loads afresh.
    ChatFaceCache::Destroy();
    EXPECT_FALSE(ChatFaceCache::Exists());
    EXPECT_EQ(-1, ChatFaceCache::GetFaceImage(0));
    EXPECT_EQ(1, ChatFaceCache::Create(&other));
    EXPECT_EQ(97, other.loads);
    EXPECT_EQ(97, ChatFaceCache::GetFaceCount());
    // Destroyed here because TearDown() runs only after `other` is gone, too late to read its
    // release count.
    ChatFaceCache::Destroy();
    EXPECT_EQ(0, other.releases);  // nothing it handed out was an image
}

}  // namespace
