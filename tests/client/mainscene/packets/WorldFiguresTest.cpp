// The map's players, NPCs, chat lines, titles and the action judge on the
// real resources and the test server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/mainscene/ActionJudge.h"
#include "client/mainscene/packets/ChatPackets.h"
#include "client/mainscene/packets/NpcPackets.h"
#include "client/mainscene/packets/PlayerPackets.h"
#include "client/mainscene/packets/TitleFightPackets.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/mainscene/ISceneDialogs.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/text/CWordFilter.h"
#include "client/world/GameMagic.h"
#include "client/world/PlayerMove.h"
#include "engine/actors/ekUnitObj.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "tools/magic/MagicWriter.h"
#include "tools/tabledata/TableWriter.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace {

using maintest::MainSceneFixture;

// Keeps what the handlers say, in order, with the channel first in the pair although the call has
// the text first. Nothing here empties the list, so a count in a test covers all that was said
// since it began.
class RecordingChat final : public IChatChannels {
public:
    void AddChannelMessage(const char* text, int channel) override { lines.push_back({channel, text}); }
    std::vector<std::pair<int, std::string>> lines;
};

// The tests enter a map with the own player on it and then call the packet handlers directly, past
// the pump, so neither the record's type nor the pump's hold plays a part. The lines the handlers
// say are collected in chat.
class WorldFiguresTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        // Set before the map is entered, so a line said during the entry already reaches the
        // recorder.
        g_pChatChannels = &chat;
        EnterMap();
    }
    void TearDown() override {
        // The global points at a member of this fixture, so it has to be cleared before the
        // fixture is destroyed; a later line would otherwise go to a dead object.
        g_pChatChannels = nullptr;
        MainSceneFixture::TearDown();
    }
    void Run(void (*handler)(clMainGameRender&, const unsigned char*, size_t), const testserver::Record& r) {
        handler(*scene, reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size());
    }
    // Looks for a part of a line, so a check need not repeat the whole logged text.
    bool Logged(const std::string& part) {
        for (const std::string& l : report().lines())
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    RecordingChat chat;
};

TEST_F(WorldFiguresTest, KnownPlayerKeepsItsPositionAndJumpsOfThreeHundredPixelsPlayNothing) {
    testserver::ShownPlayer ann0;
    ann0.id = 200001, ann0.x = 500, ann0.y = 400, ann0.name = "Ann";
    Run(NetEventCostarState, testserver::CostarRecord({ann0}));
    const int ann = Players().FindIndex(200001);
    ASSERT_GE(ann, 0);
    EXPECT_STREQ("Ann", Players().FindName(200001));
    ann0.x = ann0.y = 900;
    Run(NetEventCostarState, testserver::CostarRecord({ann0}));
    // The second record said 900, but a player already in the scene keeps the place he has; only
    // his first record set it.
    EXPECT_EQ(500.f, Players().GetActor(ann)->GetX());
    EXPECT_EQ(1, Players().GetCount() - 1);

    const int before = res->m_GameMagic.GetLiveCount();
    // From 500 to 800 is exactly 300 pixels, which still counts as a short jump: the actor is
    // moved and no magic is started. One pixel more starts it, as the test with the staged magics
    // shows.
    Run(NetEventPlayerJump, testserver::PlayerJumpRecord(200001, 800, 400));
    EXPECT_EQ(800.f, Players().GetActor(ann)->GetX());
    EXPECT_EQ(before, res->m_GameMagic.GetLiveCount());
}

TEST_F(WorldFiguresTest, NpcCountBeyondTheRecordKeepsTheEntriesBefore) {
    // The record claims three entries but holds one. The handler logs the shortage when the data
    // runs out and does not undo the NPC it has already made.
    Run(NetEventNpcState, testserver::NpcStateRecord({{7, 0, "Smith", {{300, 300}}}}, 3));
    EXPECT_TRUE(Logged("Not engouh data in packet:16544"));
    const int smith = Npcs().FindIndex(7);
    ASSERT_GE(smith, 0);
    EXPECT_EQ(kDefaultNpcNameColor, Npcs().GetRecord(smith)->m_nNameColor);
    // Shown again with one point: placed there.
    Run(NetEventNpcState, testserver::NpcStateRecord({{7, 0, "Smith", {{340, 320}}}}));
    // The index found after the first record is still good here, because a known NPC's record is
    // used again instead of a new one being made.
    EXPECT_EQ(340.f, Npcs().GetActor(smith)->GetX());
}

