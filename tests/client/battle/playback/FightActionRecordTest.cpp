// Reading the round's action record: the entry lists laid out by their
// counts, and a record that ends inside them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/battle/playback/FightActionRecord.h"
#include "tools/testserver/BattleRecords.h"

namespace {

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// One entry of every list; the execute entry carries every kind of list
// (two items, three passed-over entries, one attribute of each list, a
// summon and a new pet), and the passive entry after it passed-over
// entries of both kinds.
SKelGPBeginActionG Round() {
    SKelGPBeginActionG r;
    r.starts.push_back({-5, 900, 3 << 16 | 2, 3, 12});
    r.moves.push_back({100, 400, 12, 7, SFightMoveEntry::kRunTo});
    SFightExecuteEntry e;
    e.start = 400;
    e.end = 1400;
    e.code = 3;
    e.actor = 12;
    e.target = 255;
    e.skips = 3;
    e.items = {{2, 5}, {1, 39}};
    e.attributes = {{2001, -60, 1}, {60021, 7, 0}};
    e.secondAttributes = 1;
    FightSummon s;
    s.npcType = 0x01020304;
    s.position = 3;
    s.maxHp = 65535;
    s.hp = 40000;
    e.summons.push_back(s);
    FightNewPet p;
    p.objectId = 77;
    p.position = 16;
    p.maxHp = 300;
    p.hp = 200;
    p.level = 250;
    std::memcpy(p.name, "\xC0\xCF\xBB\xA2pet", 7);
    e.newPets.push_back(p);
    r.executes.push_back(e);
    SFightPassiveEntry pa;
    pa.start = 900;
    pa.end = 1200;
    pa.hit = 21;
    pa.pos = 7;
    pa.hitFlags = 9;
    pa.items = 1;
    pa.skips = 2;
    pa.attributes = {{2005, 3, 4}};
    r.passives.push_back(pa);
    r.states.push_back({8, 0, 500, 7, SFightStateEntry::kWaver});
    return r;
}

TEST(FightActionRecord, EntriesFollowOneAnotherByTheirListCounts) {
    const std::string bytes = testserver::BeginActionRecord(Round()).bytes;
    const size_t execute = 17 + 4 * (2 + 3) + 12 * (1 + 1 + 1) + 27 * 1;
    EXPECT_EQ(execute, FightExecuteEntrySize(2, 3, 1, 1, 1, 1));
    EXPECT_EQ(16u + 4 * (1 + 2) + 12, FightPassiveEntrySize(1, 2, 1));
    ASSERT_EQ(12 + 16 + 12 + execute + (16 + 12 + 12) + 16, bytes.size());

    SKelGPBeginActionG got;
    ASSERT_TRUE(ReadBeginAction(Bytes(bytes), bytes.size(), &got));
    EXPECT_TRUE(got.complete);
    EXPECT_EQ(bytes.size(), got.used);
    const uint8_t counts[] = {1, 1, 1, 1, 1};
    EXPECT_EQ(0, std::memcmp(counts, got.counts, 5));

    ASSERT_EQ(1u, got.starts.size());
    EXPECT_EQ(-5, got.starts[0].start);
    EXPECT_EQ(3 << 16 | 2, got.starts[0].value);
    EXPECT_EQ(12, got.starts[0].pos);
    ASSERT_EQ(1u, got.moves.size());
    EXPECT_EQ(7, got.moves[0].second);

    ASSERT_EQ(1u, got.executes.size());
    const SFightExecuteEntry& e = got.executes[0];
    EXPECT_EQ(255, e.target);
    ASSERT_EQ(2u, e.items.size());
    EXPECT_EQ(1, e.items[1].count);
    EXPECT_EQ(39, e.items[1].bagPos);
    ASSERT_EQ(2u, e.attributes.size());
    EXPECT_EQ(60021, e.attributes[1].kind);
    EXPECT_EQ(-60, e.attributes[0].value);
    ASSERT_EQ(1u, e.summons.size());
    EXPECT_EQ(0x01020304u, e.summons[0].npcType);
    EXPECT_EQ(65535, e.summons[0].maxHp);  // unsigned 16-bit in the record
    EXPECT_EQ(40000, e.summons[0].hp);
    ASSERT_EQ(1u, e.newPets.size());
    EXPECT_EQ(77u, e.newPets[0].objectId);
    EXPECT_EQ(250, e.newPets[0].level);
    EXPECT_STREQ("\xC0\xCF\xBB\xA2pet", e.newPets[0].name);

    // Only where the execute entry ends right does the passive entry read.
    ASSERT_EQ(1u, got.passives.size());
    EXPECT_EQ(21, got.passives[0].hit);
    EXPECT_EQ(9, got.passives[0].hitFlags);
    ASSERT_EQ(1u, got.passives[0].attributes.size());
    EXPECT_EQ(2005, got.passives[0].attributes[0].kind);
    ASSERT_EQ(1u, got.states.size());
    EXPECT_EQ(8, got.states[0].value);
    EXPECT_EQ(500, got.states[0].end);
    EXPECT_EQ(7, got.states[0].pos);
}

// Every cut of the record reads the whole entries before it and nothing
// from the cut on; below the header nothing at all.
TEST(FightActionRecord, ACutRecordKeepsTheWholeEntriesBeforeTheCut) {
    const std::string bytes = testserver::BeginActionRecord(Round()).bytes;
    const size_t ends[] = {12 + 16, 12 + 16 + 12, 12 + 16 + 12 + 17 + 20 + 36 + 27, bytes.size() - 16, bytes.size()};
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        SKelGPBeginActionG got;
        const std::string part = bytes.substr(0, cut);
        const bool read = ReadBeginAction(Bytes(part), part.size(), &got);
        ASSERT_EQ(cut >= 12, read) << cut;
        size_t whole = 0;
        for (size_t end : ends)
            whole += cut >= end;
        const size_t entries =
            got.starts.size() + got.moves.size() + got.executes.size() + got.passives.size() + got.states.size();
        EXPECT_EQ(whole, entries) << cut;
        EXPECT_EQ(cut == bytes.size(), got.complete) << cut;
        EXPECT_LE(got.used, cut < 12 ? size_t(0) : cut) << cut;
    }
}

TEST(FightActionRecord, ANewPetNameOfSixteenBytesEndsAfterThem) {
    SKelGPBeginActionG round;
    SFightExecuteEntry e;
    e.code = 11;
    FightNewPet p;
    std::memset(p.name, 'x', 16);
    e.newPets.push_back(p);
    round.executes.push_back(e);
    const std::string bytes = testserver::BeginActionRecord(round).bytes;
    SKelGPBeginActionG got;
    ASSERT_TRUE(ReadBeginAction(Bytes(bytes), bytes.size(), &got));
    ASSERT_EQ(1u, got.executes.size());
    ASSERT_EQ(1u, got.executes[0].newPets.size());
    EXPECT_EQ(std::string(16, 'x'), got.executes[0].newPets[0].name);
}

}  // namespace
