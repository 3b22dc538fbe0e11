// The effects of magic, items and skills: which project a cast takes on
// which screen, where a flight goes, when it hits, and which picture a
// fighter of each side gets.
//
// Projects on the sample folder's pictures: spell 2 ("Spell", mirrored
// "SpellL") with a cast, a flight and a hit track of 400 ms each; spell 3
// ("Blink") whose flight track is empty; 11, 12 and 13 share "Spell" so
// that the instance's id tells which skill column was taken.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/battle/playback/FightActionCode.h"
#include "client/data/CIDParseTool.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/client/battle/playback/PlaybackFixture.h"
#include "tools/magic/MagicWriter.h"
#include "tools/tabledata/TableWriter.h"

namespace {

using playbacktest::PlaybackFixture;

constexpr int32_t Packed(int id, int level) { return id << 16 | level; }
constexpr int32_t kSpell = Packed(1, 1);      // project 2 on one target
constexpr int32_t kAreaSpell = Packed(4, 1);  // project 2 on the whole field
constexpr int32_t kBlink = Packed(5, 1);      // project 3 on one target
constexpr int32_t kAreaBlink = Packed(6, 1);  // project 3 on the whole field
constexpr int32_t kColumnSkill = Packed(1, 1);
constexpr int32_t kRangedBlink = Packed(2, 1);
constexpr int kPotion = 500;  // its fight magic is project 2

class FightEffectsTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        WriteProject("Spell", "magic\\Bolt\\spark.mgff", 3);
        WriteProject("SpellL", "magic\\Heavy\\spark.mgff", 3);
        WriteProject("Blink", "magic\\Bolt\\spark.mgff", 3, /*flight=*/false);
        std::string index;
        for (const auto& e : {std::make_pair(37, "Dodge"), std::make_pair(48, "Recall"), std::make_pair(50, "Heavy"),
                              std::make_pair(115, "Extra")})
            index += magicdata::IndexRecord(e.first, e.second, e.second);
        index += magicdata::IndexRecord(2, "Spell", "SpellL") + magicdata::IndexRecord(3, "Blink", "Blink");
        for (int id : {11, 12, 13}) index += magicdata::IndexRecord(id, "Spell", "Spell");
        dir().write("ResLib/Magic.ini", index);
        ASSERT_EQ(1, magicSource.LoadIndexFile("Magic.ini"));

