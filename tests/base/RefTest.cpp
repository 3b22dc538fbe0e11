#include <gtest/gtest.h>

#include <utility>

#include "base/ekRef.h"

namespace {

// Counts references; Release runs a hook so a test can look at the holder
// while it gives its reference back.
struct Counted {
    int AddRef() { return ++refs; }
    int Release() {
        if (onRelease)
            onRelease();
        return --refs;
    }
    int refs = 1;
    void (*onRelease)() = nullptr;
};

TEST(Ref, AdoptingSharingCopyingAndMovingKeepTheCount) {
    Counted object;
    {
        ekRef<Counted> adopted(&object);  // the reference the caller had
        EXPECT_EQ(1, object.refs);
        ekRef<Counted> shared = ekRef<Counted>::Share(&object);
        EXPECT_EQ(2, object.refs);
        ekRef<Counted> copy = shared;
        EXPECT_EQ(3, object.refs);
        ekRef<Counted> moved = std::move(copy);
        EXPECT_EQ(3, object.refs);
        EXPECT_FALSE(copy);
        EXPECT_EQ(&object, moved.get());
        moved = moved;  // self-assignment keeps the reference
        EXPECT_EQ(3, object.refs);
        shared = nullptr;
        EXPECT_EQ(2, object.refs);
        EXPECT_EQ(&object, adopted.release());
        EXPECT_FALSE(adopted);
        EXPECT_EQ(2, object.refs);  // the released reference is the caller's again
    }
    EXPECT_EQ(1, object.refs);
    EXPECT_EQ(nullptr, ekRef<Counted>::Share(nullptr).get());
}

ekRef<Counted>* g_holder = nullptr;
bool g_emptyDuringRelease = false;

TEST(Ref, TheHolderIsEmptyWhileReleaseRuns) {
    Counted first, second;
    first.refs = second.refs = 2;
    first.onRelease = [] { g_emptyDuringRelease = g_holder && !*g_holder; };
    ekRef<Counted> holder(&first);
    g_holder = &holder;
    holder.reset();
    EXPECT_TRUE(g_emptyDuringRelease);
    EXPECT_EQ(1, first.refs);

    holder.reset(&second);  // adopts
    EXPECT_EQ(2, second.refs);
    holder.reset(&first);
    EXPECT_EQ(1, second.refs);
    EXPECT_EQ(&first, holder.get());
    holder.release();
    g_holder = nullptr;
}

}  // namespace
