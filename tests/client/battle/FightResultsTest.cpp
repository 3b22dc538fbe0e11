// A battle's end: storing each result record (its own length, the rest
// zero), the wait before it is applied, the return to the map by kind and
// exit byte, the queue held only for a return, the relation values read
// inside the record, and the victory window of a won battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/battle/FightResults.h"
#include "client/battle/ui/FightVictoryView.h"
#include "client/data/RelationData.h"
#include "client/dialogs/character/FightVictory.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekScreenFx.h"
#include "tests/client/battle/ui/FightCommandFixture.h"
#include "ui/controls/wsLabel.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Stands in for the fight scene and logs what FightResults asks of it, so the tests can compare
// both which calls came and their order. Posted steps go to their own list, which keeps them out
// of the order checks on calls.
struct RecordingScene final : IFightResultScene {
    void FinishAllFighters() override { calls.push_back("finish"); }
    void ResetTargetSelection() override { calls.push_back("targets"); }
    void RefreshRelationList() override { calls.push_back("relations"); }
    void RefreshEquipmentDialog() override { calls.push_back("equipment"); }
    // Besides logging, this runs the real view function with data and victor, so the window test
    // covers the whole way from record to label. The :: is needed there, as the bare name would
    // find this member instead.
    void ShowFightResultView(const unsigned char* record, size_t length) override {
        calls.push_back("view");
        ::ShowFightResultView(data, victor, record, length);
    }
    void ClearTeam(int dropMark) override { calls.push_back("team" + std::to_string(dropMark)); }
    // The step is logged even when canPost is 0. The return value tells FightResults whether the
    // post worked, and the packet hold depends on it.
    int PostGameStep(int step) override {
        steps.push_back(step);
        return canPost;
    }
    void FinishOnMap() override { calls.push_back("map"); }

    CGameDataSet* data = nullptr;
    // Stays null except in the victory window test, so in the other tests the view function is
    // called without a window.
    CUIFightVictor* victor = nullptr;
    int canPost = 1;
    std::vector<std::string> calls;
    std::vector<int> steps;
};

// Writes v low byte first, as the records carry it: 300 (0x12C) becomes 2C 01 00 00. The vector
// must already reach at + 4, since nothing here grows it.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A full end record of the own character (id 77) with its gains.
Bytes Full(int outcome, int exp = 120, int sp = 7) {
    // 108 bytes is the length without item or relation entries; their counts stay zero until a
    // test sets them.
    Bytes b(108, 0);
    Put32(b, 0, 77);
    Put32(b, 4, uint32_t(exp));
    Put32(b, 20, uint32_t(sp));
    Put32(b, 28, 55);  // HP after the battle
    b[97] = 0;
    // The outcome is the last byte filled in, so a record must be at least 99 bytes long to hold
    // it.
    b[98] = uint8_t(outcome);
    return b;
}

// A zeroed record with one byte set, enough for the kinds whose tests look only at the exit byte.
// at must be below size.
Bytes WithByte(size_t size, size_t at, int value) {
    Bytes b(size, 0);
    b[at] = uint8_t(value);
    return b;
}

// Binds a FightResults to the fixture's data and client and to the recording scene. Tests drive it
// as the battle does: OnPacket stores a record, Advance tells when it is due, Apply carries it
// out.
class FightResultsTest : public fightcmdtest::FightCommandFixture {
protected:
    void SetUp() override {
        FightCommandFixture::SetUp();
        // The same id that Full writes at offset 0, which makes those records the own character's.
        player.m_Info.m_nId = 77;
        std::snprintf(player.m_Info.m_szName, sizeof player.m_Info.m_szName, "%s", "Hero");
        scene.data = &data;
        results.Bind(&data, &client, &scene);
        // The screen effect state is shared by all tests, so it is reset before each one.
        ekScreenFx::State().fadeType = kFadeNone;
    }
    void TearDown() override {
        // Apply leaves the hold set after a return to the map, so it is released before the base
        // fixture is torn down.
        client.m_bHoldPackets = 0;
        FightCommandFixture::TearDown();
    }

    // Declared before results, which gets its address in SetUp, so it is destroyed after results.
    RecordingScene scene;
    FightResults results;
};