TEST_F(WorldFiguresTest, PetModelOutsideTheTableMakesNoCompanion) {
    const int other = AddPlayer(200002, 450, 404);
    // The model number is refused with a return of 0 and a logged line saying that pet 2000 failed
    // to initialise.
    EXPECT_EQ(0, scene->ShowPetActor(other, 2000, "Rex"));
    EXPECT_TRUE(Logged("宠物(2000)初始化失败"));
}

// Neither of the first two ids belongs to a player in the scene. 100100 speaks as GM100, while the
// next id, 100101, is no game master and gives the text for an unknown name, without the message
// itself.
TEST_F(WorldFiguresTest, SayLinesOfGameMastersStrangersAndUrlTags) {
    Run(NetEventSay, testserver::SayRecord(100100, "hi"));
    Run(NetEventSay, testserver::SayRecord(100101, "hi"));
    AddPlayer(200003, 450, 404, "Bob");
    Run(NetEventSay, testserver::SayRecord(200003, "see [URL]Eve[/URL]"));
    ASSERT_EQ(3u, chat.lines.size());
    EXPECT_EQ((std::pair<int, std::string>{0, "GM100:hi"}), chat.lines[0]);
    EXPECT_EQ(GAME_TEXT("STR_NAME_UNKNOW"), chat.lines[1].second);
    // In the channel line only the speaker's name may carry a working tag, so the opening tag
    // inside the message has its last letter changed. The bubble below shows the message as it was
    // sent and the name without a tag.
    EXPECT_EQ("[URL]Bob[/URL]:see [URl]Eve[/URL]", chat.lines[2].second);
    const auto& bubbles = res->m_ChatBubbles.GetBubbles();
    ASSERT_FALSE(bubbles.empty());
    EXPECT_EQ("Bob:see [URL]Eve[/URL]", bubbles.back().text);
    // The bubble's lower edge is what is fixed, 80 pixels above the player's y of 404, so a taller
    // bubble grows upwards.
    EXPECT_EQ(404 - 80, bubbles.back().y + bubbles.back().height);
}

TEST_F(WorldFiguresTest, ChannelNamesEndAtTheRecordAndNoticesFitTheirBuffer) {
    // L points past the record: dropped, nothing read beyond it.
    std::string r = "\x10\x00\x00\x00" "abc";
    NetEventChatChannel3(*scene, reinterpret_cast<const unsigned char*>(r.data()), r.size());
    EXPECT_TRUE(chat.lines.empty());
    // The size stops at an upper limit: asking for 5000 gives 1036, not a larger number.
    EXPECT_EQ(1036u, SystemNoticeSize(5000));
}

TEST_F(WorldFiguresTest, TitlesAreCutAndAnIndexPastTheListShowsNone) {
    std::string r(4, '\0');
    const uint32_t own = kOwnId;
    std::memcpy(&r[0], &own, 4);
    // The record is the player's id, a length byte and the text. All 30 letters are really there,
    // so the cut to 24 comes from the handler and not from a short record.
    r += char(30);
    r += std::string(30, 'T');
    Run(NetEventPlayerTitle, {PacketType::KELGP_G_TYPE_PLAYERTITLE, r});
    EXPECT_EQ(std::string(24, 'T'), Players().GetRecord(scene->GetOwnIndex())->m_szTitle);

    // Byte 7 is the chosen index into the titles, which are separated by line breaks. With two
    // titles listed, 9 leaves the title empty, while 2, set further down, gives the text for a
    // closed title.
    std::string list(6, '\0');
    list += char(1);
    list += char(9);
    list += "One\nTwo";
    list += '\0';
    Run(NetEventInitPlayerTitle, {PacketType::KELGP_G_TYPE_OWNTITLES, list});
    EXPECT_STREQ("", Players().GetRecord(scene->GetOwnIndex())->m_szTitle);
    list[7] = 2;
    Run(NetEventInitPlayerTitle, {PacketType::KELGP_G_TYPE_OWNTITLES, list});
    EXPECT_STREQ(GAME_TEXT("STR_CLOSETITLE"), Players().GetRecord(scene->GetOwnIndex())->m_szTitle);
}

