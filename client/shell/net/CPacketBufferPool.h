// Fixed-size buffers for received frames, and the queue of complete frames
// handed from the receive thread to the main thread. Buffers come in chunks
// and are recycled; the pool grows only when every buffer is in use, and a
// chunk that stands wholly free goes back while more than two chunks' worth
// of buffers are free, so a burst does not keep its memory until exit.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Lock.h"

class CPacketBufferPool {
public:
    CPacketBufferPool(int buffersPerChunk, int bufferSize);
    ~CPacketBufferPool();
    CPacketBufferPool(const CPacketBufferPool&) = delete;
    CPacketBufferPool& operator=(const CPacketBufferPool&) = delete;

    // A free buffer, or null when no chunk can be added.
    unsigned char* GetEmptyPacketBuffer();
    // Appends a full buffer, or null as the closed marker: 1, 0 when the
    // queue cannot grow.
    int AddToUsedBufferQueue(unsigned char* entry);
    // The oldest entry (a buffer or 0 for the closed marker), -1 when none.
    intptr_t PopUsedBuffer();
    // 0 also for a buffer that is not one of the pool's.
    int FreeBuffer(unsigned char* buffer);

    // Without the lock: a caller that polls an empty queue often takes
    // nothing from the receive thread.
    bool HasUsedBuffers() const { return m_nUsed.load(std::memory_order_acquire) != 0; }

    int GetBufferSize() const { return m_nBufferSize; }
    size_t GetChunkCount() const;
    size_t GetFreeCount() const;
    size_t GetUsedCount() const;
    size_t GetBufferCount() const;

private:
    // First in, first out; grows by doubling and never shrinks, so once
    // sized for every buffer it allocates no more.
    class Queue {
    public:
        bool Reserve(size_t capacity);
        bool PushBack(unsigned char* entry);
        unsigned char* PopFront();
        bool Empty() const { return m_nCount == 0; }
        size_t Size() const { return m_nCount; }
        void DropBack(size_t n) { m_nCount -= n; }
        // Keeps the entries for which keep answers true, in their order.
        template <class Keep>
        void Filter(Keep keep) {
            size_t kept = 0;
            for (size_t i = 0; i < m_nCount; ++i) {
                unsigned char* entry = m_slots[(m_nHead + i) % m_slots.size()];
                if (keep(entry))
                    m_slots[(m_nHead + kept++) % m_slots.size()] = entry;
            }
            m_nCount = kept;
        }

    private:
        std::vector<unsigned char*> m_slots;
        size_t m_nHead = 0;
        size_t m_nCount = 0;
    };

    struct Chunk {
        std::unique_ptr<unsigned char[]> bytes;
        int free;  // of its buffers, how many are in the free queue
    };

    bool AddChunk();
    // The chunk holding the buffer's first byte at a buffer's start, or null.
    Chunk* ChunkOf(const unsigned char* buffer);
    void ReleaseSpareChunks();

    mutable platform::RecursiveLock m_lock;
    int m_nBuffersPerChunk;
    int m_nBufferSize;
    std::vector<Chunk> m_chunks;
    Queue m_free;
    Queue m_used;
    std::atomic<size_t> m_nUsed{0};  // m_used's size, written under the lock
};
