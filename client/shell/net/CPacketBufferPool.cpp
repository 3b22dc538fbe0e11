/*
 * Hands out fixed-size buffers cut from larger chunks and passes entries between threads through a
 * second queue. GetEmptyPacketBuffer takes from m_free, adding a chunk when it is empty, and
 * FreeBuffer puts the buffer back and may release spare chunks. Each chunk counts its buffers in
 * m_free, and that count must change together with the queue. The public methods here take m_lock;
 * the private helpers expect it to be held already.
 */
#include "client/shell/net/CPacketBufferPool.h"

#include <cstring>
#include <new>

#include "base/ekLock.h"

// A failed allocation leaves the queue as it was.
bool CPacketBufferPool::Queue::Reserve(size_t capacity) {
    if (capacity <= m_slots.size())
        return true;
    std::vector<unsigned char*> grown;
    try {
        grown.resize(capacity);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Unwraps the ring so the oldest entry lands in slot 0: with 4 slots, head 3 and 2 entries,
    // slots 3 and 0 move to 0 and 1.
    for (size_t i = 0; i < m_nCount; ++i)
        grown[i] = m_slots[(m_nHead + i) % m_slots.size()];
    m_slots.swap(grown);
    m_nHead = 0;
    return true;
}

bool CPacketBufferPool::Queue::PushBack(unsigned char* entry) {
    if (m_nCount == m_slots.size() && !Reserve(m_slots.empty() ? 16 : m_slots.size() * 2))
        return false;
    m_slots[(m_nHead + m_nCount) % m_slots.size()] = entry;
    ++m_nCount;
    return true;
}

// Must not be called on an empty queue; both callers make sure of an entry first.
unsigned char* CPacketBufferPool::Queue::PopFront() {
    unsigned char* entry = m_slots[m_nHead];
    m_nHead = (m_nHead + 1) % m_slots.size();
    --m_nCount;
    return entry;
}

CPacketBufferPool::CPacketBufferPool(int buffersPerChunk, int bufferSize)
    : m_nBuffersPerChunk(buffersPerChunk < 1 ? 1 : buffersPerChunk),
      // A frame header must always fit.
      m_nBufferSize(bufferSize < 4 ? 4 : bufferSize) {
    // Room for a closed marker before the first frame ever arrives.
    m_used.Reserve(4);
}

CPacketBufferPool::~CPacketBufferPool() = default;

bool CPacketBufferPool::AddChunk() {
    // Rounded up to a multiple of 4: 3 buffers of 5 bytes take 16, not 15.
    const size_t bytes = (static_cast<size_t>(m_nBuffersPerChunk) * static_cast<size_t>(m_nBufferSize) + 3) & ~size_t(3);
    std::unique_ptr<unsigned char[]> chunk(new (std::nothrow) unsigned char[bytes]);
    if (!chunk)
        return false;
    std::memset(chunk.get(), 0, bytes);
    // Both queues are sized for every buffer now, plus closed markers, so
    // handing buffers around never allocates.
    const size_t total = GetBufferCount() + static_cast<size_t>(m_nBuffersPerChunk);
    // Done before any buffer is queued, so the pushes below find room and a failure here leaves no
    // pointer into the chunk that is about to be freed.
    if (!m_free.Reserve(total) || !m_used.Reserve(total + 4))
        return false;
    for (int i = 0; i < m_nBuffersPerChunk; ++i)
        m_free.PushBack(chunk.get() + static_cast<size_t>(i) * static_cast<size_t>(m_nBufferSize));
    try {
        m_chunks.push_back({std::move(chunk), m_nBuffersPerChunk});
    } catch (const std::bad_alloc&) {
        // The chunk's memory is gone after the failed push, so the entries just added at the back
        // must go too.
        m_free.DropBack(static_cast<size_t>(m_nBuffersPerChunk));
        return false;
    }
    return true;
}

CPacketBufferPool::Chunk* CPacketBufferPool::ChunkOf(const unsigned char* buffer) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(buffer);
    // Leaves out the rounding bytes at the chunk's end. With buffers of 4096, offset 8192 is the
    // third buffer, while offset 100 lies inside one and gives null.
    const uintptr_t span = static_cast<uintptr_t>(m_nBuffersPerChunk) * static_cast<uintptr_t>(m_nBufferSize);
    for (Chunk& chunk : m_chunks) {
        const uintptr_t start = reinterpret_cast<uintptr_t>(chunk.bytes.get());
        if (at >= start && at < start + span)
            return (at - start) % static_cast<uintptr_t>(m_nBufferSize) == 0 ? &chunk : nullptr;
    }
    return nullptr;
}