TEST_F(WorldFiguresTest, JudgeCodesAndRange) {
    const int own = scene->GetOwnIndex();
    // The other player stands 200 pixels to the right of the own one on the same line, which the
    // range checks at the end rely on: a range of 200 includes him and 199 does not.
    const int other = AddPlayer(200004, 408 + 200, 404);
    Players().SetStateFlag(own, kStateCityFight | kStateRobbing, 1);
    Players().SetStateFlag(other, kStateCityFight | kStateEscort | kStateSuperEscort, 1);
    Players().SetFamilyId(own, 5);
    Players().SetFamilyId(other, 5);
    ActionJudge& judge = scene->GetJudge();
    EXPECT_EQ(0, judge.CanChallengePlayer(other));
    // Both checks write their reason into the same field, so it has to be read before the next
    // check replaces it.
    EXPECT_EQ(41, judge.m_nFailureCode);
    EXPECT_EQ(0, judge.CanRobDart(other));
    EXPECT_EQ(40, judge.m_nFailureCode);
    // A code can have an empty text or no text at all: 9 gives an empty string, 50 a null pointer,
    // so a caller has to test the pointer before using it.
    EXPECT_STREQ("", ActionJudge::GetFailureText(9));
    EXPECT_EQ(nullptr, ActionJudge::GetFailureText(50));
    EXPECT_TRUE(IsObjectInRange(*scene, kOwnId, 200004, 200));
    EXPECT_FALSE(IsObjectInRange(*scene, kOwnId, 200004, 199));
}

TEST_F(WorldFiguresTest, ANewEscortModeRemovesTheOldCartFirst) {
    const int other = AddPlayer(200005, 450, 404);
    // The cart is an NPC with its owner's id, and the player's record keeps its index. Both are
    // set by hand here, to give SetEscortMode an old cart to remove.
    const int cart = AddNpc(200005, 450, 404);
    Players().SetDartNpcIndex(other, cart);
    const int npcs = Npcs().GetCount();
    scene->SetEscortMode(other, 1);  // the sample has no cart unit: no new cart either
    EXPECT_EQ(npcs - 1, Npcs().GetCount());
    EXPECT_EQ(nullptr, Npcs().GetRecord(cart));
}

TEST_F(WorldFiguresTest, CloseOnLeaveInShopModeWithTheShopHiddenDoesNothing) {
    scene->GetTalkState().m_nMode = NpcTalkState::kShop;
    scene->GetTalkState().CloseOnLeave();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(chat.lines.empty());
    // No request is sent and no line is said, yet the talk mode still falls back from kShop to
    // kNone.
    EXPECT_EQ(NpcTalkState::kNone, scene->GetTalkState().m_nMode);
}

