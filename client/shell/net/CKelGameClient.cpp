/*
 * Turns a TCP byte stream into whole frames for the game, and records into frames for sending.
 * OnReceive collects bytes in a pool buffer held in m_pRecvPacket; once a frame is complete,
 * QueueFrame descrambles it, copies it to a block of its own and queues that. GetPacket hands the
 * block to the game, and FreePacket deletes it and takes its cost off m_nQueuedBytes. m_lock
 * guards the reassembly state, while the queue has the pool's lock, taken inside m_lock where both
 * are needed.
 */
#include "client/shell/net/CKelGameClient.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/ekLock.h"
#include "base/ekReport.h"
#include "client/shell/net/PacketScrambler.h"

// m_nMaxPacketSize reads the pool's buffer size, so the pool must stay declared before it in the
// class.
CKelGameClient::CKelGameClient(int buffersPerChunk, int connectTimeoutSeconds, int bufferSize, int maxPacketSize)
    : CSocketClient(bufferSize > 0 ? static_cast<uint32_t>(bufferSize) : 4u, connectTimeoutSeconds),
      m_poolPacketBuffer(buffersPerChunk, bufferSize),
      // A frame is copied whole into one pool buffer.
      m_nMaxPacketSize(std::min(maxPacketSize, m_poolPacketBuffer.GetBufferSize())) {}

CKelGameClient::~CKelGameClient() {
    // The receive thread calls into this class: it ends first.
    Close();
    DropQueuedFrames();
}

namespace {

// The charge comes from the frame's own header, so the header must be unchanged when the frame is
// freed. A 100-byte frame costs 100 + 64 = 164, added in QueueFrame and subtracted in FreeFrame.
size_t FrameCost(const unsigned char* frame) {
    return size_t(SKelGPHeader::Read(frame).FrameSize()) + CKelGameClient::kQueuedFrameCost;
}

}  // namespace

void CKelGameClient::FreeFrame(unsigned char* frame) {
    // Has to precede the delete, because FrameCost reads the header inside the block.
    m_nQueuedBytes.fetch_sub(FrameCost(frame), std::memory_order_relaxed);
    delete[] frame;
}

void CKelGameClient::DropQueuedFrames() {
    for (intptr_t entry; (entry = m_poolPacketBuffer.PopUsedBuffer()) != kNoPacket;)
        if (entry != kClosedPacket)
            FreeFrame(reinterpret_cast<unsigned char*>(entry));
}

int CKelGameClient::SendPacket(void* record, uint16_t type, int length) {
    if (LiveSocket() == -1) {
        ekReport(100, "发送数据包(类型= %d)时发现socket句柄无效!", type);
        return 0;
    }
    // The length travels as 16 bits; 65536 would be cut to 0 by the casts below. A null record is
    // accepted only with length 0.
    if (length < 0 || length > 0xFFFF || (length > 0 && !record)) {
        ekReport(100, "发送数据包失败,数据包类型 = %d,记录长度 = %d", type, length);
        return 0;
    }
    // From here on the record is scrambled even if sending fails, so a retry needs a fresh record.
    // The refusals above leave it untouched.
    ScramblePacketRecord(record, type, static_cast<uint16_t>(length));
    unsigned char header[SKelGPHeader::kSize];
    SKelGPHeader::For(type, static_cast<uint16_t>(length)).Write(header);
    const iovec pieces[2] = {{header, sizeof(header)}, {record, static_cast<size_t>(length)}};
    if (const int error = SendPieces(pieces, 2)) {
        ekReport(10, "发送数据包失败,数据包类型 = %d,WSAGetLastError() = %d", type, error);
        return 0;
    }
    return 1;
}

// The pool's -1 for an empty queue and 0 for a closed marker are the same numbers as kNoPacket and
// kClosedPacket, so its result is returned as it is. The two sets of values must stay equal.
intptr_t CKelGameClient::GetPacket() {
    if (m_bHoldPackets || !m_poolPacketBuffer.HasUsedBuffers())
        return kNoPacket;
    // The pool keeps its queue under a lock of its own, so the receive
    // thread, holding the client's lock while it reassembles and
    // descrambles frames, never holds the main loop up here.
    return m_poolPacketBuffer.PopUsedBuffer();
}

void CKelGameClient::FreePacket(intptr_t packet) {
    if (packet == kNoPacket || packet == kClosedPacket)
        return;
    FreeFrame(reinterpret_cast<unsigned char*>(packet));
}

bool CKelGameClient::HasFrameInProgress() {
    CriticalSectionLock guard(m_lock);
    return m_pRecvPacket != nullptr;
}

// The null entry queues behind the frames already received, so the game reads those before it sees
// kClosedPacket.
void CKelGameClient::OnClose() {
    CriticalSectionLock guard(m_lock);
    m_poolPacketBuffer.AddToUsedBufferQueue(nullptr);
}

void CKelGameClient::OnDisconnect() {
    CriticalSectionLock guard(m_lock);
    DropQueuedFrames();
    if (m_pRecvPacket)
        m_poolPacketBuffer.FreeBuffer(m_pRecvPacket);
    m_pRecvPacket = nullptr;
    m_nRecvPacketLen = 0;
}