void CPacketBufferPool::ReleaseSpareChunks() {
    const size_t spare = 2 * static_cast<size_t>(m_nBuffersPerChunk);
    // With 64 buffers a chunk the limit is 128: three wholly free chunks make 192, one is released
    // and the loop stops. Free buffers spread over partly used chunks release nothing.
    while (m_free.Size() > spare) {
        auto empty = m_chunks.begin();
        while (empty != m_chunks.end() && empty->free != m_nBuffersPerChunk)
            ++empty;
        if (empty == m_chunks.end())
            return;
        const uintptr_t start = reinterpret_cast<uintptr_t>(empty->bytes.get());
        const uintptr_t end = start + static_cast<uintptr_t>(m_nBuffersPerChunk) * static_cast<uintptr_t>(m_nBufferSize);
        // The queue must lose its pointers into the chunk before the erase frees the memory, or a
        // later request would be given one of them.
        m_free.Filter([&](unsigned char* entry) {
            const uintptr_t at = reinterpret_cast<uintptr_t>(entry);
            return at < start || at >= end;
        });
        m_chunks.erase(empty);
    }
}

unsigned char* CPacketBufferPool::GetEmptyPacketBuffer() {
    CriticalSectionLock guard(m_lock);
    if (m_free.Empty() && !AddChunk())
        return nullptr;
    unsigned char* buffer = m_free.PopFront();
    // Without this the chunk could look wholly free and be released while this buffer is in use.
    if (Chunk* chunk = ChunkOf(buffer))
        --chunk->free;
    return buffer;
}

int CPacketBufferPool::AddToUsedBufferQueue(unsigned char* entry) {
    CriticalSectionLock guard(m_lock);
    if (!m_used.PushBack(entry))
        return 0;
    // Pairs with the acquire load in HasUsedBuffers. A poll that sees an old size is harmless, as
    // PopUsedBuffer looks again under the lock.
    m_nUsed.store(m_used.Size(), std::memory_order_release);
    return 1;
}

intptr_t CPacketBufferPool::PopUsedBuffer() {
    CriticalSectionLock guard(m_lock);
    if (m_used.Empty())
        return -1;
    unsigned char* entry = m_used.PopFront();
    m_nUsed.store(m_used.Size(), std::memory_order_release);
    return reinterpret_cast<intptr_t>(entry);
}

int CPacketBufferPool::FreeBuffer(unsigned char* buffer) {
    if (!buffer)
        return 0;
    CriticalSectionLock guard(m_lock);
    Chunk* chunk = ChunkOf(buffer);
    if (!chunk || !m_free.PushBack(buffer))
        return 0;
    // Counted before the release check, so that the buffer that completes a chunk lets it go in
    // this same call.
    ++chunk->free;
    ReleaseSpareChunks();
    return 1;
}

size_t CPacketBufferPool::GetChunkCount() const {
    CriticalSectionLock guard(m_lock);
    return m_chunks.size();
}

size_t CPacketBufferPool::GetFreeCount() const {
    CriticalSectionLock guard(m_lock);
    return m_free.Size();
}

size_t CPacketBufferPool::GetUsedCount() const {
    CriticalSectionLock guard(m_lock);
    return m_used.Size();
}

// AddChunk calls this with m_lock already held, which works because the lock is recursive.
size_t CPacketBufferPool::GetBufferCount() const {
    CriticalSectionLock guard(m_lock);
    return m_chunks.size() * static_cast<size_t>(m_nBuffersPerChunk);
}
