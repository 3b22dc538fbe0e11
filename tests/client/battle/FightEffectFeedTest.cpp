// What the fight's effect lists are fed by the battle: each fighter's
// statuses as the set-up, the state notices and the round state leave them
// in its slot, the own positions as the records gave them, the selection;
// and every fighter made registered with its name, level and type sign,
// its HP and its state bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/battle/fighters/TargetMarker.h"
#include "client/dialogs/character/EffectLists.h"
#include "tests/client/battle/FightSceneFixture.h"
#include "tools/testserver/FightRecords.h"

namespace {

using fighttest::FightSceneFixture;
using testserver::StateChange;

std::vector<std::pair<int, uint32_t>> Pairs(const std::vector<FighterEffect>& effects) {
    std::vector<std::pair<int, uint32_t>> out;
    for (const FighterEffect& e : effects)
        out.emplace_back(e.status, e.remainingMs);
    return out;
}

class FightEffectFeedTest : public FightSceneFixture {
protected:
    void Notice(const testserver::Record& r) {
        scene->NetEventChangeState(reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size());
    }
    bool Called(const std::string& call) const {
        return std::find(ui.calls.begin(), ui.calls.end(), call) != ui.calls.end();
    }
    IFightEffects& Effects() { return *scene->GetFightEffects(); }
};

TEST_F(FightEffectFeedTest, StatusesComeAndGoPerFighterWithTheTimeTheyHaveLeft) {
    ASSERT_EQ(1, Init());
    // Own player at 3 with the pet at 4 against a player: shown mirrored,
    // the own fighter at 18 and the pet at 19.
    Setup(testserver::FightSetupRecord(0, 3, 4, {Costar(12), Monster(6)}));
    ASSERT_TRUE(scene->GetMirror().Mirrored());
    EXPECT_EQ(3, Effects().OwnPosition()) << "as the record gives it: the own list mirrors it";
    EXPECT_EQ(4, Effects().OwnPetPosition());
    EXPECT_TRUE(Effects().IsMirrored());
    EXPECT_EQ(20, Effects().OwnLevel());
    EXPECT_EQ(18, UISelfEffectList::MirroredPosition(Effects().OwnPosition()));

    Notice(testserver::ChangeStateRecord(3, {{2001, 1, 30000}, {2005, 1, 0}, {60001, 5, 0}}));
    using Want = std::vector<std::pair<int, uint32_t>>;
    EXPECT_EQ((Want{{2005, 0}, {2001, 30000}}), Pairs(Effects().EffectsAt(18))) << "newest first; HP is no status";
    EXPECT_TRUE(Effects().EffectsAt(3).empty());
    Notice(testserver::ChangeStateRecord(3, {{2001, -1, 0}}));
    EXPECT_EQ((Want{{2005, 0}}), Pairs(Effects().EffectsAt(18)));

    // A notice cut inside its second change keeps the first; a bad position
    // changes nothing.
    testserver::Record cut = testserver::ChangeStateRecord(6, {{2401, 1, 5000}, {2801, 1, 5000}});
    cut.bytes.resize(cut.bytes.size() - 4);
    Notice(cut);
    EXPECT_EQ((Want{{2401, 5000}}), Pairs(Effects().EffectsAt(11)));
    EXPECT_TRUE(log.has("clGameFightRender::NetEventChangeState(): 2 changes announced, 1 in the record"));
    Notice(testserver::ChangeStateRecord(40, {{2001, 1, 1}}));
    EXPECT_TRUE(log.has("clGameFightRender::NetEventChangeState(): Error Fight Pos Detected! Pos = 40"));
    for (int pos : {-1, 20, 255})
        EXPECT_TRUE(Effects().EffectsAt(pos).empty()) << pos;
    EXPECT_EQ(1u, Effects().EffectsAt(11).size());

    // The selection is the target markers' hover.
    TargetMarker::SetHover(11);
    EXPECT_EQ(11, Effects().SelectedPosition());
    TargetMarker::SetHover(20);
    EXPECT_EQ(255, Effects().SelectedPosition());

    // A fighter set up again starts without statuses.
    Setup(testserver::FightSetupRecord(-1, 3, 255, {Costar(12)}));
    EXPECT_TRUE(Effects().EffectsAt(18).empty());
    EXPECT_EQ(-1, Effects().OwnPetPosition());
}

TEST_F(FightEffectFeedTest, ARoundStateGivesEachFighterItsStatusesAndBars) {
    ASSERT_EQ(1, Init());
    testserver::RoundState s;
    s.ownPos = 12;
    s.ownState = 2;
    s.ownA = 0;  // chanting without a total: no bar
    s.ownAttrFirst = 0;
    s.ownAttrEnd = 1;
    testserver::RoundFighter charging;
    charging.pos = 7;
    charging.npcId = 1;
    charging.state = 1;
    charging.stateA = 50;
    charging.stateB = 20;
    charging.attrFirst = 1;
    charging.attrEnd = 3;
    testserver::RoundFighter chanting = charging;
    chanting.pos = 8;
    chanting.state = 2;
    chanting.stateA = 60;
    chanting.stateB = 15;
    chanting.attrFirst = chanting.attrEnd = 0;
    s.fighters = {charging, chanting};
    s.points = {{2001, 1, 4000}, {12001, 1, 2000}, {10001, 1, 0}};
    Round(testserver::FightRoundRecord(s));

    using Want = std::vector<std::pair<int, uint32_t>>;
    EXPECT_EQ((Want{{2001, 4000}}), Pairs(Effects().EffectsAt(12)));
    EXPECT_EQ((Want{{10001, 0}, {12001, 2000}}), Pairs(Effects().EffectsAt(7)));
    EXPECT_TRUE(Effects().EffectsAt(8).empty());
    EXPECT_TRUE(Called("EffectState 7 50 20"));
    EXPECT_TRUE(Called("EffectState 8 60 45")) << "a chant's bar shows what is left";
    EXPECT_EQ(0, std::count_if(ui.calls.begin(), ui.calls.end(),
                               [](const std::string& c) { return c.rfind("EffectState 12 ", 0) == 0; }));
}

TEST_F(FightEffectFeedTest, EveryFighterMadeIsRegisteredWithItsNameLevelTypeAndHp) {
    ASSERT_EQ(1, Init());
    testserver::SetupFighter ally = Costar(6);
    ally.level = 33;
    ally.hp = 70;
    Setup(testserver::FightSetupRecord(0, 12, 13, {Monster(7, 5), ally}));
    const std::string monster = scene->GetSlots().GetHpBar(7)->m_szName;
    ASSERT_FALSE(monster.empty());
    for (const std::string& call :
         {std::string("FighterInfo hero 12 20 0"), std::string("FighterInfo pup 13 25 0"),
          "FighterInfo " + monster + " 7 5 0", std::string("FighterInfo ally 6 33 0"), std::string("EffectStat 12 0 120"),
          std::string("EffectStat 12 1 80"), std::string("EffectStat 13 0 40"), std::string("EffectStat 13 1 30"),
          std::string("EffectStat 6 0 100"), std::string("EffectStat 6 1 70"), std::string("EffectStat 7 1 100")})
        EXPECT_TRUE(Called(call)) << call;
}

}  // namespace
