// The block grid of a map: one flag byte per cell (0x80 blocked, 0x40 PK
// area; other bits kept as read), loaded from the map's bar file and
// merged with its PK-area file. It owns the two path finders and the node
// pool every walking actor's path list draws its waypoints from.
#pragma once
#include <cstdint>

#include "client/world/CPathFinder.h"
#include "client/world/GamePathFinder.h"
#include "client/world/tPathList.h"
#include "engine/map/ekBarrierFile.h"
#include "engine/map/ekBarrierGrid.h"
#include "engine/map/ekNodePool.h"

struct tWaypoint {
    int32_t x, y;
};

class clMapBar {
public:
    enum { kNodeChunk = 100 };

    clMapBar();
    ~clMapBar();
    clMapBar(const clMapBar&) = delete;
    clMapBar& operator=(const clMapBar&) = delete;

    // Replaces the grid with block 0 of the file; 1 when it was read and
    // the path finders took it. A failure leaves no grid.
    int LoadBarFile(const char* path);
    // ORs the PK areas of the file into the grid: every non-zero byte v as
    // v >> 1. 0 without a grid, for a file that does not open, or for one
    // of another grid shape (logged).
    int MergeBarFile(const char* path);
    void FreeGrid();

    // Map pixels. Without a grid both answer 0; outside it IsBlocked
    // answers non-zero and IsPkArea 0.
    int IsBlocked(int x, int y) const;
    int IsPkArea(int x, int y) const;

    // Both empty the list first and set its x, y to the start. FindPath:
    // the cheap search (cell centres; a start on a blocked cell moves to a
    // free neighbour's centre); FindPathSmoothed: the whole-grid search
    // (cell corners and the exact destination). 1 when the list got
    // waypoints.
    int FindPath(tPathList* list, int fromX, int fromY, int toX, int toY);
    int FindPathSmoothed(tPathList* list, int fromX, int fromY, int toX, int toY);
    // Gives every waypoint back to the pool; the count is the caller's.
    void FreePathNodes(tPathList* list);
    void FreeNode(ekPointNode* node);
    // Chains up to n waypoints after node from the pool; how many were
    // chained (0 without a grid, fewer when the pool runs dry).
    int CopyWaypoints(ekPointNode* after, const tWaypoint* points, int n);

    bool HasGrid() const { return m_Grid.rowTable != nullptr; }
    const ekBarrierGrid& GetGrid() const { return m_Grid; }
    // The cell byte, 0 outside the grid.
    uint8_t GetCell(int column, int row) const;
    CPathFinder& GetPathFinder() { return m_PathFinder; }
    const CPathFinder& GetPathFinder() const { return m_PathFinder; }
    ekNodePool& GetNodePool() { return m_Nodes; }

private:
    // The cell of a pixel, divided unsigned so that negative pixels land
    // far outside; false outside the grid.
    bool CellAt(int x, int y, int* column, int* row) const;

    ekNodePool m_Nodes{kNodeChunk};
    CPathFinder m_PathFinder;
    ekBarrierGrid m_Grid = {};
    ekBarrierFile m_Reader;
    GamePathFinder m_GamePathFinder;
};
