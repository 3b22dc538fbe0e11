// The map scene's UI packet handlers on the game-data models: what each
// record changes, what it asks of the manager, and records that are short,
// hostile or name things outside the models.
#include <gtest/gtest.h>

#include "client/data/PlayerBuffs.h"
#include "client/data/RelationData.h"
#include "client/mainscene/ui/handlers/MallItemPackets.h"
#include "client/mainscene/ui/handlers/OwnPlayerPackets.h"
#include "client/mainscene/ui/handlers/PetPackets.h"
#include "client/mainscene/ui/handlers/SkillTaskPackets.h"
#include "client/mainscene/ui/handlers/StatusRelationPackets.h"
#include "client/mainscene/ui/handlers/TradeNpcDuelPackets.h"
#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/mainscene/ui/handlers/HandlerFixture.h"
#include "tools/testserver/WorldScript.h"

namespace {

using handlertest::Rec;

struct Order final : IValueListener {
    std::vector<std::string>* seen;
    const char* name;
    Order(std::vector<std::string>* s, const char* n) : seen(s), name(n) {}
    void OnValueChanged(int32_t) override { seen->push_back(name); }
};

class MapUIHandlersTest : public handlertest::HandlerFixture {
protected:
    Rec Initial(uint8_t partner) {
        Rec r(302 + 216 * 2);
        r.u32(176, 100).u32(180, 200).u32(184, 300).u32(188, 55).u32(196, 4242).u8(249, 1).u8(266, partner);
        r.str(302 + 216, "Wren of the Marsh");
        return r;
    }
};

TEST_F(MapUIHandlersTest, InitialDataSetsMoneyRelationAndAsksForWhatIsMissing) {
    std::vector<std::string> seen;
    Order gold(&seen, "gold"), silver(&seen, "silver"), money(&seen, "money");
    set.m_Bag.GoldListeners().Register(&gold, 0);
    set.m_Bag.SilverListeners().Register(&silver, 0);
    set.m_Bag.MoneyListeners().Register(&money, 0);
    RelationData& rel = *set.GetRelations();

    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERINIT, Initial(254)));
    EXPECT_EQ(100, set.m_Bag.GetMoney());
    EXPECT_EQ(200, set.m_Bag.GetGold());
    EXPECT_EQ(300, set.m_Bag.GetSilver());
    EXPECT_EQ((std::vector<std::string>{"gold", "silver", "money"}), seen);
    EXPECT_EQ(1, rel.m_nRole);
    EXPECT_EQ(55, rel.m_nMoralityPoints);
    EXPECT_TRUE(host.Has("log 1 正在查询道具栏信息...."));
    EXPECT_EQ((std::vector<std::string>{"64:00000000", "65:00000000", "61:00000000", "60:00000000",
                                        "62:00000000", "63:00000000", "7936:00000000"}),
              host.sent);

    // A partner: the name of the length byte 266, from the entry byte 249
    // names; the loaded parts are not asked again.
    host.sent.clear();
    state.m_bFlags[CPlayerDataState::kBagLoaded] = state.m_bFlags[CPlayerDataState::kEquipLoaded] = 1;
    Rec partner = Initial(4);
    partner.u16(236, 30).u16(238, 45).u8(240, 3);  // points, level, profession
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, partner));
    EXPECT_EQ(2, rel.m_nRole);
    EXPECT_EQ("Wren", rel.m_Teacher.m_strName);
    EXPECT_EQ(4242, rel.m_Teacher.m_nId);
    EXPECT_EQ(30, rel.m_Teacher.m_nPoints);
    EXPECT_EQ(45, rel.m_Teacher.m_nLevel);
    EXPECT_EQ(3, rel.m_Teacher.m_nProfession);
    EXPECT_EQ(5u, host.sent.size());

    // A name past the record stays empty; 255 is no relation.
    Rec past = Initial(200);
    past.u8(249, 3);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERINIT, past));
    EXPECT_EQ("", rel.m_Teacher.m_strName);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERINIT, Initial(255)));
    EXPECT_EQ(0, rel.m_nRole);
    set.m_Bag.ClearGoldListeners();
    set.m_Bag.ClearSilverListeners();
    set.m_Bag.ClearMoneyListeners();
}

// The battlefield's escape state and the portrait's tip come with the
// initial data (not with the vitals of 0x40E0); a level gained marks the
// attribute button, the own team row and plays the effect on him.
TEST_F(MapUIHandlersTest, InitialDataStartsTheEscapeStateAndALevelUpMarksTheDesktop) {
    const std::string tip = "portrait tip 7";
    ASSERT_EQ(
        1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, Initial(255).u8(246, 1).u32(200, 90000)));
    EXPECT_TRUE(host.Has("escape 1 90000"));
    EXPECT_TRUE(host.Has(tip));
    host.lines.clear();
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES, Initial(255).u8(246, 1)));
    EXPECT_EQ(0, host.Count("escape"));
    EXPECT_TRUE(host.Has(tip));

    host.lines.clear();
    player.m_Info.m_wLevel = 12;
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_LEVELUP, Rec(8).u32(4, 7)));
    for (const std::string& line : {std::string("chat 7 STR_LEVEL_UP"), std::string("chat 9 STR_LEVEL_UP_TIP"),
                                    std::string("property alert 1"),
                                    std::string("own team row 12"),
                                    std::string("magic 7 49")})
        EXPECT_TRUE(host.Has(line)) << line;

    // The string table's text is data: conversions that do not match the
    // level are written as text, never read as pointers.
    host.lines.clear();
    host.texts["STR_LEVEL_UP"] = "%s up %s%n";
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_LEVELUP, Rec(8).u32(4, 7)));
    EXPECT_EQ(1, host.Count("chat 7 12 up "));
}