        using tabledata::Row;
        using tabledata::SampleRow;
        auto magicRow = [](int id, int project, const char* area) {
            std::vector<std::string> row = SampleRow("magicLib.csv");
            row[0] = std::to_string(id);
            row[1] = "1";
            for (int c = 10; c <= 12; ++c) row[size_t(c)] = std::to_string(project);
            row[17] = area;
            return Row(row);
        };
        auto skillRow = [](int id, const char* style, int c11, int c12, int c13, const char* area) {
            std::vector<std::string> row = SampleRow("SkillLib.csv");
            row[0] = std::to_string(id);
            row[1] = "1";
            row[2] = style;
            row[11] = std::to_string(c11);
            row[12] = std::to_string(c12);
            row[13] = std::to_string(c13);
            row[18] = area;
            return Row(row);
        };
        std::vector<std::string> item = SampleRow("ItemLib.csv");
        item[0] = std::to_string(kPotion);
        item[9] = "2";
        ASSERT_TRUE(tabledata::WriteTable(
            dir().path(), "magicLib.csv",
            magicRow(1, 2, "0") + magicRow(4, 2, "1") + magicRow(5, 3, "0") + magicRow(6, 3, "1")));
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), "SkillLib.csv",
                                          skillRow(1, "0", 11, 12, 13, "0") + skillRow(2, "2", 3, 3, 3, "0")));
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), "ItemLib.csv", Row(item)));
        ASSERT_EQ(1, tables.LoadStaticMagicLib());
        ASSERT_EQ(1, tables.LoadStaticSkillLib());
        ASSERT_EQ(1, tables.LoadStaticItemLib());

        FightPlaybackSources s = Sources();
        s.tables = &tables;
        playback.Bind(s, FightActionSources());
        scene.offsetX = 40;
        scene.offsetY = 25;
    }

    void WriteProject(const char* name, const char* picture, int tracks, bool flight = true) {
        magicdata::Project p;
        magicdata::Source src;
        src.name = picture;
        src.rate = 10;  // four frames: 400 ms
        p.sources.push_back(src);
        for (int t = 0; t < tracks; ++t)
            if (t != 1 || flight)
                p.tracks[t].keys.push_back(magicdata::Key());
        dir().write(std::string("magic/") + name + ".ekm", magicdata::WriteProject(p));
    }

    // A cast from pos on target: the wind-up, then the execute when the
    // wind-up's effect is over.
    void Cast(int pos, int code, int32_t value, int target) {
        const int32_t now = int32_t(playback.GetPlaybackClock());
        Queue(pos, Action(code, FightAction::kPrepare, now, now + 100, target, value));
        FightAction execute = Action(code, FightAction::kExecute, now + 100, now + 600, target, value);
        Queue(pos, execute);
    }
    // Frames until pos's execute has started (in the last one).
    bool Executing(int pos) {
        return Head(pos) && Head(pos)->phase == FightAction::kExecute && Slot(pos).m_btAction == Head(pos)->code;
    }
    void RunToExecute(int pos) {
        for (int i = 0; i < 200 && !Executing(pos); ++i) Frame(16);
        ASSERT_TRUE(Executing(pos));
    }
    void RunToIdle() {
        for (int i = 0; i < 500 && !playback.IsIdle(); ++i) Frame(16);
        ASSERT_TRUE(playback.IsIdle());
    }
    const FightAction* Head(int pos) {
        const std::deque<FightAction>& q = Slot(pos).m_Actions;
        return q.empty() ? nullptr : &q.front();
    }
    // The live instances in the stage.
    std::vector<ekMagicObj*> InStage(int stage) {
        std::vector<ekMagicObj*> found;
        for (int k = 0; k < magic.GetSlotCount(); ++k)
            if (ekMagicObj* m = magic.GetEffect(k))
                if (m->GetState() == stage)
                    found.push_back(m);
        return found;
    }
    ekMagicObj* MagicOf(int pos) { return magic.GetEffect(Slot(pos).m_nMagicIndex); }
    std::string Picture(const ekMagicObj* m) {
        const ekMagicSource::Entry* e = m ? magicSource.GetEntry(m->GetProjectIndex()) : nullptr;
        return e ? e->name : "";
    }
    void ScreenPoint(int pos, float* x, float* y) {
        *x = float(Slot(pos).m_nScreenX) + scene.offsetX;
        *y = float(Slot(pos).m_nScreenY) + scene.offsetY;
    }

    CIDParseTool tables;
};

// On 800 x 600 the field's middle lies 80 pixels left of and 60 above
// the screen's centre; the flight stands alone, aims at nobody and, once
// its track is over, leaves its hit where it came to.
TEST_F(FightEffectsTest, AnAreaMagicFliesToTheFieldsMiddle) {
    Wolf(3, FighterSlot::kKindNpc, 1, 100);
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    Cast(3, kFightMagic, kAreaSpell, 12);
    RunToExecute(3);
    const std::vector<ekMagicObj*> flights = InStage(1);
    ASSERT_EQ(1u, flights.size());
    const ekMagicObj* f = flights[0];
    EXPECT_FLOAT_EQ(320 + scene.offsetX, f->GetTargetX());
    EXPECT_FLOAT_EQ(240 + scene.offsetY, f->GetTargetY());
    // It left from the caster's front in this frame's effect pass.
    EXPECT_LT(std::hypot(f->GetX() - (float(Slot(3).m_nFrontX) + scene.offsetX),
                         f->GetY() - (float(Slot(3).m_nFrontY) + scene.offsetY)),
              20.0f);
    EXPECT_EQ(-1, f->ownerValue1);
    EXPECT_EQ(3, f->ownerValue2);
    EXPECT_EQ(1, f->ownerFlag);
    EXPECT_EQ(-1, Slot(3).m_nMagicIndex);  // the flight is nobody's
    for (int i = 0; i < 40 && InStage(2).empty(); ++i) Frame(16);
    ASSERT_EQ(1u, InStage(2).size());
    EXPECT_TRUE(InStage(1).empty());
    EXPECT_EQ(-1, InStage(2)[0]->ownerValue1);
    EXPECT_EQ(-1, Slot(12).m_nMagicIndex);
    RunToIdle();
}

