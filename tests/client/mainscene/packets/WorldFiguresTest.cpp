// The map's players, NPCs, chat lines, titles and the action judge on the
// real resources and the test server.
#include <gtest/gtest.h>

#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/mainscene/ActionJudge.h"
#include "client/mainscene/packets/ChatPackets.h"
#include "client/mainscene/packets/NpcPackets.h"
#include "client/mainscene/packets/PlayerPackets.h"
#include "client/mainscene/packets/TitleFightPackets.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/text/GameString.h"
#include "tests/client/mainscene/MainSceneFixture.h"

namespace {

using maintest::MainSceneFixture;

class RecordingChat final : public IChatChannels {
public:
    void AddChannelMessage(const char* text, int channel) override { lines.push_back({channel, text}); }
    std::vector<std::pair<int, std::string>> lines;
};

class WorldFiguresTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        g_pChatChannels = &chat;
        EnterMap();
    }
    void TearDown() override {
        g_pChatChannels = nullptr;
        MainSceneFixture::TearDown();
    }
    void Run(void (*handler)(clMainGameRender&, const unsigned char*, size_t), const testserver::Record& r) {
        handler(*scene, reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size());
    }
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
    EXPECT_EQ(500.f, Players().GetActor(ann)->GetX());
    EXPECT_EQ(1, Players().GetCount() - 1);

    const int before = res->m_GameMagic.GetLiveCount();
    Run(NetEventPlayerJump, testserver::PlayerJumpRecord(200001, 800, 400));
    EXPECT_EQ(800.f, Players().GetActor(ann)->GetX());
    EXPECT_EQ(before, res->m_GameMagic.GetLiveCount());
}

TEST_F(WorldFiguresTest, NpcCountBeyondTheRecordKeepsTheEntriesBefore) {
    Run(NetEventNpcState, testserver::NpcStateRecord({{7, 0, "Smith", {{300, 300}}}}, 3));
    EXPECT_TRUE(Logged("Not engouh data in packet:16544"));
    const int smith = Npcs().FindIndex(7);
    ASSERT_GE(smith, 0);
    EXPECT_EQ(kDefaultNpcNameColor, Npcs().GetRecord(smith)->m_nNameColor);
    // Shown again with one point: placed there.
    Run(NetEventNpcState, testserver::NpcStateRecord({{7, 0, "Smith", {{340, 320}}}}));
    EXPECT_EQ(340.f, Npcs().GetActor(smith)->GetX());
}

TEST_F(WorldFiguresTest, PetModelOutsideTheTableMakesNoCompanion) {
    const int other = AddPlayer(200002, 450, 404);
    EXPECT_EQ(0, scene->ShowPetActor(other, 2000, "Rex"));
    EXPECT_TRUE(Logged("宠物(2000)初始化失败"));
}

TEST_F(WorldFiguresTest, SayLinesOfGameMastersStrangersAndUrlTags) {
    Run(NetEventSay, testserver::SayRecord(100100, "hi"));
    Run(NetEventSay, testserver::SayRecord(100101, "hi"));
    AddPlayer(200003, 450, 404, "Bob");
    Run(NetEventSay, testserver::SayRecord(200003, "see [URL]Eve[/URL]"));
    ASSERT_EQ(3u, chat.lines.size());
    EXPECT_EQ((std::pair<int, std::string>{0, "GM100:hi"}), chat.lines[0]);
    EXPECT_EQ(GAME_TEXT("STR_NAME_UNKNOW"), chat.lines[1].second);
    EXPECT_EQ("[URL]Bob[/URL]:see [URl]Eve[/URL]", chat.lines[2].second);
    const auto& bubbles = res->m_ChatBubbles.GetBubbles();
    ASSERT_FALSE(bubbles.empty());
    EXPECT_EQ("Bob:see [URL]Eve[/URL]", bubbles.back().text);
    EXPECT_EQ(404 - 80, bubbles.back().y);
}

TEST_F(WorldFiguresTest, ChannelNamesEndAtTheRecordAndNoticesFitTheirBuffer) {
    // L points past the record: dropped, nothing read beyond it.
    std::string r = "\x10\x00\x00\x00" "abc";
    NetEventChatChannel3(*scene, reinterpret_cast<const unsigned char*>(r.data()), r.size());
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_EQ(1036u, SystemNoticeSize(5000));
}

TEST_F(WorldFiguresTest, TitlesAreCutAndAnIndexPastTheListShowsNone) {
    std::string r(4, '\0');
    const uint32_t own = kOwnId;
    std::memcpy(&r[0], &own, 4);
    r += char(30);
    r += std::string(30, 'T');
    Run(NetEventPlayerTitle, {0x4353, r});
    EXPECT_EQ(std::string(24, 'T'), Players().GetRecord(scene->GetOwnIndex())->m_szTitle);

    std::string list(6, '\0');
    list += char(1);
    list += char(9);
    list += "One\nTwo";
    list += '\0';
    Run(NetEventInitPlayerTitle, {0x4041, list});
    EXPECT_STREQ("", Players().GetRecord(scene->GetOwnIndex())->m_szTitle);
    list[7] = 2;
    Run(NetEventInitPlayerTitle, {0x4041, list});
    EXPECT_STREQ(GAME_TEXT("STR_CLOSETITLE"), Players().GetRecord(scene->GetOwnIndex())->m_szTitle);
}

TEST_F(WorldFiguresTest, JudgeCodesAndRange) {
    const int own = scene->GetOwnIndex();
    const int other = AddPlayer(200004, 408 + 200, 404);
    Players().SetStateFlag(own, kStateCityFight | kStateRobbing, 1);
    Players().SetStateFlag(other, kStateCityFight | kStateEscort | kStateSuperEscort, 1);
    Players().SetFamilyId(own, 5);
    Players().SetFamilyId(other, 5);
    ActionJudge& judge = scene->GetJudge();
    EXPECT_EQ(0, judge.CanChallengePlayer(other));
    EXPECT_EQ(41, judge.m_nFailureCode);
    EXPECT_EQ(0, judge.CanRobDart(other));
    EXPECT_EQ(40, judge.m_nFailureCode);
    EXPECT_STREQ("", ActionJudge::GetFailureText(9));
    EXPECT_EQ(nullptr, ActionJudge::GetFailureText(50));
    EXPECT_TRUE(IsObjectInRange(*scene, kOwnId, 200004, 200));
    EXPECT_FALSE(IsObjectInRange(*scene, kOwnId, 200004, 199));
}

TEST_F(WorldFiguresTest, ANewEscortModeRemovesTheOldCartFirst) {
    const int other = AddPlayer(200005, 450, 404);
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
    EXPECT_EQ(NpcTalkState::kNone, scene->GetTalkState().m_nMode);
}

}  // namespace
