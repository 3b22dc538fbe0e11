// The cheap path search for ordinary walking on a block grid: a straight
// staircase walk first, then a breadth-first search from both ends inside
// a 100 x 150 cell window around the two cells, and finally a partial path
// when neither reaches the goal. Waypoints are cell centres. A cell is
// blocked when its byte has bit 0x80 set.
#pragma once
#include <cstdint>
#include <vector>

#include "client/world/tPathList.h"
#include "engine/map/ekBarrierGrid.h"

class CPathFinder {
public:
    enum {
        kWindowColumns = 100,
        kWindowRows = 150,
        kMaxCells = kWindowColumns * kWindowRows,
    };

    explicit CPathFinder(ekNodePool* nodes = nullptr) : m_pNodes(nodes) {}

    void SetNodePool(ekNodePool* nodes) { m_pNodes = nodes; }
    // Takes the grid record (the cells stay the caller's); 0 without one.
    // A zero cell size is taken as 1.
    int Init(const ekBarrierGrid* grid);
    // Forgets the grid: every search fails until the next Init.
    void Reset();

    // Fills list (which must hold no nodes) with waypoints from *from to
    // to, pixel positions; 1 when it got any. *from moves to the centre of
    // a free neighbour when its own cell is blocked; list->x, y get it.
    int FindPath(int* fromX, int* fromY, int toX, int toY, tPathList* list);
    // 1 when every cell of the straight segment is inside the grid and free.
    int LineOfSight(int fromX, int fromY, int toX, int toY) const;
    // Walks the cells of the segment towards (*toX, *toY) from the from
    // cell, taking a cell only while its top-left corner is within limit
    // pixels of the from point; writes the top-left corner of the last
    // cell taken. 1 when the walk ended by the limit or at the target, 0 at
    // a blocked cell or with the from cell outside the grid.
    int WalkToward(int fromX, int fromY, int* toX, int* toY, int limit) const;

    const ekBarrierGrid& GetGrid() const { return m_Grid; }

private:
    struct Cell {
        int32_t column, row;
    };
    enum WalkResult { kOutOfRange, kSameCell, kReached, kPartial, kStuck };

    bool Inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < m_Grid.columns && row < m_Grid.rows;
    }
    bool Blocked(int column, int row) const;
    int CentreX(int column) const { return column * m_Grid.cellWidth + m_Grid.cellWidth / 2; }
    int CentreY(int row) const { return row * m_Grid.cellHeight + m_Grid.cellHeight / 2; }
    WalkResult Staircase(int* fromX, int* fromY, int toX, int toY);
    bool WindowSearch(int fromX, int fromY, int toX, int toY);
    // Cell list into waypoints; false when the pool ran dry.
    void Smooth(int fromX, int fromY, tPathList* list);
    bool Append(tPathList* list, ekPointNode** last, int x, int y);

    ekBarrierGrid m_Grid = {};
    ekNodePool* m_pNodes;
    // Allocated when a grid is taken; searches allocate nothing else.
    std::vector<Cell> m_Cells;      // the cell list, at most kMaxCells
    std::vector<uint32_t> m_Window; // kWindowColumns x kWindowRows words
    std::vector<uint32_t> m_Queue;  // window cell indices
    int m_nCells = 0;
};