// A folder with the magics the handlers play (three stages each), units
// up to the escort carts (ids run from 0 without gaps) and NPC 7's row
// with its texts hidden.
class RichWorldTest : public WorldFiguresTest {
protected:
    // Only writes files into the test's folder, so it has to run before the resources read them.
    void BeforeResources() override {
        magicdata::Project project;
        magicdata::Source source;
        source.name = "magic\\Sample\\spark.mgff";
        source.rate = 10;
        project.sources.push_back(source);
        for (magicdata::Track& track : project.tracks) track.keys.push_back(magicdata::Key());
        dir().write("magic/Staged.ekm", magicdata::WriteProject(project));
        std::string index = magicdata::IndexRecord(1, "Sample", "Sample");
        // All these ids share one staged magic, so a test can tell the effects apart only by their
        // key, not by what they play.
        for (int id : {46, 47, 49, 200, 388, 389}) index += magicdata::IndexRecord(id, "Staged", "Staged");
        dir().write("ResLib/Magic.ini", index);
        std::vector<std::string> names(unitdata::kActions);
        names[0] = "npc1";
        std::string units;
        // The units differ only in their id; each has a name for action 0 and empty names for the
        // rest.
        for (int id = 0; id <= 1522; ++id) units += unitdata::UnitIndexRecord(id, names);
        dir().write("NPC/UnitIndex.ini", units);
        // The row starts with the NPC's id, 7, and the direction, 6, that the map's record later
        // gives to his figure.
        tabledata::WriteTable(dir().path(), "NPCDirection.csv",
                              tabledata::Row({"7", "6", "1", "-1", "1", "Smith", "Guard", "0", "1", "100", "100", "0",
                                              "0", "0", "0"}));
    }
};

// Notes which notice arrived by its packet type and ignores the bytes. FindEntry knows a single
// battle, 33 unless a test changes it, and answers -1 for others, which lets a test choose between
// a shown and an unknown battle.
class RecordingPanel final : public ICityFightPanel {
public:
    void OnNotice42E0(const unsigned char*, size_t) override {
        notices.push_back(PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0);
    }
    void OnNotice42E1(const unsigned char*, size_t) override {
        notices.push_back(PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE1);
    }
    void OnNotice42E2(const unsigned char*, size_t) override {
        notices.push_back(PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE);
    }
    void OnNotice42E3(const unsigned char*, size_t) override {
        notices.push_back(PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART);
    }
    int FindEntry(int32_t battleId) override { return battleId == known ? 1 : -1; }
    void RemoveEntry(int32_t battleId, int kind) override { removed.push_back({battleId, kind}); }
    std::vector<int> notices;
    std::vector<std::pair<int, int>> removed;
    int32_t known = 33;
};

// Gives the four bytes as they lie in memory. The explicit length matters, since small numbers
// contain zero bytes that would otherwise end the string.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

TEST_F(RichWorldTest, AJumpPastThreeHundredPixelsPlaysTheJumpMagicAndHoldsTheOwnFollowUpdate) {
    const int ann = AddPlayer(200001, 500, 400);
    GameMagic& magic = res->m_GameMagic;
    const int before = magic.GetLiveCount();
    // From 500 to 801 is 301 pixels, one more than the longest jump that plays nothing.
    Run(NetEventPlayerJump, testserver::PlayerJumpRecord(200001, 801, 400));
    EXPECT_EQ(before + 1, magic.GetLiveCount());
    EXPECT_EQ(801.f, Players().GetActor(ann)->GetX());  // the actor is there at once

    PlayerMove& move = scene->GetPlayerMove();
    // Switched on first, so that the 0 after the jump is known to come from the handler.
    move.SetFollowUpdate(1);
    Run(NetEventPlayerJump, testserver::PlayerJumpRecord(kOwnId, kStartX + 400, kStartY));
    EXPECT_EQ(0, move.IsFollowUpdateEnabled());
    // Held while the cast and flight play; the hit stage's callback frees it.
    EXPECT_TRUE(FramesUntil([&] { return move.IsFollowUpdateEnabled() != 0; }));
    EXPECT_EQ(float(kStartX + 400), Own()->GetX());
}

