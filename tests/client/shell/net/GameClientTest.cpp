// The client against the test game server on 127.0.0.1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>

#include "client/shell/net/PacketTypes.h"
#include "tests/client/shell/NetFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/ReportCapture.h"
#include "tools/testserver/TestGameServer.h"

using nettest::Drain;
using nettest::Rec;
using testserver::Peer;
using testserver::Record;
using testserver::Script;
using testserver::TestGameServer;

namespace {

struct Connected {
    // The server is declared before the client, so it is started first and destroyed last.
    TestGameServer server;
    CKelGameClient client{64, 5, 4096, 4096};
    explicit Connected(Script script) : server(std::move(script), 10000) {
        EXPECT_TRUE(server.Start());
        EXPECT_EQ(client.Connect("127.0.0.1", server.Port()), 1);
    }
};

Script Greeting(std::vector<Record> records, bool thenClose) {
    Script s;
    // The records are captured by value, because the handler runs long after this function has
    // returned.
    s.onAccept = [records, thenClose](Peer& peer) {
        for (const Record& r : records)
            peer.Send(r.type, r.bytes);
        if (thenClose)
            peer.Close();
    };
    return s;
}

using ektest::WaitFor;

}  // namespace

TEST(GameClient, RecordsRoundTripThroughTheServerBothWays) {
    Script echo;
    echo.fallback = testserver::Echo();
    Connected c(echo);
    // The sizes cover both ends of the range: an empty record, and 4092 bytes, which with the
    // 4-byte header fill the maximum packet of 4096.
    const std::vector<Record> sent = {Rec(0x0FFF, 13), Rec(0x0001, 0), Rec(0xFFFF, 4092),
                                      Rec(PacketType::KELGP_G_TYPE_ROLELIST, 1)};
    for (const Record& r : sent)
        EXPECT_EQ(nettest::Send(c.client, r), 1);
    EXPECT_EQ(Drain(c.client, sent.size()).records, sent);
    // What the server received is compared too, so two errors that cancel out on the way there and
    // back would still show.
    EXPECT_EQ(c.server.Received(), sent);
    EXPECT_EQ(c.server.BrokenStreams(), 0);
}

TEST(GameClient, EveryPacketBeforeTheServerClosesThenTheClosedMarker) {
    const std::vector<Record> greeting = {Rec(1, 1), Rec(2, 200), Rec(3, 0)};
    Connected c(Greeting(greeting, true));
    const nettest::Drained got = Drain(c.client);
    EXPECT_EQ(got.records, greeting);
    EXPECT_TRUE(got.closed);
    // The marker is given out once; after it the queue is simply empty.
    EXPECT_EQ(c.client.GetPacket(), CKelGameClient::kNoPacket);
    // The receive thread finishes in its own time after the server closes, so the state is waited
    // for and not read once.
    EXPECT_TRUE(WaitFor([&] { return !c.client.IsConnected(); }));
}

TEST(GameClient, CloseDropsWhatIsQueued) {
    Connected c(Greeting({Rec(1, 1), Rec(2, 2), Rec(3, 3)}, false));
    c.client.m_bHoldPackets = 1;
    ASSERT_TRUE(WaitFor([&] { return c.client.GetPool().GetUsedCount() == 3; }));
    c.client.Close();
    // The hold is lifted before asking, because a held queue also answers kNoPacket and the check
    // would prove nothing.
    c.client.m_bHoldPackets = 0;
    EXPECT_EQ(c.client.GetPacket(), CKelGameClient::kNoPacket);
    EXPECT_EQ(c.client.GetPool().GetFreeCount(), c.client.GetPool().GetBufferCount());
}

