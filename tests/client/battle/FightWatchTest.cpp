// Watching a battle: the snapshot lays it out for a spectator, a refusal
// counts only for the watched battle, walking 300 pixels away ends the
// watch (a fighter never leaves that way), and the other spectators come
// and go in the lists with their chat lines.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/FightResults.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/ui/WatcherLists.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekScreenFx.h"
#include "tests/client/battle/FightSceneFixture.h"
#include "tests/client/data/TooltipFixture.h"
#include "tests/client/battle/WatchingFightUI.h"
#include "tools/testserver/WatchScript.h"
#include "ui/controls/wsButton.h"

namespace {

using testserver::RoundFighter;

// Keeps each line as channel and text, the reverse of the call's order, and copies the text so
// that it can be compared after the call.
class RecordingChat final : public IChatChannels {
public:
    void AddChannelMessage(const char* text, int channel) override { lines.push_back({channel, text}); }
    std::vector<std::pair<int, std::string>> lines;
};

using WatchingUI = fighttest::WatchingFightUI;

constexpr uint32_t kAnnId = 500;
// Where the own character stands on the map. The distances in the walking test are measured from
// here.
constexpr int kSpotX = 400, kSpotY = 300;

// Feeds the scene the server's watch records by hand and reads the outcome from the slots, the
// spectator lists, the chat lines and the posted steps. Ann is the one other player the map knows,
// which separates spectators with a name from those without.
class FightWatchTest : public fighttest::FightSceneFixture {
protected:
    void SetUp() override {
        FightSceneFixture::SetUp();
        // Each text reads as its own key, so the chat lines can be compared with names such as
        // STR_WATCH_FULL.
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts());
        scene->SetFightUI(&watching);
        ASSERT_EQ(1, scene->Init(&tasks, SceneContext{&mgr(), &resources, &client}));
        g_pChatChannels = &chat;
        players.GetActor(players.GetOwnIndex())->SetPosition(float(kSpotX), float(kSpotY));
        ekPlayerObj* ann = new ekPlayerObj();
        ASSERT_EQ(1, ann->Initialize(0, &models[1]));
        ASSERT_GE(players.AddPlayer("Ann", kAnnId, 0, ann), 0);
    }
    // The chat is a member of this fixture, so the global pointer must not outlive it. Leaving a
    // watch starts a fade in state shared by all tests, which is therefore reset.
    void TearDown() override {
        g_pChatChannels = nullptr;
        ekScreenFx::State().fadeType = kFadeNone;
        FightSceneFixture::TearDown();
    }
    int Dispatch(const testserver::Record& r) {
        return scene->DispatchPacket(r.type, reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size(),
                                     0);
    }
    // A count given here replaces the announced number of fighters without changing the entries,
    // which lets a test announce more than the record holds.
    void Snapshot(const std::vector<RoundFighter>& fighters = testserver::WatchSettings::DefaultFighters(),
                  const std::vector<testserver::RoundPoint>& points = {}, int count = -1) {
        Dispatch(testserver::WatchSnapshotRecord(fighters, points, count));
    }
    // The game-step switches posted so far.
    int StepPosts() {
        // The posted events are not cleared between the steps of a test, so the tests compare a
        // running total: a number that stays the same means that nothing was posted since.
        int n = 0;
        for (const auto& e : tasks.logic.posted)
            n += e.eventClass == kEventGameStep && e.code == kGameStepSwitch && e.param == kStepMain;
        return n;
    }
    WatcherLists& Lists() { return watching.lists; }
    // The lists exist as two windows, one with names and one without, and both buttons have to be
    // enabled for true.
    bool CancelEnabled() {
        return Lists().m_pNormal->m_pCancelButton->m_bEnabled && Lists().m_pNoName->m_pCancelButton->m_bEnabled;
    }

    WatchingUI watching;
    RecordingChat chat;
    // Never connected: what it is asked to send is logged.
    CKelGameClient client{64, 5, 4096, 4096};
};

