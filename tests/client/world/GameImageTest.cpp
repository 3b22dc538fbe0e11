/*
 * Checks which digit pictures clGameImage asks its image source for when one file is missing, and
 * that a release gives back as many images as were loaded. A counting source hands out the ids, so
 * no real picture is needed.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/world/clGameImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/NullImageSource.h"

namespace {

// Hands out ids for every path and counts what comes back.
class CountingImages : public uitest::NullImageSource {
public:
    int LoadImage(const char* path, const ekRecolorKey*) override {
        // Ids start at 1, so they differ from the -1 that marks a picture not loaded.
        loaded[path] = ++next;
        return next;
    }
    void ReleaseImage(int) override { ++released; }
    std::map<std::string, int> loaded;
    int next = 0;
    int released = 0;
};

TEST(GameImageTest, ProbedDigitsNeedTheirFileAndEverythingLoadedGoesBack) {
    ektest::TempDir dir(true);
    // Files are named by character code: 48 + d gives 48 for '0' and 57 for '9'. Digit 3 (51.mgff)
    // is left out of white12, so that set loads 9.
    for (int d = 0; d < 10; ++d) {
        if (d != 3)
            dir.write("UIGame/Digital/white12/" + std::to_string(48 + d) + ".mgff", "x");
        dir.write("UIGame/Digital/white10/" + std::to_string(48 + d) + ".mgff", "x");
    }
    CountingImages images;
    clGameImage digits;
    EXPECT_EQ(-1, digits.m_nWhite12[0]);
    EXPECT_EQ(1, digits.LoadAllImage(&images));
    EXPECT_EQ(-1, digits.m_nWhite12[3]);
    EXPECT_NE(-1, digits.m_nWhite12[4]);
    EXPECT_EQ(images.loaded["UIGame\\Digital\\white12\\57.mgff"], digits.m_nWhite12[9]);
    // Red digits are loaded without looking for the file first.
    EXPECT_EQ(images.loaded["UIGame\\Digital\\red10\\48.mgff"], digits.m_nRed10[0]);
    EXPECT_EQ(images.loaded["UIGame\\selectUseing.mgff"], digits.m_nSelectFrames[3]);
    EXPECT_EQ(9 + 10 + 10 + 1 + 4, images.next);

    digits.Release();
    EXPECT_EQ(images.next, images.released);
    EXPECT_EQ(-1, digits.m_nRed10[0]);
    EXPECT_EQ(nullptr, digits.GetImageManager());
    // A second release must give nothing back again.
    digits.Release();
    EXPECT_EQ(images.next, images.released);
}

}  // namespace
