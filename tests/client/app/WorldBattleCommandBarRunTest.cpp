// The battle's command bar on loopback: the mouse marks the wolf, the
// bar's attack button strikes it, and each press of the player gives the
// server one command.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "tests/client/app/WorldRunFixture.h"
#include "tools/testserver/BattleRecords.h"
#include "tools/testserver/BattleScript.h"
#include "ui/core/wsInput.h"

namespace {

constexpr int kWolf = 7;

// The server takes every command and answers none with a strike, so the
// battle stays and each command the client gives is counted.
std::unique_ptr<testserver::BattleScript> StandingWolf() {
    testserver::BattleSettings b;
    b.fighters = {testserver::SampleMonster(kWolf, "Wolf")};
    testserver::CommandTurn taken;
    taken.strike = false;
    b.turns = {taken, taken, taken};
    return std::make_unique<testserver::BattleScript>(b);
}

class WorldBattleCommandBarRunTest : public worldrun::WorldRunFixture {
protected:
    WorldBattleCommandBarRunTest() : WorldRunFixture(testserver::WorldSettings(), StandingWolf()) {}

    intptr_t WolfPoint() {
        const FighterSlot* wolf = fightScene->GetSlots().GetSlot(kWolf);
        return intptr_t(wsPackPoint(wolf->m_nScreenX, wolf->m_nScreenY - 12));
    }
    // Lets the client and the server exchange what is on its way.
    size_t CommandsAfterAWhile() {
        for (int i = 0; i < 20; ++i) Turn();
        return battle->Commands().size();
    }
    void IntoTheBattle() {
        EnterWorld();
        if (HasFatalFailure())
            return;
        WalkIntoTheBattle([&] {
            const FighterSlot* wolf = fightScene->GetSlots().GetSlot(kWolf);
            return wolf && wolf->HasActor();
        });
        if (HasFatalFailure())
            return;
        auto* fightUI = dynamic_cast<clFightUIMgr*>(fightScene->GetFightUI());
        ASSERT_NE(nullptr, fightUI);
        desktop = fightUI->GetFightDesktop();
        ASSERT_NE(nullptr, desktop);
        attack = desktop->GetControl(UIFightDesktop::kFirstPlayerId);
        ASSERT_NE(nullptr, attack);
    }
    UIFightDesktop* desktop = nullptr;
    wsControl* attack = nullptr;
};

TEST_F(WorldBattleCommandBarRunTest, TheAttackButtonAndThenAClickOnTheWolfGiveOneCommandEach) {
    IntoTheBattle();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(kWolf, TargetMarker::State().hover) << "the wolf is marked from the start";
    // In one frame, as a quick hand gives them: the mouse over the marked
    // wolf (the click-to-attack cursor), then a click on the bar's button.
    const ekRect& r = attack->m_tWndRect;
    const intptr_t button = intptr_t(wsPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    logic->PostEvent(kEventMouse, kInputMouseMove, WolfPoint(), 0, nullptr);
    for (uint32_t code : {uint32_t(kInputMouseMove), uint32_t(kLButtonDown), uint32_t(kLButtonUp)})
        logic->PostEvent(kEventMouse, code, button, 0, nullptr);
    ASSERT_EQ(1u, CommandsAfterAWhile()) << "the button's click";
    EXPECT_EQ(kWolf, battle->Commands()[0].target);
    EXPECT_EQ(2, battle->Commands()[0].kind);

    // A click on the wolf while its attack cursor shows is the player's
    // next choice: one more command, not two.
    for (uint32_t code : {uint32_t(kInputMouseMove), uint32_t(kLButtonDown), uint32_t(kLButtonUp)})
        logic->PostEvent(kEventMouse, code, WolfPoint(), 0, nullptr);
    ASSERT_EQ(2u, CommandsAfterAWhile()) << "the click on the wolf";
    EXPECT_EQ(kWolf, battle->Commands()[1].target);
    EXPECT_EQ(2, battle->Commands()[1].kind);
}

}  // namespace
