// The archive's name lookup against a plain map, through growth, pairs
// that share a word, the first-wins rule and removals in crowded runs.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "base/ekArchiveNameIndex.h"

namespace {

using Key = std::pair<uint32_t, uint32_t>;

void ExpectSame(const ekArchiveNameIndex& index, const std::map<Key, uint32_t>& model, const std::vector<Key>& probes) {
    ASSERT_EQ(index.Size(), model.size());
    for (const Key& k : probes) {
        auto it = model.find(k);
        ASSERT_EQ(index.Find(k.first, k.second), it == model.end() ? ekArchiveNameIndex::kNone : it->second)
            << k.first << "," << k.second;
    }
}

}  // namespace

TEST(ArchiveNameIndexTest, AgreesWithAMapThroughInsertsAndRemovals) {
    std::mt19937 rng(7);
    // Few distinct words, so many pairs share a word and runs get long.
    auto word = [&] { return uint32_t(rng() % 64) * 0x01000193u; };
    ekArchiveNameIndex index;
    std::map<Key, uint32_t> model;
    std::vector<Key> probes;
    for (uint32_t step = 0; step < 20000; ++step) {
        Key k{word(), word()};
        probes.push_back(k);
        if (rng() % 3 == 0) {
            EXPECT_EQ(index.Erase(k.first, k.second), model.erase(k) == 1);
        } else {
            EXPECT_TRUE(index.Insert(k.first, k.second, step));
            model.emplace(k, step);  // the first slot of a pair stays
        }
        if (step % 997 == 0) ExpectSame(index, model, probes);
    }
    ExpectSame(index, model, probes);
    for (const auto& [k, slot] : std::map<Key, uint32_t>(model)) {
        EXPECT_TRUE(index.Erase(k.first, k.second));
        model.erase(k);
    }
    ExpectSame(index, model, probes);
    EXPECT_FALSE(index.Erase(1, 2));
}

TEST(ArchiveNameIndexTest, EmptyReservedAndCleared) {
    ekArchiveNameIndex index;
    EXPECT_EQ(index.Find(0, 0), ekArchiveNameIndex::kNone);
    EXPECT_FALSE(index.Erase(0, 0));
    index.Reserve(1000);
    EXPECT_EQ(index.Find(0, 0), ekArchiveNameIndex::kNone);
    EXPECT_TRUE(index.Insert(0, 0, 5));
    EXPECT_FALSE(index.Insert(0, 1, ekArchiveNameIndex::kNone));  // not a slot
    EXPECT_EQ(index.Find(0, 0), 5u);
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(0, 0), ekArchiveNameIndex::kNone);
}
