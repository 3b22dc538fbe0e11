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

// This client is never connected, so no receive thread runs. The tests feed it from their own
// thread and can look at its state after each step.
CKelGameClient MakeClient() { return CKelGameClient(64, 5, 4096, 4096); }

// Gives 1 while the stream may go on and 0 when the connection has to end, as for a bad size or a
// full queue.
int Feed(CKelGameClient& client, const std::string& bytes) {
    return client.OnReceive(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Writes both words low byte first whatever the machine's own order: ~4092 is 0xF003 and becomes
// 03 F0.
std::string Header(uint16_t word0, uint16_t type) {
    return std::string{char(word0 & 0xFF), char(word0 >> 8), char(type & 0xFF), char(type >> 8)};
}

}  // namespace

TEST(PacketFrame, ReassemblesFramesHoweverTheStreamIsCut) {
    // With 4 header bytes each, the frames end at bytes 14, 18, 322 and 4418. The cuts below are
    // chosen from these positions.
    const std::vector<Record> frames = {Rec(0x1001, 10), Rec(0x1002, 0), Rec(0x1003, 300), Rec(0x0FFF, 4092)};
    std::string stream;
    std::set<size_t> boundaries;
    for (const Record& r : frames) {
        stream += EncodeFrame(r.type, r.bytes);
        boundaries.insert(stream.size());
    }
    std::vector<size_t> everyByte;
    // The end of the stream is left out, because it is added to the cuts of every case below.
    for (size_t i = 1; i < stream.size(); ++i)
        everyByte.push_back(i);
    // The cuts are offsets into the whole stream. 17 lies three bytes into the second header,
    // which starts at 14, while 20 and 150 both fall inside the third frame, from 18 to 322.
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
        // Nothing may be left once all frames are out, whichever way the stream was cut.
        EXPECT_EQ(client.GetPacket(), CKelGameClient::kNoPacket);
    }
}

TEST(PacketFrame, FrameSizesAreCheckedWholeOrSplit) {
    // The size is the complement of the word, read as signed, plus 4. ~4092 gives exactly 4096 and
    // passes; 0xFFFF gives 0 + 4. 0x0000 gives -1 + 4 = 3, which is less than a header and is
    // refused with the same message as a negative size.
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
            // A single byte says nothing about the size yet, so it must be accepted even when the
            // complete header will be refused.
            int result = split ? Feed(client, header.substr(0, 1)) : 1;
            EXPECT_EQ(result, 1);
            // The size is judged as soon as the header is complete, before any byte of the record
            // has come.
            result = Feed(client, split ? header.substr(1) : header);
            if (!c.accepted) {
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(report.has(c.log));
                continue;
            }
            EXPECT_EQ(result, 1);
            EXPECT_EQ(Feed(client, std::string(length, 'r')), 1);
            const intptr_t p = client.GetPacket();
            // Stops here on a marker, since the next line reads a header through this value.
            ASSERT_GT(p, 0);
            EXPECT_EQ(CKelGameClient::PacketHeader(p).RecordLength(), length);
            // A packet taken with GetPacket belongs to the caller, who has to give it back.
            client.FreePacket(p);
            EXPECT_TRUE(report.lines().empty());
        }
    }
}

// The pool only reassembles: a queued frame waits in a block of its own,
// and the reassembly buffer goes back for the next frame.
TEST(PacketFrame, QueuedFramesKeepNoPoolBuffer) {
    CKelGameClient client = MakeClient();
    const CPacketBufferPool& pool = client.GetPool();
    // The pool sets up its first chunk only when a frame needs it.
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    const std::string frame = EncodeFrame(7, std::string(100, 'x'));
    // 65 is one more than the 64 passed by MakeClient, so frames that kept their pool buffers
    // while queued would force a second chunk.
    for (int i = 1; i <= 65; ++i)
        ASSERT_EQ(Feed(client, frame), 1);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(pool.GetFreeCount(), pool.GetBufferCount());
    // Each frame counts its full 104 bytes, header included, plus the fixed cost.
    EXPECT_EQ(65u * (frame.size() + CKelGameClient::kQueuedFrameCost), client.GetQueuedBytes());
    EXPECT_EQ(nettest::Drain(client, 65, 100).records.size(), 65u);
    EXPECT_EQ(0u, client.GetQueuedBytes());
}