TEST(GameClient, BadFrameFromTheServerEndsTheConnection) {
    // The first word is the complement of the record length, and the packet size is that length
    // plus 4. ~4093 gives 4093 + 4 = 4097, one over the maximum. 0x7FFF gives 0x8000, read as
    // -32768, and so -32764.
    const struct {
        uint16_t word0;
        const char* log;
    } cases[] = {
        {static_cast<uint16_t>(~4093), "nPacketSize(4097) > m_nMaxPacketSize(4096) "},
        {0x7FFF, "nPacketSize(-32764) < 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        ektest::ReportCapture report;
        const Record good = Rec(9, 20);
        Script s;
        s.onAccept = [&](Peer& peer) {
            peer.Send(good.type, good.bytes);
            // The header is written low byte first. The 64 bytes behind it must not turn up as a
            // record once the header is refused.
            peer.SendRaw(std::string{char(c.word0 & 0xFF), char(c.word0 >> 8), 0x10, 0x00} + std::string(64, 'z'));
        };
        // Declared after good and s, the server is destroyed before the values its handler refers
        // to.
        Connected net(s);
        const nettest::Drained got = Drain(net.client);
        EXPECT_EQ(got.records, std::vector<Record>{good});
        EXPECT_TRUE(got.closed);
        EXPECT_TRUE(report.has(c.log));
        EXPECT_TRUE(report.has("收取数据包时有错误发生,数据包长度不合法或系统内存不足!"));
    }
}

TEST(GameClient, ReconnectStartsWithoutTheOldHalfFrame) {
    const Record whole = Rec(PacketType::KELGP_G_TYPE_ENTERGAMEOK, 100);
    Script s;
    s.onAccept = [&](Peer& peer) {
        if (peer.Index() == 0) {
            // The whole frame has 4 + 50 = 54 bytes. Cut at 30, it leaves the client waiting for
            // 24 more when the connection ends.
            peer.SendRaw(
                testserver::EncodeFrame(PacketType::KELGP_G_TYPE_ROLELIST, std::string(50, 'h')).substr(0, 30));
            peer.Close();
        } else {
            peer.Send(whole.type, whole.bytes);
        }
    };
    Connected c(s);
    const nettest::Drained first = Drain(c.client);
    ASSERT_TRUE(first.closed);
    EXPECT_TRUE(first.records.empty());
    // If the 30 old bytes were kept, the first 24 of the new stream would complete the old frame,
    // and the rest would be read as a header.
    ASSERT_EQ(c.client.Connect("127.0.0.1", c.server.Port()), 1);
    EXPECT_EQ(Drain(c.client, 1).records, std::vector<Record>{whole});
}

TEST(GameClient, PeerThatResetsDuringASendStillYieldsTheClosedMarker) {
    Script s;
    s.read = false;  // the client's sends pile up until they block
    s.onAccept = [](Peer& peer) {
        // The pause gives the unread sends time to fill the socket buffers, so the reset meets a
        // send that is blocked.
        peer.Pause(300);
        peer.Reset();
    };
    Connected c(s);
    const Record big = Rec(5, 4000);
    int sent = 0;
    // The count only keeps the loop finite: 100,000 frames of 4004 bytes are about 400 MB, far
    // more than the buffers take.
    while (sent < 100000 && nettest::Send(c.client, big) == 1)
        ++sent;
    EXPECT_LT(sent, 100000) << "no send ever failed";
    // A connection that ends by an error must leave the same marker as one closed in order, or the
    // game would never learn of it.
    EXPECT_TRUE(Drain(c.client).closed);
}

TEST(GameClient, SendWithoutASocketLogsAndLeavesTheRecord) {
    ektest::ReportCapture report;
    CKelGameClient client(64, 5, 4096, 4096);
    // SendPacket takes a writable buffer, so the test makes sure that a send refused for want of a
    // socket has not altered it. The type 0x1234 is the 4660 in the log line.
    std::string record = "unchanged";
    EXPECT_EQ(client.SendPacket(&record[0], 0x1234, int(record.size())), 0);
    EXPECT_EQ(record, "unchanged");
    EXPECT_EQ(report.lines(), std::vector<std::string>{"Error: 发送数据包(类型= 4660)时发现socket句柄无效!"});
}

TEST(GameClient, CloseEndsTheThreadWhenTheServerIgnoresOurEnd) {
    Script s;
    // A server that does not read does not notice the client's end either, so Close must finish
    // without its help.
    s.read = false;
    Connected c(s);
    const auto start = std::chrono::steady_clock::now();
    c.client.Close();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 3000);
    EXPECT_FALSE(c.client.IsConnected());
    EXPECT_EQ(c.client.GetPacket(), CKelGameClient::kNoPacket);
    // The same client connects again at once.
    EXPECT_EQ(c.client.Connect("127.0.0.1", c.server.Port()), 1);
}

