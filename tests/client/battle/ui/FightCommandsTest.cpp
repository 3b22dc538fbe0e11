// The battle's commands and the command manager: what each command
// checks, whom it aims at, what it sends, the repeat codes, waiting for a
// clicked target and the texts of refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/battle/ui/FightCommandFixture.h"

namespace {

using fightcmdtest::FightCommand;
using fightcmdtest::FightCommandFixture;
using testserver::Record;

// Issues battle commands through the command manager and checks the result in the requests the
// server receives, the requests pushed to the desktop, the texts of refusals and the state of pick
// and cursor. A command is built from its request and checked; it then goes out at once if the
// selection fits, or waits in the pick until OnTargetChosen brings a target. The tests share the
// small battle laid out by the fixture, with the own player at 12, its pet at 17 and nobody
// selected. Reading the notices or chat lines empties them, so each read covers only what came
// since the last.
class FightCommandsTest : public FightCommandFixture {
protected:
    // The chat lines posted on the system channel since the last call.
    std::vector<std::string> SystemLines() {
        std::vector<std::string> texts;
        for (const auto& line : hooks.chat.lines) {
            // The channel is checked here because callers compare only the texts and would not
            // notice a line on another channel.
            EXPECT_EQ(7, line.second);
            texts.push_back(line.first);
        }
        hooks.chat.lines.clear();
        return texts;
    }
};

TEST_F(FightCommandsTest, ADeadPlayerGivesNoCommandAtAll) {
    // Skill, magic, item, shortcut and a living enemy are all in place, so the player's 0 HP is
    // the one thing left to refuse a command.
    Learn(true, 1, 10, 1);
    Learn(false, 1, 20, 3);
    Bag(0, 40);
    // Page 1, place 0 is bag slot 0, where the potion lies.
    data.m_Shortcuts.SetSlot(0, SShortcutSlot::kItem, 1, 0);
    Select(7);
    player.m_Info.m_nHP = 0;
    const struct {
        const char* what;
        int group, code;
        FightCmdArg arg;
    } cases[] = {
        {"attack", 1, 0, {}},       {"defend", 1, 1, {}},      {"escape", 1, 4, {}},
        {"stand by", 1, 7, {}},     {"change pet", 1, 3, FightCmdArg(int64_t(77))},
        {"item", 1, 5, FightCmdArg(int64_t(0))},                {"skill", 1, 2, Skill(1, 1, 0)},
        {"magic", 1, 2, Skill(0, 1, 0)},                        {"shortcut", 2, 0, {}},
        {"repeat", 1, 6, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, Issue(0, c.group, c.code, c.arg)) << c.what;
        // The refusal appears twice, as a chat line and as a notice, and once per command. Both
        // are read in each round so that no text carries over into the next.
        EXPECT_EQ(std::vector<std::string>{"STR_PLAYER_DIE"}, SystemLines()) << c.what;
        EXPECT_EQ(std::vector<std::string>{"STR_PLAYER_DIE"}, Notices()) << c.what;
    }
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(desktop.pushed.empty());
    EXPECT_EQ(kNoFightPos, 255);
}

TEST_F(FightCommandsTest, SelfCommandsGoOutOnPositionZeroMirroredAsTheSceneShows) {
    // The codes that are issued and the kinds that are sent are different numbers: code 1 goes out
    // as kind 7, code 4 as 8, code 7 as 9 and code 3 as 11. The four bytes of 0x01020304 differ,
    // so a wrong byte order would show.
    const struct {
        int code;
        FightCmdArg arg;
        int kind;
        uint32_t value;
    } cases[] = {{1, {}, 7, 0}, {4, {}, 8, 0}, {7, {}, 9, 0}, {3, FightCmdArg(int64_t(0x01020304)), 11, 0x01020304}};
    for (const auto& c : cases) EXPECT_EQ(1, Issue(0, 1, c.code, c.arg)) << c.code;
    // With the scene mirrored, position 0 goes out as 15: rows of five are swapped, row 0 with row
    // 3, and the column stays.
    hooks.fight.mirrored = 1;
    hooks.fight.own = 3;
    EXPECT_EQ(1, Issue(0, 1, 1));
    EXPECT_EQ(0, Issue(1, 1, 1)) << "no fight pet yet";
    FightPet(501, 10, 0);
    // The pet has codes of its own: its 5 goes out as kind 9, for which the player's code is 7.
    EXPECT_EQ(1, Issue(1, 1, 5));
    // The second number is the actor, 0 for the player and 1 for the pet. The pet's refused
    // command leaves no record, so seven issues give six.
    const std::vector<Record> expected = {FightCommand(0, 0, 7, 0), FightCommand(0, 0, 8, 0),
                                          FightCommand(0, 0, 9, 0), FightCommand(0, 0, 11, 0x01020304),
                                          FightCommand(15, 0, 7, 0), FightCommand(15, 1, 9, 0)};
    EXPECT_EQ(expected, Requests());
    ASSERT_EQ(6u, desktop.pushed.size());
    EXPECT_EQ(12, desktop.pushed[0].param) << "the request carries the own position it ran on";
    // The pushed request keeps the position as this client counts it, although the record sent for
    // it was mirrored to 15.
    EXPECT_EQ(17, desktop.pushed[5].param);
}

TEST_F(FightCommandsTest, AttackNeedsALivingEnemySelected) {
    EXPECT_EQ(0, Issue(0, 1, 0)) << "nobody selected";
    Select(13);
    EXPECT_EQ(0, Issue(0, 1, 0)) << "a friend";
    EXPECT_TRUE(Notices().empty()) << "attack fails quietly";
    Select(7);
    EXPECT_EQ(1, Issue(0, 1, 0));
    // From here the target at 7, row 1 and column 2, is sent as 12, row 2 and column 2. The check
    // for a living enemy still works on the unmirrored 7.
    hooks.fight.mirrored = 1;
    hooks.fight.own = 4;
    EXPECT_EQ(1, Issue(0, 1, 0));
    FightPet(501, 10, 0);
    EXPECT_EQ(1, Issue(1, 1, 0));
    const std::vector<Record> expected = {FightCommand(7, 0, 2, 0), FightCommand(12, 0, 2, 0), FightCommand(12, 1, 2, 0)};
    EXPECT_EQ(expected, Requests());
    EXPECT_EQ(0, pick.m_nMode == kPickFight) << "an attack never waits";
}

TEST_F(FightCommandsTest, PetCommandsNeedALivingFightPet) {
    // With a living enemy selected, the missing pet is the only reason left for the refusal.
    Select(7);
    EXPECT_EQ(0, Issue(1, 1, 0));
    EXPECT_EQ(std::vector<std::string>{"STR_NO_FIGHT_PET"}, Notices());
    CPetRecord* pet = FightPet(501, 0, 0);
    EXPECT_EQ(0, Issue(1, 1, 4));
    EXPECT_EQ(std::vector<std::string>{"STR_PET_DIE"}, Notices());
    // A single HP is enough to count as living; only 0 gives the text about a dead pet.
    pet->m_nHP = 1;
    EXPECT_EQ(1, Issue(1, 1, 4));
    EXPECT_EQ(0, Issue(1, 1, 3)) << "pet code 3 is no command";
    EXPECT_EQ(std::vector<Record>{FightCommand(0, 1, 8, 0)}, Requests());
}

TEST_F(FightCommandsTest, TheFactoryRefusesUnknownCodesAndWrongArguments) {
    // The list mixes unknown actors, groups and codes with known codes whose argument is missing
    // or of the wrong type. The player's code 6 and the pet's code 2 are the repeats: the manager
    // turns them into the last request, so the factory itself has no command for them.
    const struct {
        int actor, group, code;
        FightCmdArg arg;
    } refused[] = {
        {0, 1, 6, {}},        {1, 1, 2, {}},           {0, 1, 8, {}},   {1, 1, 3, {}}, {2, 1, 0, {}},
        {0, 3, 0, {}},        {0, 1, 5, {}},           {0, 1, 5, Skill(1, 1, 0)},      {0, 1, 2, FightCmdArg(int64_t(1))},
        {0, 1, 3, {}},        {0, 1, 2, {}},
    };
    for (const auto& r : refused) {
        FightCmdRequest request{r.actor, r.group, r.code, 0, r.arg};
        EXPECT_EQ(nullptr, CreateFightCommand(request)) << r.actor << " " << r.group << " " << r.code;
    }
    EXPECT_EQ(0, Issue(2, 1, 0));
    EXPECT_EQ(0, Issue(0, 1, 5)) << "an item without its slot";
    // A request that cannot be built is dropped without a text, unlike one whose command fails its
    // check.
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(0, commands.GetLastRequest(0).code) << "a refused request is not kept";
}

TEST_F(FightCommandsTest, ItemsAreCheckedAgainstTheBag) {
    Bag(0, 40);
    Bag(1, 42);
    Bag(2, 43);
    // Slots -1 and 20 lie outside the capacity of 20, and slot 5 is empty. 1 << 32 cut to 32 bits
    // would be 0, the slot of the usable potion, so the slot must be checked at full width. Item
    // 42 is not for fights and item 43 is of an unsuitable kind.
    const struct {
        int64_t slot;
        const char* text;
    } cases[] = {{-1, "STR_ITEM_INVALID"}, {5, "STR_ITEM_INVALID"}, {20, "STR_ITEM_INVALID"},
                 {int64_t(1) << 32, "STR_ITEM_INVALID"}, {1, "STR_ITEM_NO_FIGHT"}, {2, "STR_ITEM_NO_FIGHT"}};
    for (const auto& c : cases) {
        EXPECT_EQ(0, Issue(0, 1, 5, FightCmdArg(c.slot))) << c.slot;
        EXPECT_EQ(std::vector<std::string>{c.text}, Notices()) << c.slot;
    }
    // A potion with no target chosen waits for one.
    EXPECT_EQ(1, Issue(0, 1, 5, FightCmdArg(int64_t(0))));
    // Issue returned 1 although nothing was sent: a command that starts waiting counts as
    // accepted.
    EXPECT_EQ(kPickFight, pick.m_nMode);
    EXPECT_EQ(kFightPickTarget, FightPickSubMode(pick));
    EXPECT_EQ(0x1007, cursor->GetCurrentId());
    const FightTargetRule rule = FightPickRule(pick);
    // Life 2 asks for a living target, 1 for a fallen one.
    EXPECT_EQ(2, rule.life);
    // 40 is 8 + 32, a friend or the own player. The item's flag 1 alone decodes to 41, which also
    // holds enemy players (1).
    EXPECT_EQ(40, rule.mask) << "players of the own side";
    EXPECT_EQ(1u, commands.GetPendingCount());
    EXPECT_EQ(1, commands.OnTargetChosen(13));
    // An item goes out as kind 0 with its bag slot as the value, here slot 0.
    EXPECT_EQ(std::vector<Record>{FightCommand(13, 0, 0, 0)}, Requests());
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_EQ(0x1000, cursor->GetCurrentId());
    EXPECT_EQ(0u, commands.GetPendingCount());
    ASSERT_EQ(1u, desktop.pushed.size());
    EXPECT_EQ(13, desktop.pushed[0].param);
    EXPECT_EQ(5, commands.GetLastRequest(0).code);
}

TEST_F(FightCommandsTest, RevivingTakesOnlyTheFallen) {
    Bag(0, 9999);
    Bag(1, 27002);
    Learn(false, 2, 306, 1);
    for (const FightCmdArg& arg : {FightCmdArg(int64_t(0)), FightCmdArg(int64_t(1)), Skill(0, 2, 0)}) {
        Select(13);
        // A number is a bag slot and needs the item code 5; the other argument names a skill or
        // magic and needs code 2.
        const int code = arg.GetType() == FightCmdArg::kNumber ? 5 : 2;
        ASSERT_EQ(1, Issue(0, 1, code, arg)) << "a living friend selected: the command waits";
        EXPECT_EQ(1, FightPickRule(pick).life);
        // A click on an unsuitable fighter returns 0 and keeps the command waiting, so the player
        // can click again.
        EXPECT_EQ(0, commands.OnTargetChosen(13));
        const int mask = FightPickRule(pick).mask;
        // The text is put together from the general refusal, the part for fallen targets and the
        // name of the wanted kind, which depends on the command's mask.
        const std::string expected = std::string("STR_OBJ_INVALIDSTR_OBJ_INVALID_DEAD") +
                                     (mask == 120 ? "STR_SELF_OBJ" : mask == 82 ? "STR_PET" : "STR_OBJ");
        EXPECT_EQ(std::vector<std::string>{expected}, SystemLines());
        EXPECT_EQ(std::vector<std::string>{expected}, Notices());
        EXPECT_EQ(kPickFight, pick.m_nMode) << "the command still waits";
        // The friend's pet is the target because all three commands accept it once it has fallen.
        Hp(18, 0);
        EXPECT_EQ(1, commands.OnTargetChosen(18));
        // It is revived by hand so that the next round starts from the same battle.
        Hp(18, 50);
    }
    hooks.fight.mirrored = 1;
    hooks.fight.own = 2;
    Hp(13, 0);
    Select(13);
    EXPECT_EQ(1, Issue(0, 1, 2, Skill(0, 2, 0))) << "a fallen friend selected: at once";
    // Items send their slot, 0 and then 1. Magic goes out as kind 3 with id << 16 | level. The
    // last target, 13, is mirrored from row 2 to row 1 and becomes 8.
    const std::vector<Record> expected = {FightCommand(18, 0, 0, 0), FightCommand(18, 0, 0, 1),
                                          FightCommand(18, 0, 3, 306u << 16 | 1), FightCommand(8, 0, 3, 306u << 16 | 1)};
    EXPECT_EQ(expected, Requests());
}

TEST_F(FightCommandsTest, SkillsAreCheckedInOrder) {
    Learn(true, 1, 10, 1);
    Learn(true, 4, 13, 1);
    Learn(true, 1, 14, 1);
    Learn(true, 1, 99, 1);  // not in the table
    // List 1 holds 10, 14 and 99 in this order, so index 5 is past its end and index 2 is the
    // skill the table lacks. Nothing is learned in list 5, 13 is passive and 14 wants a weapon.
    // Nobody is selected, yet each is refused at once: the skill is checked before a target is
    // looked for.
    const struct {
        int list, index;
        const char* text;
    } cases[] = {{1, 5, "STR_INVALID_SKILL"}, {1, 2, "STR_INVALID_SKILL"}, {5, 0, "STR_INVALID_SKILL"},
                 {4, 0, "STR_PASS_SKILL"},    {1, 1, "STR_FIGHT_NO_ARM_MATCH"}};
    for (const auto& c : cases) {
        EXPECT_EQ(0, Issue(0, 1, 2, Skill(1, c.list, c.index))) << c.list << " " << c.index;
        EXPECT_EQ(std::vector<std::string>{c.text}, Notices()) << c.list << " " << c.index;
    }
    // Skill 10 costs 5, so 4 MP fail here and exactly 5 are enough below.
    player.m_Info.m_nMP = 4;
    EXPECT_EQ(0, Issue(0, 1, 2, Skill(1, 1, 0)));
    EXPECT_EQ(std::vector<std::string>{"STR_FIGHT_NO_MP"}, Notices());
    player.m_Info.m_nMP = 5;
    Select(7);
    EXPECT_EQ(1, Issue(0, 1, 2, Skill(1, 1, 0))) << "a monster selected: at once";
    EXPECT_EQ(std::vector<Record>{FightCommand(7, 0, 4, 10u << 16 | 1)}, Requests());
}

TEST_F(FightCommandsTest, APercentCostIsTakenOfTheMaximumRoundedDown) {
    Learn(true, 1, 12, 1);
    Learn(false, 1, 33, 1);
    Select(7);
    // 10 % of 105 is 10.
    const struct {
        int mp, sent;
    } cases[] = {{9, 0}, {10, 1}, {11, 1}};
    for (const auto& c : cases) {
        player.m_Info.m_nMP = c.mp;
        EXPECT_EQ(c.sent, Issue(0, 1, 2, Skill(1, 1, 0))) << c.mp;
        // Reading the notices in each round also proves that the commands that went out left no
        // text behind.
        EXPECT_EQ(c.sent ? std::vector<std::string>{} : std::vector<std::string>{"STR_FIGHT_NO_MP"}, Notices());
    }
    player.m_Info.m_nMP = 49;
    EXPECT_EQ(0, Issue(0, 1, 2, Skill(0, 1, 0))) << "a plain cost of 50";
    EXPECT_EQ(std::vector<std::string>{"STR_FIGHT_NO_MP"}, Notices());
    // The two are the rounds with 10 and 11 MP; no refused command reached the server.
    EXPECT_EQ(2u, Requests().size());
}

TEST_F(FightCommandsTest, TargetFlagsDecodeToClasses) {
    // Mask bits: 1 enemy player, 2 enemy pet, 4 NPC, 8 friend, 16 friend's pet, 32 own player, 64
    // own pet. Flag 1 therefore gives players, 1 + 8 + 32 = 41, and flag 2 pets, 2 + 16 + 64 = 82.
    // Both together open everything. Flag 4 means the one who acts, so it depends on forPlayer: 32
    // or 64.
    const struct {
        int flags, forPlayer, mask;
    } cases[] = {{1 | 2, 1, 0xFFFF}, {1 | 2 | 16, 1, 0xFFFF}, {1, 1, 41},       {2, 1, 82},
                 {4, 1, 32},         {4, 0, 64},             {8 | 16, 1, 68},  {1 | 4, 0, 41 | 64}};
    for (const auto& c : cases) EXPECT_EQ(c.mask, DecodeTargetFlags(c.flags, c.forPlayer)) << c.flags;
}

TEST_F(FightCommandsTest, TheRejectionNamesTheWantedKind) {
    // A name exists for single bits and for some sums, such as 96 = 32 + 64. Other masks, such as
    // 5, fall back to the general STR_OBJ. Life 1 puts the part for fallen targets in front of the
    // name.
    const struct {
        int life, mask;
        const char* kind;
    } cases[] = {{2, 1, "STR_EM"},        {2, 2, "STR_EM_PET"},   {2, 4, "STR_NPC"},    {2, 7, "STR_EM_OBJ"},
                 {2, 8, "STR_FRIEND"},    {2, 16, "STR_FRIEND_PET"}, {2, 32, "STR_SELF"}, {2, 41, "STR_PLAYER"},
                 {2, 64, "STR_SELFPET"},  {2, 82, "STR_PET"},     {2, 96, "STR_SELF_PET"}, {2, 120, "STR_SELF_OBJ"},
                 {2, 0xFFFF, "STR_OBJ"},  {2, 5, "STR_OBJ"},      {1, 8, "STR_OBJ_INVALID_DEADSTR_FRIEND"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string("STR_OBJ_INVALID") + c.kind, GetTargetKindText(c.life, c.mask)) << c.mask;
}

TEST_F(FightCommandsTest, AnUnusableRepeatBecomesAnAttackOnTheSelectedEnemy) {
    Learn(true, 1, 10, 1);
    Select(7);
    ASSERT_EQ(1, Issue(0, 1, 2, Skill(1, 1, 0)));
    EXPECT_EQ(2, commands.GetLastRequest(0).code);
    EXPECT_EQ(1, Issue(0, 1, 6)) << "the skill again";
    // The skill costs 5, so its repeat fails the check. The failure stays silent because the
    // attack takes its place.
    player.m_Info.m_nMP = 0;
    EXPECT_EQ(1, Issue(0, 1, 6)) << "no MP left: an attack instead";
    EXPECT_TRUE(Notices().empty());
    // The attack has replaced the skill as the last request, so a further repeat would attack
    // again.
    const FightCmdRequest& last = commands.GetLastRequest(0);
    EXPECT_EQ(1, last.group);
    EXPECT_EQ(0, last.code);
    const std::vector<Record> expected = {FightCommand(7, 0, 4, 10u << 16 | 1), FightCommand(7, 0, 4, 10u << 16 | 1),
                                          FightCommand(7, 0, 2, 0)};
    EXPECT_EQ(expected, Requests());
}

TEST_F(FightCommandsTest, ARepeatNeverWaitsAndMovesOnFromAFallenSelection) {
    // The pet's last command is its first (support) skill: with nobody of
    // the own side selected the repeat attacks instead.
    FightPet(501, 10, 10, {31u << 16 | 1});
    Select(13);
    ASSERT_EQ(1, Issue(1, 2, 0)) << "a friend selected";
    Select(6);
    // Code 2 is the pet's repeat. Position 6 is an enemy pet, which the support skill does not
    // accept, but an attack does.
    EXPECT_EQ(1, Issue(1, 1, 2));
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    // The selected monster has fallen: the next living one is attacked.
    Hp(6, 0);
    Select(5);
    TargetMarker::SetHover(6);
    EXPECT_EQ(1, Issue(1, 1, 2));
    // The manager moves the selection itself, from the fallen 6 to the living 7, and the attack
    // goes there.
    EXPECT_EQ(7, Selected());
    // Nobody left: the repeat gives nothing, and keeps the attack.
    for (int pos : {1, 2, 7}) Hp(pos, 0);
    EXPECT_EQ(0, Issue(1, 1, 2));
    EXPECT_EQ(0, commands.GetLastRequest(1).code);
    EXPECT_EQ(1, commands.GetLastRequest(1).group);
    const std::vector<Record> expected = {FightCommand(13, 1, 4, 31u << 16 | 1), FightCommand(6, 1, 2, 0),
                                          FightCommand(7, 1, 2, 0)};
    EXPECT_EQ(expected, Requests());
}

TEST_F(FightCommandsTest, AWaitingCommandNeedsAFreeCursor) {
    Learn(true, 1, 10, 1);
    // The cursor already holds something from the bag, and with nobody selected the skill would
    // have to wait on that same cursor.
    pick.m_nMode = kPickBagItem;
    pick.m_nKind = 1;
    EXPECT_EQ(0, Issue(0, 1, 2, Skill(1, 1, 0)));
    EXPECT_EQ(kPickBagItem, pick.m_nMode) << "the held item stays";
    EXPECT_EQ(2, commands.GetLastRequest(0).code) << "kept as the last all the same";
    EXPECT_EQ(0u, commands.GetPendingCount());
    EXPECT_TRUE(Notices().empty());
    pick.Reset();
    EXPECT_EQ(1, Issue(0, 1, 2, Skill(1, 1, 0)));
    EXPECT_EQ(0x2001, cursor->GetCurrentId());
    const FightCursorSet set = FightPickCursors(pick);
    // The cursor has one shape while no fighter is pointed at, one over a valid target and one
    // over an invalid one.
    EXPECT_EQ(0x2001, set.idle);
    EXPECT_EQ(0xB001, set.valid);
    EXPECT_EQ(0x2003, set.invalid);
    // Flags 1 and 16 decode to 41 + 4 = 45. An attack skill keeps only the enemy bits 1, 2 and 4
    // of that, which leaves 5.
    EXPECT_EQ(5, FightPickRule(pick).mask) << "enemy players and NPCs";
    // A second one cannot wait while the first does.
    EXPECT_EQ(0, Issue(0, 1, 2, Skill(1, 1, 0)));
    EXPECT_EQ(1u, commands.GetPendingCount());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FightCommandsTest, AChosenTargetWithoutAWaitingCommandResetsThePick) {
    EXPECT_EQ(0, commands.OnTargetChosen(7));
    // The pick is put into target mode by hand, with no command behind it. The click must still
    // free pick and cursor, or the player would be stuck choosing.
    SetFightPick(&pick, kFightPickTarget);
    EXPECT_EQ(0, commands.OnTargetChosen(7));
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_EQ(0, FightPickSubMode(pick));
    EXPECT_EQ(0x1000, cursor->GetCurrentId());
    // A command the manager dropped is not taken either.
    Learn(true, 1, 10, 1);
    ASSERT_EQ(1, Issue(0, 1, 2, Skill(1, 1, 0)));
    // Clear drops the waiting command, and the pick must not keep it alive or hand it out
    // afterwards.
    commands.Clear();
    EXPECT_EQ(kPickNothing, pick.m_nMode) << "the pick let go of the dropped command";
    EXPECT_EQ(0, commands.OnTargetChosen(7));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FightCommandsTest, ACommandThatFailsItsCheckOnTheClickedTargetStillEndsTheWait) {
    Learn(true, 1, 10, 1);
    ASSERT_EQ(1, Issue(0, 1, 2, Skill(1, 1, 0)));
    // The MP run out between issuing and clicking, so the check has to run again on the click.
    player.m_Info.m_nMP = 0;
    // The result 1 means that the wait is over, not that something was sent. An unsuitable target,
    // in contrast, gives 0 and the wait goes on.
    EXPECT_EQ(1, commands.OnTargetChosen(7));
    EXPECT_EQ(std::vector<std::string>{"STR_FIGHT_NO_MP"}, Notices());
    EXPECT_EQ(kPickNothing, pick.m_nMode);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(desktop.pushed.empty());
}

TEST_F(FightCommandsTest, ShortcutsRunTheCommandOfTheirSlot) {
    // The bag gets a second page of 20 slots: page 2, place 3 is slot (2 - 1) * 20 + 3 = 23.
    data.m_Bag.SetCapacity(40);
    Bag(23, 41);  // page 2, place 3
    Learn(true, 2, 11, 1);
    Learn(false, 1, 20, 3);
    ShortcutSlots& slots = data.m_Shortcuts;
    slots.SetSlot(0, SShortcutSlot::kItem, 2, 3);
    // Shortcuts number the lists in their own way: 7 stands for skill list 2 and 10 for magic list
    // 1, as the commands sent below show.
    slots.SetSlot(1, SShortcutSlot::kSkill, 7, 0);
    slots.SetSlot(2, SShortcutSlot::kMagic, 10, 0);
    // Index 4 is past the end of a list with one entry, like a magic that was forgotten after the
    // shortcut was set.
    slots.SetSlot(3, SShortcutSlot::kMagic, 10, 4);
    Select(7);
    EXPECT_EQ(1, Issue(0, 2, 0)) << "a bomb on the selected monster";
    EXPECT_EQ(1, Issue(0, 2, 2));
    EXPECT_EQ(0, Issue(0, 2, 5)) << "an empty slot";
    EXPECT_EQ(std::vector<std::string>{"STR_INVALID_SHORT"}, Notices());
    EXPECT_EQ(0, Issue(0, 2, 30));
    EXPECT_EQ(std::vector<std::string>{"STR_INVALID_SHORT"}, Notices());
    EXPECT_EQ(0, Issue(0, 2, 3)) << "a magic no longer learned";
    EXPECT_EQ(std::vector<std::string>{"STR_INVALID_MAGIC"}, Notices());
    // A layout from the server naming numbers past any bag or list.
    slots.SetSlot(4, SShortcutSlot::kItem, INT32_MAX, 5);
    slots.SetSlot(5, SShortcutSlot::kSkill, INT32_MIN, 0);
    // In 32 bits, (INT32_MAX - 1) * 20 + 5 would overflow and might land on a real slot. Such
    // numbers must end as an ordinary refusal.
    EXPECT_EQ(0, Issue(0, 2, 4));
    EXPECT_EQ(0, Issue(0, 2, 5));
    EXPECT_EQ((std::vector<std::string>{"STR_ITEM_INVALID", "STR_INVALID_SKILL"}), Notices());
    // The support skill waits, with the inner command's cursors.
    EXPECT_EQ(1, Issue(0, 2, 1));
    // The cursors and the rule come from the skill inside, since a shortcut alone knows only its
    // slot. Flags 1 and 2 open everything, and a support skill keeps the own side of it: 8 + 16 +
    // 32 + 64 = 120.
    EXPECT_EQ(0xB002, FightPickCursors(pick).valid);
    EXPECT_EQ(120, FightPickRule(pick).mask);
    EXPECT_EQ(1, commands.OnTargetChosen(17));
    const std::vector<Record> expected = {FightCommand(7, 0, 0, 23), FightCommand(7, 0, 3, 20u << 16 | 3),
                                          FightCommand(17, 0, 4, 11u << 16 | 1)};
    EXPECT_EQ(expected, Requests());

    FightShortcutCmd shortcut(1);
    // Check returns 0 when the command passes. It runs before the cloning so that slot 1 has been
    // turned into its skill.
    ASSERT_EQ(0, shortcut.Check(context));
    const std::unique_ptr<CFightCmdBase> copy = shortcut.Clone();
    ASSERT_NE(nullptr, static_cast<FightShortcutCmd*>(copy.get())->GetInner()) << "a clone takes its command along";
}

TEST_F(FightCommandsTest, PetSkillSlotsUseSkillsOrMagicByThePet) {
    // A pet of skills: 30 attacks, 31 supports.
    FightPet(501, 10, 8, {30u << 16 | 2, 31u << 16 | 1, 99u << 16 | 1});
    // Slot 2 holds an id the table lacks, slot 3 is past the three that were set, and -1 lies
    // before the first.
    const struct {
        int slot;
        const char* text;
    } refused[] = {{2, "STR_INVALID_SKILL"}, {3, "STR_INVALID_SKILL"}, {-1, "STR_INVALID_SKILL"}};
    for (const auto& c : refused) {
        EXPECT_EQ(0, Issue(1, 2, c.slot)) << c.slot;
        EXPECT_EQ(std::vector<std::string>{c.text}, Notices()) << c.slot;
    }
    EXPECT_EQ(1, Issue(1, 2, 0));
    EXPECT_EQ(0xB001, FightPickCursors(pick).valid);
    EXPECT_EQ(4, FightPickRule(pick).mask);
    EXPECT_EQ(1, commands.OnTargetChosen(2));
    // Skill 30 costs 8, which the pet had exactly until now; with 7 it is refused. Skill 31 costs
    // nothing and still goes through below.
    data.m_Pets.GetFightPet()->m_nMP = 7;
    EXPECT_EQ(0, Issue(1, 2, 0));
    EXPECT_EQ(std::vector<std::string>{"STR_FIGHT_NO_MP"}, Notices());
    EXPECT_EQ(1, Issue(1, 2, 1));
    EXPECT_EQ(0xB002, FightPickCursors(pick).valid);
    EXPECT_EQ(0x2001, FightPickCursors(pick).idle);
    commands.OnTargetChosen(12);

    // A pet of magic: 32 supports (kind 2), 33 attacks (kind 4).
    FightPet(502, 10, 100, {32u << 16 | 1, 33u << 16 | 1});
    EXPECT_EQ(1, Issue(1, 2, 0));
    // Magic has cursor shapes of its own, even though the rule is the same 120 as for a support
    // skill.
    EXPECT_EQ(0x2002, FightPickCursors(pick).idle);
    EXPECT_EQ(0xB004, FightPickCursors(pick).valid);
    EXPECT_EQ(120, FightPickRule(pick).mask);
    commands.OnTargetChosen(17);
    // Magic 33 accepts NPCs, so the monster at 2 makes it go out at once, while the commands
    // before it had to wait for a click.
    Select(2);
    EXPECT_EQ(1, Issue(1, 2, 1)) << "the selected monster qualifies";
    // Pet skills go out as kind 4 and pet magic as kind 3, each with the packed id and level from
    // the slot as the value.
    const std::vector<Record> expected = {FightCommand(2, 1, 4, 30u << 16 | 2), FightCommand(12, 1, 4, 31u << 16 | 1),
                                          FightCommand(17, 1, 3, 32u << 16 | 1), FightCommand(2, 1, 3, 33u << 16 | 1)};
    EXPECT_EQ(expected, Requests());
}

TEST_F(FightCommandsTest, ValidTargetsFollowPositionClassAndLife) {
    // Position, class and life must all fit. The monster at 3 has fallen and passes only with life
    // 1. Positions 20, -1 and 255 are outside the field and 0 is empty, so even the full mask
    // refuses them.
    const struct {
        int pos, life, mask;
        bool valid;
    } cases[] = {{7, 2, 4, true},   {7, 1, 4, false}, {3, 1, 4, true},  {3, 2, 4, false}, {7, 2, 1, false},
                 {12, 2, 32, true}, {17, 2, 64, true}, {13, 2, 8, true}, {18, 2, 16, true}, {1, 2, 1, true},
                 {6, 2, 2, true},   {20, 2, 0xFFFF, false}, {-1, 2, 0xFFFF, false}, {255, 2, 0xFFFF, false},
                 {0, 2, 0xFFFF, false}};
    for (const auto& c : cases) EXPECT_EQ(c.valid, CmdManager::IsValidTarget(c.pos, c.life, c.mask)) << c.pos;
    Select(13);
    // The selected friend does not fit the mask, but a mask that names only the own player or the
    // own pet leaves no choice, so that fighter is taken.
    EXPECT_EQ(12, CmdManager::FindDefaultTarget(2, 32));
    EXPECT_EQ(17, CmdManager::FindDefaultTarget(2, 64));
    // With more than one class allowed, the selected friend fits and goes before the own player.
    EXPECT_EQ(13, CmdManager::FindDefaultTarget(2, 8 | 32));
    // No enemy is chosen on the player's behalf: without a fitting selection the result is -1.
    EXPECT_EQ(-1, CmdManager::FindDefaultTarget(2, 7));
    Hp(12, 0);
    // The own player is no default either once fallen, as life 2 asks for the living.
    EXPECT_EQ(-1, CmdManager::FindDefaultTarget(2, 32));
}

}  // namespace