TEST_F(MapUIHandlersTest, BagMovesDeletionsAndItemUse) {
    set.m_Bag.SetCapacity(0);
    // Capacity 50 gives 40; one entry fills slot 3.
    Rec bag(24);
    bag.u16(4, 50).u16(6, 1).u8(8, 1).u32(12, 1001).u32(16, 9).u16(20, 3).u16(22, 5);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_BAGCAPACITY, bag));
    EXPECT_EQ(40, set.m_Bag.GetCapacity());
    ASSERT_EQ(5, set.m_Bag.GetSlotCount(3));
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kBagLoaded]);

    // 0x4028 bag to equipment moves the whole stack whatever the amount.
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_ITEMCOUNTCHANGE,
                     Rec(9).u8(4, 0).u8(5, 1).u8(6, 3).u8(7, 2).u8(8, 1)));
    EXPECT_FALSE(set.m_Bag.IsSlotUsed(3));
    EXPECT_EQ(5, set.m_Equip.GetSlotCount(2));
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_ITEMCOUNTCHANGE,
                     Rec(9).u8(4, 1).u8(5, 0).u8(6, 2).u8(7, 6).u8(8, 1)));
    ASSERT_EQ(5, set.m_Bag.GetSlotCount(6));

    // A deletion whose item id differs keeps the slot; the right one lowers it.
    Rec del(19);
    del.u32(4, 7).u32(8, 0).u32(12, 1002).u8(17, 6).u8(18, 2);
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_ITEMDELETE, del));
    EXPECT_EQ(5, set.m_Bag.GetSlotCount(6));
    del.u32(12, 1001);
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_ITEMDELETE, del));
    EXPECT_EQ(3, set.m_Bag.GetSlotCount(6));

    // Kind 6 consumes nothing; kind 1 sets HP, plays 388 and lists what went.
    Rec use(20);
    use.u32(4, 77).u8(14, 6).u8(15, 1).u8(18, 6).u8(19, 1);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_ITEMUSERESULT, use));
    EXPECT_EQ(3, set.m_Bag.GetSlotCount(6));
    EXPECT_EQ(0, host.Count("chat"));
    use.u8(14, 1);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_ITEMUSERESULT, use));
    EXPECT_EQ(77, player.m_Info.m_nHP);
    EXPECT_TRUE(host.Has("magic 7 388"));
    EXPECT_TRUE(host.Has("chat 7 STR_USAGE_TIP"));
    EXPECT_EQ(1, set.m_Bag.GetSlotCount(6));
    EXPECT_EQ(1, host.Count("chat 7 ") - 1);  // one "%s X %d" line
    EXPECT_NE(std::string::npos, host.lines.back().find(" X 2")) << host.lines.back();

    // Short records are logged and dropped.
    EXPECT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_ITEMMOVE, Rec(6)));
    EXPECT_EQ(1, host.Count("log 100"));
}

TEST_F(MapUIHandlersTest, SlotDetailsAndLevels) {
    ASSERT_EQ(1, set.m_Bag.SetSlot(4, 1001, 1, 0));
    Rec detail(24);
    detail.u16(4, 4).u8(6, 1).u32(8, 60116).u32(16, 5);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, detail));
    ASSERT_EQ(1u, set.m_Bag.GetSlot(4)->m_Props.size());
    EXPECT_EQ(1, set.m_Bag.GetSlot(4)->m_bDetailCached);
    // More properties than the record holds: dropped, the slot as it was.
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, Rec(24).u16(4, 4).u8(6, 2)));
    EXPECT_EQ(1u, set.m_Bag.GetSlot(4)->m_Props.size());
    // An empty or out-of-range slot is left alone.
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_EQUIPSLOTDETAIL, detail.u16(4, 9)));
    EXPECT_FALSE(set.m_Equip.GetSlotRecord(9)->m_bDetailCached);

    // Another player's level: neither in the team nor the scene, only the
    // effect request (the manager plays it when he is there).
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_LEVELUP, Rec(8).u8(1, 1).u32(4, 99)));
    EXPECT_EQ(0, host.Count("refresh " + std::to_string(int(MapView::kTeamRow))));
    EXPECT_EQ(0, host.Count("chat"));
}