// A single-target flight flies until it reaches the target, then the hit
// plays on the target as its magic and goes when its track ends.
TEST_F(FightEffectsTest, AFlightHitsItsTargetOnArrival) {
    Wolf(3, FighterSlot::kKindNpc, 1, 100);
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    Cast(3, kFightMagic, kSpell, 12);
    RunToExecute(3);
    ASSERT_EQ(1u, InStage(1).size());
    float tx, ty;
    ScreenPoint(12, &tx, &ty);
    EXPECT_FLOAT_EQ(tx, InStage(1)[0]->GetTargetX());
    EXPECT_EQ(12, InStage(1)[0]->ownerValue1);
    int frames = 0;
    while (frames < 100 && !MagicOf(12)) {
        Frame(16);
        ++frames;
    }
    const ekMagicObj* hit = MagicOf(12);
    ASSERT_NE(nullptr, hit);
    EXPECT_NEAR(500 / 16, frames, 2);  // the way takes 500 ms
    EXPECT_EQ(2, hit->GetState());
    EXPECT_EQ(0, hit->ownerFlag);  // it stays with its fighter
    EXPECT_FLOAT_EQ(tx, hit->GetX());
    EXPECT_FLOAT_EQ(ty, hit->GetY());
    EXPECT_TRUE(InStage(1).empty());
    RunToIdle();
    EXPECT_EQ(-1, Slot(12).m_nMagicIndex);
}

// Without a flight track the hit comes in the execute frame itself: on
// the target for a single-target magic or a ranged skill, standing alone
// at the field's middle for an area magic.
TEST_F(FightEffectsTest, AnEmptyFlightTrackHitsInTheExecuteFrame) {
    const struct {
        const char* why;
        int code;
        int32_t value;
        bool area;
    } cases[] = {
        {"a magic", kFightMagic, kBlink, false},
        {"an area magic", kFightMagic, kAreaBlink, true},
        {"a ranged skill", kFightSkill, kRangedBlink, false},
    };
    Wolf(3, FighterSlot::kKindNpc, 1, 100);
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    for (const auto& c : cases) {
        Cast(3, c.code, c.value, 12);
        ASSERT_NO_FATAL_FAILURE(RunToExecute(3)) << c.why;
        EXPECT_TRUE(InStage(1).empty()) << c.why;
        const std::vector<ekMagicObj*> hits = InStage(2);
        ASSERT_EQ(1u, hits.size()) << c.why;
        float x, y;
        if (c.area)
            x = 320 + scene.offsetX, y = 240 + scene.offsetY;
        else
            ScreenPoint(12, &x, &y);
        EXPECT_FLOAT_EQ(x, hits[0]->GetX()) << c.why;
        EXPECT_FLOAT_EQ(y, hits[0]->GetY()) << c.why;
        EXPECT_EQ(c.area ? nullptr : hits[0], MagicOf(12)) << c.why;
        ASSERT_NO_FATAL_FAILURE(RunToIdle()) << c.why;
    }
}

// Fighters of side A (below 10) show the mirrored picture: their cast,
// and the hit their spell leaves on a fighter of side B.
TEST_F(FightEffectsTest, SideAShowsTheMirroredPicture) {
    Wolf(3, FighterSlot::kKindNpc, 1, 100);
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    const struct {
        int caster, target;
        const char* picture;
    } cases[] = {{3, 12, "SPELLL"}, {12, 3, "SPELL"}};
    for (const auto& c : cases) {
        Cast(c.caster, kFightMagic, kSpell, c.target);
        Frame(16);
        EXPECT_EQ(c.picture, Picture(MagicOf(c.caster))) << c.caster;
        for (int i = 0; i < 100 && !MagicOf(c.target); ++i) Frame(16);
        EXPECT_EQ(c.picture, Picture(MagicOf(c.target))) << c.caster;
        ASSERT_NO_FATAL_FAILURE(RunToIdle());
    }
}

// A skill's effect is column 12 on large screens, 11 on medium ones and
// 13 on small ones.
TEST_F(FightEffectsTest, SkillsTakeTheirEffectColumnByScreenSize) {
    const struct {
        int w, h, project;
    } cases[] = {{1024, 768, 12}, {800, 600, 11}, {700, 500, 11}, {640, 480, 13}, {800, 601, 12}, {641, 480, 11}};
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    for (const auto& c : cases) {
        scene.width = c.w;
        scene.height = c.h;
        const int32_t now = int32_t(playback.GetPlaybackClock());
        Queue(12, Action(kFightSkill, FightAction::kPrepare, now, now + 100, 3, kColumnSkill));
        Frame(16);
        const ekMagicObj* m = MagicOf(12);
        ASSERT_NE(nullptr, m) << c.w << " x " << c.h;
        EXPECT_EQ(c.project, m->GetMagicId()) << c.w << " x " << c.h;
        ASSERT_NO_FATAL_FAILURE(RunToIdle());
    }
}

