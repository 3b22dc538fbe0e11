// Memory pool with a byte budget: a private heap that refuses (and logs)
// any allocation that would take it past its limit, and records every
// block it hands out so that Destroy releases them all.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/Lock.h"

class ekVRamMem {
public:
    enum : uint32_t { kNoLimit = 0xFFFFFFFFu };

    ekVRamMem();
    virtual ~ekVRamMem();

    // Destroys any previous heap; budget kNoLimit (-1) means unlimited.
    int Create(uint32_t budget);
    void Destroy();

    // Zero-filled block of size bytes rounded up to a multiple of 4.
    void* AllocM(uint32_t size);
    // The same, its bytes left as they come: for buffers written before
    // they are read.
    void* AllocRaw(uint32_t size);
    // Ignores null and addresses this pool did not hand out.
    void FreeM(void* pointer);
    // Takes a block of at least size bytes from std::malloc or std::calloc
    // as if AllocRaw(size) had handed it out: counted the same, freed by
    // FreeM and Destroy. 1 when taken; 0 (the block stays its owner's)
    // when the pool is not made, the size passes the budget or the block
    // cannot be recorded.
    int Adopt(void* block, uint32_t size);
    // One block: a table of row pointers followed by row x col elements;
    // element (r, c) is at table[r] + c x sizeOfType. Not zero-filled.
    void* NewArray(int row, int col, int sizeOfType);

    uint64_t GetUsedSize() const;  // bytes counted against the budget
    uint32_t GetLimit() const;

    ekVRamMem(const ekVRamMem&) = delete;
    ekVRamMem& operator=(const ekVRamMem&) = delete;

private:
    // The record of blocks: address -> counted size, open addressing with
    // linear probing (address 0 marks a free entry), so a record costs no
    // allocation of its own and a reset walks one array.
    struct BlockEntry {
        uintptr_t address;
        uint64_t size;
    };

    bool Fits(uint64_t size) const;
    void* Alloc(uint32_t size, bool zero);
    void* Record(void* block, uint64_t size);
    // False when the address is recorded already or memory ran out.
    bool Insert(uintptr_t address, uint64_t size);
    // The entry's index, or -1.
    int64_t Find(uintptr_t address) const;
    void Erase(size_t index);

    uint32_t m_nBudget = 0;
    uint64_t m_nUsed = 0;
    bool m_bHeap = false;
    std::vector<BlockEntry> m_blocks;  // a power of two entries, at most half in use
    size_t m_nBlocks = 0;
    mutable platform::RecursiveLock m_lock;
};