TEST_F(MapUIHandlersTest, ShortcutCodesAndLearnResults) {
    struct Case {
        const char* code;
        int kind, list, index;
    } cases[] = {{"IF07", 1, 1, 7}, {"IS01", 1, 1, 21}, {"IH05", 1, 1, 85}, {"SP12", 2, 9, 12},
                 {"MC03", 3, 12, 3}, {"IX01", 0, 0, 0},  {"I 1a", 0, 0, 0},  {"E000", 0, 0, 0}};
    for (const Case& c : cases) {
        int kind = 0, list = 0, index = 0;
        EXPECT_EQ(c.kind != 0, DecodeShortcutCode(reinterpret_cast<const unsigned char*>(c.code), &kind, &list, &index))
            << c.code;
        if (c.kind) {
            EXPECT_EQ(c.index, index) << c.code;
        }
    }
    // An unknown code, or an item past the bag's capacity (85 of "IH05"),
    // leaves its slot as it was.
    set.m_Shortcuts.SetSlot(0, 1, 1, 1);
    set.m_Shortcuts.SetSlot(1, 1, 1, 3);
    Rec layout(120);
    for (int k = 0; k < 30; ++k) layout.str(4 * size_t(k), "X?99");
    layout.str(0, "IH05").str(8, "IS07");
    ASSERT_EQ(1, Run(SkillTaskHandlers(), PacketType::KELGP_G_TYPE_SHORTCUTLIST, layout));
    EXPECT_EQ(1, set.m_Shortcuts.GetSlot(0)->m_nIndex);
    EXPECT_EQ(3, set.m_Shortcuts.GetSlot(1)->m_nIndex);
    EXPECT_EQ(27, set.m_Shortcuts.GetSlot(2)->m_nIndex);
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kShortcutsLoaded]);

    // A learn result with a shortcut past its list rebuilds nothing.
    set.m_Shortcuts.SetSlot(2, 2, 6, 4);
    ASSERT_EQ(1, Run(SkillTaskHandlers(), PacketType::KELGP_G_TYPE_SKILLLEARNED, Rec(21).u8(18, 1)));
    EXPECT_EQ(0, host.Count("skill book"));
    EXPECT_EQ(4, set.m_Shortcuts.GetSlot(2)->m_nIndex);
}

TEST(MapUIText, NamesAreCutOnACharacterBoundary) {
    char out[4];
    CopyGbk(out, sizeof out, "a\xB5\xC7\xB5\xC7", 5);
    EXPECT_STREQ("a\xB5\xC7", out);
    CopyGbk(out, sizeof out, "ab\xB5\xC7", 4);  // the pair would not fit
    EXPECT_STREQ("ab", out);
    CopyGbk(out, sizeof out, "a\xB5", 2);  // a lead byte without its trail
    EXPECT_STREQ("a", out);
    CopyGbk(out, sizeof out, "ab\xFF" "c", 4);  // 0xFF leads no character
    EXPECT_STREQ("ab\xFF", out);
    EXPECT_EQ("ab1", FormatGbk(4, "%s%d", "ab", 12));
    // A table's text is no printf format: a null format, a conversion
    // without its argument and "%n" give text, not a crash.
    EXPECT_EQ("", FormatGbk(16, nullptr, 3));
    EXPECT_EQ("7 %s%n", FormatGbk(16, "%d %s%n", 7));
}

TEST_F(MapUIHandlersTest, TaskRemovalDropsTheStateKeyedByTheLowBits) {
    const uint32_t id = 0x00031234;
    set.m_Tasks.m_States[0x12340000u] = STaskState();
    set.m_Tasks.m_States[0x12340001u] = STaskState();
    // The id is the record's first word.
    ASSERT_EQ(1, Run(SkillTaskHandlers(), PacketType::KELGP_G_TYPE_TASKREMOVED, Rec(4).u32(0, id)));
    EXPECT_EQ(0u, set.m_Tasks.m_States.count(0x12340000u));
    EXPECT_EQ(1u, set.m_Tasks.m_States.count(0x12340001u));
    EXPECT_TRUE(host.Has("refresh " + std::to_string(int(MapView::kTaskList)) + " -1"));
    // 0x4790 refreshes only a task that was found.
    host.lines.clear();
    ASSERT_EQ(1, Run(SkillTaskHandlers(), PacketType::KELGP_G_TYPE_TASKREMOVEDBYID, Rec(4).u32(0, id)));
    EXPECT_EQ(0, host.Count("refresh"));

    // The list's count is its first byte: 0 loads nothing but marks it loaded.
    ASSERT_EQ(1, Run(SkillTaskHandlers(), PacketType::KELGP_G_TYPE_TASKLIST, Rec(8).u8(4, 3)));
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kTasksLoaded]);
    EXPECT_EQ(0, host.Count("refresh"));
}

