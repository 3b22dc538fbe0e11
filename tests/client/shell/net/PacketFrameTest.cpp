// Frame reassembly, the packet pool and the queue, fed straight through
// OnReceive as the receive thread would.
#include <gtest/gtest.h>

#include <set>

#include "tests/client/shell/NetFixture.h"
#include "tests/support/ReportCapture.h"

using nettest::Rec;
using testserver::EncodeFrame;
using testserver::Record;

namespace {

CKelGameClient MakeClient() { return CKelGameClient(64, 5, 4096, 4096); }

int Feed(CKelGameClient& client, const std::string& bytes) {
    return client.OnReceive(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::string Header(uint16_t word0, uint16_t type) {
    return std::string{char(word0 & 0xFF), char(word0 >> 8), char(type & 0xFF), char(type >> 8)};
}

}  // namespace

TEST(PacketFrame, ReassemblesFramesHoweverTheStreamIsCut) {
    const std::vector<Record> frames = {Rec(0x1001, 10), Rec(0x1002, 0), Rec(0x1003, 300), Rec(0x0FFF, 4092)};
    std::string stream;
    std::set<size_t> boundaries;
    for (const Record& r : frames) {
        stream += EncodeFrame(r.type, r.bytes);
        boundaries.insert(stream.size());
    }
    std::vector<size_t> everyByte;
    for (size_t i = 1; i < stream.size(); ++i)
        everyByte.push_back(i);
    const struct {
        const char* name;
        std::vector<size_t> cuts;
    } cases[] = {
        {"header split 1 + 3", {1}},
        {"header split 2 + 2", {2}},
        {"header split 3 + 1", {3}},
        {"second header split 3 + 1", {17}},
        {"a frame over three reads", {20, 150}},
        {"several frames in one read", {}},
        {"reads ending on frame boundaries", {14, 18}},
        {"byte by byte", everyByte},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKelGameClient client = MakeClient();
        size_t from = 0;
        std::vector<size_t> ends = c.cuts;
        ends.push_back(stream.size());
        for (size_t end : ends) {
            ASSERT_EQ(Feed(client, stream.substr(from, end - from)), 1);
            // Nothing stays in progress exactly when a read ends on a boundary.
            EXPECT_EQ(client.HasFrameInProgress(), boundaries.count(end) == 0) << "after byte " << end;
            from = end;
        }
        const nettest::Drained got = nettest::Drain(client, frames.size(), 100);
        EXPECT_EQ(got.records, frames);
        EXPECT_EQ(client.GetPacket(), CKelGameClient::kNoPacket);
    }
}

TEST(PacketFrame, FrameSizesAreCheckedWholeOrSplit) {
    const struct {
        uint16_t word0;
        bool accepted;
        const char* log;
    } cases[] = {
        {static_cast<uint16_t>(~4092), true, nullptr},
        {0xFFFF, true, nullptr},  // an empty record
        {static_cast<uint16_t>(~4093), false, "CKelGameClient::OnReceive() nPacketSize(4097) > m_nMaxPacketSize(4096) "},
        {0x7FFF, false, "CKelGameClient::OnReceive() nPacketSize(-32764) < 0"},
        {0x0000, false, "CKelGameClient::OnReceive() nPacketSize(3) < 0"},
    };
    for (const auto& c : cases) {
        for (bool split : {false, true}) {
            SCOPED_TRACE(testing::Message() << "word " << c.word0 << (split ? " split 1 + 3" : " whole"));
            ektest::ReportCapture report;
            CKelGameClient client = MakeClient();
            const uint16_t length = static_cast<uint16_t>(~c.word0);
            const std::string header = Header(c.word0, 0x2222);
            int result = split ? Feed(client, header.substr(0, 1)) : 1;
            EXPECT_EQ(result, 1);
            result = Feed(client, split ? header.substr(1) : header);
            if (!c.accepted) {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(report.has(c.log));
                continue;
            }
            EXPECT_EQ(result, 1);
            EXPECT_EQ(Feed(client, std::string(length, 'r')), 1);
            const intptr_t p = client.GetPacket();
            ASSERT_GT(p, 0);
            EXPECT_EQ(CKelGameClient::PacketHeader(p).RecordLength(), length);
            client.FreePacket(p);
            EXPECT_TRUE(report.lines().empty());
        }
    }
}

TEST(PacketFrame, PoolGrowsByChunksOf64AndGetsEveryBufferBack) {
    CKelGameClient client = MakeClient();
    const CPacketBufferPool& pool = client.GetPool();
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    const std::string frame = EncodeFrame(7, std::string(100, 'x'));
    for (int i = 1; i <= 65; ++i) {
        ASSERT_EQ(Feed(client, frame), 1);
        EXPECT_EQ(pool.GetChunkCount(), i <= 64 ? 1u : 2u) << "frame " << i;
    }
    EXPECT_EQ(nettest::Drain(client, 65, 100).records.size(), 65u);
    EXPECT_EQ(pool.GetFreeCount(), 128u);
    EXPECT_EQ(pool.GetBufferCount(), 128u);
}

TEST(PacketFrame, HoldFlagKeepsPacketsQueuedInArrivalOrder) {
    CKelGameClient client = MakeClient();
    const std::vector<Record> frames = {Rec(1, 5), Rec(2, 6), Rec(3, 7)};
    client.m_bHoldPackets = 1;
    for (const Record& r : frames)
        Feed(client, EncodeFrame(r.type, r.bytes));
    EXPECT_EQ(client.GetPacket(), CKelGameClient::kNoPacket);
    EXPECT_EQ(client.GetPacket(), CKelGameClient::kNoPacket);
    client.m_bHoldPackets = 0;
    EXPECT_EQ(nettest::Drain(client, 3, 100).records, frames);
}

TEST(PacketFrame, CloseEmptiesTheQueueAndReturnsEveryBuffer) {
    CKelGameClient client = MakeClient();
    Feed(client, EncodeFrame(1, "one") + EncodeFrame(2, "two"));
    client.OnClose();
    Feed(client, EncodeFrame(3, "three").substr(0, 6));
    ASSERT_TRUE(client.HasFrameInProgress());
    client.Close();
    EXPECT_EQ(client.GetPacket(), CKelGameClient::kNoPacket);
    EXPECT_FALSE(client.HasFrameInProgress());
    EXPECT_EQ(client.GetPool().GetFreeCount(), client.GetPool().GetBufferCount());
}

TEST(PacketFrame, TheQueueIsBoundedAndEmptyChunksGoBack) {
    CKelGameClient client = MakeClient();
    const CPacketBufferPool& pool = client.GetPool();
    ektest::ReportCapture report;
    client.m_bHoldPackets = 1;
    const std::string frame = EncodeFrame(7, "");
    for (size_t i = 0; i < CKelGameClient::kMaxQueuedFrames; ++i)
        ASSERT_EQ(Feed(client, frame), 1) << "frame " << i;
    EXPECT_TRUE(report.lines().empty());
    // One frame more than the game has taken: the connection goes.
    EXPECT_EQ(Feed(client, frame), 0);
    EXPECT_TRUE(report.has("CKelGameClient::OnReceive(): 4096 frames wait for the game; no more are taken"));
    EXPECT_EQ(pool.GetUsedCount(), CKelGameClient::kMaxQueuedFrames);
    EXPECT_EQ(pool.GetChunkCount(), CKelGameClient::kMaxQueuedFrames / 64 + 1);

    // Taken and given back, the burst's chunks are freed but two.
    client.m_bHoldPackets = 0;
    EXPECT_EQ(nettest::Drain(client, CKelGameClient::kMaxQueuedFrames, 1000).records.size(),
              CKelGameClient::kMaxQueuedFrames);
    client.Close();
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    EXPECT_EQ(pool.GetFreeCount(), pool.GetBufferCount());
    // The pool still serves.
    EXPECT_EQ(Feed(client, EncodeFrame(8, "again")), 1);
    const std::vector<Record> again = {Record{8, "again"}};
    EXPECT_EQ(nettest::Drain(client, 1, 100).records, again);
}
