/*
 * Checks how ekNodePool hands out nodes, takes them back and grows: Alloc draws from the front of
 * a free queue, Free and FreeList append to it, and a chunk is added when the queue has run out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/map/ekNodePool.h"

namespace {

TEST(NodePoolTest, GrowsOneChunkAtATimeInAddressOrder) {
    ekNodePool pool;
    pool.SetChunkSize(100);
    EXPECT_EQ(0, pool.GetChunkCount());
    ekPointNode* first = pool.Alloc();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, pool.GetChunkCount());
    EXPECT_EQ(nullptr, first->next);  // it linked the free queue
    for (int i = 1; i < 100; ++i) {
        EXPECT_EQ(&first[i], pool.Alloc()) << i;
        EXPECT_EQ(nullptr, first[i].next);
    }
    EXPECT_EQ(1, pool.GetChunkCount());
    EXPECT_NE(nullptr, pool.Alloc());  // the 101st
    EXPECT_EQ(2, pool.GetChunkCount());
    // 100 fresh nodes less the one just handed out.
    EXPECT_EQ(99, pool.GetFreeCount());
}

TEST(NodePoolTest, FreedNodesAreReusedFirstInFirstOut) {
    // Three Allocs use up the chunk, so the queue then holds just the nodes given back, in that
    // order.
    ekNodePool pool(3);
    ekPointNode* a = pool.Alloc();
    ekPointNode* b = pool.Alloc();
    ekPointNode* c = pool.Alloc();
    pool.Free(c);
    pool.Free(a);
    EXPECT_EQ(c, pool.Alloc());
    EXPECT_EQ(a, pool.Alloc());

    // A way-point list goes back node after node from its head.
    a->next = b;
    b->next = nullptr;
    // Follows next until null; c stays out, so two nodes are free.
    pool.FreeList(a);
    EXPECT_EQ(2, pool.GetFreeCount());
    EXPECT_EQ(a, pool.Alloc());
    EXPECT_EQ(b, pool.Alloc());
    EXPECT_EQ(1, pool.GetChunkCount());

    pool.Destroy();
    EXPECT_EQ(0, pool.GetChunkCount());
    EXPECT_EQ(0, pool.GetFreeCount());
    EXPECT_NE(nullptr, pool.Alloc());  // usable again
}

TEST(NodePoolTest, ChunkSizeBelowOneAllocatesNothing) {
    ekNodePool pool(0);
    EXPECT_EQ(nullptr, pool.Alloc());
    EXPECT_EQ(0, pool.GetChunkCount());
}

}  // namespace