TEST_F(MapUIHandlersTest, NpcTextShopTradeAndDuel) {
    // Count 0 leaves the box.
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_NPCTEXT, Rec(8).u8(4, 1)));
    EXPECT_EQ(0, host.Count("refresh"));
    // Words then a link; an entry past the record ends the list.
    Rec text(28);
    text.u8(4, 1).u8(5, 3).u16(8, 5).str(10, "Hello").u16(16, 3).str(18, "Bye").u16(24, 200);
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_NPCTEXT, text));
    EXPECT_EQ("#FFFFFF#Hello\n#ABB5FC#[URL]Bye[/URL]\n", ctx.npcText);
    EXPECT_EQ(1, host.Count("log 100"));

    // An empty shop list opens an empty grid (no talk mode: argument 0).
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_NPCSHOPOPEN, Rec(6).u8(4, 0).u8(5, 250)));
    EXPECT_TRUE(host.Has("npc shop 0"));

    // A refused trade request.
    ctx.acceptTrade = 0;
    Rec request(16);
    request.u32(4, 99).str(8, "Ash");
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_TRADEREQUEST, request));
    EXPECT_EQ((std::vector<std::string>{"98:6300000000000000"}), host.sent);
    EXPECT_TRUE(host.Has("chat 9 STR_AUTO_REJECT_TRADE"));

    // Two zero offers keep the money.
    set.m_Bag.SetMoney(500);
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_TRADECOMPLETE, Rec(4)));
    EXPECT_EQ(500, set.m_Bag.GetMoney());

    // Seven entries on side A fill 5 rows; the own player is on side B.
    Rec duel(12 + 24 * 8);
    duel.u32(4, 7).u32(8, 1);
    for (int k = 0; k < 7; ++k) duel.u32(12 + 24 * size_t(k), 100 + k);
    duel.u32(12 + 24 * 7, 7).str(12 + 24 * 7 + 7, "OwnNameIsLonger!").u8(12 + 24 * 7 + 23, 'X');
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_DUELSTART, duel));
    DuelData& pk = set.m_Duel;
    EXPECT_EQ(5u, pk.GetRows(0).size());
    ASSERT_EQ(1u, pk.GetRows(1).size());
    EXPECT_STREQ("OwnNameIsLonger!", pk.GetRows(1)[0].name);
    EXPECT_EQ(DuelData::kSideB, pk.GetOwnSide());
    EXPECT_EQ(DuelData::kSideA, pk.FindSide(104));
    EXPECT_EQ(DuelData::kNoSide, pk.FindSide(106));

    // The own player ready (state 0) with a stake set gets side A's share
    // back and pays his own side's; the leader also takes and pays the
    // remainder. No participants take no share (no division by 0).
    struct Ready {
        int32_t countA, countB;
        int ownSide;
        uint32_t leader;
        int32_t money;
    };
    const Ready cases[] = {
        {0, 0, DuelData::kSideB, 0, 500},
        {2, 3, DuelData::kSideB, 0, 500 + 45 - 30},
        {4, 3, DuelData::kSideA, 0, 500},
        {4, 3, DuelData::kSideB, 7, 500 + 22 + 2 - 30 - 2},
    };
    for (const Ready& k : cases) {
        set.m_Bag.SetMoney(500);
        pk.SetParticipants(k.ownSide, k.countA, k.countB);
        pk.AddStake(90);
        pk.SetStakeSet(true);
        pk.SetLeader(k.leader);
        ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_DUELREADY, Rec(9).u32(4, 7).u8(8, 0)));
        EXPECT_EQ(k.money, set.m_Bag.GetMoney()) << k.countA << " " << k.countB << " " << k.leader;
        EXPECT_FALSE(pk.IsStakeSet());
    }
    // Any participant's state goes to the dialog's ready marks.
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), 0x4221, Rec(9).u32(4, 31).u8(8, 2)));
    EXPECT_EQ(31u, pk.GetReadyPlayer());
    EXPECT_TRUE(host.Has("refresh " + std::to_string(int(MapView::kDuelReady)) + " 2"));

    // Stakes added past the largest amount stop there.
    pk.ClearStake();
    pk.AddStake(INT32_MAX - 5);
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_DUELSTAKEA, Rec(12).u32(4, 100).u32(8, 10)));
    EXPECT_EQ(INT32_MAX, pk.GetStake());
    // Withdrawn by a participant: the stake is gone; closed: the rows too.
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_DUELSTAKEB, Rec(8).u32(4, 100)));
    EXPECT_EQ(0, pk.GetStake());
    ASSERT_EQ(1, Run(TradeNpcDuelHandlers(), PacketType::KELGP_G_TYPE_DUELCLOSED, Rec(4)));
    EXPECT_TRUE(pk.GetRows(0).empty() && pk.GetRows(1).empty());
}

TEST_F(MapUIHandlersTest, MallResultsTakeOutsAndLevelsFromItems) {
    ASSERT_EQ(1, Run(MallItemHandlers(), PacketType::KELGP_G_TYPE_MALLBUYRESULT, Rec(20).u8(4, 6).u8(15, 1)));
    EXPECT_TRUE(host.lines.empty());
    // A purchase on a page not loaded still sets the currency.
    ASSERT_EQ(1, Run(MallItemHandlers(), PacketType::KELGP_G_TYPE_MALLBUYRESULT,
                     Rec(24).u8(4, 0).u32(8, 321).u8(14, 2).u8(15, 2).u8(16, 1)));
    EXPECT_EQ(321, set.m_Bag.GetSilver());
    EXPECT_TRUE(host.Has("system STR_TRADE_SCUESS"));
    ASSERT_EQ(1, Run(MallItemHandlers(), PacketType::KELGP_G_TYPE_MALLBUYRESULT, Rec(20).u8(4, 3)));
    EXPECT_TRUE(host.Has("system STR_NO_MONEY"));

    host.lines.clear();
    ASSERT_EQ(1, Run(MallItemHandlers(), PacketType::KELGP_G_TYPE_ACCOUNTITEMTAKEN, Rec(11).u8(10, 2)));
    EXPECT_EQ((std::vector<std::string>{"log 100 包SKelGPTakeOutAccountItemResultG::m_btResult取值错误:2"}), host.lines);

    // Two levels gained give 10 free points.
    player.m_Info.m_wLevel = 10;
    player.m_Info.m_wFreePoints = 1;
    ASSERT_EQ(1, Run(MallItemHandlers(), PacketType::KELGP_G_TYPE_EXPITEM,
                     Rec(16).u8(5, 255).u32(8, 5).u16(12, 12).u16(14, 39)));
    EXPECT_EQ(12, player.m_Info.m_wLevel);
    EXPECT_EQ(11, player.m_Info.m_wFreePoints);
    EXPECT_TRUE(host.Has("magic 7 49"));
}