TEST_F(FightResultsTest, KindAndExitByteDecideTheReturnToTheMap) {
    struct Case {
        uint16_t type;
        Bytes record;
        bool back;
        const char* team;  // the team call, or null
    };
    // The exit byte sits at 98 for A, 66 for B and C, 70 for D and 74 for PK. One value can mean
    // different things by kind: 3 returns to the map for B but stays for C.
    const Case cases[] = {
        {PacketType::KELGP_G_TYPE_BATTLERESULTA, Full(0), true, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTA, Full(2), true, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTA, Full(1), true, "team1"},
        {PacketType::KELGP_G_TYPE_BATTLERESULTA, Full(3), false, nullptr},  // rewards, but stays
        {PacketType::KELGP_G_TYPE_BATTLERESULTB, WithByte(72, 66, 3), true, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTB, WithByte(72, 66, 2), true, "team0"},
        {PacketType::KELGP_G_TYPE_BATTLERESULTB, WithByte(72, 66, 4), false, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTC, WithByte(72, 66, 1), true, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTC, WithByte(72, 66, 2), true, "team0"},
        {PacketType::KELGP_G_TYPE_BATTLERESULTC, WithByte(72, 66, 3), false, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTD, Bytes(68, 0), true,
         nullptr},  // the exit byte past the record's end reads as zero
        {PacketType::KELGP_G_TYPE_BATTLERESULTD, WithByte(76, 70, 1), true, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTPK,
         [] {
             // The PK rows also vary byte 73: 3 here with exit 5, 4 with exit 11 in the next row,
             // and zero with exit 9.
             Bytes b = WithByte(80, 74, 5);
             b[73] = 3;
             return b;
         }(),
         true, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTPK,
         [] {
             Bytes b = WithByte(80, 74, 11);
             b[73] = 4;
             return b;
         }(),
         false, nullptr},
        {PacketType::KELGP_G_TYPE_BATTLERESULTPK, WithByte(80, 74, 9), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " exit case");
        // Apply changes all of this, so without the reset a returning row would leave its step and
        // its hold to a row that must stay.
        scene.calls.clear();
        scene.steps.clear();
        client.m_bHoldPackets = 0;
        ekScreenFx::State().fadeType = kFadeNone;
        // OnPacket only stores the record and raises the received flag; the scene calls and the
        // flag's clearing come with Apply.
        ASSERT_EQ(1, results.OnPacket(c.type, c.record.data(), c.record.size()));
        EXPECT_EQ(1, results.IsReceived());
        results.Apply();
        EXPECT_EQ(0, results.IsReceived());
        EXPECT_EQ(c.back ? std::vector<int>{kStepMain} : std::vector<int>{}, scene.steps);
        EXPECT_EQ(c.back ? 1 : 0, client.m_bHoldPackets) << "the queue is held only for the map";
        EXPECT_EQ(kFadeIn, ekScreenFx::State().fadeType);
        ASSERT_FALSE(scene.calls.empty());
        // The order is the same for rows that return and rows that stay: selection reset, fighters
        // finished, then the kind's own work, with the map call last.
        EXPECT_EQ("targets", scene.calls.front());
        EXPECT_EQ("finish", scene.calls[1]);
        EXPECT_EQ("map", scene.calls.back());
        const bool team = std::find(scene.calls.begin(), scene.calls.end(), c.team ? c.team : "none") != scene.calls.end();
        EXPECT_EQ(c.team != nullptr, team);
    }

    // Another character's death clears no team; no event manager: no hold.
    Bytes other = Full(1);
    // The row above with outcome 1 gave "team1" and a hold for id 77. With id 78 the team call
    // must go, and with canPost at 0 the hold must go too.
    Put32(other, 0, 78);
    scene.calls.clear();
    scene.canPost = 0;
    client.m_bHoldPackets = 0;
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTA, other.data(), other.size());
    results.Apply();
    EXPECT_EQ(0, client.m_bHoldPackets);
    EXPECT_EQ(scene.calls.end(), std::find(scene.calls.begin(), scene.calls.end(), "team1"));
}

TEST_F(FightResultsTest, OnlyTheRewardingAndLosingEndsChangeThePlayer) {
    // PK exit 9 neither returns nor rewards: HP keeps its 100 instead of taking a value from the
    // zeroed record, yet the fighters are still finished.
    const Bytes none = WithByte(80, 74, 9);
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTPK, none.data(), none.size());
    results.Apply();
    EXPECT_EQ(100, player.m_Info.m_nHP);
    EXPECT_EQ(scene.calls.end(), std::find(scene.calls.begin(), scene.calls.end(), "equipment"));
    EXPECT_NE(scene.calls.end(), std::find(scene.calls.begin(), scene.calls.end(), "finish"));

    const Bytes won = Full(3, 250);
    // Outcome 3 stays off the map too, but its record is applied, so HP becomes the 55 at offset
    // 28.
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTA, won.data(), won.size());
    results.Apply();
    EXPECT_EQ(55, player.m_Info.m_nHP) << "outcome 3 applies the end";
    EXPECT_TRUE(scene.steps.empty());
}

