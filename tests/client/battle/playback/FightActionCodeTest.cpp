// Which queued actions the playback must drop as soon as they start
// because nothing would ever end them.
#include <gtest/gtest.h>

#include "client/battle/playback/FightActionCode.h"

namespace {

TEST(FightActionCode, ActionsNoRoutineCanEndCompleteAtOnce) {
    auto action = [](int32_t code, int32_t phase) {
        FightAction a;
        a.code = code;
        a.phase = phase;
        return a;
    };
    // Every code, in the phase of an execute: only the ones with a
    // routine of their own stay.
    for (int code = 0; code < 256; ++code) {
        const bool played = code <= 8 || code == 11 || code == 64;
        EXPECT_EQ(!played, FightActionCompletesAtOnce(action(code, FightAction::kExecute))) << code;
    }
    const struct {
        int32_t code, phase;
        bool atOnce;
    } cases[] = {
        {7, FightAction::kPlaceholder, false},  // its routine ends these itself
        {7, FightAction::kPrepare, false},
        {7, FightAction::kAdvance, true},  // a defend pose from a move entry
        {7, FightAction::kReturn, true},
        {7, FightAction::kWaver, false},
        {7 + 0x100, FightAction::kAdvance + 0x100, true},  // only the low bytes count
        {9 + 0x100, FightAction::kExecute, true},
        {2 + 0x4000, FightAction::kAdvance, false},
        {2, FightAction::kAdvance, false},
        {64, FightAction::kBecomeHost, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.atOnce, FightActionCompletesAtOnce(action(c.code, c.phase))) << c.code << "/" << c.phase;
}

}  // namespace
