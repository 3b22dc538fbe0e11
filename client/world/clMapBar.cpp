/*
 * Holds a map's block grid and answers blocked and PK questions for map pixels as well as path
 * requests. A grid is read into a local first and becomes the member only when complete; both path
 * finders then work on that member, so freeing the grid also resets them. Path lists take their
 * nodes from one shared pool and must give them back to it.
 */
#include "client/world/clMapBar.h"

#include "base/ekReport.h"

namespace {
// Storage for a block's cells with the block's own pitch, so that the
// reader takes the rows in one piece.
bool MakeCells(ekBarrierGrid* grid) {
    // The cells are made as if the grid were pitch columns wide. With 98 columns and a pitch of
    // 100 each row gets 100 bytes, and the 98 is put back afterwards, also on failure.
    const int32_t columns = grid->columns, pitch = grid->pitch;
    grid->columns = pitch;
    const int made = ekCreateBarrierCells(grid);
    grid->columns = columns;
    grid->pitch = pitch;
    return made != 0;
}
}  // namespace

// The pool is declared before both finders, so it exists when they take its address and outlives
// them.
clMapBar::clMapBar() : m_PathFinder(&m_Nodes), m_GamePathFinder(&m_Nodes) {}

clMapBar::~clMapBar() {
    FreeGrid();
    m_Reader.Close();
}

// The emptied grid has a null rowTable, which is what HasGrid tests. LoadBarFile also calls this
// when no grid is loaded.
void clMapBar::FreeGrid() {
    ekFreeBarrierCells(&m_Grid);
    m_Grid = {};
    m_PathFinder.Reset();
    m_GamePathFinder.Init(nullptr);
}

int clMapBar::LoadBarFile(const char* path) {
    FreeGrid();
    if (!path || !m_Reader.Open(path)) return 0;
    ekBarrierGrid grid = {};
    // Each step needs the one before it: the header gives the shape, the shape the storage, the
    // storage takes the cells.
    const bool read = m_Reader.SelectBlock(0, 0) && m_Reader.ReadBlockHeader(&grid) && MakeCells(&grid) &&
                      m_Reader.ReadBlock(&grid);
    m_Reader.Close();
    if (!read) {
        ekFreeBarrierCells(&grid);
        return 0;
    }
    // The copy hands the cells over to the member. The finders get the member's address, since the
    // local is gone on return.
    m_Grid = grid;
    m_GamePathFinder.Init(&m_Grid);
    if (!m_PathFinder.Init(&m_Grid)) {
        FreeGrid();
        return 0;
    }
    return 1;
}

int clMapBar::MergeBarFile(const char* path) {
    if (!HasGrid() || !path) return 0;
    ekBarrierFile file;
    if (!file.Open(path)) return 0;
    ekBarrierGrid pk = {};
    // The pitch has to match as well, because the loop below walks both grids with the same row
    // and column up to the pitch.
    if (!file.SelectBlock(0, 0) || !file.ReadBlockHeader(&pk) || pk.cellHeight != m_Grid.cellHeight ||
        pk.cellWidth != m_Grid.cellWidth || pk.columns != m_Grid.columns || pk.rows != m_Grid.rows ||
        pk.pitch != m_Grid.pitch) {
        ekReport(kLevelError, "The Bar File %s is not for this map!!!", path);
        return 0;
    }
    const bool read = MakeCells(&pk) && file.ReadBlock(&pk);
    file.Close();
    if (read) {
        // A blocked cell of the PK file, 0x80, shifts to 0x40, the PK flag here. The OR keeps what
        // the map had: 0x80 becomes 0xC0.
        for (int32_t r = 0; r < m_Grid.rows; ++r)
            for (int32_t c = 0; c < m_Grid.pitch; ++c)
                if (const uint8_t v = pk.rowTable[r][c]) m_Grid.rowTable[r][c] |= uint8_t(v >> 1);
    }
    ekFreeBarrierCells(&pk);
    return read ? 1 : 0;
}

bool clMapBar::CellAt(int x, int y, int* column, int* row) const {
    if (!HasGrid()) return false;
    // With cells 32 wide, x = -1 becomes 4294967295 / 32 = 134217727, which the column check turns
    // away.
    const uint32_t c = uint32_t(x) / uint32_t(m_Grid.cellWidth), r = uint32_t(y) / uint32_t(m_Grid.cellHeight);
    if (c >= uint32_t(m_Grid.columns) || r >= uint32_t(m_Grid.rows)) return false;
    *column = int(c);
    *row = int(r);
    return true;
}

uint8_t clMapBar::GetCell(int column, int row) const {
    if (!HasGrid() || column < 0 || row < 0 || column >= m_Grid.columns || row >= m_Grid.rows) return 0;
    return m_Grid.rowTable[row][column];
}

// Without a grid nothing blocks, but outside a loaded grid everything does. Inside, the answer is
// the flag bit itself, so test for non-zero and not for 1.
int clMapBar::IsBlocked(int x, int y) const {
    if (!HasGrid()) return 0;
    int c, r;
    if (!CellAt(x, y, &c, &r)) return 1;
    return m_Grid.rowTable[r][c] & kBarrierBlocked;
}

int clMapBar::IsPkArea(int x, int y) const {
    int c, r;
    if (!CellAt(x, y, &c, &r)) return 0;
    return m_Grid.rowTable[r][c] & kBarrierPkArea;
}

void clMapBar::FreePathNodes(tPathList* list) {
    if (!list) return;
    m_Nodes.FreeList(list->first);
    list->first = nullptr;
}

void clMapBar::FreeNode(ekPointNode* node) {
    if (node) m_Nodes.Free(node);
}

// The old waypoints return to the pool before the search draws new ones. The finder gets pointers
// to the local start, so the caller's values never change.
int clMapBar::FindPath(tPathList* list, int fromX, int fromY, int toX, int toY) {
    if (!list) return 0;
    FreePathNodes(list);
    list->count = 0;
    list->x = fromX;
    list->y = fromY;
    return m_PathFinder.FindPath(&fromX, &fromY, toX, toY, list);
}

int clMapBar::FindPathSmoothed(tPathList* list, int fromX, int fromY, int toX, int toY) {
    if (!list) return 0;
    FreePathNodes(list);
    list->count = 0;
    list->x = fromX;
    list->y = fromY;
    return m_GamePathFinder.FindPath(fromX, fromY, toX, toY, list) ? 1 : 0;
}

// Splices the copies in between after and its old successor: A-D with points B and C becomes
// A-B-C-D. If the pool runs dry after B, the rest is still joined as A-B-D and 1 is returned.
int clMapBar::CopyWaypoints(ekPointNode* after, const tWaypoint* points, int n) {
    if (!HasGrid() || !after || !points) return 0;
    int copied = 0;
    ekPointNode* tail = after;
    ekPointNode* rest = after->next;
    for (; copied < n; ++copied) {
        ekPointNode* node = m_Nodes.Alloc();
        if (!node) break;
        node->x = points[copied].x;
        node->y = points[copied].y;
        tail->next = node;
        tail = node;
    }
    tail->next = rest;
    return copied;
}