TEST(PacketFrame, HoldFlagKeepsPacketsQueuedInArrivalOrder) {
    CKelGameClient client = MakeClient();
    const std::vector<Record> frames = {Rec(1, 5), Rec(2, 6), Rec(3, 7)};
    client.m_bHoldPackets = 1;
    for (const Record& r : frames)
        Feed(client, EncodeFrame(r.type, r.bytes));
    EXPECT_EQ(client.GetPacket(), CKelGameClient::kNoPacket);
    // Asked twice, because a held queue must not lose a packet to the first call.
    EXPECT_EQ(client.GetPacket(), CKelGameClient::kNoPacket);
    client.m_bHoldPackets = 0;
    EXPECT_EQ(nettest::Drain(client, 3, 100).records, frames);
}

TEST(PacketFrame, CloseEmptiesTheQueueAndReturnsEveryBuffer) {
    CKelGameClient client = MakeClient();
    Feed(client, EncodeFrame(1, "one") + EncodeFrame(2, "two"));
    client.OnClose();
    // Six bytes are the header and the first two letters of "three". Close therefore has both
    // queued frames and a half-built one to clear.
    Feed(client, EncodeFrame(3, "three").substr(0, 6));
    ASSERT_TRUE(client.HasFrameInProgress());
    client.Close();
    EXPECT_EQ(client.GetPacket(), CKelGameClient::kNoPacket);
    EXPECT_FALSE(client.HasFrameInProgress());
    EXPECT_EQ(client.GetPool().GetFreeCount(), client.GetPool().GetBufferCount());
}

TEST(PacketFrame, TheQueueIsBoundedByTheBytesItHolds) {
    CKelGameClient client = MakeClient();
    const CPacketBufferPool& pool = client.GetPool();
    ektest::ReportCapture report;
    client.m_bHoldPackets = 1;
    // Small frames wait in blocks of their size, so the bound holds far more
    // of them than there were pool buffers: a busy server's burst fits.
    const std::string frame = EncodeFrame(7, "");
    // The division rounds down, so exactly this many empty frames stay within the bound and the
    // next one goes over it.
    const size_t fit = CKelGameClient::kMaxQueuedBytes / (frame.size() + CKelGameClient::kQueuedFrameCost);
    ASSERT_GT(fit, size_t(50000));
    for (size_t i = 0; i < fit; ++i)
        ASSERT_EQ(Feed(client, frame), 1) << "frame " << i;
    EXPECT_TRUE(report.lines().empty());
    // One frame more than the bound: the connection goes.
    EXPECT_EQ(Feed(client, frame), 0);
    EXPECT_TRUE(report.has("bytes of frames wait for the game; no more are taken"));
    // The used count follows the queued frames, not the reassembly buffers. The refused frame is
    // not in it.
    EXPECT_EQ(pool.GetUsedCount(), fit);
    EXPECT_EQ(pool.GetChunkCount(), 1u) << "the frames do not keep reassembly buffers";

    // Taken and given back, they cost nothing more.
    client.m_bHoldPackets = 0;
    EXPECT_EQ(nettest::Drain(client, fit, 20000).records.size(), fit);
    EXPECT_EQ(0u, client.GetQueuedBytes());
    client.Close();
    // Once the queue is drained and the client closed, every reassembly buffer must be free again.
    EXPECT_EQ(pool.GetFreeCount(), pool.GetBufferCount());
    // The client still serves, and frames left queued go with it.
    EXPECT_EQ(Feed(client, EncodeFrame(8, "again")), 1);
    const std::vector<Record> again = {Record{8, "again"}};
    EXPECT_EQ(nettest::Drain(client, 1, 100).records, again);
    EXPECT_EQ(Feed(client, EncodeFrame(9, "left")), 1);
    EXPECT_GT(client.GetQueuedBytes(), 0u);
}
