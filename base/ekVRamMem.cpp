#include "base/ekVRamMem.h"
#include <cstdlib>
#include <new>
#include "base/ekLock.h"
#include "base/ekReport.h"

ekVRamMem::ekVRamMem() = default;

ekVRamMem::~ekVRamMem() { Destroy(); }

int ekVRamMem::Create(uint32_t budget) {
    CriticalSectionLock guard(m_lock);
    Destroy();
    m_nBudget = budget;
    m_nUsed = 0;
    // The C heap grows on demand; the pool keeps its own record of blocks.
    m_bHeap = true;
    return 1;
}

void ekVRamMem::Destroy() {
    CriticalSectionLock guard(m_lock);
    if (!m_bHeap)
        return;
    for (auto& block : m_blocks)
        std::free(reinterpret_cast<void*>(block.first));
    m_blocks.clear();
    m_nBudget = 0;
    m_nUsed = 0;
    m_bHeap = false;
}

bool ekVRamMem::Fits(uint64_t size) const {
    // 64-bit sums: a request near 4 GiB must not wrap past the budget.
    return m_nBudget == kNoLimit || m_nUsed + size <= m_nBudget;
}

void* ekVRamMem::Record(void* block, uint64_t size) {
    try {
        m_blocks.emplace(reinterpret_cast<uintptr_t>(block), size);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
    m_nUsed += size;
    return block;
}

void* ekVRamMem::AllocM(uint32_t size) { return Alloc(size, true); }

void* ekVRamMem::AllocRaw(uint32_t size) { return Alloc(size, false); }

void* ekVRamMem::Alloc(uint32_t size, bool zero) {
    CriticalSectionLock guard(m_lock);
    if (!m_bHeap)
        return nullptr;
    if (!Fits(size)) {
        ekReport(kLevelError, "ekVRamMem::AllocM(size = %u):Beyound the max memory limit(%u)!", size,
                 m_nBudget);
        return nullptr;
    }
    uint64_t rounded = (uint64_t(size) + 3) & ~uint64_t(3);
    const size_t bytes = rounded ? size_t(rounded) : 1;
    void* block = zero ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!block)
        return nullptr;
    return Record(block, rounded);
}

int ekVRamMem::Adopt(void* block, uint32_t size) {
    CriticalSectionLock guard(m_lock);
    if (!block || !m_bHeap || !Fits(size))
        return 0;
    const uint64_t rounded = (uint64_t(size) + 3) & ~uint64_t(3);
    try {
        if (!m_blocks.emplace(reinterpret_cast<uintptr_t>(block), rounded).second)
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_nUsed += rounded;
    return 1;
}

void ekVRamMem::FreeM(void* pointer) {
    CriticalSectionLock guard(m_lock);
    if (!pointer || !m_bHeap)
        return;
    auto it = m_blocks.find(reinterpret_cast<uintptr_t>(pointer));
    if (it == m_blocks.end())
        return;
    m_nUsed -= it->second;
    std::free(pointer);
    m_blocks.erase(it);
}

void* ekVRamMem::NewArray(int row, int col, int sizeOfType) {
    CriticalSectionLock guard(m_lock);
    if (!m_bHeap)
        return nullptr;
    if (row <= 0 || col <= 0 || sizeOfType <= 0) {
        ekReport(kLevelError,
                 "ekVRamMem::NewArray(row = %d,col = %d,sizeoftype = %d):This kind condition of mem is "
                 "invalid!",
                 row, col, sizeOfType);
        return nullptr;
    }
    // The row table holds real pointers, so each row costs one pointer.
    uint64_t rowBytes = uint64_t(col) * uint64_t(sizeOfType);
    uint64_t size = uint64_t(row) * (rowBytes + sizeof(void*));
    if (!Fits(size) || size > SIZE_MAX) {
        ekReport(kLevelError, "ekVRamMem::NewArray(size = %llu):Beyound the max memory limit(%u)!",
                 static_cast<unsigned long long>(size), m_nBudget);
        return nullptr;
    }
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size_t(size)));
    if (!block)
        return nullptr;
    uint8_t** table = reinterpret_cast<uint8_t**>(block);
    uint8_t* rows = block + uint64_t(row) * sizeof(void*);
    for (int i = 0; i < row; ++i)
        table[i] = rows + uint64_t(i) * rowBytes;
    return Record(block, size);
}

uint64_t ekVRamMem::GetUsedSize() const {
    CriticalSectionLock guard(m_lock);
    return m_nUsed;
}

uint32_t ekVRamMem::GetLimit() const {
    CriticalSectionLock guard(m_lock);
    return m_nBudget;
}
