/*
 * Maps one anonymous region and serves requests by moving m_nUsed forward through it, noting each
 * block in a map keyed by address. Init must succeed before AllocM gives anything. FreeM can
 * return a block's pages to the system but never lowers m_nUsed; only Release, also run by Init
 * and the destructor, ends the region and so every pointer into it.
 */
#include "base/ekVRomMem.h"
#include <sys/mman.h>
#include <unistd.h>
#include <new>
#include "base/ekLock.h"
#include "base/ekReport.h"

ekVRomMem::ekVRomMem() = default;

ekVRomMem::~ekVRomMem() { Release(); }

int ekVRomMem::Init(uint32_t size) {
    CriticalSectionLock guard(m_lock);
    Release();
    // mmap refuses a length of 0, so that case goes straight to the failure path.
    void* region = size ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                        : MAP_FAILED;
    if (region == MAP_FAILED) {
        ekReport(kLevelError, "ekVRomMem::Init(size = %u): Alloc memory failed!", size);
        return 0;
    }
    m_pBase = static_cast<uint8_t*>(region);
    m_nSize = size;
    m_nUsed = 0;
    m_bInit = 1;
    return 1;
}

uint32_t ekVRomMem::GetSize() const {
    CriticalSectionLock guard(m_lock);
    return m_nSize;
}

uint32_t ekVRomMem::GetUsedSize() const {
    CriticalSectionLock guard(m_lock);
    return m_nUsed;
}

void* ekVRomMem::AllocM(uint32_t size) {
    CriticalSectionLock guard(m_lock);
    if (!m_bInit)
        return nullptr;
    if (size == 0) {
        ekReport(kLevelError, "ekVRomMem::AllocM(size = %u):This kind condition of mem is invalid!", size);
        return nullptr;
    }
    // The sum is 64-bit, so a huge size cannot wrap round and seem to fit.
    if (uint64_t(m_nUsed) + size > m_nSize) {
        ekReport(kLevelError, "ekVRomMem::AllocM(size = %u):Not enough memory avaliable!\nThe free size = %u",
                 size, m_nSize - m_nUsed);
        return nullptr;
    }
    // The whole region is committed at Init; nothing more to commit here.
    uint8_t* block = m_pBase + m_nUsed;
    try {
        m_blocks[reinterpret_cast<uintptr_t>(block)] = Block{size, 1, kInUse};
    } catch (const std::bad_alloc&) {
        ekReport(kLevelError, "ekVRomMem::AllocM(size = %u):Exeption! Shouldn't exec code here!", size);
        return nullptr;
    }
    // Advanced only after the block is recorded, so a failed insertion leaves the pool unchanged.
    m_nUsed += size;
    return block;
}

void ekVRomMem::FreeM(void* pointer) {
    CriticalSectionLock guard(m_lock);
    if (!pointer || !m_bInit)
        return;
    auto it = m_blocks.find(reinterpret_cast<uintptr_t>(pointer));
    if (it == m_blocks.end())
        return;
    Block& block = it->second;
    if (--block.refs > 0)
        return;
    block.state = kReleased;
    // Only pages wholly inside the block go back; the ones it shares with
    // a neighbour keep the neighbour's bytes.
    uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, a 10,000-byte block at offset 100 ends at 10,100: start rounds up to
    // 4096, end down to 8192, and one page goes back.
    uintptr_t start = (it->first + page - 1) & ~(page - 1);
    uintptr_t end = (it->first + block.size) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

void ekVRomMem::Release() {
    CriticalSectionLock guard(m_lock);
    if (!m_bInit)
        return;
    m_nUsed = 0;
    m_blocks.clear();
    // Needs the base and size, so both are cleared afterwards.
    munmap(m_pBase, m_nSize);
    m_pBase = nullptr;
    m_nSize = 0;
    m_bInit = 0;
}
