/*
 * Checks that an image id has exactly one owner and goes back to its source once, through reloads,
 * moves, failed loads and scope exit. A counting source raises an id's count on load and lowers it
 * on release, so a leak ends above zero and a double release below it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "tests/support/ui/NullImageSource.h"
#include "ui/controls/wsCellItem.h"
#include "ui/core/wsImageHandle.h"

namespace {

// A copy would leave two owners of one id, and both would release it.
static_assert(!std::is_copy_constructible_v<wsImageHandle> && !std::is_copy_assignable_v<wsImageHandle>);
static_assert(!std::is_copy_constructible_v<wsCellImage> && !std::is_copy_assignable_v<wsCellImage>);
static_assert(std::is_nothrow_move_constructible_v<wsImageHandle>);

// Hands out ids from 1 and counts what is held of each; "missing" does
// not load.
struct CountingSource : uitest::NullImageSource {
    int LoadImage(const char* path, const ekRecolorKey*) override {
        if (std::string(path) == "missing")
            return -1;
        // A failed load returns before this, so it uses up no id.
        ++held[++last];
        return last;
    }
    void ReleaseImage(int id) override { --held[id]; }
    int last = 0;
    std::map<int, int> held;
};

TEST(ImageHandle, EachLoadedIdIsReleasedOnceWhereverTheHandleMoves) {
    // Declared outside the block because the handles release into it as they are destroyed.
    CountingSource source;
    {
        wsImageHandle a;
        EXPECT_FALSE(a);
        EXPECT_EQ(1, a.Load(&source, "one"));
        EXPECT_EQ(2, a.Load(&source, "two"));  // gives the first back
        EXPECT_EQ(0, source.held[1]);
        wsImageHandle b(std::move(a));
        EXPECT_EQ(-1, a.Id());
        EXPECT_EQ(2, b.Id());
        EXPECT_EQ(&source, b.Source());
        wsImageHandle c;
        c.Load(&source, "three");
        c = std::move(b);  // gives three back, takes two
        EXPECT_EQ(0, source.held[3]);
        EXPECT_EQ(1, source.held[2]);
        // The old image is given back even though the new one fails to load.
        EXPECT_EQ(-1, c.Load(&source, "missing"));
        EXPECT_EQ(0, source.held[2]);
        c.Release();
        c.Release();
        EXPECT_EQ(-1, c.Load(nullptr, "four"));
        // The null path has to be stopped by the handle, since the source would build a
        // std::string from it.
        EXPECT_EQ(-1, c.Load(&source, nullptr));
        wsCellImage cell;
        cell.Set(&source, "five");
        wsCellImage moved(std::move(cell));
        // Ids 1 to 3 went to "one", "two" and "three"; the failed loads took none.
        EXPECT_EQ(4, moved.Id());
    }
    for (const auto& [id, count] : source.held)
        EXPECT_EQ(0, count) << "image " << id;
}

}  // namespace