TEST_F(WorldFiguresTest, MarkCodesSixToEightForTheOwnPlayerAndAnother) {
    const int other = AddPlayer(200002, 450, 404);
    const int own = scene->GetOwnIndex();
    RecordingPanel panel;
    scene->SetCityFightPanel(&panel);
    auto marks = [&](uint32_t id, uint16_t code) {
        // Builds a record with one entry: four zero bytes, the count, the player's id, the
        // two-byte code and two bytes of filling, 16 bytes in all.
        std::string r = std::string(4, '\0') + char(1) + std::string(3, '\0') + U32(id);
        r += std::string(reinterpret_cast<const char*>(&code), 2) + std::string(2, '\0');
        Run(NetEventPlayerMarks, {PacketType::KELGP_G_TYPE_PLAYERMARKS, r});
    };
    // The rows run in this order on the same two players, so a code that clears a flag finds it
    // set by an earlier row. The last column is the running total of panel removals, not the
    // number for that row.
    const struct {
        uint32_t id;
        uint16_t code;
        int index;
        uint32_t flag;
        bool set;
        size_t removals;
    } cases[] = {
        {200002, 7, other, kStateSecondMark, true, 0},  {200002, 8, other, kStateSecondMark, false, 0},
        {kOwnId, 7, own, kStateSecondMark, false, 0},   {kOwnId, 5, own, kStateCityFight, true, 0},
        {200002, 5, other, kStateCityFight, true, 0},   {200002, 6, other, kStateCityFight, false, 0},
        {kOwnId, 6, own, kStateCityFight, false, 1},
    };
    for (const auto& c : cases) {
        marks(c.id, c.code);
        SCOPED_TRACE(testing::Message() << c.id << " code " << c.code);
        EXPECT_EQ(c.set, (*Players().GetStateFlags(c.index) & c.flag) != 0);
        EXPECT_EQ(c.removals, panel.removed.size());
    }
    ASSERT_EQ(1u, panel.removed.size());
    EXPECT_EQ((std::pair<int, int>{-1, 3}), panel.removed[0]);
    // Code 8 for the own player leaves the mark set by someone else alone.
    Players().SetStateFlag(own, kStateSecondMark, 1);
    marks(kOwnId, 8);
    EXPECT_NE(0u, *Players().GetStateFlags(own) & kStateSecondMark);
    // The panel is a local object, so the scene must let go of it before the test returns.
    scene->SetCityFightPanel(nullptr);
}

TEST_F(RichWorldTest, GroundEffectsByKindAndItem) {
    const struct {
        uint8_t kind;
        uint32_t item;
        int played;
    } cases[] = {{3, 1, 1}, {3, 30051, 0}, {3, 30052, 0}, {2, 1, 1}, {4, 1, 0}};
    for (const auto& c : cases) {
        std::string r = std::string(4, '\0') + char(c.kind) + std::string(3, '\0') + U32(300) + U32(320) + U32(c.item);
        // Counted anew for each row, because the effects of earlier rows may still be live. The
        // item matters within a kind: for kind 3, item 1 plays while 30051 and 30052 stay silent.
        const int before = res->m_GameMagic.GetLiveCount();
        Run(NetEventGroundEffect, {PacketType::KELGP_G_TYPE_GROUNDEFFECT, r});
        EXPECT_EQ(before + c.played, res->m_GameMagic.GetLiveCount()) << int(c.kind) << " " << c.item;
    }
}

TEST_F(RichWorldTest, HiddenTextsHideTheNameAndClearTheTitleButKeepTheCachedFamily) {
    // The owner is put into the cache before the NPC appears, so his family 9 comes from there and
    // no query has to be sent.
    scene->m_CityOwners[scene->m_nCurrentMapId] = {scene->m_nCurrentMapId, 9, "Oaks"};
    Run(NetEventNpcState, testserver::NpcStateRecord({{7, 0, "Smith", {{300, 300}}}}));
    const SGameNpcRecord* smith = Npcs().GetRecord(Npcs().FindIndex(7));
    ASSERT_NE(nullptr, smith);
    EXPECT_EQ(0, smith->m_bShowName);
    EXPECT_STREQ("", smith->m_szTitle);
    EXPECT_EQ(9, smith->m_nFamilyId);
    EXPECT_TRUE(Requests().empty());  // the cache knew the map
}

