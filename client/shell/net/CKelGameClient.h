// The game's TCP client, used for the game server and the messenger: sends
// scrambled records in frames, reassembles and descrambles received frames
// into pooled buffers on the receive thread and queues them for the owning
// thread, which polls GetPacket once per frame.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "client/shell/net/CPacketBufferPool.h"
#include "client/shell/net/CSocketClient.h"
#include "client/shell/net/SKelGPHeader.h"

class CKelGameClient : public CSocketClient {
public:
    // What GetPacket returns besides a buffer.
    static constexpr intptr_t kNoPacket = -1;
    static constexpr intptr_t kClosedPacket = 0;
    // What the frames the receive thread queues may hold before the game
    // takes them back: each frame waits in a block of its own size, and
    // costs that and kQueuedFrameCost (the block's and the queue's upkeep).
    // Past the bound the connection is dropped, so a flood cannot take the
    // memory, while everything a busy server sends during a map load or
    // behind a battle result fits.
    static constexpr size_t kMaxQueuedBytes = size_t(32) << 20;
    static constexpr size_t kQueuedFrameCost = 64;

    // Every instance of the game uses (64, 5, 4096, 4096).
    CKelGameClient(int buffersPerChunk, int connectTimeoutSeconds, int bufferSize, int maxPacketSize);
    ~CKelGameClient() override;

    // Scrambles the record in place, so the caller must not use it again.
    // 1 sent, 0 failed.
    int SendPacket(void* record, uint16_t type, int length);
    // kNoPacket while m_bHoldPackets is set or nothing is queued;
    // kClosedPacket once the connection has ended; else a buffer holding the
    // header and the descrambled record, for FreePacket.
    intptr_t GetPacket();
    // Every buffer from GetPacket comes back here exactly once.
    void FreePacket(intptr_t packet);

    static const unsigned char* PacketBytes(intptr_t packet) { return reinterpret_cast<const unsigned char*>(packet); }
    static SKelGPHeader PacketHeader(intptr_t packet) { return SKelGPHeader::Read(PacketBytes(packet)); }
    static const unsigned char* PacketRecord(intptr_t packet) { return PacketBytes(packet) + SKelGPHeader::kSize; }

    // Frame reassembly, on the receive thread.
    int OnReceive(const unsigned char* bytes, int count) override;
    void OnClose() override;
    // Empties the queue and drops a frame left half-received, so the next
    // connection starts clean.
    void OnDisconnect() override;

    // The reassembly buffers.
    const CPacketBufferPool& GetPool() const { return m_poolPacketBuffer; }
    bool HasFrameInProgress();
    // What the queued frames and the ones the game holds cost.
    size_t GetQueuedBytes() const { return m_nQueuedBytes.load(std::memory_order_relaxed); }

    // Set and cleared by the scenes: packets wait in the queue meanwhile.
    int m_bHoldPackets = 0;

private:
    // False (after logging) for a size the connection cannot go on with.
    bool IsFrameSizeValid(int32_t size) const;
    bool QueueFrame();
    // Frees a queued frame's block and its cost.
    void FreeFrame(unsigned char* frame);
    void DropQueuedFrames();

    CPacketBufferPool m_poolPacketBuffer;
    unsigned char* m_pRecvPacket = nullptr;
    int m_nRecvPacketLen = 0;
    int m_nMaxPacketSize;
    std::atomic<size_t> m_nQueuedBytes{0};
};
