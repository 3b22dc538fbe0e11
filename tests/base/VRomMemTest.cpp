/*
 * Exercises ekVRomMem, a pool of fixed size that hands out memory front to back and doesn't reuse
 * what is freed. The tests check the addresses, the refusals with their messages, and that freeing
 * one block leaves the bytes of its neighbours alone. Init has to precede allocation; calling it
 * again, not freeing, is what makes the space available anew.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "tests/support/ReportCapture.h"
#include "base/ekVRomMem.h"

namespace {

class VRomMemTest : public ::testing::Test {
protected:
    ektest::ReportCapture report;
};

}  // namespace

TEST_F(VRomMemTest, HandsOutFrontToBackUntilFull) {
    ekVRomMem pool;
    ASSERT_EQ(pool.Init(1000), 1);
    EXPECT_EQ(pool.GetSize(), 1000u);
    uint8_t* first = static_cast<uint8_t*>(pool.AllocM(600));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.AllocM(500), nullptr);
    ASSERT_EQ(report.lines().size(), 1u);
    EXPECT_NE(report.lines()[0].find("ekVRomMem::AllocM(size = 500):Not enough memory avaliable!\nThe free size = 400"),
              std::string::npos);
    // The refused 500 took nothing, so the remaining 400 still fit exactly, directly behind the
    // first 600 bytes.
    uint8_t* second = static_cast<uint8_t*>(pool.AllocM(400));
    EXPECT_EQ(second, first + 600);
    // Freed space is not reused.
    pool.FreeM(first);
    EXPECT_EQ(pool.AllocM(1), nullptr);
    EXPECT_EQ(pool.AllocM(0), nullptr);
    EXPECT_NE(report.lines().back().find("ekVRomMem::AllocM(size = 0):This kind condition of mem is invalid!"),
              std::string::npos);
}

TEST_F(VRomMemTest, FreeingKeepsNeighboursIntact) {
    ekVRomMem pool;
    const uint32_t page = uint32_t(sysconf(_SC_PAGESIZE));
    // Eight pages leave ample room for eleven blocks of 10 bytes and one of three pages, whatever
    // the page size of the system.
    ASSERT_EQ(pool.Init(page * 8), 1);
    // Small blocks, then a big one straddling pages between two small ones.
    std::vector<uint8_t*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(static_cast<uint8_t*>(pool.AllocM(10)));
    blocks.push_back(static_cast<uint8_t*>(pool.AllocM(page * 3)));
    blocks.push_back(static_cast<uint8_t*>(pool.AllocM(10)));
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_NE(blocks[i], nullptr);
        uint32_t size = i == 10 ? page * 3 : 10;
        // Each block gets its own value from 1 to 12. As none is 0, memory that was cleared by a
        // neighbour's release would be noticed.
        memset(blocks[i], int(i + 1), size);
    }
    auto intact = [&](size_t i) {
        uint32_t size = i == 10 ? page * 3 : 10;
        for (uint32_t k = 0; k < size; ++k)
            if (blocks[i][k] != uint8_t(i + 1))
                return false;
        return true;
    };
    // Block 10 is the big one; 9 and 11 lie on either side of it.
    pool.FreeM(blocks[10]);
    EXPECT_TRUE(intact(9));
    EXPECT_TRUE(intact(11));
    // Frees blocks 0, 2, 4, 6 and 8, checking the odd one after each.
    for (size_t i = 0; i < 10; i += 2) {
        pool.FreeM(blocks[i]);
        EXPECT_TRUE(intact(i + 1)) << i;
    }
    EXPECT_TRUE(intact(11));
}

TEST_F(VRomMemTest, ReleaseAndReuse) {
    ekVRomMem pool;
    EXPECT_EQ(pool.AllocM(10), nullptr);  // not initialised
    pool.FreeM(nullptr);
    ASSERT_EQ(pool.Init(100), 1);
    ASSERT_NE(pool.AllocM(100), nullptr);
    // Without the restart the next request would fail, as the 100 bytes are already handed out.
    ASSERT_EQ(pool.Init(100), 1);  // starts over
    EXPECT_NE(pool.AllocM(100), nullptr);
    pool.Release();
    EXPECT_EQ(pool.AllocM(1), nullptr);
    EXPECT_EQ(pool.Init(0), 0);
    EXPECT_NE(report.lines().back().find("ekVRomMem::Init(size = 0): Alloc memory failed!"), std::string::npos);
}