TEST_F(FightWatchTest, TheSnapshotLaysTheBattleOutForASpectator) {
    EXPECT_EQ(static_cast<IWatcherHost*>(scene.get()), Lists().m_pHost);
    // Window, buttons and guard are first put into the opposite of what is expected, so each check
    // below shows a change made by the snapshot.
    mgr().ShowWindow(Lists().m_pNormal, 0);
    Lists().EnableCancelButtons(0);
    scene->SetSetupGuard(1);

    RoundFighter lying;
    lying.kind = 0;
    lying.pos = 3;
    lying.hp = 0;
    lying.npcId = int32_t(0xFFFFFFFF);
    lying.name = "ally";
    RoundFighter dead;
    dead.kind = 1;
    dead.npcId = 1;
    dead.pos = 7;
    dead.hp = 0;
    RoundFighter pet = dead;
    pet.kind = 2;
    pet.pos = 12;
    pet.hp = 40;
    pet.attrFirst = 0;
    // The entry claims points up to 200 while the record has one. The range is cut to what is
    // there, which leaves the single attribute with key 8.
    pet.attrEnd = 200;  // past the points
    RoundFighter astray = dead;
    // Outside the twenty places: the entry is logged and skipped, and the others are still laid
    // out.
    astray.pos = 30;
    // Announces 9 fighters with 4 in the record. Reading stops at the fourth, and the difference
    // is logged.
    Snapshot({lying, dead, pet, astray}, {{8, 9, 10}}, 9);

    EXPECT_EQ(0, scene->GetSetupGuard());
    EXPECT_EQ(kNoFightPos, scene->GetOwnFightPosition());
    EXPECT_FALSE(scene->GetMirror().Mirrored());
    EXPECT_TRUE(log.has("NetEventWatchSnapshot(): 9 fighters announced, 4 in the record"));
    EXPECT_TRUE(log.has("NetEventWatchSnapshot(): Error Fight Pos Detected! Pos = 30"));
    // A fallen player lies down with the entry's index as id; a fallen NPC
    // leaves its slot empty.
    EXPECT_EQ(FighterSlot::kKindPlayer, Slot(3).m_nKind);
    EXPECT_EQ(0, Slot(3).m_nId);
    EXPECT_EQ(9, Slot(3).m_pPlayer->GetAction());
    EXPECT_FALSE(Slot(7).HasActor());
    EXPECT_EQ(-1, Slot(7).m_nDrawEntry);
    EXPECT_TRUE(Slot(12).HasActor());
    ASSERT_EQ(1, std::distance(Slot(12).m_Attributes.begin(), Slot(12).m_Attributes.end()));
    EXPECT_EQ(8u, Slot(12).m_Attributes.front().key);

    EXPECT_TRUE(Lists().m_pNormal->IsVisible());
    EXPECT_TRUE(CancelEnabled());
    EXPECT_EQ(1, watching.disabled) << "every command off";

    // A record without its head changes nothing.
    scene->SetSetupGuard(1);
    // Five bytes are too few for the head. The guard, which a good snapshot clears, stays at 1 and
    // so shows that the record was dropped.
    Dispatch({PacketType::KELGP_G_TYPE_WATCHSNAPSHOT, std::string(5, '\0')});
    EXPECT_EQ(1, scene->GetSetupGuard());
}

// The battle number is compared before the reason. A refusal for the watched battle ends the watch
// whatever its reason; the reason only picks the chat line, where 3 stays silent and 10, which has
// no text of its own, gets the general one.
TEST_F(FightWatchTest, ARefusalCountsOnlyForTheWatchedBattle) {
    scene->SetWatchedBattle(5);
    const struct {
        uint32_t battle;
        uint8_t reason;
        bool back;
        const char* line;  // on channel 7; null: none
    } cases[] = {
        {6, 1, false, nullptr},
        {5, 3, true, nullptr},
        {5, 1, true, "STR_CANNOT_FIND_BATTLE"},
        {5, 2, true, "STR_WATCH_FULL"},
        {5, 10, true, "STR_UNKNOWN_REASON_DENY_WATCH"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, or the result of the one before would pass for this one's.
        scene->SetResultReceived(0);
        chat.lines.clear();
        // A refusal for another battle also counts as handled and returns 1.
        EXPECT_EQ(1, Dispatch(testserver::WatchRefusedRecord(c.battle, c.reason)));
        EXPECT_EQ(c.back ? 1 : 0, scene->GetResultReceived()) << int(c.reason);
        if (c.back) {
            EXPECT_EQ(FightResults::kKindWatchRefused, scene->GetResultKind());
        }
        if (c.line)
            EXPECT_EQ((std::vector<std::pair<int, std::string>>{{7, c.line}}), chat.lines) << int(c.reason);
        else
            EXPECT_TRUE(chat.lines.empty()) << int(c.reason);
    }
    scene->SetResultReceived(0);
    // Not watching is -1, which has the same bits as battle 0xFFFFFFFF in the record. A plain
    // comparison would match, so the scene has to rule this value out.
    scene->SetWatchedBattle(-1);
    Dispatch(testserver::WatchRefusedRecord(0xFFFFFFFF, 1));
    EXPECT_EQ(0, scene->GetResultReceived()) << "not watching: no battle matches";
}

// The distance is a straight line and the limit itself already counts: 180 and 239 give 299.2 and
// stay, while 180 and 240 give exactly 300 and leave.
TEST_F(FightWatchTest, WalkingThreeHundredPixelsAwayEndsTheWatch) {
    Snapshot();
    scene->CheckWatcherDistance(kSpotX + 299, kSpotY);
    scene->CheckWatcherDistance(kSpotX - 180, kSpotY + 239);  // 299.2 away
    EXPECT_EQ(0, StepPosts());
    scene->SetSetupGuard(1);
    // Far enough to leave, so only the guard can hold the watch here.
    scene->CheckWatcherDistance(kSpotX, kSpotY + 300);
    EXPECT_EQ(0, StepPosts()) << "not while a battle of one's own is being set up";
    scene->SetSetupGuard(0);
    scene->CheckWatcherDistance(kSpotX - 180, kSpotY + 240);
    EXPECT_EQ(1, StepPosts());
    EXPECT_TRUE(log.has("发送数据包(类型= 386)")) << "the stop request";
    EXPECT_EQ(1, client.m_bHoldPackets);
    EXPECT_EQ(kFadeIn, ekScreenFx::State().fadeType);
    EXPECT_EQ(0, scene->GetSetupGuard());
    // The watch ended with the step before, so a larger distance posts nothing more.
    scene->CheckWatcherDistance(kSpotX + 900, kSpotY);
    EXPECT_EQ(1, StepPosts()) << "left once";

    // The stop button of the lists leaves through the scene.
    Snapshot();
    // Goes from the lists back to the scene through their host pointer, and posts the same step as
    // walking away.
    Lists().LeaveWatch();
    EXPECT_EQ(2, StepPosts());

    // A fighter never leaves by distance, even after having watched.
    Snapshot();
    // Being set up as a fighter ends the spectator's state, so the total stays at 2 even 900
    // pixels away.
    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7)}));
    scene->CheckWatcherDistance(kSpotX + 900, kSpotY);
    EXPECT_EQ(2, StepPosts());
}

