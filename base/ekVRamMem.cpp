/*
 * Hands out blocks from the C heap under a byte budget and keeps each block's address and counted
 * size in a hash table. Create must come first; without it allocations return null and Adopt
 * returns 0. A request passes the budget check, gets its block, is entered in the table and then
 * added to m_nUsed; FreeM and Destroy undo this from the table. The public methods take m_lock,
 * while the private helpers Fits, Insert, Find, Erase and Record rely on the caller holding it.
 */
#include "base/ekVRamMem.h"
#include <cstdlib>
#include <new>
#include "base/ekLock.h"
#include "base/ekReport.h"

namespace {
// Blocks are at least 16-byte aligned: the low bits say nothing.
size_t Home(uintptr_t address, size_t mask) {
    // The product carries the address bits into its upper half, which the shift keeps, so blocks
    // lying close together scatter. The mask must be a power of two less one.
    return size_t((uint64_t(address >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

ekVRamMem::ekVRamMem() = default;

ekVRamMem::~ekVRamMem() { Destroy(); }

int ekVRamMem::Create(uint32_t budget) {
    CriticalSectionLock guard(m_lock);
    // Takes m_lock a second time, which works because the lock is recursive. Blocks of an earlier
    // Create are freed here.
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
    for (BlockEntry& block : m_blocks)
        if (block.address) {
            // Adopted blocks are freed here too. The table keeps its length for the next Create.
            std::free(reinterpret_cast<void*>(block.address));
            block = {0, 0};
        }
    m_nBlocks = 0;
    m_nBudget = 0;
    m_nUsed = 0;
    m_bHeap = false;
}

bool ekVRamMem::Fits(uint64_t size) const {
    // 64-bit sums: a request near 4 GiB must not wrap past the budget.
    return m_nBudget == kNoLimit || m_nUsed + size <= m_nBudget;
}

bool ekVRamMem::Insert(uintptr_t address, uint64_t size) {
    // The address must not be 0, since 0 marks a free entry and would be overwritten later.
    if (Find(address) >= 0)
        return false;
    // Keeping half the entries free guarantees that every probe loop meets a free one and ends.
    // With 64 entries the 33rd block gives 2 x 33 = 66, so the table doubles to 128.
    if (2 * (m_nBlocks + 1) > m_blocks.size()) {
        std::vector<BlockEntry> larger;
        try {
            larger.assign(m_blocks.empty() ? 64 : 2 * m_blocks.size(), BlockEntry{0, 0});
        } catch (const std::bad_alloc&) {
            // The old table is still untouched here, so the pool carries on as before.
            return false;
        }
        const size_t mask = larger.size() - 1;
        for (const BlockEntry& e : m_blocks) {
            if (!e.address)
                continue;
            // The home depends on the mask, so each entry is placed afresh in the larger table.
            size_t i = Home(e.address, mask);
            while (larger[i].address)
                i = (i + 1) & mask;
            larger[i] = e;
        }
        m_blocks.swap(larger);
    }
    const size_t mask = m_blocks.size() - 1;
    size_t i = Home(address, mask);
    while (m_blocks[i].address)
        i = (i + 1) & mask;
    m_blocks[i] = {address, size};
    ++m_nBlocks;
    return true;
}

int64_t ekVRamMem::Find(uintptr_t address) const {
    // With no blocks the table may have no entries at all, and the mask below would wrap.
    if (!address || m_nBlocks == 0)
        return -1;
    const size_t mask = m_blocks.size() - 1;
    for (size_t i = Home(address, mask); m_blocks[i].address; i = (i + 1) & mask)
        if (m_blocks[i].address == address)
            return int64_t(i);
    return -1;
}

void ekVRamMem::Erase(size_t hole) {
    // Later entries of the same run move back into the hole unless their
    // home lies after it, so that every lookup still finds them.
    const size_t mask = m_blocks.size() - 1;
    for (size_t j = (hole + 1) & mask; m_blocks[j].address; j = (j + 1) & mask) {
        const size_t home = Home(m_blocks[j].address, mask);
        // The second form is for a run that wraps past the end. With 64 entries, hole 62 and j =
        // 1, homes 63, 0 and 1 stay, while home 62 moves.
        const bool stays = hole <= j ? hole < home && home <= j : hole < home || home <= j;
        if (stays)
            continue;
        m_blocks[hole] = m_blocks[j];
        hole = j;
    }
    m_blocks[hole] = {0, 0};
    --m_nBlocks;
}

void* ekVRamMem::Record(void* block, uint64_t size) {
    // A block that cannot be recorded could never be freed through the pool, so it goes back at
    // once.
    if (!Insert(reinterpret_cast<uintptr_t>(block), size)) {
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
    // 5 bytes count as 8. A size of 0 counts as 0 but still gets a 1-byte block, so its address is
    // its own.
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
    // Insert is called directly because Record would free the block on failure, and here it still
    // belongs to the caller.
    if (!Insert(reinterpret_cast<uintptr_t>(block), rounded))
        return 0;
    m_nUsed += rounded;
    return 1;
}

void ekVRamMem::FreeM(void* pointer) {
    CriticalSectionLock guard(m_lock);
    if (!pointer || !m_bHeap)
        return;
    const int64_t at = Find(reinterpret_cast<uintptr_t>(pointer));
    if (at < 0)
        return;
    // The size is read before Erase clears or refills the entry.
    m_nUsed -= m_blocks[size_t(at)].size;
    std::free(pointer);
    Erase(size_t(at));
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
    // With 8-byte pointers, 3 rows of 40 bytes start at offset 24, so table[2] points at 24 + 80 =
    // 104. FreeM on the table releases the rows with it.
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
