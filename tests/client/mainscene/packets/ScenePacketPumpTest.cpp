// The scene's packet pump: the messenger's poll first, the movement module
// and the UI manager before the table, one UI packet and the battle start
// ending a frame, unknown types logged, the lost connection's notice.
#include <gtest/gtest.h>

#include "client/mainscene/packets/ScenePacketPump.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/mainscene/MainSceneFixture.h"

namespace {

using namespace maintest;

class ScenePacketPumpTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        scene->Enter(kStepRoleSel);
    }
    const CPacketBufferPool& Pool() const { return client.GetPool(); }
};

TEST_F(ScenePacketPumpTest, WithNothingWaitingOnlyTheMessengerIsPolled) {
    Frame();
    EXPECT_EQ(1, GetRecordingMessenger().polls);
    EXPECT_TRUE(ui->offered.empty());
    EXPECT_EQ(0, Pool().GetUsedCount());
}

// Three packets, the second taken by the UI: the first two are handled and
// freed in this frame, the third waits for the next. The poll comes first.
TEST_F(ScenePacketPumpTest, AUiPacketEndsTheFramesPump) {
    size_t offeredAtPoll = 99;
    GetRecordingMessenger().onPoll = [&] { offeredAtPoll = ui->offered.size(); };
    ui->consumedTypes = {0x5002};
    for (uint16_t type : {0x5001, 0x5002, 0x5003}) Feed({type, "abcd"});
    Frame();
    EXPECT_EQ(0u, offeredAtPoll);
    EXPECT_EQ((std::vector<uint16_t>{0x5001, 0x5002}), ui->offered);
    EXPECT_EQ(1, report().count("Information: Unkonw Packet20481"));
    EXPECT_EQ(1, ui->Calls().Count("StallOnPacket")) << "the stall was asked before the log";
    EXPECT_EQ(1, Pool().GetUsedCount()) << "the third waits";
    Frame();
    EXPECT_EQ((std::vector<uint16_t>{0x5001, 0x5002, 0x5003}), ui->offered);
    EXPECT_EQ(1, report().count("Information: Unkonw Packet20483"));
    EXPECT_EQ(0, Pool().GetUsedCount());
    GetRecordingMessenger().onPoll = nullptr;
}

// Types the movement module or nobody answers go back without a word;
// each type's handler gets the record with its length, and a record too
// short for it is dropped with a line.
TEST_F(ScenePacketPumpTest, ListedTypesWithoutAHandlerAreFreedQuietly) {
    for (uint16_t type :
         {PacketType::KELGP_G_TYPE_MOVETICK, PacketType::KELGP_G_TYPE_TEAMPLACED, PacketType::KELGP_G_TYPE_MOVEPLAYERS,
          PacketType::KELGP_G_TYPE_CREATEROLERESULT, PacketType::KELGP_G_TYPE_IGNORED46FE})
        Feed({type, ""});
    Feed({PacketType::KELGP_G_TYPE_CHANGEMAP, std::string(8, '\0')});
    Frame();
    EXPECT_EQ(0, report().count("Unkonw Packet"));
    EXPECT_EQ(0, ui->Calls().Count("StallOnPacket"));
    EXPECT_TRUE(report().has("clMainGameRender::NetEventChangeMap(0x4202): a record of 8 bytes is too short; dropped"));
    EXPECT_EQ(0, client.m_bHoldPackets);
    EXPECT_EQ(0, Pool().GetUsedCount());
    EXPECT_EQ(nullptr, FindMainPacketRow(0x5001));
    ASSERT_NE(nullptr, FindMainPacketRow(PacketType::KELGP_G_TYPE_CHANGEMAP));
    EXPECT_NE(nullptr, FindMainPacketRow(PacketType::KELGP_G_TYPE_CHANGEMAP)->handler);
}

// The battle start ends the frame's pump; the client holds what follows.
TEST_F(ScenePacketPumpTest, TheBattleStartEndsTheFramesPump) {
    Feed(testserver::BattleStartRecord(1, 5, 100, 100));
    Feed({0x5001, ""});
    Frame();
    EXPECT_EQ((std::vector<uint16_t>{PacketType::KELGP_G_TYPE_BATTLESTART}), ui->offered);
    EXPECT_EQ(1, client.m_bHoldPackets);
    EXPECT_EQ(5, scene->m_Battle.battleId);
    Frame();
    EXPECT_EQ(1u, ui->offered.size()) << "nothing more while the client holds";
}

// A lost connection: thirty seconds of notice that quits at its end, a
// line the player sees, and no loading picture any more.
TEST_F(ScenePacketPumpTest, ALostConnectionShowsTheQuitNotice) {
    ekScreenFx::State().loadingShown = 1;
    server->Stop();
    ASSERT_TRUE(FramesUntil([&] { return !Notices().empty(); }));
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_CONN_DISABLE", clMainGameRender::kNoticeQuit}}),
              Notices());
    const int remaining = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)->GetNotices().front().remainingMs;
    EXPECT_TRUE(remaining <= 30000 && remaining > 30000 - 100) << remaining;
    EXPECT_TRUE(report().has("连接已断开,系统将在30秒后自动退出！"));
    EXPECT_EQ(0, ekScreenFx::State().loadingShown);
    Frame();
    EXPECT_EQ(1u, Notices().size()) << "once";
}

}  // namespace
