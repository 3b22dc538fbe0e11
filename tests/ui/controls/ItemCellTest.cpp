// The item cell: what a new cell answers, how it keeps and gives back its
// image through its source (moves included), and its text.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/ui/NullImageSource.h"
#include "ui/controls/ItemCell.h"
#include "ui/core/wsObject.h"

namespace {

// Hands out ids from 7 on and counts every release by id.
struct CountingSource : uitest::NullImageSource {
    int LoadImage(const char* path, const ekRecolorKey*) override {
        loads.push_back(path ? path : "");
        return nextId++;
    }
    void ReleaseImage(int id) override { ++released[id]; }
    int Releases() const {
        int n = 0;
        for (const auto& r : released)
            n += r.second;
        return n;
    }

    int nextId = 7;
    std::vector<std::string> loads;
    std::map<int, int> released;
};

TEST(ItemCell, ANewCellIsEmptyAndAnswersLikeTheBase) {
    ItemCell cell;
    EXPECT_EQ(-1, cell.GetImage());
    EXPECT_STREQ("", cell.GetText());
    EXPECT_EQ(0, cell.HasOwner());
    int size = 0;
    uint16_t colour = 0;
    cell.GetFont(&size, &colour);
    EXPECT_EQ(wsGetDefaultFontSize(), size);
    EXPECT_EQ(0xFFFF, colour);
    cell.SetFont(14, 0x07E0);
    cell.GetFont(&size, &colour);
    EXPECT_EQ(14, size);
    EXPECT_EQ(0x07E0, colour);

    wsCellBufferProvider* provider = reinterpret_cast<wsCellBufferProvider*>(&cell);
    int index = 5;
    cell.GetProvider(&provider, &index);
    EXPECT_EQ(nullptr, provider);
    EXPECT_EQ(-1, index);
    EXPECT_EQ(0, cell.GetVAlign());
    EXPECT_EQ(0, cell.GetHAlign());
    EXPECT_EQ(0, cell.GetUserValue());
}

// Whatever a cell held when it goes, an id is given back once, through the
// source that loaded it, and nothing is given back without one.
TEST(ItemCell, DestroyingACellReleasesItsImageExactlyOnce) {
    struct Case {
        const char* name;
        bool source;
        const char* path;
        int released;  // by the destruction
    } cases[] = {
        {"loaded", true, "UIGame\\item.mgff", 1},
        {"source without a path", true, nullptr, 0},
        {"no source", false, "UIGame\\item.mgff", 0},
    };
    for (const Case& c : cases) {
        CountingSource images;
        {
            ItemCell cell;
            cell.SetImage(c.source ? &images : nullptr, c.path);
            EXPECT_EQ(c.released ? 7 : -1, cell.GetImage()) << c.name;
        }
        EXPECT_EQ(c.released, images.Releases()) << c.name;
        if (c.released) {
            EXPECT_EQ(1, images.released[7]) << c.name;
        }
    }

    // A source whose load fails leaves id -1, and nothing to give back.
    uitest::NullImageSource refusing;
    ItemCell cell;
    cell.SetImage(&refusing, "missing.mgff");
    EXPECT_EQ(-1, cell.GetImage());
    EXPECT_EQ(1, cell.HasOwner());
}

TEST(ItemCell, ANewImageReleasesTheOldOneAndAMovedCellKeepsItsOwn) {
    CountingSource images;
    ItemCell cell;
    cell.SetImage(&images, "a.mgff");
    cell.SetImage(&images, "b.mgff");
    EXPECT_EQ(1, images.released[7]) << "the old id before the new load";
    EXPECT_EQ(8, cell.GetImage());

    cell.SetImage(&images, nullptr);
    EXPECT_EQ(1, images.released[8]);
    EXPECT_EQ(-1, cell.GetImage());
    EXPECT_EQ(1, cell.HasOwner()) << "the source is kept without a path";
    cell.SetImage(nullptr, nullptr);
    EXPECT_EQ(0, cell.HasOwner());

    // A grid's cells move when its vector grows: every id still goes once.
    {
        std::vector<ItemCell> grid;
        for (int i = 0; i < 20; ++i) {
            grid.emplace_back();
            grid.back().SetImage(&images, "c.mgff");
        }
        ItemCell moved(std::move(grid[3]));
        EXPECT_EQ(12, moved.GetImage());
        EXPECT_EQ(-1, grid[3].GetImage());
        grid[4] = std::move(moved);
        EXPECT_EQ(1, images.released[13]) << "the cell moved onto gave its own image back";
    }
    for (int id = 9; id < 29; ++id)
        EXPECT_EQ(1, images.released[id]) << "id " << id;
    EXPECT_EQ(22, images.Releases());
}

TEST(ItemCell, ANullTextEmptiesIt) {
    ItemCell cell;
    cell.SetText("12");
    EXPECT_STREQ("12", cell.GetText());
    cell.SetText(nullptr);
    EXPECT_STREQ("", cell.GetText());
}

}  // namespace
