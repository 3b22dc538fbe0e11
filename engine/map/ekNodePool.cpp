/*
 * Hands out nodes from the head of a queue threaded through malloc'd chunks and takes them back at
 * its tail; m_chunks owns the memory, so nodes are not freed singly.
 */
#include "engine/map/ekNodePool.h"

#include <cstdlib>
#include <new>

ekPointNode* ekNodePool::Alloc() {
    if (!m_pFreeHead && !Grow())
        return nullptr;
    ekPointNode* node = m_pFreeHead;
    m_pFreeHead = node->next;
    // With a stale tail the next Free would link behind a handed-out node and leave the head null.
    if (!m_pFreeHead)
        m_pFreeTail = nullptr;
    --m_nFree;
    node->next = nullptr;
    return node;
}

int ekNodePool::Grow() {
    if (m_nChunkSize < 1)
        return 0;
    auto* chunk = static_cast<ekPointNode*>(std::malloc(sizeof(ekPointNode) * size_t(m_nChunkSize)));
    if (!chunk)
        return 0;
    try {
        m_chunks.push_back(chunk);
    } catch (const std::bad_alloc&) {
        std::free(chunk);
        return 0;
    }
    // Queued in address order, so an empty pool hands out chunk[0] first.
    for (int i = 0; i < m_nChunkSize; ++i)
        Free(&chunk[i]);
    return 1;
}

void ekNodePool::Free(ekPointNode* node) {
    if (!node)
        return;
    node->next = nullptr;
    if (m_pFreeTail)
        m_pFreeTail->next = node;
    else
        m_pFreeHead = node;
    m_pFreeTail = node;
    ++m_nFree;
}

void ekNodePool::FreeList(ekPointNode* head) {
    while (head) {
        // Free clears next, so it is read beforehand.
        ekPointNode* next = head->next;
        Free(head);
        head = next;
    }
}

void ekNodePool::Destroy() {
    // Nodes still held by callers dangle from here on.
    for (ekPointNode* chunk : m_chunks)
        std::free(chunk);
    m_chunks.clear();
    m_pFreeHead = m_pFreeTail = nullptr;
    m_nFree = 0;
}