TEST_F(MapUIHandlersTest, PetLearnCostsAndTheBank) {
    const struct {
        int level;
        uint32_t cost;
    } costs[] = {{0, 10},          {77, 32100},     {78, 36290},   {99, 124280}, {119, 238680},
                 {120, 245000},    {209, 807480},   {210, 0},      {-1, 0}};
    for (const auto& c : costs)
        EXPECT_EQ(c.cost, PetLearnCost(c.level)) << c.level;

    set.m_Pets.AddPet(1)->m_nLearnExp = 50;
    set.m_Pets.GetAt(0)->m_nLearnLevel = 1;
    ASSERT_EQ(1, Run(PetHandlers(), PacketType::KELGP_G_TYPE_PETLEARNINGLEVELUP, Rec(5).u8(4, 0)));
    EXPECT_EQ(30, set.m_Pets.GetAt(0)->m_nLearnExp);
    EXPECT_EQ(2, set.m_Pets.GetAt(0)->m_nLearnLevel);
    // A skill slot of 5 or more leaves the pet as it was.
    ASSERT_EQ(1, Run(PetHandlers(), PacketType::KELGP_G_TYPE_PETSKILLSLOT, Rec(10).u32(4, 0x10001).u8(8, 0).u8(9, 5)));

    // Contents: a slot past the capacity is not made.
    Rec list(8 + 27 * 2);
    list.u8(4, 2).u8(5, 2).u32(8, 5).u16(14, 1).u32(35, 6).u16(41, 4);
    ASSERT_EQ(1, Run(PetHandlers(), PacketType::KELGP_G_TYPE_PETBANKLIST, list));
    EXPECT_EQ(2, set.m_PetBank.GetPlaceCount());
    EXPECT_NE(nullptr, set.m_PetBank.GetAt(1));
    EXPECT_EQ(nullptr, set.m_PetBank.GetAt(0));

    // A withdraw whose pet index is not the pet count is a mismatch.
    ASSERT_EQ(1, Run(PetHandlers(), PacketType::KELGP_G_TYPE_PETBANKRESULT, Rec(8).u8(4, 2).u8(5, 0).u8(6, 1)));
    EXPECT_TRUE(host.Has("log 100 客户和服务器宠物银行信息不匹配, 操作类型2"));
    EXPECT_NE(nullptr, set.m_PetBank.GetAt(1));

    // Depositing the shown pet removes its companion.
    struct Scene final : IMapScene {
        int removed = -1;
        int CurrentMap() override { return 1; }
        int DistanceTo(uint32_t) override { return -1; }
        std::string NameOf(uint32_t) override { return ""; }
        int InStall() override { return 0; }
        int BusyDialogOpen() override { return 0; }
        int HasTeam() override { return 0; }
        void RemoveCompanion(int index) override { removed = index; }
        int MoveOwnPlayerTo(int, int) override { return 0; }
        int OwnPathEnd(int*, int*) override { return 0; }
        void MapSize(int* w, int* h) override { *w = *h = 0; }
    } scene;
    ctx.scene = &scene;
    set.m_Pets.SetShownPetIndex(0);
    ASSERT_EQ(1, Run(PetHandlers(), PacketType::KELGP_G_TYPE_PETBANKRESULT, Rec(8).u8(4, 1).u8(5, 0).u8(6, 0)));
    EXPECT_EQ(0, scene.removed);
    EXPECT_EQ(0, set.m_Pets.GetCount());
    ASSERT_NE(nullptr, set.m_PetBank.GetAt(0));
    EXPECT_EQ(1, set.m_PetBank.GetAt(0)->m_nPetId);

    // Capacity raises up to 6, then a log line.
    for (int k = 0; k < 5; ++k) Run(PetHandlers(), PacketType::KELGP_G_TYPE_PETBANKCAPACITY, Rec(4));
    EXPECT_EQ(6, set.m_PetBank.GetPlaceCount());
    EXPECT_TRUE(host.Has("log 100 在达到上限后还收到增加宠物银行容量包"));
}

TEST_F(MapUIHandlersTest, BankPetUpdateReadsAtMost21LevelPairs) {
    set.m_PetBank.SetCapacity(1);
    set.m_PetBank.CreateAt(0, 9);
    Rec up(221);
    up.u32(4, 9).u32(16, 444).u16(158, 33).u8(189, 255).u8(220, 0).str(200, "Bramble");
    ASSERT_EQ(1, Run(PetHandlers(), PacketType::KELGP_G_TYPE_PETBANKPETUPDATE, up));
    const CPetRecord* pet = set.m_PetBank.GetAt(0);
    EXPECT_EQ(444, pet->m_nHP);
    EXPECT_EQ(33, pet->m_nLevel);
    EXPECT_STREQ("Bramble", pet->m_szName);
    // Another id changes nothing.
    up.u32(4, 10).u32(16, 1);
    ASSERT_EQ(1, Run(PetHandlers(), PacketType::KELGP_G_TYPE_PETBANKPETUPDATE, up));
    EXPECT_EQ(444, pet->m_nHP);
}

