/*
 * Runs the NPC set against a real object manager and emblem cache, with a font that records what
 * is drawn instead of showing it. An NPC is added with an actor and gets a slot index, and the
 * later calls take that index: setters fill its record, DrawOverlay turns the record and the
 * shared display options into label lines, and AdvancePath moves its actor. Adding one also lists
 * it in the object manager, so some checks read the manager's records and counts. Slots, emblem
 * references and path nodes are followed through to their release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ekPixel565.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/GameMagic.h"
#include "client/world/GameNpc.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"
#include "tests/support/ui/RecordingFont.h"

namespace {

class NpcSetTest : public ::testing::Test {
protected:
    // The set is handed pointers, so a test that changes options afterwards changes what the set
    // draws. The id 100300 makes an NPC of that id and kind 3 the player's own companion.
    void SetUp() override {
        ASSERT_EQ(1, npcs.Init(&objects, &magic, &emblems));
        npcs.SetFont(&font);
        npcs.SetDisplayOptions(&options);
        npcs.SetOwnPlayerId(100300);
    }
    // Returns the slot index, or -1 when the set refuses. The actor is not deleted here; tests
    // reach it again through GetActor.
    int Add(int64_t id, const char* name, int kind, float x = 200, float y = 300) {
        ekUnitObj* actor = new ekUnitObj();
        actor->SetPosition(x, y);
        return npcs.AddNpc(id, name, actor, kind);
    }

    ektest::ReportCapture log;
    ektest::RecordingFont font;
    ekObjectMgr objects;
    GameMagic magic;
    CFamilyIconCache emblems;
    SDisplayOptions options;
    // Stays the last member: members are destroyed in reverse order, so the set goes while the
    // manager, cache, font and options it points to still exist.
    GameNpc npcs;
};

TEST_F(NpcSetTest, FullSetRefusesThenReusesAFreedSlot) {
    EXPECT_EQ(0, GameNpc().Init(nullptr, &magic, nullptr));
    // On the stack on purpose: a refused actor stays with the caller, and an AddNpc that deleted
    // it would break here.
    ekUnitObj refused;
    EXPECT_EQ(-1, npcs.AddNpc(-1, "x", &refused, 1));
    EXPECT_EQ(-1, npcs.AddNpc(1, "x", nullptr, 1));
    for (int i = 0; i < GameNpc::kMaxNpcs; ++i) ASSERT_EQ(i, Add(5000 + i, "npc", 1));
    ekUnitObj extra;
    EXPECT_EQ(-1, npcs.AddNpc(1, "late", &extra, 1));
    EXPECT_TRUE(log.has("GameNpc:Too much game NPC: Max NPC COUNT is 1024."));
    // Frees the slot together with its entry in the object manager. If the entry stayed behind,
    // the live count after the next add would be one above kMaxNpcs.
    npcs.RemoveWithDrawEntry(5);
    EXPECT_EQ(GameNpc::kMaxNpcs - 1, npcs.GetCount());
    EXPECT_EQ(5, Add(1, "late", 3));
    EXPECT_EQ(3, objects.GetRecord(npcs.GetDrawIndex(5))->kind);
    EXPECT_EQ(GameNpc::kMaxNpcs, objects.GetLiveCount());
    EXPECT_EQ(5, npcs.FindIndex(1));
    EXPECT_STREQ("late", npcs.FindName(1));
}

TEST_F(NpcSetTest, TextsKeepTheirSizesAndBoundsSurroundTheFoot) {
    // The 40 characters are cut to 32 for a name, on adding as well as on setting, and to 34 for a
    // title.
    const int i = Add(7, "0123456789012345678901234567890123456789", 1, 100.7f, 50.2f);
    EXPECT_EQ(32u, std::string(npcs.GetRecord(i)->m_szName).size());
    npcs.SetNameText(i, "0123456789012345678901234567890123456789");
    EXPECT_EQ(32u, std::string(npcs.GetRecord(i)->m_szName).size());
    npcs.SetTitleText(i, "0123456789012345678901234567890123456789");
    EXPECT_EQ(34u, std::string(npcs.GetRecord(i)->m_szTitle).size());
    npcs.SetNameText(i, nullptr);
    EXPECT_STREQ("", npcs.GetRecord(i)->m_szName);
    // The position 100.7, 50.2 counts as 100, 50: 8 to either side gives 92 and 108, 32 up gives
    // 18 and 8 down gives 58. Rounding would shift left and right by one.
    const ekRect* b = npcs.GetBounds(i);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(92, b->left);
    EXPECT_EQ(18, b->top);
    EXPECT_EQ(108, b->right);
    EXPECT_EQ(58, b->bottom);
    EXPECT_EQ(nullptr, npcs.GetBounds(i + 1));
    npcs.SetNameText(-3, "x");
    EXPECT_EQ(-1, npcs.GetId(i + 1));
}

TEST_F(NpcSetTest, TheSameFamilyKeepsItsEmblemReference) {
    const int i = Add(7, "n", 1);
    npcs.SetFamilyId(i, 40);
    // Setting the same family again must not count twice, or the later change to 41 would leave 40
    // with a reference nobody releases. The entry itself stays in the cache at a count of zero.
    npcs.SetFamilyId(i, 40);
    SFamilyIconEntry* e40 = emblems.FindMapValueById(40);
    ASSERT_NE(nullptr, e40);
    EXPECT_EQ(1, e40->m_nRefCount);
    npcs.SetFamilyId(i, 41);
    EXPECT_EQ(0, e40->m_nRefCount);
    EXPECT_EQ(1, emblems.FindMapValueById(41)->m_nRefCount);
    npcs.RemoveAt(i);
    EXPECT_EQ(0, emblems.FindMapValueById(41)->m_nRefCount);
}

// Lines go up from 20 above the figure's top, each centred on it: the
// family line with the emblem 18 left and 1 up, the title, the name.
TEST_F(NpcSetTest, LabelsStackFromTheFamilyLineUp) {
    // 16 x 16 bytes of one palette index, so any pixel of the emblem can be checked against the
    // same colour.
    const std::vector<uint8_t> emblem(256, 252);
    emblems.AddIcon(40, "Clan", emblem.data());
    const int i = Add(7, "Bob", 1);
    npcs.SetTitleText(i, "Elder");
    npcs.SetNameColor(i, 0x1234);
    npcs.SetFamilyId(i, 40);
    ektest::Surface16 frame(400, 400);
    npcs.Draw(i, 0, 0, 0, frame.get(), 0, 0);
    EXPECT_TRUE(font.drawn.empty());
    npcs.DrawOverlay(i, 0, 0, frame.get());
    ASSERT_EQ(3u, font.drawn.size());
    // A line starts left of x 200 by size * length / 4 in whole numbers: "<Elder>" gives 14 * 7 /
    // 4 = 24, so 176. Lines are 15 apart, and only the family line ignores the name colour.
    const struct {
        const char* text;
        int x, y, colour;
    } want[] = {{"<Clan>", 200 - 14 * 6 / 4, 280, ekRgb888To565(0x64FFFF)},
                {"<Elder>", 200 - 14 * 7 / 4, 265, 0x1234},
                {"Bob", 200 - 14 * 3 / 4, 250, 0x1234}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(want[k].text, font.drawn[k].text);
        EXPECT_EQ(want[k].x, font.drawn[k].x) << k;
        EXPECT_EQ(want[k].y, font.drawn[k].y) << k;
        EXPECT_EQ(want[k].colour, font.drawn[k].color) << k;
        EXPECT_EQ(14, font.drawn[k].size);
    }
    // The family text starts at 179, 280, so the emblem covers 161 to 176 across and 279 to 294
    // down. The two zero checks just outside its corner catch a shift by one.
    EXPECT_EQ(kIconPalette[252], frame.at(179 - 18, 279));
    EXPECT_EQ(kIconPalette[252], frame.at(179 - 18 + 15, 279 + 15));
    EXPECT_EQ(0, frame.at(179 - 19, 279));
    EXPECT_EQ(0, frame.at(179 - 18, 278));
}

TEST_F(NpcSetTest, OptionsChooseTheLinesAndTheOwnCompanionShowsAll) {
    struct Case {
        const char* what;
        int64_t id;
        int kind;
        // Kind 1 goes by the first mask and kind 3 by the second, where bit 0x1 lets names through
        // and 0x2 titles. The mask that should not matter is set the opposite way, so reading the
        // wrong one fails.
        uint32_t npcOptions, companionOptions;
        const char* title;
        std::vector<std::string> lines;
    } cases[] = {
        {"names only", 7, 1, 0x1, 0xFF, "Elder", {"Bob"}},
        {"titles only", 7, 1, 0x2, 0xFF, "Elder", {"<Elder>"}},
        {"nothing", 7, 1, 0, 0xFF, "Elder", {}},
        {"another's companion off", 7, 3, 0xFF, 0, "Elder", {}},
        {"another's companion, one-byte title", 7, 3, 0xFF, 0xFF, "E", {"Bob"}},
        {"own companion, options off", 100300, 3, 0xFF, 0, "Elder", {"<Elder>", "Bob"}},
    };
    for (const Case& c : cases) {
        npcs.RemoveAll();
        font.drawn.clear();
        options.m_nNpcs = c.npcOptions;
        options.m_nCompanions = c.companionOptions;
        const int i = Add(c.id, "Bob", c.kind);
        npcs.SetTitleText(i, c.title);
        // Without a surface the text still reaches the font, which is all these cases compare.
        npcs.DrawOverlay(i, 0, 0, nullptr);
        std::vector<std::string> got;
        for (const auto& d : font.drawn) got.push_back(d.text);
        EXPECT_EQ(c.lines, got) << c.what;
    }
    // The own companion's name shows even when it is empty.
    font.drawn.clear();
    // The last case left the companion options at 0 and its own NPC in the set, so two entries now
    // share this id; drawing goes by index. The title was never set and adds no line.
    const int own = Add(100300, "", 3);
    npcs.DrawOverlay(own, 0, 0, nullptr);
    ASSERT_EQ(1u, font.drawn.size());
    EXPECT_EQ("", font.drawn[0].text);
    // Hiding the name by hand outranks the rule that the own companion shows everything.
    npcs.SetShowName(own, 0);
    font.drawn.clear();
    npcs.DrawOverlay(own, 0, 0, nullptr);
    EXPECT_TRUE(font.drawn.empty());
}

TEST_F(NpcSetTest, StateBitsLeaveTheFirstMask) {
    const int i = Add(7, "n", 1);
    // The arguments do not follow mask order: they go to masks 3, 4, 1, 2, 7, 8, 5, 6. Each value
    // is its mask's index plus one, so a swapped pair shows up. The second call turns 4 into 0x44,
    // which proves bits are added, not replaced.
    npcs.OrStateBits(i, 4, 5, 2, 3, 8, 9, 6, 7);
    npcs.OrStateBits(i, 0x40, 0, 0, 0, 0, 0, 0, 0);
    const uint32_t* m = npcs.GetRecord(i)->m_States.m_nMasks;
    EXPECT_EQ(0u, m[0]);
    for (uint32_t k = 2; k <= 9; ++k) EXPECT_EQ(k == 4 ? 0x44u : k, m[k - 1]) << k;
}

TEST_F(NpcSetTest, WalkingTakesNodesOffAndStandsAtTheEnd) {
    ekNodePool nodes(4);
    const int i = Add(7, "n", 1, 0, 0);
    npcs.SetNodePool(&nodes);
    npcs.GetActor(i)->SetSpeed(1000);
    tPathList* path = npcs.GetPathList(i);
    ekPointNode* a = nodes.Alloc();
    ekPointNode* b = nodes.Alloc();
    *a = {30, 0, b};
    *b = {30, 40, nullptr};
    path->first = a;
    path->count = 2;
    // The frame limit makes a walk that never arrives fail the checks below instead of hanging.
    for (int frame = 0; frame < 20 && path->first; ++frame) npcs.AdvancePath(&nodes, i, 10);
    EXPECT_EQ(nullptr, path->first);
    EXPECT_EQ(0, path->count);
    EXPECT_FLOAT_EQ(30, npcs.GetActor(i)->GetX());
    EXPECT_FLOAT_EQ(40, npcs.GetActor(i)->GetY());
    // A count without nodes is a broken list: AdvancePath reports it and sets the count back to 0.
    path->count = 3;
    npcs.AdvancePath(&nodes, i, 10);
    EXPECT_TRUE(log.has("assert(tPathList.btPosCount(:3) == 0) failed"));
    EXPECT_EQ(0, path->count);
}

}  // namespace
