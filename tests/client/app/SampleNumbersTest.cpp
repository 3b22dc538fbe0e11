/*
 * Writes the sample number images to a temporary folder, has GameAfloat load them, then runs three
 * floating texts and draws one frame. Counting coloured pixels in that frame shows that digits
 * were really drawn, not just loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/world/GameAfloat.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/support/FrameDump.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/samplefolder/SampleNumbers.h"

namespace {

TEST(SampleNumbersTest, FloatingNumbersFindEveryImageTheyLoad) {
    std::vector<ekArchiveItem> items;
    samplefolder::AddNumberImages(&items);
    ektest::TempDir dir(true);
    for (ekArchiveItem& item : items) {
        std::string name = item.name;
        // Item names separate folders with backslashes, which a POSIX file system would take as
        // part of one file name.
        std::replace(name.begin(), name.end(), '\\', '/');
        dir.write(name, item.bytes);
    }
    ekObjectMgr objects;
    GameAfloat numbers;
    ASSERT_EQ(1, numbers.Init(&objects, 20));
    for (int image = 0; image <= GameAfloat::kDodge; ++image) {
        EXPECT_NE(-1, numbers.GetImageHandle(image)) << image;
        EXPECT_GT(numbers.GetImageFrameCount(image), 0) << image;
    }

    numbers.Add(12, "-123", 100.0f, 60.0f, 1000.0f, 0);
    numbers.Add(7, "+45", 100.0f, 120.0f, 1000.0f, 1);
    numbers.Add(3, "Block", 100.0f, 170.0f, 1000.0f, 0);
    for (int i = 0; i < 40; ++i) numbers.UpdateAll(20);
    ektest::Surface16 frame(200, 220);
    objects.Draw(0, 0, frame.get());
    ektest::DumpFrame(frame.buffer, "SampleNumbers");
    // Red digits from x - 32, blue ones from x - 16, 16 apart.
    for (int glyph = 0; glyph < 4; ++glyph)
        EXPECT_GT(ektest::CountIn(frame.buffer, 68 + 16 * glyph, 80, 84 + 16 * glyph, 100, 0xF800), 0) << glyph;
    // "+45" has three glyphs of 16, so from 100 - 16 = 84 they end at 132. The rows start 20 below
    // the y of 120 given to Add, as the red ones do below 60.
    EXPECT_GT(ektest::CountIn(frame.buffer, 84, 140, 132, 160, 0x3A7F), 0);

    // The game archive carries them.
    const std::vector<ekArchiveItem> game = samplefolder::GameDataFiles();
    // The name keeps its backslashes, since this list is searched as stored.
    EXPECT_TRUE(std::any_of(game.begin(), game.end(),
                            [](const ekArchiveItem& i) { return i.name == "UIGame\\NUMBER\\blue\\9.mgff"; }));
}

}  // namespace