TEST_F(FightResultsTest, AResultWaitsForTheRoundsOrTwoSecondsAndKeepsOnlyItsOwnBytes) {
    EXPECT_EQ(0, results.Advance(5000, 1)) << "nothing held";
    // Filled with 0xAB so that leftovers show: index 200 lies inside these 300 bytes but past the
    // 80 of the record that replaces it.
    Bytes big(300, 0xAB);
    big[74] = 9;
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTPK, big.data(), big.size());
    const Bytes small = WithByte(80, 74, 9);
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTPK, small.data(), small.size());
    EXPECT_EQ(80u, results.GetLength());
    EXPECT_EQ(0, results.GetRecord()[200]) << "no bytes of the earlier record";
    EXPECT_EQ(4096u, results.GetRecord().size());

    // The waits add up while the rounds still run: 1000 + 999 = 1999 is not enough, and one more
    // millisecond reaches 2000.
    EXPECT_EQ(0, results.Advance(1000, 0));
    EXPECT_EQ(0, results.Advance(999, 0));
    EXPECT_EQ(1, results.Advance(1, 0));
    results.Apply();
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTPK, small.data(), small.size());
    // A new record starts its wait at zero, so the 2000 ms of the one before do not make it due;
    // the finished rounds do.
    EXPECT_EQ(0, results.GetWait());
    EXPECT_EQ(1, results.Advance(16, 1)) << "the rounds finished";

    // Longer than the 4096 byte store, so the length must be clipped to it.
    Bytes huge(5000, 1);
    huge[74] = 9;
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTPK, huge.data(), huge.size());
    EXPECT_EQ(4096u, results.GetLength());
}

TEST_F(FightResultsTest, RelationValuesAreReadInsideTheRecord) {
    RelationData& rel = *data.GetRelations();
    rel.m_nRole = RelationData::kTeacher;
    RelationEntry a, b;
    a.m_nId = 5;
    b.m_nId = 6;
    rel.m_Students = {a, b};
    rel.m_Buddies = {a, b};
    // One item entry, then C = 2 and D = 1 relation entries at 120.
    Bytes r = Full(3);
    // Byte 95 counts item entries, 102 and 103 the two relation lists. One 12 byte item entry
    // after the 108 byte header puts the relations at 120, each 8 bytes: the id, then its value at
    // + 4.
    r[95] = 1;
    r[102] = 2;
    r[103] = 1;
    r.resize(120 + 24, 0);
    Put32(r, 120, 5);
    r[124] = 10;
    Put32(r, 128, 6);
    r[132] = 20;
    Put32(r, 136, 5);
    r[140] = 3;
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTA, r.data(), r.size());
    // Students have their points as soon as the record arrives, before Apply, and only from the
    // first list: 10 for id 5, not 13.
    EXPECT_EQ(10, rel.m_Students[0].m_nPoints);
    EXPECT_EQ(20, rel.m_Students[1].m_nPoints);
    results.Apply();
    // Buddies gain from both lists: id 5 gets 10 + 3, id 6 only its 20.
    EXPECT_EQ(13, rel.m_Buddies[0].m_nPoints);
    EXPECT_EQ(20, rel.m_Buddies[1].m_nPoints);

    // Cut after the first entry: only what the record holds counts.
    rel.m_Students[0].m_nPoints = rel.m_Students[1].m_nPoints = 0;
    // The counts still announce three entries, but 128 bytes end right after the first, so id 6
    // gets nothing.
    Bytes cut(r.begin(), r.begin() + 128);
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTA, cut.data(), cut.size());
    EXPECT_EQ(10, rel.m_Students[0].m_nPoints);
    EXPECT_EQ(0, rel.m_Students[1].m_nPoints);
    results.Apply();

    // A student has one value: the first entry's.
    rel.m_nRole = RelationData::kStudent;
    // Starts at 1 to show that the value is added: 1 + 10 = 11.
    rel.m_Teacher.m_nPoints = 1;
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTA, r.data(), r.size());
    EXPECT_EQ(11, rel.m_Teacher.m_nPoints);
}

TEST_F(FightResultsTest, AWonBattleShowsTheVictoryWindow) {
    CUIFightVictor victor;
    ASSERT_EQ(1, victor.Create(&mgr()));
    // Connects the recorder to a real window, so Apply fills and shows it.
    scene.victor = &victor;
    const Bytes won = Full(0, 120, 7);
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTA, won.data(), won.size());
    results.Apply();
    ASSERT_TRUE(victor.m_pPetVictory->IsVisible()) << "no booty: the window without the list";
    EXPECT_FALSE(victor.m_pVictory->IsVisible());
    EXPECT_EQ("Hero", victor.m_pPetVictory->m_pPlayerName->m_vecLines.at(0));
    EXPECT_EQ("+120", victor.m_pPetVictory->m_pPlayerExp->m_vecLines.at(0));
    Render();
    DumpFrame();
    // The window closes by itself once enough time has passed; 7000 ms in one update is
    // sufficient.
    victor.m_pPetVictory->Update(7000);
    EXPECT_FALSE(victor.m_pPetVictory->IsVisible());

    // A lost battle shows nothing.
    const Bytes lost = Full(1);
    results.OnPacket(PacketType::KELGP_G_TYPE_BATTLERESULTA, lost.data(), lost.size());
    results.Apply();
    EXPECT_FALSE(victor.m_pPetVictory->IsVisible());
    // A length of 98 ends just before the outcome at index 98, so the view must refuse the record
    // with -1.
    EXPECT_EQ(-1, ShowFightResultView(&data, &victor, won.data(), 98)) << "too short for the outcome";
    victor.Destroy();
}

}  // namespace
