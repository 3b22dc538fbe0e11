// Pool of point nodes from which way-point lists are built. Nodes come
// from chunks of a fixed number of nodes and are recycled first in, first
// out; none goes back to the heap before Destroy.
#pragma once
#include <vector>

struct ekPointNode {
    int x;
    int y;
    ekPointNode* next;
};

class ekNodePool {
public:
    explicit ekNodePool(int chunkSize = 100) : m_nChunkSize(chunkSize) {}
    ~ekNodePool() { Destroy(); }
    ekNodePool(const ekNodePool&) = delete;
    ekNodePool& operator=(const ekNodePool&) = delete;

    // Set before the first Alloc; must be at least 1 (Grow refuses less).
    void SetChunkSize(int nodes) { m_nChunkSize = nodes; }
    int GetChunkSize() const { return m_nChunkSize; }

    // The front node of the free queue with its next pointer cleared,
    // growing first when the queue is empty; null when that fails.
    ekPointNode* Alloc();
    int Grow();
    // Appends a node to the back of the free queue.
    void Free(ekPointNode* node);
    // Frees a whole list, node after node from its head.
    void FreeList(ekPointNode* head);
    void Destroy();

    int GetChunkCount() const { return static_cast<int>(m_chunks.size()); }
    int GetFreeCount() const { return m_nFree; }

private:
    std::vector<ekPointNode*> m_chunks;
    // The free queue is threaded through the nodes' own next pointers.
    ekPointNode* m_pFreeHead = nullptr;
    ekPointNode* m_pFreeTail = nullptr;
    int m_nFree = 0;
    int m_nChunkSize;
};