TEST_F(FightWatchTest, SpectatorsComeAndGoWithTheirLines) {
    Snapshot();
    // The list stops at the record.
    Dispatch(testserver::WatcherListRecord({601, 602}, 3));
    EXPECT_EQ((std::vector<uint32_t>{601, 602}), Lists().m_Data.m_Ids);
    EXPECT_TRUE(log.has("NetEventWatcherList(): 3 spectators announced, 2 in the record"));

    Dispatch(testserver::WatcherJoinedRecord(kAnnId));
    // The map has no player 700. The id still joins the list, shown under a general text in place
    // of a name.
    Dispatch(testserver::WatcherJoinedRecord(700));
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{5, "Ann STR_ENTER_WATCH"}}), chat.lines)
        << "a spectator the map does not hold comes without a line";
    EXPECT_EQ((std::vector<uint32_t>{601, 602, kAnnId, 700}), Lists().m_Data.m_Ids);
    EXPECT_EQ("Ann", Lists().m_pNormal->m_pNameList->m_vecItems[2]);
    EXPECT_EQ("STR_FAR_PLAYER", Lists().m_pNormal->m_pNameList->m_vecItems[3]);
    Dispatch(testserver::WatcherLeftRecord(kAnnId));
    EXPECT_EQ((std::pair<int, std::string>{5, "Ann STR_EXIT_WATCH"}), chat.lines.back());
    EXPECT_EQ((std::vector<uint32_t>{601, 602, 700}), Lists().m_Data.m_Ids);

    // Guarded while a battle is being set up.
    scene->SetSetupGuard(1);
    // Ignored while the guard is set: the list keeps 601, 602 and 700.
    Dispatch(testserver::WatcherJoinedRecord(800));
    EXPECT_EQ(3, Lists().m_Data.Count());

    // A fighter sees who watches but cannot stop watching.
    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7)}));
    // Hidden first, so that its being visible afterwards is the work of the joining spectator.
    mgr().ShowWindow(Lists().m_pNormal, 0);
    Dispatch(testserver::WatcherJoinedRecord(801));
    EXPECT_FALSE(CancelEnabled());
    EXPECT_TRUE(Lists().m_pNormal->IsVisible());

    // Without the lists (the fight UI has none yet) only the lines come.
    scene->SetFightUI(nullptr);
    // With no fight UI, the list, the snapshot and the leaving must all manage without the
    // windows. The two lines counted below are Ann's coming and going.
    chat.lines.clear();
    Dispatch(testserver::WatcherListRecord({kAnnId}));
    Dispatch(testserver::WatcherJoinedRecord(kAnnId));
    Dispatch(testserver::WatcherLeftRecord(kAnnId));
    Snapshot();
    scene->LeaveWatch();
    EXPECT_EQ(2u, chat.lines.size());
    scene->SetFightUI(&watching);
}

}  // namespace