// The map's record faces the NPC as its row says and asks for the map's
// owner; the battle's copy faces it 4 and sends nothing.
TEST_F(RichWorldTest, TheBattlesCopyOfTheNpcRecordFacesFourAndAsksNoOwner) {
    Run(NetEventNpcStateInBattle, testserver::NpcStateRecord({{7, 0, "Smith", {{300, 300}}}}));
    const ekUnitObj* smith = Npcs().GetActor(Npcs().FindIndex(7));
    ASSERT_NE(nullptr, smith);
    EXPECT_EQ(4, smith->GetDirection());
    EXPECT_TRUE(Requests().empty());
    // Without this the next record would find NPC 7 already in the scene instead of making his
    // figure again with the row's direction.
    Npcs().RemoveWithDrawEntry(Npcs().FindIndex(7));

    Run(NetEventNpcState, testserver::NpcStateRecord({{7, 0, "Smith", {{300, 300}}}}));
    ASSERT_NE(nullptr, Npcs().GetActor(Npcs().FindIndex(7)));
    EXPECT_EQ(6, Npcs().GetActor(Npcs().FindIndex(7))->GetDirection());
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_QUERYCITYOWNER, sent[0].type);
}

TEST_F(WorldFiguresTest, AnUnknownMapsOwnerIsAskedOnce) {
    // An unknown map gives family -1 at once and sends the map's number as the query; the caller
    // does not wait. The second lookup comes after the cache is filled and sends nothing.
    // Requests() also empties its list, so the first query is not seen again at the end.
    EXPECT_EQ(-1, scene->LookupCityOwner(77).familyId);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_QUERYCITYOWNER, sent[0].type);
    EXPECT_EQ(U32(77), sent[0].bytes);
    scene->m_CityOwners[77] = {77, 4, "Elms"};
    EXPECT_EQ(4, scene->LookupCityOwner(77).familyId);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(WorldFiguresTest, ACompanionWithoutAPathStandsUpToThreeHundredPixelsAndJumpsBeyond) {
    for (const int distance : {200, 301}) {
        const int pet = AddNpc(900000 + distance, 408 + float(distance), 404, GameNpc::kKindCompanion);
        ekUnitObj* actor = Npcs().GetActor(pet);
        // The distance is passed squared: 200 gives 40000, below the 90000 of three hundred
        // pixels, and 301 gives 90601, above it. With no path list the companion cannot walk, so
        // it either stays or is put at the owner's 408.
        scene->FollowOwner(408, 404, actor, int64_t(distance) * distance, nullptr);
        EXPECT_EQ(distance > 300 ? 408.f : 408.f + float(distance), actor->GetX()) << distance;
        EXPECT_EQ(0, actor->GetAction());
    }
}

// The owner beside the map's blocked border: a target picked in the border
// has no path, and the companion's path leads to the owner himself instead.
TEST_F(WorldFiguresTest, ACompanionWithNoPathToItsTargetWalksToTheOwner) {
    const int ownerX = 20, ownerY = 404;
    unsigned seed = 1;
    for (;; ++seed) {
        std::srand(seed);
        // The sequence for a seed depends on the library, so a fitting seed is searched for. The
        // first draw must be above 62: 63 gives 20 + 50 - 63 = 7, left of 8 and so inside the
        // border.
        if (ownerX + 50 - std::rand() % 100 < 8)
            break;
    }
    const int pet = AddNpc(900400, 120, float(ownerY), GameNpc::kKindCompanion);
    ekUnitObj* actor = Npcs().GetActor(pet);
    tPathList* path = Npcs().GetPathList(pet);
    ASSERT_NE(nullptr, path);
    // Seeded again right before the call, so that FollowOwner draws the same first number the
    // search found, whatever was drawn while the NPC was made.
    std::srand(seed);
    scene->FollowOwner(ownerX, ownerY, actor, 100 * 100, path);
    int ex = 0, ey = 0;
    ASSERT_TRUE(PlayerMove::GetPathEnd(path, &ex, &ey));
    EXPECT_NEAR(ownerX, ex, 16);
    EXPECT_NEAR(ownerY, ey, 8);
    EXPECT_EQ(120.f, actor->GetX()) << "no jump";
}