TEST_F(MapUIHandlersTest, EffectRemovalCodesAndTheBroadcastBuffer) {
    const uint32_t codes[] = {1, 3, 5, 6, 7, 9, 10, 11, 2, 0, 12};
    const int effects[] = {1006, 1005, 1014, 1015, 1010, 1012, 1011, 1013, 0, 0, 0};
    for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i)
        EXPECT_EQ(effects[i], RemovedEffectOfCode(codes[i])) << codes[i];

    Rec big(2 + 2000);
    big.u16(0, 2000);
    for (size_t i = 2; i < big.size(); ++i) big.u8(i, 'a');
    EXPECT_EQ(1035u, BroadcastText(big.data(), big.size()).size());
    // A length past the record reads only what it holds.
    Rec lying(6);
    lying.u16(0, 900).str(2, "abcd");
    EXPECT_EQ("#FFF692#abcd", BroadcastText(lying.data(), lying.size()));
    ASSERT_EQ(1, Run(StatusRelationHandlers(), PacketType::KELGP_G_TYPE_SYSTEMBROADCAST, lying));
    EXPECT_TRUE(host.Has("notice #FFF692#abcd 5000"));
    EXPECT_EQ(1, ctx.bulletinEnabled);

    // A relation list of 11 entries changes nothing.
    set.GetRelations()->m_Buddies.resize(1);
    set.GetRelations()->m_Buddies[0].m_nId = 5;
    Rec rel(4 + 8 * 11);
    rel.u16(0, 11).u32(4, 5).u16(8, 3);
    ASSERT_EQ(1, Run(StatusRelationHandlers(), PacketType::KELGP_G_TYPE_RELATIONLIST, rel));
    EXPECT_EQ(0, set.GetRelations()->m_Buddies[0].m_nProfession);
    rel.u16(0, 1);
    ASSERT_EQ(1, Run(StatusRelationHandlers(), PacketType::KELGP_G_TYPE_RELATIONLIST, rel));
    EXPECT_EQ(3, set.GetRelations()->m_Buddies[0].m_nProfession);

    // The inspection answer of the player asked for reaches the dialog
    // whole; another player's is dropped.
    ctx.lookupId = 77;
    Rec answer(24);
    answer.u32(4, 78);
    ASSERT_EQ(1, Run(StatusRelationHandlers(), PacketType::KELGP_G_TYPE_PLAYERDESCRIPTION, answer));
    EXPECT_FALSE(host.Has("description 24"));
    answer.u32(4, 77);
    ASSERT_EQ(1, Run(StatusRelationHandlers(), PacketType::KELGP_G_TYPE_PLAYERDESCRIPTION, answer));
    EXPECT_TRUE(host.Has("description 24"));
}

// The world script answers each request for the player's data once; the
// answers fill the bag, the equipment and the shortcuts, and the layout
// goes back on leaving.
TEST_F(MapUIHandlersTest, TheWorldScriptsAnswersFillTheModels) {
    testserver::WorldSettings settings;
    settings.bag = {{1001, 0, 2, 4}};
    settings.equipment = {{1001, 30, 1, 1}};
    settings.shortcuts = {"IF02", "SA00"};
    settings.npcs.clear();  // the data answers alone
    testserver::WorldScript world(settings);
    testserver::Script script;
    world.Install(&script);
    testserver::TestGameServer worldServer(script, 10000);
    ASSERT_TRUE(worldServer.Start());
    ASSERT_EQ(1, client.Connect("127.0.0.1", worldServer.Port()));
    host.client = &client;

    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERINIT, Rec(302).u8(266, 255)));
    const nettest::Drained got = nettest::Drain(client, 7);
    ASSERT_EQ(7u, got.records.size());
    std::vector<uint16_t> types;
    for (const testserver::Record& r : got.records) {
        types.push_back(r.type);
        Rec record(r.bytes.size());
        record.str(0, r.bytes);
        int taken = Run(OwnPlayerHandlers(), r.type, record);
        if (taken < 0)
            taken = Run(SkillTaskHandlers(), r.type, record);
        EXPECT_EQ(1, taken) << r.type;
    }
    EXPECT_EQ((std::vector<uint16_t>{PacketType::KELGP_G_TYPE_BAGCAPACITY, PacketType::KELGP_G_TYPE_EQUIPMENT,
                                     PacketType::KELGP_G_TYPE_SKILLLEVELS, PacketType::KELGP_G_TYPE_MAGICLEVELS,
                                     PacketType::KELGP_G_TYPE_TASKLIST, PacketType::KELGP_G_TYPE_RECIPELIST,
                                     PacketType::KELGP_G_TYPE_SHORTCUTLIST}),
              types);
    EXPECT_EQ(4, set.m_Bag.GetSlotCount(2));
    EXPECT_EQ(1, set.m_Equip.GetSlotCount(1));
    EXPECT_EQ(2, set.m_Shortcuts.GetSlot(0)->m_nIndex);
    EXPECT_EQ(SShortcutSlot::kSkill, set.m_Shortcuts.GetSlot(1)->m_nSource);
    for (int flag : {CPlayerDataState::kBagLoaded, CPlayerDataState::kEquipLoaded, CPlayerDataState::kShortcutsLoaded,
                     CPlayerDataState::kTasksLoaded})
        EXPECT_EQ(1, state.m_bFlags[flag]) << flag;

    // Nothing is asked twice once loaded.
    host.sent.clear();
    state.m_bFlags[CPlayerDataState::kSkillLevelsLoaded] = state.m_bFlags[CPlayerDataState::kMagicLevelsLoaded] =
        state.m_bFlags[CPlayerDataState::kRecipesLoaded] = 1;
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERINIT, Rec(302).u8(266, 255)));
    EXPECT_TRUE(host.sent.empty());

    OnSystemSetCommand(ctx, 1112, 0, nullptr, nullptr);
    bool saved = false;
    for (int i = 0; i < 500 && !saved; ++i) {
        for (const std::string& line : world.Lines())
            saved = saved || line.rfind("layout IF02SA00", 0) == 0;
        if (!saved)
            nettest::Drain(client, 1, 10);
    }
    EXPECT_TRUE(saved);
    host.client = nullptr;
    client.Close();
}

