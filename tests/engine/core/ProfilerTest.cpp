/*
 * Times nested sections with the static profiler and reads the result back, once through the nodes
 * under the root and once through an iterator. StartProfile and StopProfile have to pair up, as a
 * stop returns to the enclosing section. The tree is shared by both tests, so Reset comes first
 * where exact counts matter.
 */
#include "engine/core/ekProfiler.h"

#include <gtest/gtest.h>

TEST(Profiler, SectionsFormATreeUnderRoot) {
    static const char* const kOuter = "outer";
    static const char* const kInner = "inner";
    ekProfileManager::Reset();
    for (int i = 0; i < 3; ++i) {
        ekProfileManager::StartProfile(kOuter);
        ekProfileManager::StartProfile(kInner);
        ekProfileManager::StopProfile();
        ekProfileManager::StopProfile();
    }
    ekProfileNode* outer = ekProfileManager::GetRoot()->GetChild();
    ASSERT_NE(nullptr, outer);
    EXPECT_STREQ("outer", outer->GetName());
    EXPECT_EQ(3, outer->GetTotalCalls());
    ASSERT_NE(nullptr, outer->GetChild());
    EXPECT_EQ(3, outer->GetChild()->GetTotalCalls());
    EXPECT_GE(outer->GetTotalTime(), outer->GetChild()->GetTotalTime());

    // Reset zeroes the counts and times but keeps the nodes, so the outer pointer taken before it
    // can still be read.
    ekProfileManager::Reset();
    EXPECT_EQ(0, outer->GetTotalCalls());
    EXPECT_EQ(0, outer->GetChild()->GetTotalCalls());
    EXPECT_EQ(0.0f, outer->GetTotalTime());
    EXPECT_EQ(0, ekProfileManager::GetFrameCount());
    EXPECT_GE(ekProfileManager::GetTimeSinceReset(), 0.0f);
}

TEST(Profiler, IteratorWalksTheRootsChildren) {
    static const char* const kA = "a";
    static const char* const kB = "b";
    ekProfileManager::StartProfile(kA);
    ekProfileManager::StopProfile();
    ekProfileManager::StartProfile(kB);
    ekProfileManager::StopProfile();
    ekProfileIterator* it = ekProfileManager::GetIterator();
    int seen = 0;
    for (it->First(); !it->IsDone(); it->Next())
        ++seen;
    // At least two, since nodes left by another test in the same process also hang under the root.
    EXPECT_GE(seen, 2);
    EXPECT_STREQ("Root", it->GetCurrentParent()->GetName());
    delete it;
}