// The map UI's item-use and level-up effects play on the player they name,
// when he is in the scene.
TEST_F(RichWorldTest, TheMapUIsEffectsPlayOnThePlayerTheyName) {
    clMapUIMgr manager;
    manager.BindScenePlayers(&Players());
    MapUIHost host(&manager);
    const int other = AddPlayer(200008, 450, 404);
    for (int effect : {388, 389, 49}) {
        SCOPED_TRACE(effect);
        host.PlayMagic(200008, effect);
        const SGamePlayerRecord* r = Players().GetRecord(other);
        ASSERT_GE(r->m_nEffectIndex, 0);
        // The player's record keeps the slot of the effect playing on him, and the slot's key
        // shows that it is the one asked for.
        EXPECT_EQ(effect, res->m_GameMagic.GetSlot(r->m_nEffectIndex)->key);
    }
    const int playing = res->m_GameMagic.GetSlotCount();
    host.PlayMagic(300000, 49);
    EXPECT_EQ(playing, res->m_GameMagic.GetSlotCount()) << "nobody of that id: nothing";
}

TEST_F(RichWorldTest, EscortCartsCarryTheirOwnersIdAndReplaceTheOldOne) {
    const int other = AddPlayer(200005, 450, 404);
    ASSERT_EQ(1, scene->SetEscortMode(other, 1));
    const int first = Players().GetDartNpcIndex(other);
    EXPECT_EQ(200005, Npcs().GetId(first));
    const int npcs = Npcs().GetCount();
    ASSERT_EQ(1, scene->SetEscortMode(other, 2));
    EXPECT_EQ(npcs, Npcs().GetCount());
    // The index is read again, because the first cart was removed and the new one need not have
    // the same place. The equal NPC count shows that one went and one came.
    EXPECT_EQ(200005, Npcs().GetId(Players().GetDartNpcIndex(other)));
    EXPECT_NE(0u, *Players().GetStateFlags(other) & kStateSuperEscort);
}

TEST_F(WorldFiguresTest, TeamChatBubblesOnlyOverMembersOfTheOwnTeam) {
    AddPlayer(200006, 450, 404, "Mate");
    AddPlayer(200007, 460, 404, "Stranger");
    STeamMember mate;
    mate.m_nPlayerId = 200006;
    res->m_DataSet.m_Team.m_Members.push_back(mate);
    const size_t bubbles = res->m_ChatBubbles.GetBubbles().size();
    for (uint32_t id : {200007u, 200006u}) {
        // The say record's bytes serve for the team chat as well, since both handlers read the
        // speaker's id and the text from the same layout.
        testserver::Record r = testserver::SayRecord(id, "go");
        Run(NetEventTeamChat, {PacketType::KELGP_G_TYPE_TEAMCHAT, r.bytes});
    }
    ASSERT_EQ(2u, chat.lines.size());
    EXPECT_EQ((std::pair<int, std::string>{1, "[URL]Stranger[/URL]:go"}), chat.lines[0]);
    // Both lines reach channel 1, but only the one from the listed member adds a bubble, so the
    // count rises by one and not by two.
    ASSERT_EQ(bubbles + 1, res->m_ChatBubbles.GetBubbles().size());
    EXPECT_EQ("Mate:go", res->m_ChatBubbles.GetBubbles().back().text);
    res->m_DataSet.m_Team.m_Members.clear();
}