// The vehicle records on a mount (2001) of 6 bar slots.
class VehicleHandlersTest : public handlertest::HandlerFixture {
protected:
    void WriteTables() override { WriteRows("VehicleInfo.csv", {{"2001", "6", "3", "1", "1", "1"}}); }
    // A 0x404D record: bag entries {id, slot, count}, then bar entries.
    static Rec Items(const std::vector<std::vector<uint32_t>>& bag, const std::vector<std::vector<uint32_t>>& bar) {
        Rec r(4 + 12 * (bag.size() + bar.size()));
        r.u8(0, unsigned(bag.size())).u8(1, unsigned(bar.size()));
        size_t at = 4;
        for (const auto* list : {&bag, &bar})
            for (const auto& e : *list) {
                r.u32(at, e[0]).u16(at + 8, e[1]).u16(at + 10, e[2]);
                at += 12;
            }
        return r;
    }
    VehicleItemBar& Bar() { return set.m_VehicleBar; }
};

TEST_F(VehicleHandlersTest, BarRecordsFollowTheVehicle) {
    const std::string list = "vehicle list";
    // Without a vehicle the bar record changes nothing.
    Rec bar(16);
    bar.u8(0, 1).u32(4, 1001).u32(8, 3).u16(12, 2);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEBAR, bar));
    EXPECT_FALSE(host.Has(list));
    Bar().SetVehicle(2001);
    ASSERT_EQ(6, Bar().GetCapacity());
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEBAR, bar));
    EXPECT_EQ(1, Bar().IsLoaded());
    EXPECT_EQ(1001, Bar().Bar()[0].m_nItemId);
    EXPECT_TRUE(host.Has(list));

    // The update: bar entries after the bag entries, then the bag's.
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEITEMS,
                     Items({{1001, 5, 2}}, {{1001, 3, 1}, {0xFFFFFFFF, 0, 0}})));
    EXPECT_EQ(2, set.m_Bag.GetSlotCount(5));
    EXPECT_EQ(1001, Bar().Bar()[3].m_nItemId);
    EXPECT_TRUE(Bar().Bar()[0].IsEmpty());

    // A bar entry's detail; an index past the bar or properties past the
    // record change nothing.
    Rec detail(24);
    detail.u8(4, 3).u8(5, 1).u32(8, 60116).u32(16, 5);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEDETAIL, detail));
    EXPECT_EQ(1, Bar().Bar()[3].m_bDetailCached);
    EXPECT_EQ(1u, Bar().Bar()[3].m_Props.size());
    EXPECT_TRUE(host.Has("refresh " + std::to_string(int(MapView::kVehicleTip)) + " 3"));
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEDETAIL, Rec(24).u8(4, 6).u8(5, 1)));
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEDETAIL, Rec(24).u8(4, 3).u8(5, 2)));
    EXPECT_EQ(1u, Bar().Bar()[3].m_Props.size());

    // Mounted and left, only for the own player.
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEMOUNTED, Rec(4).u32(0, 8)));
    EXPECT_EQ(0, Bar().IsRiding());
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEMOUNTED, Rec(4).u32(0, 7)));
    EXPECT_EQ(1, Bar().IsRiding());
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLELEFT, Rec(4).u32(0, 7)));
    EXPECT_EQ(0, Bar().IsRiding());
    EXPECT_EQ(2, host.Count("refresh " + std::to_string(int(MapView::kVehicleMount))));

    // Short and hostile: logged, dropped; a count past the record stops
    // at its end with what it held.
    host.lines.clear();
    for (uint16_t type : {PacketType::KELGP_G_TYPE_VEHICLEBAR, PacketType::KELGP_G_TYPE_VEHICLEDETAIL,
                          PacketType::KELGP_G_TYPE_VEHICLEITEMS, PacketType::KELGP_G_TYPE_VEHICLEMOUNTED})
        EXPECT_EQ(1, Run(OwnPlayerHandlers(), type, Rec(3))) << type;
    EXPECT_EQ(4, host.Count("log 100"));
    Rec cut = Items({{1001, 8, 4}}, {});
    cut.u8(0, 200);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_VEHICLEITEMS, cut));
    EXPECT_EQ(4, set.m_Bag.GetSlotCount(8));
    EXPECT_EQ(5, host.Count("log 100"));
}