namespace {

// The resident size of this process in bytes.
size_t ResidentBytes() {
    // The first two fields of statm are the total and the resident size, both in pages, hence the
    // page size below.
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

// 1,000,000 empty frames (4 MB) while the game takes none: the queue
// stops at its bound of bytes and the connection closes.
TEST(GameClient, AFloodOfFramesIsCutOffAtTheQueueBound) {
    ektest::ReportCapture report;
    std::string flood;
    for (int i = 0; i < 1000000; ++i)
        flood += testserver::EncodeFrame(PacketType::KELGP_G_TYPE_LOGINFAIL, "");
    Script s;
    s.onAccept = [&](Peer& peer) { peer.SendRaw(flood); };
    // Measured after the flood has been built, so that string's own memory is not counted as
    // growth.
    const size_t before = ResidentBytes();
    Connected c(s);
    c.client.m_bHoldPackets = 1;
    ASSERT_TRUE(WaitFor([&] { return !c.client.IsConnected(); }, 10000));
    // The bound is 96 MiB above the start, far looser than the queue's own limit, which is checked
    // next.
    EXPECT_LT(ResidentBytes(), before + (size_t(96) << 20));
    EXPECT_LE(c.client.GetQueuedBytes(), CKelGameClient::kMaxQueuedBytes);
    EXPECT_TRUE(report.has("bytes of frames wait for the game; no more are taken"));

    c.client.m_bHoldPackets = 0;
    const nettest::Drained got = Drain(c.client, 1000000);
    // An empty frame costs its 4 header bytes plus the fixed cost of its block. The quotient,
    // rounded down, is exactly the number that fits, so none was lost and none slipped past the
    // bound.
    EXPECT_EQ(got.records.size(), CKelGameClient::kMaxQueuedBytes / (4 + CKelGameClient::kQueuedFrameCost));
    // Reaching the bound does not discard what was already accepted: those frames are handed out
    // first, then the marker.
    EXPECT_TRUE(got.closed);
    EXPECT_EQ(0u, c.client.GetQueuedBytes());
}

// 50,000 small records behind one the game holds back (a battle result,
// a map loading): every one waits and is applied.
TEST(GameClient, ABusyServersBurstWaitsWhole) {
    std::string burst;
    for (int i = 0; i < 50000; ++i)
        burst += testserver::EncodeFrame(PacketType::KELGP_G_TYPE_LOGINFAIL, std::string(16, char(i)));
    Script s;
    s.onAccept = [&](Peer& peer) { peer.SendRaw(burst); };
    Connected c(s);
    c.client.m_bHoldPackets = 1;
    // Each frame counts 20 bytes, 4 of header and 16 of record, plus the fixed cost, so this total
    // is reached only when all 50,000 are queued.
    ASSERT_TRUE(WaitFor([&] { return c.client.GetQueuedBytes() >= 50000u * (20 + CKelGameClient::kQueuedFrameCost); },
                        10000));
    EXPECT_TRUE(c.client.IsConnected());
    c.client.m_bHoldPackets = 0;
    const nettest::Drained got = Drain(c.client, 50000);
    // Stops the test on a short result, since back() on an empty vector is undefined.
    ASSERT_EQ(50000u, got.records.size());
    // char(i) repeats every 256 records. 49999 is 195 * 256 + 79, so the last record consists of
    // sixteen bytes of value 79.
    EXPECT_EQ(std::string(16, char(49999)), got.records.back().bytes);
}
