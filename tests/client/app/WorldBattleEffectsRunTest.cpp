// A battle on loopback whose fighters carry statuses: behind the set-up
// the server poisons the own player (65.4 s left) and stuns the wolf. The
// program's own fight UI shows the poison in the own effect list and the
// selected wolf's name, level, HP bar and stun in the target frame; the
// wolf stands with its HP plate over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/dialogs/character/EffectLists.h"
#include "tests/client/app/WorldRunFixture.h"
#include "tools/testserver/BattleScript.h"
#include "tools/testserver/FightRecords.h"
#include "ui/controls/wsIconList.h"
#include "ui/controls/wsLabel.h"

namespace {

constexpr uint32_t kPoisonMs = 65400;

std::unique_ptr<testserver::BattleScript> PoisonedBattle() {
    testserver::BattleSettings b;
    b.battleId = 11;
    b.during = {testserver::ChangeStateRecord(12, {{2001, 1, kPoisonMs}}),
                testserver::ChangeStateRecord(7, {{2003, 1, 0}})};
    return std::make_unique<testserver::BattleScript>(b);
}

class WorldBattleEffectsRunTest : public worldrun::WorldRunFixture {
protected:
    WorldBattleEffectsRunTest() : WorldRunFixture(testserver::WorldSettings(), PoisonedBattle()) {}
    const FighterSlot& Slot(int pos) { return *fightScene->GetSlots().GetSlot(pos); }
    int Count(const ekRect& r, uint16_t colour) {
        return SumPixels(r.left, r.top, r.right, r.bottom, [&](int, int, uint16_t p) { return p == colour ? 1 : 0; });
    }
};

TEST_F(WorldBattleEffectsRunTest, TheStatusesOfTheFightersShowInTheEffectListsAndThePlatesOverThem) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    WalkIntoTheBattle([&] { return !Slot(7).m_Attributes.empty(); });
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 10; ++i) Turn();
    auto* ui = dynamic_cast<clFightUIMgr*>(fightScene->GetFightUI());
    ASSERT_NE(nullptr, ui);
    UISelfEffectList* self = ui->m_pSelfEffectList;
    UIEffectList* target = ui->m_pEffectList;
    ASSERT_NE(nullptr, self);
    ASSERT_NE(nullptr, target);
    ASSERT_TRUE(self->IsVisible());
    ASSERT_TRUE(target->IsVisible());

    // The own list: the poison of the sample table with its seconds left.
    ASSERT_EQ(1, self->m_pList->GetIconCount());
    EXPECT_EQ("UIGame\\UIEffectIcon\\1.mgff", self->m_pList->GetIcon(0)->name);
    EXPECT_EQ("中毒 剩余65秒", self->m_pList->GetIcon(0)->tip);
    EXPECT_EQ(0, self->m_pPetList->GetIconCount()) << "no pet in this battle";

    // The target frame: the wolf, selected, with its stun.
    ASSERT_EQ(7, TargetMarker::State().hover);
    ASSERT_EQ(1u, target->m_pName->m_vecLines.size());
    EXPECT_EQ("野狼", target->m_pName->m_vecLines[0]);
    EXPECT_EQ("5", target->m_pLevel->m_vecLines[0]);
    EXPECT_EQ(100, target->m_Stats[7].m_nWords[0]);
    EXPECT_EQ(100, target->m_Stats[7].m_nWords[1]);
    ASSERT_EQ(1, target->m_pList->GetIconCount());
    EXPECT_EQ("UIGame\\UIEffectIcon\\1.mgff", target->m_pList->GetIcon(0)->name);

    Turn();
    Dump("battle-effects");
    // The icons drawn: the sample icon 1 is green inside its white edge.
    const ekRect own = self->m_pList->m_tWndRect;
    EXPECT_GE(Count({own.left, own.top, own.left + 23, own.top + 23}, 0x07E0), 20 * 20);
    const ekRect stun = target->m_pList->m_tWndRect;
    EXPECT_GE(Count({stun.left, stun.top, stun.left + 23, stun.top + 23}, 0x07E0), 20 * 20);
    // The frame's HP bar at its whole sample width, and the wolf's plate
    // over it: the top row of its full HP bar (60 pixels), below the name
    // (whose light red is that row's colour too).
    const int left = target->m_tWndRect.left, top = target->m_tWndRect.top;
    EXPECT_EQ(98, Count({left + 26, top + 24, left + 26 + 98, top + 25}, 0xF800));
    const int x = Slot(7).m_nScreenX, y = Slot(7).m_nScreenY;
    EXPECT_EQ(60, Count({x - 40, y - 112, x + 60, y - 96}, 0xFC10));
}

}  // namespace
