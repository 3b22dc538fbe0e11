// Fixed-size buffers for received frames, and the queue of complete frames
// handed from the receive thread to the main thread. Buffers come in chunks
// and are recycled; the pool grows only when every buffer is in use and
// frees its chunks only when it is destroyed.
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

    private:
        std::vector<unsigned char*> m_slots;
        size_t m_nHead = 0;
        size_t m_nCount = 0;
    };

    bool AddChunk();

    mutable platform::RecursiveLock m_lock;
    int m_nBuffersPerChunk;
    int m_nBufferSize;
    std::vector<std::unique_ptr<unsigned char[]>> m_chunks;
    Queue m_free;
    Queue m_used;
    std::atomic<size_t> m_nUsed{0};  // m_used's size, written under the lock
};
