/*
 * Exercises ekVRamMem, a pool that counts its blocks against a byte budget set by Create. The
 * tests allocate, adopt and free blocks, then compare GetUsedSize with sums worked out by hand,
 * sizes being rounded up to a multiple of four. Refused allocations are also checked through the
 * messages caught by the fixture's ReportCapture, which is new for each test. Create has to come
 * first, since a pool without a heap refuses every kind of request tried here.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "tests/support/ReportCapture.h"
#include "base/ekVRamMem.h"

namespace {

class VRamMemTest : public ::testing::Test {
protected:
    ektest::ReportCapture report;
};

}  // namespace

TEST_F(VRamMemTest, BudgetRefusesAndFreeingMakesRoom) {
    ekVRamMem pool;
    ASSERT_EQ(pool.Create(100), 1);
    // 97 rounds up to 100 and fills the budget exactly, so even one more byte, counted as 4, is
    // refused.
    void* first = pool.AllocM(97);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.GetUsedSize(), 100u);
    EXPECT_EQ(pool.AllocM(1), nullptr);
    ASSERT_EQ(report.lines().size(), 1u);
    // The message gives the size as asked for, 1, and not the rounded 4.
    EXPECT_NE(report.lines()[0].find("ekVRamMem::AllocM(size = 1):Beyound the max memory limit(100)!"), std::string::npos);
    pool.FreeM(first);
    EXPECT_EQ(pool.GetUsedSize(), 0u);
    // Blocks left unzeroed count and free the same way.
    void* raw = pool.AllocRaw(98);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(pool.GetUsedSize(), 100u);
    EXPECT_EQ(pool.AllocRaw(1), nullptr);
    pool.FreeM(raw);
    EXPECT_NE(pool.AllocM(100), nullptr);
}

TEST_F(VRamMemTest, AdoptedBlocksCountAndFreeAsItsOwn) {
    ekVRamMem pool;
    // Adopted blocks come from malloc, and the pool frees them once it has taken them.
    void* block = std::malloc(97);
    EXPECT_EQ(0, pool.Adopt(block, 97));  // no heap yet
    ASSERT_EQ(1, pool.Create(100));
    // The refusal above left the block with the test, so the same pointer can be offered again now
    // that there is a heap.
    ASSERT_EQ(1, pool.Adopt(block, 97));
    EXPECT_EQ(100u, pool.GetUsedSize());
    void* other = std::malloc(4);
    EXPECT_EQ(0, pool.Adopt(other, 1));  // past the budget: still the caller's
    pool.FreeM(block);
    EXPECT_EQ(0u, pool.GetUsedSize());
    // Freeing the first block made room. The size 1 is counted as 4, which is also what was
    // allocated for it.
    ASSERT_EQ(1, pool.Adopt(other, 1));
    EXPECT_EQ(0, pool.Adopt(other, 1));  // taken already
    EXPECT_EQ(4u, pool.GetUsedSize());
    // A refused Adopt only returns 0; unlike a refused AllocM, it reports nothing.
    EXPECT_TRUE(report.lines().empty());
    pool.Destroy();  // frees it
    EXPECT_EQ(0u, pool.GetUsedSize());
}

// Many blocks, freed out of order among new ones and adopted ones: each
// is found again by its address until it is freed, and counted until then.
TEST_F(VRamMemTest, EveryBlockIsFoundUntilItIsFreed) {
    ekVRamMem pool;
    ASSERT_EQ(1, pool.Create(ekVRamMem::kNoLimit));
    std::vector<std::pair<void*, uint64_t>> live;
    uint64_t used = 0;
    uint32_t seed = 12345;
    // A fixed seed and 32-bit unsigned wraparound give the same sizes and picks on every run, so a
    // failure can be repeated.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 700; ++i) {
            const uint32_t size = 1 + next() % 300;
            void* block = nullptr;
            // Each round adopts 100 of its 700 blocks; the rest alternate between AllocM for odd i
            // and AllocRaw for even i.
            if (i % 7 == 0) {
                block = std::malloc(size);
                ASSERT_EQ(1, pool.Adopt(block, size));
                EXPECT_EQ(0, pool.Adopt(block, size));
            } else {
                block = i % 2 ? pool.AllocM(size) : pool.AllocRaw(size);
                ASSERT_NE(nullptr, block);
            }
            // The test keeps its own rounded size beside each address, so the expected total
            // doesn't depend on the pool. For example, 5 becomes (5 + 3) & ~3 = 8.
            live.push_back({block, (size + 3) & ~3u});
            used += (size + 3) & ~3u;
        }
        // Two blocks in three go, picked at random.
        for (size_t n = live.size() * 2 / 3; n > 0; --n) {
            const size_t pick = next() % live.size();
            pool.FreeM(live[pick].first);
            used -= live[pick].second;
            // The last entry fills the gap, which keeps the list dense for the next pick. Its
            // order doesn't matter.
            live[pick] = live.back();
            live.pop_back();
            ASSERT_EQ(used, pool.GetUsedSize());
        }
    }
    for (auto& block : live) {
        pool.FreeM(static_cast<uint8_t*>(block.first) + 4);  // not a block start
        pool.FreeM(block.first);
        used -= block.second;
    }
    EXPECT_EQ(0u, used);
    EXPECT_EQ(0u, pool.GetUsedSize());
    // Destroyed with blocks in it, the pool hands out and takes back anew.
    ASSERT_NE(nullptr, pool.AllocM(8));
    pool.Destroy();
    // The 8 bytes still held at Destroy must not carry over: after this Create, a 40-byte block
    // makes the count exactly 40.
    ASSERT_EQ(1, pool.Create(100));
    void* again = pool.AllocM(40);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(40u, pool.GetUsedSize());
    pool.FreeM(again);
    EXPECT_EQ(0u, pool.GetUsedSize());
}

TEST_F(VRamMemTest, RoundsToFourAndZeroFills) {
    ekVRamMem pool;
    pool.Create(ekVRamMem::kNoLimit);
    void* before = pool.AllocM(12);
    uint64_t used = pool.GetUsedSize();
    uint8_t* p = static_cast<uint8_t*>(pool.AllocM(5));
    ASSERT_NE(p, nullptr);
    // 5 rounds up to 8, and the loop below checks all 8 bytes, so the padding has to be zero as
    // well.
    EXPECT_EQ(pool.GetUsedSize(), used + 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[i], 0);
    pool.FreeM(p);
    EXPECT_EQ(pool.GetUsedSize(), used);
    pool.FreeM(before);
}

TEST_F(VRamMemTest, UnlimitedPoolNeverReportsTheBudget) {
    ekVRamMem pool;
    // The budget is the largest 32-bit value, while the 64 blocks of 1 MiB add up to 64 MiB.
    pool.Create(uint32_t(-1));
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i)
        blocks.push_back(pool.AllocM(1 << 20));
    for (void* b : blocks)
        EXPECT_NE(b, nullptr);
    EXPECT_TRUE(report.lines().empty());
}

TEST_F(VRamMemTest, SumsDoNotWrapAt32Bits) {
    ekVRamMem pool;
    pool.Create(100);
    ASSERT_NE(pool.AllocM(8), nullptr);
    // 8 + 0xFFFFFFFC wraps to 4 in 32 bits and would pass the budget.
    EXPECT_EQ(pool.AllocM(0xFFFFFFFCu), nullptr);
    // The rows alone need 0x10000 * 0x10000 * 4 = 2^34 bytes, a product that is 0 when cut to 32
    // bits.
    EXPECT_EQ(pool.NewArray(0x10000, 0x10000, 4), nullptr);
    // Each of the two refusals reports once and leaves the count at the first 8 bytes.
    EXPECT_EQ(report.lines().size(), 2u);
    EXPECT_EQ(pool.GetUsedSize(), 8u);
}

TEST_F(VRamMemTest, NewArrayLaysOutRowPointersThenRows) {
    ekVRamMem pool;
    pool.Create(1000);
    uint16_t** table = static_cast<uint16_t**>(pool.NewArray(3, 4, 2));
    ASSERT_NE(table, nullptr);
    // One real pointer per row, then the rows 8 bytes apart.
    const size_t header = 3 * sizeof(void*);
    // With 8-byte pointers this is 24 + 24 = 48. Table and rows are a single block, so one FreeM
    // on the table returns everything.
    EXPECT_EQ(pool.GetUsedSize(), header + 3 * 8);
    uint8_t* block = reinterpret_cast<uint8_t*>(table);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(reinterpret_cast<uint8_t*>(table[r]), block + header + r * 8);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            table[r][c] = uint16_t(r * 10 + c);
    // Read back after all rows are written, so rows that overlapped would show up as changed
    // values.
    EXPECT_EQ(table[2][3], 23);
    EXPECT_EQ(table[1][0], 10);
    pool.FreeM(table);
    EXPECT_EQ(pool.GetUsedSize(), 0u);
}

TEST_F(VRamMemTest, NewArrayRefusesEmptyShapes) {
    ekVRamMem pool;
    pool.Create(1000);
    EXPECT_EQ(pool.NewArray(0, 4, 2), nullptr);
    EXPECT_EQ(pool.NewArray(3, 0, 2), nullptr);
    EXPECT_EQ(pool.NewArray(3, 4, 0), nullptr);
    ASSERT_EQ(report.lines().size(), 3u);
    EXPECT_NE(report.lines()[0].find("ekVRamMem::NewArray(row = 0,col = 4,sizeoftype = 2):This kind condition of mem is "
                              "invalid!"),
              std::string::npos);
}

TEST_F(VRamMemTest, ForeignAndInteriorPointersAreIgnored) {
    ekVRamMem pool;
    pool.Create(1000);
    uint8_t* p = static_cast<uint8_t*>(pool.AllocM(16));
    // Null, a pointer inside the block and the address of a local must all leave the count at 16.
    // Only the block's own start address frees it.
    pool.FreeM(nullptr);
    pool.FreeM(p + 4);
    int local = 0;
    pool.FreeM(&local);
    EXPECT_EQ(pool.GetUsedSize(), 16u);
    pool.FreeM(p);
    EXPECT_EQ(pool.GetUsedSize(), 0u);
}

TEST_F(VRamMemTest, WithoutHeapNothingIsHandedOut) {
    ekVRamMem pool;
    EXPECT_EQ(pool.AllocM(4), nullptr);
    EXPECT_EQ(pool.NewArray(1, 1, 1), nullptr);
    pool.Create(100);
    // This block is still held at Destroy, which has to bring the count back to 0 by itself.
    ASSERT_NE(pool.AllocM(40), nullptr);
    pool.Destroy();
    EXPECT_EQ(pool.GetUsedSize(), 0u);
    EXPECT_EQ(pool.AllocM(4), nullptr);
}
