// The records of the other players in sight ("costars"), taken from blocks
// of 64 that live as long as the pool, so that players coming and going
// do not allocate each time.
#pragma once
#include <cstddef>
#include <cstdint>

struct SCostarInfo {
    enum { kModelKind = 1 };  // the byte of m_btValues that holds the model kind (sex)

    uint32_t m_nId;
    int32_t m_nAppear[6];  // appearance items 1 to 6, as on the wire
    uint8_t m_btValues[3];
    uint16_t m_wStatus;    // bit value 2: runs a stall
    char m_szName[17];
};

class CostarPool {
public:
    enum { kBlockSlots = 64 };

    CostarPool() = default;
    ~CostarPool();

    // A zeroed record; a returned one is handed out again before a new
    // block is made. Null when no block can be allocated.
    SCostarInfo* Alloc();
    // Takes back a record that Alloc handed out.
    void Free(SCostarInfo* info);

    size_t GetBlockCount() const;

    CostarPool(const CostarPool&) = delete;
    CostarPool& operator=(const CostarPool&) = delete;

private:
    struct Block;
    struct Slot {
        Slot* m_pNextFree;
        Block* m_pBlock;
        SCostarInfo m_Info;
    };
    struct Block {
        Block* m_pNext;
        Slot m_Slots[kBlockSlots];
        int32_t m_nFree;
    };

    Block* m_pBlocks = nullptr;
    Slot* m_pFree = nullptr;
};
