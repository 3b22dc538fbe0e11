// A fight request copies its argument: none stays none, a skill entry or a
// number arrives whole and of the same type, the source may go first, and
// assigning a request to itself keeps it whole.
#include <gtest/gtest.h>

#include <memory>

#include "client/dialogs/common/FightCmdRequest.h"

namespace {

TEST(FightCmdRequestTest, CopiesCarryTheirOwnArgument) {
    const struct {
        const char* name;
        FightCmdArg arg;
    } cases[] = {
        {"none", FightCmdArg()},
        {"number", FightCmdArg(int64_t(17))},
        {"skill", FightCmdArg(TSkillCmdParam{1, 3, 2})},
    };
    for (const auto& c : cases) {
        auto source = std::make_unique<FightCmdRequest>(FightCmdRequest{kCmdActorPet, kCmdGroupSlot, 5, 9, c.arg});
        const FightCmdRequest copy = *source;
        const std::unique_ptr<FightCmdArg> clone = source->arg.Clone();
        source.reset();
        EXPECT_EQ(c.arg.GetType(), copy.arg.GetType()) << c.name;
        EXPECT_EQ(c.arg.GetType(), clone->GetType()) << c.name;
        EXPECT_EQ(c.arg.GetNumber(), copy.arg.GetNumber()) << c.name;
        EXPECT_EQ(c.arg.GetSkill().list, copy.arg.GetSkill().list) << c.name;
        EXPECT_EQ(c.arg.GetSkill().index, copy.arg.GetSkill().index) << c.name;
        EXPECT_EQ(kCmdActorPet, copy.actor);
        EXPECT_EQ(kCmdGroupSlot, copy.group);
        EXPECT_EQ(5, copy.code);
        EXPECT_EQ(9, copy.param);
    }
    FightCmdRequest self{kCmdActorPlayer, kCmdGroupMenu, 2, 0, FightCmdArg(TSkillCmdParam{1, 4, 6})};
    FightCmdRequest& same = self;
    self = same;
    EXPECT_EQ(FightCmdArg::kSkill, self.arg.GetType());
    EXPECT_EQ(6, self.arg.GetSkill().index);
}

}  // namespace
