// Virtual-memory pool: one committed region of fixed size handed out front
// to back. Blocks never move and freed space is not reused until Release,
// so it suits data loaded once and kept.
#pragma once
#include <cstdint>
#include <map>
#include "platform/Lock.h"

class ekVRomMem {
public:
    ekVRomMem();
    virtual ~ekVRomMem();

    int Init(uint32_t size);
    uint32_t GetSize() const;
    uint32_t GetUsedSize() const;  // bytes handed out, freed ones included
    void* AllocM(uint32_t size);
    // Drops a reference; at none the block's whole pages go back to the system.
    void FreeM(void* pointer);
    void Release();

    ekVRomMem(const ekVRomMem&) = delete;
    ekVRomMem& operator=(const ekVRomMem&) = delete;

private:
    enum { kInUse = 1, kReleased = 2 };
    struct Block {
        uint32_t size;
        int32_t refs;
        int32_t state;
    };

    int32_t m_bInit = 0;
    uint32_t m_nSize = 0;
    uint8_t* m_pBase = nullptr;
    uint32_t m_nUsed = 0;
    std::map<uintptr_t, Block> m_blocks;
    mutable platform::RecursiveLock m_lock;
};