// A spot effect plays its cast, flight and hit tracks one after another
// where it was put, then goes.
TEST_F(FightEffectsTest, ASpotEffectPlaysItsThreeTracksInPlace) {
    ASSERT_GE(playback.PlayEffectAt(2, 100, 120), 0);
    std::vector<int> stages;
    for (int i = 0; i < 100 && magic.GetLiveCount() > 0; ++i) {
        ASSERT_EQ(1, magic.GetLiveCount());
        for (int k = 0; k < magic.GetSlotCount(); ++k)
            if (const ekMagicObj* m = magic.GetEffect(k)) {
                if (stages.empty() || stages.back() != m->GetState())
                    stages.push_back(m->GetState());
                EXPECT_FLOAT_EQ(100, m->GetX());
                EXPECT_FLOAT_EQ(120, m->GetY());
            }
        Frame(16);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2}), stages);
    EXPECT_EQ(0, magic.GetLiveCount());
}

// The later executes of a shared hit (value -1) only apply their
// attributes: no flight, no hit.
TEST_F(FightEffectsTest, ALaterExecuteOfASharedHitOnlyAppliesItsAttributes) {
    Wolf(3, FighterSlot::kKindNpc, 1, 100);
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    Cast(3, kFightMagic, kSpell, 12);
    slots.GetSlot(3)->m_Actions.back().value = -1;
    slots.GetSlot(3)->m_Actions.back().attributes = {{60002, 30, 0}};
    RunToExecute(3);
    EXPECT_EQ(0, magic.GetLiveCount());
    EXPECT_EQ(70, Slot(3).m_nHp);
    RunToIdle();
    EXPECT_EQ(-1, Slot(12).m_nMagicIndex);
}

// A ranged skill winds up at the pace of its strike (played once over
// about a second) while it shows the cast action; other skills keep the
// cast looping at the default pace.
TEST_F(FightEffectsTest, ARangedSkillWindsUpAtItsStrikesPace) {
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    slots.ChangeActorAction(12, FightPlayback::kNpcStrike);
    const int frames = slots.GetFrameCount(12);
    slots.ChangeActorAction(12, FightPlayback::kRestAction);
    ASSERT_GT(frames, 0);
    const struct {
        int32_t skill;
        int animMode, period;
    } cases[] = {{kRangedBlink, kObjAnimStopAtEnd, 1000 / frames + 1}, {kColumnSkill, kObjAnimLoop, kObjDefaultPeriod}};
    for (const auto& c : cases) {
        objects.SetAnimation(Slot(12).m_nDrawEntry, kObjAnimLoop, 0);
        objects.SetFramePeriod(Slot(12).m_nDrawEntry, kObjDefaultPeriod);
        const int32_t now = int32_t(playback.GetPlaybackClock());
        Queue(12, Action(kFightSkill, FightAction::kPrepare, now, now + 100, 3, c.skill));
        Frame(16);
        const ekObjectRecord* r = objects.GetRecord(Slot(12).m_nDrawEntry);
        EXPECT_EQ(FightPlayback::kCastAction, slots.GetActorAction(12)) << c.skill;
        EXPECT_EQ(c.animMode, r->animMode) << c.skill;
        EXPECT_EQ(c.period, r->period) << c.skill;
        ASSERT_NO_FATAL_FAILURE(RunToIdle());
    }
}

// An item on nobody (target 255) has no one to hit: its flight ends
// without a hit and the round goes on.
TEST_F(FightEffectsTest, AnItemOnNobodyEndsWithoutAHit) {
    Wolf(3, FighterSlot::kKindNpc, 1, 100);
    Cast(3, kFightUseItem, kPotion, 255);
    Frame(16);
    ASSERT_NE(nullptr, MagicOf(3));
    EXPECT_EQ("SPELLL", Picture(MagicOf(3)));
    RunToExecute(3);
    EXPECT_EQ(0, magic.GetLiveCount());
    RunToIdle();
}

}  // namespace