bool CKelGameClient::IsFrameSizeValid(int32_t size) const {
    if (size > m_nMaxPacketSize) {
        ekReport(1, "CKelGameClient::OnReceive() nPacketSize(%d) > m_nMaxPacketSize(%d) ", size, m_nMaxPacketSize);
        return false;
    }
    // The frame size includes the header. A smaller value would make the missing count in
    // OnReceive negative, and a size of 0 would keep its loop from advancing.
    if (size < SKelGPHeader::kSize) {
        ekReport(1, "CKelGameClient::OnReceive() nPacketSize(%d) < 0", size);
        return false;
    }
    return true;
}

// On failure the reassembly buffer stays in m_pRecvPacket, where OnDisconnect finds and frees it.
bool CKelGameClient::QueueFrame() {
    const size_t size = size_t(SKelGPHeader::Read(m_pRecvPacket).FrameSize());
    const size_t cost = size + kQueuedFrameCost;
    // Only this method adds to the counter, and it runs under m_lock; other threads can only lower
    // it between this test and the addition below, so the bound holds.
    if (m_nQueuedBytes.load(std::memory_order_relaxed) + cost > kMaxQueuedBytes) {
        ekReport(1, "CKelGameClient::OnReceive(): %d bytes of frames wait for the game; no more are taken",
                 static_cast<int>(m_nQueuedBytes.load(std::memory_order_relaxed)));
        return false;
    }
    // Descrambled here, on the receive thread, while the main loop goes on
    // with its frame: it takes the packet ready to read. It waits in a block
    // of its own size, and the reassembly buffer serves the next frame.
    DescramblePacketRecord(m_pRecvPacket + SKelGPHeader::kSize);
    unsigned char* frame = new (std::nothrow) unsigned char[size];
    if (!frame) {
        ekReport(1, "CKelGameClient::OnReceive(): no memory for a frame of %d bytes", static_cast<int>(size));
        return false;
    }
    std::memcpy(frame, m_pRecvPacket, size);
    // Charged before the frame is queued: the game may pop and free it at once, and subtracting
    // first would wrap the unsigned counter.
    m_nQueuedBytes.fetch_add(cost, std::memory_order_relaxed);
    if (!m_poolPacketBuffer.AddToUsedBufferQueue(frame)) {
        FreeFrame(frame);
        ekReport(1, "CKelGameClient::OnReceive:m_poolPacketBuffer.AddToUsedBufferQueue()==FALSE");
        return false;
    }
    m_poolPacketBuffer.FreeBuffer(m_pRecvPacket);
    m_pRecvPacket = nullptr;
    m_nRecvPacketLen = 0;
    return true;
}

// Accepts pieces cut at any point. For a 100-byte frame arriving as 60 and then 50 bytes, the
// first call stores 60, the second adds the missing 40 and queues the frame, and the last 10 bytes
// open the next one. Returns 0 when the stream cannot go on.
int CKelGameClient::OnReceive(const unsigned char* bytes, int count) {
    CriticalSectionLock guard(m_lock);
    if (count < 0 || (count > 0 && !bytes))
        return 0;
    constexpr int kHeader = SKelGPHeader::kSize;

    // Finish the frame the last piece left open.
    if (m_pRecvPacket) {
        int held = m_nRecvPacketLen;
        // The header itself was split, so the frame size is unknown and unchecked until its last
        // byte is here.
        if (held < kHeader) {
            if (held + count < kHeader) {
                std::memcpy(m_pRecvPacket + held, bytes, static_cast<size_t>(count));
                m_nRecvPacketLen += count;
                return 1;
            }
            const int missing = kHeader - held;
            std::memcpy(m_pRecvPacket + held, bytes, static_cast<size_t>(missing));
            bytes += missing;
            count -= missing;
            held = m_nRecvPacketLen = kHeader;
            if (!IsFrameSizeValid(SKelGPHeader::Read(m_pRecvPacket).FrameSize()))
                return 0;
        }
        // A frame that is only a header has nothing missing at this point and is queued even when
        // count is 0.
        const int missing = SKelGPHeader::Read(m_pRecvPacket).FrameSize() - held;
        if (missing > count) {
            std::memcpy(m_pRecvPacket + held, bytes, static_cast<size_t>(count));
            m_nRecvPacketLen += count;
            return 1;
        }
        std::memcpy(m_pRecvPacket + held, bytes, static_cast<size_t>(missing));
        bytes += missing;
        count -= missing;
        if (!QueueFrame())
            return 0;
    }

    while (count > 0) {
        m_pRecvPacket = m_poolPacketBuffer.GetEmptyPacketBuffer();
        m_nRecvPacketLen = 0;
        if (!m_pRecvPacket) {
            ekReport(1, "CKelGameClient::OnReceive:m_poolPacketBuffer.GetEmptyPacketBuffer()==NULL");
            return 0;
        }
        // Too short to read a size from; the next call completes the header and checks the size
        // then.
        if (count < kHeader) {
            std::memcpy(m_pRecvPacket, bytes, static_cast<size_t>(count));
            m_nRecvPacketLen = count;
            return 1;
        }
        const int32_t size = SKelGPHeader::Read(bytes).FrameSize();
        if (!IsFrameSizeValid(size))
            return 0;
        // The size has passed its check before the partial frame is stored, so a later call need
        // not repeat it.
        if (size > count) {
            std::memcpy(m_pRecvPacket, bytes, static_cast<size_t>(count));
            m_nRecvPacketLen = count;
            return 1;
        }
        std::memcpy(m_pRecvPacket, bytes, static_cast<size_t>(size));
        if (!QueueFrame())
            return 0;
        bytes += size;
        count -= size;
    }
    return 1;
}
