/*
 * Hands out records from a free list threaded through the slots of linked blocks. Alloc adds a
 * block only when that list is empty, and Free pushes the slot back on top. Blocks are deleted
 * only by the destructor, which ends the records still in use.
 */
#include "client/data/CostarPool.h"

#include <new>

CostarPool::~CostarPool() {
    while (m_pBlocks) {
        Block* next = m_pBlocks->m_pNext;
        delete m_pBlocks;
        m_pBlocks = next;
    }
    m_pFree = nullptr;
}

SCostarInfo* CostarPool::Alloc() {
    if (!m_pFree) {
        Block* block = new (std::nothrow) Block();
        if (!block)
            return nullptr;
        block->m_nFree = kBlockSlots;
        block->m_pNext = m_pBlocks;
        m_pBlocks = block;
        // Chained so that slot 0 is handed out first.
        for (int i = kBlockSlots - 1; i >= 0; --i) {
            block->m_Slots[i].m_pBlock = block;
            block->m_Slots[i].m_pNextFree = m_pFree;
            m_pFree = &block->m_Slots[i];
        }
    }
    Slot* slot = m_pFree;
    m_pFree = slot->m_pNextFree;
    slot->m_pNextFree = nullptr;
    --slot->m_pBlock->m_nFree;
    // Clears what the slot's previous user left.
    slot->m_Info = SCostarInfo();
    return &slot->m_Info;
}

void CostarPool::Free(SCostarInfo* info) {
    if (!info)
        return;
    // The record lies inside its slot, so subtracting its offset finds the slot; this holds only
    // for a pointer from Alloc.
    Slot* slot = reinterpret_cast<Slot*>(reinterpret_cast<char*>(info) - offsetof(Slot, m_Info));
    ++slot->m_pBlock->m_nFree;
    slot->m_pNextFree = m_pFree;
    m_pFree = slot;
}

size_t CostarPool::GetBlockCount() const {
    size_t n = 0;
    for (const Block* b = m_pBlocks; b; b = b->m_pNext)
        ++n;
    return n;
}
