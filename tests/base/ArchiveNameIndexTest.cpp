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

// Mounting inserts all pairs at once, grouped by where they land: the
// answers must be those of inserting them one by one, the first slot of
// each pair winning, also on top of pairs already there.
TEST(ArchiveNameIndexTest, InsertAllAnswersAsInsertingInOrder) {
    std::mt19937 rng(11);
    auto word = [&] { return uint32_t(rng() % 300) * 0x9E3779B1u; };
    for (uint32_t count : {1u, 50u, 5000u, 70000u}) {
        SCOPED_TRACE(count);
        std::vector<ekArchiveNameIndex::Pair> pairs;
        std::map<Key, uint32_t> model;
        std::vector<Key> probes;
        for (uint32_t slot = 0; slot < count; ++slot) {
            const Key k{word(), word()};
            pairs.push_back({k.first, k.second, slot});
            model.emplace(k, slot);
            probes.push_back(k);
        }
        ekArchiveNameIndex index;
        ASSERT_TRUE(index.InsertAll(pairs));
        ExpectSame(index, model, probes);
        // Again over the same pairs with other slots: nothing changes.
        for (auto& p : pairs) p.slot += count;
        ASSERT_TRUE(index.InsertAll(pairs));
        ExpectSame(index, model, probes);
    }
}