TEST_F(VehicleHandlersTest, SlotListsFillAndEmptyBagAndEquipment) {
    ASSERT_EQ(1, set.m_Bag.SetSlot(2, 1001, 3, 0));
    // Bag: slot 2 emptied, slot 45 past the capacity skipped; equipment:
    // slot 9 filled, slot 12 skipped.
    Rec r(8 + 12 * 4);
    r.u8(4, 2).u8(5, 2);
    r.u32(8, 0xFFFFFFFF).u16(16, 2);
    r.u32(20, 1001).u16(28, 45).u16(30, 1);
    r.u32(32, 1001).u16(40, 9).u16(42, 1);
    r.u32(44, 1001).u16(52, 12).u16(54, 1);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_SLOTLISTS, r));
    EXPECT_FALSE(set.m_Bag.IsSlotUsed(2));
    EXPECT_TRUE(set.m_Equip.GetSlotRecord(9)->IsUsed());
    EXPECT_TRUE(host.Has("refresh " + std::to_string(int(MapView::kVehicleViews)) + " 0"));

    // The empty mark frees a worn slot; counts past the record stop there.
    Rec off(8 + 12);
    off.u8(4, 0).u8(5, 9).u32(8, 0xFFFFFFFF).u16(16, 9);
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_SLOTLISTS, off));
    EXPECT_FALSE(set.m_Equip.GetSlotRecord(9)->IsUsed());
    EXPECT_EQ(1, host.Count("log 100"));
    EXPECT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_SLOTLISTS, Rec(5)));
    EXPECT_EQ(2, host.Count("log 100"));
}

TEST_F(MapUIHandlersTest, FlyNoteAndTheEquipmentModel) {
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_FLYNOTE,
                     Rec(20).u32(4, 11).u32(8, 12).u32(12, 13).u32(16, 30000)));
    const FlyNoteData& note = set.m_FlyNote;
    EXPECT_EQ((std::vector<uint32_t>{11, 12, 13}),
              (std::vector<uint32_t>{note.GetValue(0), note.GetValue(1), note.GetValue(2)}));
    EXPECT_TRUE(note.IsCoolingDown());
    EXPECT_EQ(30000u, note.GetCoolDownMs());
    EXPECT_EQ(1000u, note.GetCoolDownStart());
    EXPECT_TRUE(host.Has("refresh " + std::to_string(int(MapView::kFlyNote)) + " 1"));
    // No cool-down leaves the button's as it was; 0x42D9 ends it.
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_FLYNOTE, Rec(20).u32(4, 1)));
    EXPECT_TRUE(note.IsCoolingDown());
    ASSERT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_SERVERTIME, Rec(0)));
    EXPECT_FALSE(note.IsCoolingDown());
    EXPECT_EQ(0u, note.GetCoolDownMs());

    // The model shows the inspected player for modes 1 and 2, the own for
    // 3; the record goes on to the scene's table.
    const std::string model = "equip model ";
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, Rec(12).u32(4, 7).u32(8, 2)));
    EXPECT_EQ(2, ctx.equipViewMode);
    EXPECT_TRUE(host.Has(model + "2"));
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, Rec(12).u32(4, 8).u32(8, 3)));
    EXPECT_EQ(2, ctx.equipViewMode);
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, Rec(12).u32(4, 7).u32(8, 3)));
    EXPECT_EQ(1, ctx.equipViewMode);

    host.lines.clear();
    EXPECT_EQ(1, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_FLYNOTE, Rec(19)));
    EXPECT_EQ(0, Run(OwnPlayerHandlers(), PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, Rec(11)));
    EXPECT_EQ(2, host.Count("log 100"));
    EXPECT_EQ(1, ctx.equipViewMode);
}

// The initial record's effects on a table that knows effects 1001 to 1018.
class InitialEffectsTest : public MapUIHandlersTest {
protected:
    void WriteTables() override {
        std::vector<tablestest::Columns> statuses;
        for (int code = 1001; code <= 1018; ++code)
            statuses.push_back({std::to_string(code), "s", "s", "0", "0", "d"});
        WriteRows("SpecialStatusLib.csv", statuses);
    }
};

TEST_F(InitialEffectsTest, InitialRecordCarriesTheStatusEffects) {
    PlayerBuffs buffs;
    buffs.m_pStatus = &set.m_Status;
    ctx.buffs = &buffs;
    Rec r = Initial(255);
    r.u8(255, 3).u32(56, 5000);  // 1001 from its value above 1
    r.u8(256, 1).u32(60, 5000);  // 1002: a value of 1 is none
    r.u32(88, 7000);             // 1008
    r.u8(261, 4).u32(96, 2000);  // 1013
    r.u32(140, 6);               // 1018
    ApplyInitialEffects(ctx, PacketType::KELGP_G_TYPE_PLAYERINIT, r.data(), r.size());
    for (int effect : {1001, 1008, 1013, 1018})
        EXPECT_NE(nullptr, set.m_Status.Find(effect)) << effect;
    for (int effect : {1002, 1005, 1009, 1016})
        EXPECT_EQ(nullptr, set.m_Status.Find(effect)) << effect;

    // A record short of its fixed part is logged and applies nothing.
    set.m_Status.RemoveEffect(1001);
    Rec shortRecord(301);
    shortRecord.u8(255, 3).u32(56, 5000);
    ApplyInitialEffects(ctx, PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, shortRecord.data(), shortRecord.size());
    EXPECT_EQ(nullptr, set.m_Status.Find(1001));
    EXPECT_EQ(1, host.Count("log 100"));
}

}  // namespace
