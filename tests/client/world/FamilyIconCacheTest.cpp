/*
 * Checks a reference-counted cache of family emblems. Acquire finds or creates an entry, adds a
 * reference and asks the server while the emblem is missing; AddIcon and UpdateIcon supply the
 * picture, and Release gives a reference back. An entry's state is 0 while waiting, 1 once loaded
 * and -1 after its family was removed. Callers hold plain pointers, so much of this is about
 * entries staying readable while referenced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/world/CFamilyIconCache.h"
#include "tests/client/world/WorldFixture.h"
#include "tests/support/ManualTime.h"
#include "tools/testserver/WorldRecords.h"

namespace {

// One palette index fills the whole emblem, so any pixel shows which one was loaded.
std::vector<uint8_t> Emblem(uint8_t index) { return std::vector<uint8_t>(256, index); }

class FamilyIconCacheTest : public worldtest::WorldFixture {
protected:
    ektest::ManualTime time;
    CFamilyIconCache cache;
};

TEST_F(FamilyIconCacheTest, AcquiresAskOnceASecondAndCountEveryReference) {
    Connect();
    // The other tests set no client; Acquire hands out entries there all the same.
    cache.SetClient(&client);
    EXPECT_EQ(nullptr, cache.Acquire(-1));
    SFamilyIconEntry* first = cache.Acquire(77);
    // One millisecond short of the second, so this adds a reference but sends no second request.
    time.Advance(999);
    SFamilyIconEntry* second = cache.Acquire(77);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(2, first->m_nRefCount);
    EXPECT_EQ(0, first->m_nState);
    EXPECT_EQ(std::vector<testserver::Record>{testserver::FamilyIconRequest(77)}, Requests());

    // The answer loads; asking again after a second does not ask.
    const std::vector<uint8_t> emblem = Emblem(249);
    // The name is cut to 16 characters.
    cache.AddIcon(77, "Seventeen-bytes-long", emblem.data());
    EXPECT_EQ(1, first->m_nState);
    EXPECT_STREQ("Seventeen-bytes-", first->m_szName);
    ASSERT_NE(nullptr, first->GetImage());
    EXPECT_EQ(kIconPalette[249], first->GetImage()->rows[3][3]);
    time.Advance(2000);
    cache.Acquire(77);
    EXPECT_TRUE(Requests().empty());
    // One Release for each of the three Acquire calls on this entry.
    for (int i = 0; i < 3; ++i) cache.Release(first);
    cache.Release(nullptr);
}

TEST_F(FamilyIconCacheTest, FullCacheEvictsOnlyUnreferencedEntries) {
    std::vector<SFamilyIconEntry*> held;
    // Every slot is held, so nothing can be evicted, and an emblem arriving for a new id is
    // dropped too.
    for (int id = 0; id < CFamilyIconCache::kMaxEntries; ++id) held.push_back(cache.Acquire(1000 + id));
    EXPECT_EQ(nullptr, cache.Acquire(5000));
    const std::vector<uint8_t> emblem = Emblem(3);
    cache.AddIcon(5000, "late", emblem.data());
    EXPECT_EQ(nullptr, cache.FindMapValueById(5000));

    // Drop takes the reference away but leaves the entry in the cache, where it becomes the one
    // that can be evicted.
    CFamilyIconCache::Drop(held[7]);
    ASSERT_NE(nullptr, cache.Acquire(5000));
    EXPECT_EQ(nullptr, cache.FindMapValueById(1007));
    EXPECT_EQ(size_t(CFamilyIconCache::kMaxEntries), cache.GetEntryCount());
    // The old pointer belonged to the evicted entry; the new one takes its place so that the loop
    // releases live entries only.
    held[7] = cache.FindMapValueById(5000);
    for (SFamilyIconEntry* e : held) cache.Release(e);
}

TEST_F(FamilyIconCacheTest, RemovedFamilyStaysUnloadedWhileReferenced) {
    const std::vector<uint8_t> emblem = Emblem(5), other = Emblem(6);
    SFamilyIconEntry* entry = cache.Acquire(9);
    cache.AddIcon(9, "nine", emblem.data());
    cache.UpdateIcon(9, other.data());
    EXPECT_EQ(kIconPalette[6], entry->GetImage()->rows[0][0]);
    cache.AddIcon(9, nullptr, emblem.data());
    cache.AddIcon(9, "nine", nullptr);

    // The entry is still held, so it loses its image but stays in the cache, and later emblems for
    // this id do not revive it.
    cache.Remove(9);
    EXPECT_EQ(-1, entry->m_nState);
    EXPECT_EQ(nullptr, entry->GetImage());
    cache.AddIcon(9, "nine", emblem.data());
    cache.UpdateIcon(9, emblem.data());
    EXPECT_EQ(-1, entry->m_nState);
    EXPECT_EQ(entry, cache.FindMapValueById(9));

    cache.Release(entry);
    // With no reference left, Remove takes the entry out for good.
    cache.Remove(9);
    EXPECT_EQ(nullptr, cache.FindMapValueById(9));
    // Unasked emblems make their own entry.
    cache.AddIcon(10, "ten", emblem.data());
    EXPECT_EQ(1, cache.FindMapValueById(10)->m_nState);
}

TEST_F(FamilyIconCacheTest, ClearLogsEachReferencedEntryAndDetachesIt) {
    SFamilyIconEntry* a = cache.Acquire(1);
    SFamilyIconEntry* b = cache.Acquire(2);
    cache.Acquire(2);
    SFamilyIconEntry* c = cache.Acquire(3);
    // Entry 3 has no holder when Clear runs and is not logged. Entry 2 has two references but is
    // logged once, which makes two lines in all.
    cache.Release(c);
    const std::vector<uint8_t> emblem = Emblem(1);
    cache.AddIcon(1, "one", emblem.data());
    log.clear();
    cache.Clear();
    EXPECT_EQ(2, log.count("清除家族资源时，发现有些资源的引用没被完全释放"));
    EXPECT_EQ(0u, cache.GetEntryCount());
    // The holders still read a valid entry; it goes with the last of them.
    EXPECT_TRUE(a->m_bDetached);
    EXPECT_EQ(nullptr, a->GetImage());
    EXPECT_EQ(2, b->m_nRefCount);
    cache.Release(a);
    cache.Release(b);
    cache.Release(b);
    // The id gets a fresh entry, independent of the detached one.
    SFamilyIconEntry* again = cache.Acquire(2);
    EXPECT_EQ(1, again->m_nRefCount);
    EXPECT_FALSE(again->m_bDetached);
    cache.Release(again);
}

}  // namespace
