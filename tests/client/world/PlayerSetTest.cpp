/*
 * Checks the player set and what it shares with the emblem cache and the family model: name
 * colours, look modes, effect marks, labels, families and hit tests. The fixture's map and
 * connection are not set up, and models are loaded just in the tests whose figures need them.
 * Labels are read back as text, colour and size from the recording font. Family changes show in
 * the reference counts of the emblem entries, which must balance as players join and leave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ekPixel565.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/FamilyWorld.h"
#include "client/world/GameMagic.h"
#include "client/world/GamePlayer.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/client/world/WorldFixture.h"

namespace {

class PlayerSetTest : public worldtest::WorldFixture {
protected:
    // The set works on the address of options, so a test changes what is shown by writing to
    // options later. The own id is needed because labels and hits treat that player differently.
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_EQ(1, players.Init(&emblems, &magic, &objects));
        players.SetFont(&font);
        players.SetDisplayOptions(&options);
        players.SetOwnPlayerId(100300);
    }
    // Without a figure given, a bare one with no model is used, which is enough for labels, flags
    // and families.
    int Add(uint32_t id, const char* name, ekPlayerObj* actor = nullptr) {
        if (!actor) {
            actor = new ekPlayerObj();
            actor->SetPosition(200, 300);
        }
        return players.AddPlayer(name, id, 0, actor);
    }
    // Returns the texts in drawing order. font.drawn stays filled until the next call, so colours
    // and sizes can be checked afterwards.
    std::vector<std::string> Lines(int index) {
        font.drawn.clear();
        players.DrawOverlay(index, 0, 0, nullptr);
        std::vector<std::string> got;
        for (const auto& d : font.drawn) got.push_back(d.text);
        return got;
    }

    ekObjectMgr objects;
    GameMagic magic;
    CFamilyIconCache emblems;
    SDisplayOptions options;
    GamePlayer players;
};

TEST_F(PlayerSetTest, NameColourLevelsStopAtTheLast) {
    const int i = Add(100400, "p");
    // The record keeps the level as given while the colour stops at that of level 4: 7 is stored
    // as 7 and drawn in 0x4B4B4B.
    const struct {
        int level;
        uint32_t colour;
    } cases[] = {{0, 0xFFFFFF}, {1, 0xFF7D7D}, {2, 0xFF0000}, {3, 0xC80000}, {4, 0x4B4B4B}, {7, 0x4B4B4B}};
    for (const auto& c : cases) {
        players.SetNameColorLevel(c.level, i);
        EXPECT_EQ(c.level, players.GetRecord(i)->m_nNameColorLevel);
        EXPECT_EQ(c.colour, players.GetRecord(i)->m_nNameColor) << c.level;
    }
    font.drawn.clear();
    players.DrawOverlay(i, 0, 0, nullptr);
    ASSERT_EQ(1u, font.drawn.size());
    EXPECT_EQ(ekRgb888To565(0x4B4B4B), font.drawn[0].color);
}

TEST_F(PlayerSetTest, AppearanceModesAndTheirModels) {
    LoadModels();
    const int fixed = Add(100199, "a", Figure(1));
    const int plain = Add(100200, "b", Figure(0));
    EXPECT_EQ(kLookModeFixed, players.GetAppearanceMode(fixed));
    EXPECT_EQ(1194, players.AppearanceModel(fixed, kLookModeFixed));
    EXPECT_EQ(1195, players.AppearanceModel(plain, kLookModeFixed));
    EXPECT_EQ(kLookModeEquipment, players.GetAppearanceMode(plain));

    // Each group that arrives wins over the ones after it.
    PlayerLookUpdate actions;
    // m_nGroups tells which field of the update counts, so each update below sets one part of the
    // look and the parts set earlier stay underneath.
    actions.m_nGroups = 0x8;
    actions.m_nActionBits = 4;
    players.SetAppearanceFlags(plain, actions);
    EXPECT_EQ(kLookModeActionSet, players.GetAppearanceMode(plain));
    EXPECT_EQ(291, players.AppearanceModel(plain, kLookModeActionSet));
    // The mode is an argument here, so a model can be asked for although this player never
    // received the action update.
    EXPECT_EQ(120, players.AppearanceModel(fixed, kLookModeActionSet));
    // New action bits replace the old ones: the flags are exactly kLookActionSet8 afterwards, with
    // nothing of the 4 left.
    actions.m_nActionBits = 8;
    players.SetAppearanceFlags(plain, actions);
    EXPECT_EQ(kLookActionSet8, players.GetAppearanceFlags(plain));
    EXPECT_EQ(48, players.AppearanceModel(plain, kLookModeActionSet));
    PlayerLookUpdate npcLook;
    npcLook.m_nGroups = 0x10;
    npcLook.m_nNpcLook = 333;
    players.SetAppearanceFlags(plain, npcLook);
    EXPECT_EQ(kLookModeNpc, players.GetAppearanceMode(plain));
    EXPECT_EQ(333, players.AppearanceModel(plain, kLookModeNpc));
    PlayerLookUpdate transform;
    transform.m_nGroups = 0x4;
    transform.m_nTransform = 2;
    players.SetAppearanceFlags(plain, transform);
    EXPECT_EQ(kLookModeTransformed, players.GetAppearanceMode(plain));
    // The mask limits which modes may be chosen. 0xF leaves the transformation out, so the NPC
    // look set earlier comes through, and 0x1 falls back to the equipment.
    EXPECT_EQ(kLookModeNpc, players.SelectAppearanceMode(plain, 0xF));
    EXPECT_EQ(kLookModeEquipment, players.SelectAppearanceMode(plain, 0x1));
    transform.m_nTransform = -1;
    players.SetAppearanceFlags(plain, transform);
    EXPECT_EQ(0u, players.GetAppearanceFlags(plain) & kLookTransformed);
    // An index that holds no player gives 0, whatever the mask would allow.
    EXPECT_EQ(0, players.SelectAppearanceMode(plain + 5, 0x3F));

    // The equipment mode keeps the figure of the model.
    EXPECT_EQ(1, players.ApplyAppearance(plain, kLookModeEquipment));
    EXPECT_EQ(ekPlayerObj::kModelMode, players.GetActor(plain)->GetAppearanceMode());
}

TEST_F(PlayerSetTest, MarksFollowTheStateFlags) {
    const int i = Add(100400, "p");
    const struct {
        uint32_t flag;
        int bit;
    } marks[] = {{kStateBattleMark, 66}, {kStateCityFight, 105}, {kStateSecondMark, 119}};
    for (const auto& m : marks) {
        players.SetStateFlag(i, m.flag, 1);
        players.RefreshMarks(i);
        EXPECT_TRUE(players.GetRecord(i)->m_StateEffects.Has(m.bit)) << m.bit;
    }
    // Refreshing the effects for item effect 12 must keep the three marks, which come from the
    // state flags and not from an item.
    players.SetItemEffect(i, 12, 1);
    players.RefreshStateEffects(i);
    const SPlayerEffectSet& set = players.GetRecord(i)->m_StateEffects;
    EXPECT_TRUE(set.Has(12) && set.Has(66) && set.Has(105) && set.Has(119));
    // This takes no index and works on the set as a whole. Clearing one flag takes away its own
    // mark, 105, and leaves 66.
    players.ClearStateFlag(kStateCityFight);
    players.RefreshAllMarks();
    EXPECT_FALSE(players.GetRecord(i)->m_StateEffects.Has(105));
    EXPECT_TRUE(players.GetRecord(i)->m_StateEffects.Has(66));
}

TEST_F(PlayerSetTest, AnotherPlayerWithoutNamesShowsNoLabelTheOwnPlayerAll) {
    const std::vector<uint8_t> emblem(256, 7);
    emblems.AddIcon(40, "Clan", emblem.data());
    const int other = Add(100400, "Other");
    const int own = Add(100300, "Own");
    // Both get the same texts, so a difference in the labels comes from who the player is and from
    // the options.
    for (int i : {other, own}) {
        players.SetFamilyId(i, 40);
        players.SetTitle(i, "Knight");
        players.SetSecondText(i, "second");
        players.SetStallName(i, "Stall");
    }
    // All bits but the one for names: the other player loses every label, not just its name, while
    // the own player keeps all five.
    options.m_nPlayers = 0xFF & ~kShowNames;
    EXPECT_TRUE(Lines(other).empty());
    const std::vector<std::string> all = {"<Clan>", "Knight", "Own", "second", "Stall"};
    EXPECT_EQ(all, Lines(own));
    // The indexes refer to the Lines(own) call above: 1 is the title, 3 the second text and 4 the
    // stall name. Another call to Lines would replace them.
    EXPECT_EQ(ekRgb888To565(0xFFFFB4), font.drawn[1].color);
    EXPECT_EQ(ekRgb888To565(0xC8C8FF), font.drawn[3].color);
    EXPECT_EQ(ekRgb888To565(0xFFFF00), font.drawn[4].color);
    EXPECT_EQ(12, font.drawn[3].size);
    EXPECT_EQ(14, font.drawn[4].size);

    options.m_nPlayers = kShowNames;
    EXPECT_EQ(std::vector<std::string>{"Other"}, Lines(other));
    options.m_nPlayers = 0xFF;
    players.SetTitle(other, "K");
    // The one-letter title gives no line. The extra parentheses keep the macro from splitting the
    // list at its commas.
    EXPECT_EQ((std::vector<std::string>{"<Clan>", "Other", "second", "Stall"}), Lines(other));
}

TEST_F(PlayerSetTest, FamilyByIdEmptiesTheTitleOnLeaving) {
    const int i = Add(100400, "p");
    // 31 characters go in and 24 are kept.
    players.SetTitle(i, "0123456789012345678901234567890");
    EXPECT_EQ(24u, std::string(players.GetRecord(i)->m_szTitle).size());
    EXPECT_EQ(1, players.SetFamilyIdById(100400, 12));
    // No emblem was added for 12, so setting the family made the entry, with one reference for
    // this player.
    EXPECT_EQ(1, emblems.FindMapValueById(12)->m_nRefCount);
    std::vector<int> members;
    players.FindFamilyMember(12, &members);
    EXPECT_EQ(std::vector<int>{i}, members);
    EXPECT_STRNE("", players.GetRecord(i)->m_szTitle);
    // Leaving empties the title and gives the reference back. The entry stays in the cache with a
    // count of 0, so it can still be looked up.
    EXPECT_EQ(1, players.SetFamilyIdById(100400, -1));
    EXPECT_STREQ("", players.GetRecord(i)->m_szTitle);
    EXPECT_EQ(0, emblems.FindMapValueById(12)->m_nRefCount);
    EXPECT_EQ(0, players.SetFamilyIdById(999, 3));
    int family = 0;
    // The result 1 says that the player was found, not that it has a family; -1 in family tells
    // that.
    EXPECT_EQ(1, players.FindFamilyIdById(100400, &family));
    EXPECT_EQ(-1, family);
}

// The family model's calls reach the players and emblems of the map.
TEST_F(PlayerSetTest, FamilyWorldDropsAndReacquiresTheFamilyOfTheMap) {
    FamilyWorld world(&players, &emblems);
    const int own = Add(100300, "own"), a = Add(100400, "a"), b = Add(100500, "b");
    world.SetOwnFamilyId(12);
    world.SetFamilyIdById(100400, 12);
    world.SetFamilyIdById(100500, 13);
    // One reference each for own and a. AcquireIcon adds a third, which has to be released before
    // the count can be 2 again.
    EXPECT_EQ(2, emblems.FindMapValueById(12)->m_nRefCount);
    SFamilyIconEntry* held = world.AcquireIcon(12);
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(3, held->m_nRefCount);
    world.ReleaseIcon(held);
    world.ReacquireFamilyEmblems(12);
    EXPECT_EQ(2, emblems.FindMapValueById(12)->m_nRefCount) << "one reference each, given back and taken anew";

    players.SetTitle(a, "K");
    // Both members lose the family and both references go back, so the count falls from 2 to 0.
    world.DropFamilyMembers(12);
    int family = 0;
    for (int i : {own, a}) {
        EXPECT_EQ(1, players.GetFamilyId(i, &family));
        EXPECT_EQ(-1, family);
    }
    EXPECT_STREQ("", players.GetRecord(a)->m_szTitle);
    EXPECT_EQ(0, emblems.FindMapValueById(12)->m_nRefCount);
    EXPECT_EQ(1, players.GetFamilyId(b, &family));
    EXPECT_EQ(13, family) << "another family stays";
}

TEST_F(PlayerSetTest, PickFilterNeedsTheFamilyAndAnotherBit) {
    LoadModels();
    const int own = Add(100300, "own", Figure(0, 100, 100));
    const int other = Add(100400, "other", Figure(0, 100, 100));
    players.SetFamilyId(own, 3);
    players.SetFamilyId(other, 3);
    players.UpdateFlagAnimation(0);
    int hx = -1, hy = -1;
    // Searches a box around (100, 100) for a pixel that the figure covers, since that depends on
    // its images. The break leaves the inner loop, and hx no longer being negative ends the outer
    // one.
    for (int y = 60; y < 110 && hx < 0; ++y)
        for (int x = 80; x < 120; ++x)
            if (players.HitTest(other, x, y)) {
                hx = x;
                hy = y;
                break;
            }
    ASSERT_GE(hx, 0) << "the figure covers no pixel";
    // Both players are in family 3, which is enough for 0x20 alone; adding 0x8 asks for the team
    // flag as well. With 0x40 in place of 0x20 the same team flag does not help, and 0x4 accepts
    // the battle mark but not the team flag.
    const struct {
        uint8_t filter;
        uint32_t flags;
        int hit;
    } cases[] = {{0x20 | 0x8, kStateTeam, 1}, {0x20 | 0x8, 0, 0}, {0x40 | 0x8, kStateTeam, 0},
                 {0x4, kStateBattleMark, 1}, {0x4, kStateTeam, 0}, {0x20, 0, 1}};
    for (const auto& c : cases) {
        players.SetPickFilter(c.filter);
        *players.GetStateFlags(other) = c.flags;
        EXPECT_EQ(c.hit, players.HitTest(other, hx, hy)) << int(c.filter);
    }
    // With the filter off, the miss that follows comes from the hidden figures. The own player
    // stands on the same spot with the same model, so the same pixel still hits it.
    players.SetPickFilter(GamePlayer::kNoFilter);
    options.m_nPlayers = 0xFF & ~kShowFigures;
    EXPECT_EQ(0, players.HitTest(other, hx, hy));
    EXPECT_EQ(1, players.HitTest(own, hx, hy));
}

}  // namespace