TEST_F(WorldFiguresTest, MaskWordsAlreadyListedAreNotAddedAgain) {
    CWordFilter& filter = GetWordFilter();
    const size_t before = filter.MaskList().size();
    // Three words, each ended by a zero, and one more zero give 16 bytes; the length is spelled
    // out because of those zeros. zqxa appears twice and the whole list is sent twice, yet only
    // two words are added. Removing them leaves the shared filter as it was.
    const std::string words("zqxa\0zqxb\0zqxa\0\0", 16);
    Run(NetEventAddMaskWords, {PacketType::KELGP_G_TYPE_ADDMASKWORDS, words});
    Run(NetEventAddMaskWords, {PacketType::KELGP_G_TYPE_ADDMASKWORDS, words});
    EXPECT_EQ(before + 2, filter.MaskList().size());
    Run(NetEventRemoveMaskWords, {PacketType::KELGP_G_TYPE_REMOVEMASKWORDS, words});
    EXPECT_EQ(before, filter.MaskList().size());
}

TEST_F(WorldFiguresTest, FightNotices) {
    RecordingPanel panel;
    scene->SetCityFightPanel(&panel);
    Players().SetFamilyId(scene->GetOwnIndex(), 5);

    // The own family listed twice: the panel hears it twice.
    std::string e0 = std::string(12, '\0') + char(3) + std::string(3, '\0') + U32(5) + U32(6) + U32(5);
    Run(NetEventCityFightNotice0, {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, e0});
    EXPECT_EQ((std::vector<int>{PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0}),
              panel.notices);

    // A battle the panel shows: no notice, the panel still updates.
    Run(NetEventFightStartNotice, {PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, U32(33)});
    EXPECT_TRUE(chat.lines.empty());
    Run(NetEventFightStartNotice, {PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, U32(34)});
    EXPECT_EQ(1u, chat.lines.size());
    EXPECT_EQ(PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, panel.notices.back());
    // Two notices from the family list and one from each of the two battle starts, so battle 33
    // reached the panel although nothing was said in the chat.
    EXPECT_EQ(4u, panel.notices.size());

    // Two minutes and five seconds.
    std::string e3 = U32(1) + U32(0) + U32(125000) + U32(5) + char(1) + "Oaks" + '\0';
    Run(NetEventFamilyFightStart, {PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, e3});
    EXPECT_EQ(PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, panel.notices.back());
    const std::string time = std::string(GAME_TEXT("STR_FAMILY_FIGHT_TIP2")) + "#00FF0C#2" +
                             GAME_TEXT("STR_FAMILY_FIGHT_TIP3") + "#00FF0C#5" + GAME_TEXT("STR_FAMILY_FIGHT_TIP4");
    ASSERT_EQ(2u, chat.lines.size());
    EXPECT_NE(std::string::npos, chat.lines[1].second.find(time)) << chat.lines[1].second;

    // A silent result for the current map: cache and emblems change, nothing is said.
    const int guard = AddNpc(8, 300, 300);
    const int plain = AddNpc(9, 320, 300);
    // The title is what separates the two NPCs: the one with a title takes the new owner's family
    // 12, the one without keeps -1.
    Npcs().SetTitleText(guard, "Guard");
    const int map = scene->m_nCurrentMapId;
    Run(NetEventFightResult,
        {PacketType::KELGP_G_TYPE_FIGHTRESULT, U32(uint32_t(map)) + U32(12) + char(1) + "Elms" + '\0'});
    EXPECT_EQ(12, scene->m_CityOwners[map].familyId);
    EXPECT_EQ("Elms", scene->m_CityOwners[map].familyName);
    EXPECT_EQ(12, Npcs().GetRecord(guard)->m_nFamilyId);
    EXPECT_EQ(-1, Npcs().GetRecord(plain)->m_nFamilyId);
    // Another map: only the cache.
    Run(NetEventFightResult,
        {PacketType::KELGP_G_TYPE_FIGHTRESULT, U32(uint32_t(map + 1)) + U32(13) + char(1) + "Ash" + '\0'});
    EXPECT_EQ(13, scene->m_CityOwners[map + 1].familyId);
    EXPECT_EQ(12, Npcs().GetRecord(guard)->m_nFamilyId);
    // Still the two lines from the battle start and the family fight, so neither of the results
    // was announced.
    EXPECT_EQ(2u, chat.lines.size());
    scene->SetCityFightPanel(nullptr);
}

}  // namespace
