/*
 * Turns two pixel positions on a barrier grid into a short list of waypoints. FindPath first tries
 * Staircase, which writes cells into m_Cells, and Smooth thins those to the corners that matter.
 * When the staircase is stopped, WindowSearch fills m_Cells by a search from both ends, and if
 * that fails too the staircase is repeated for a partial path. The searches share m_Cells,
 * m_Window and m_Queue, which Init sizes, so a grid must be taken first and one finder can run
 * only one search at a time.
 */
#include "client/world/CPathFinder.h"

#include <cstdlib>

#include "client/world/CellLine.h"

namespace {
// Window words: the parent's window index in the low 24 bits, then flags.
constexpr uint32_t kParentMask = 0x00FFFFFF;
// Ends the walk back along the parents. A flag is needed because parent index 0 is a real window
// cell.
constexpr uint32_t kStartCell = 0x01000000;
constexpr uint32_t kGoalCell = 0x02000000;
// Tells which end of the search reached a cell; with neither side flag it is unvisited.
constexpr uint32_t kStartSide = 0x04000000;
constexpr uint32_t kGoalSide = 0x08000000;
constexpr uint32_t kWindowBlocked = 0x10000000;

// Negative pixels lie left of or above the grid whatever the cell size.
int CellOf(int v, int size) { return v < 0 ? -1 : v / size; }
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

int CPathFinder::Init(const ekBarrierGrid* grid) {
    if (!grid || !grid->rowTable) {
        Reset();
        return 0;
    }
    // Only the record is copied. The rows behind rowTable must stay alive as long as this grid is
    // in use.
    m_Grid = *grid;
    // CellOf divides by both sizes. One bad size resets the pair, so 0 x 16 becomes 1 x 1.
    if (m_Grid.cellWidth <= 0 || m_Grid.cellHeight <= 0) m_Grid.cellWidth = m_Grid.cellHeight = 1;
    m_Cells.assign(kMaxCells, Cell{0, 0});
    m_Window.assign(kMaxCells, 0);
    m_Queue.assign(kMaxCells, 0);
    m_nCells = 0;
    return 1;
}

void CPathFinder::Reset() {
    m_Grid = {};
    m_nCells = 0;
}

// Does no range check, so callers must know that the cell is inside the grid.
bool CPathFinder::Blocked(int column, int row) const {
    return (m_Grid.rowTable[row][column] & kBarrierBlocked) != 0;
}

int CPathFinder::LineOfSight(int fromX, int fromY, int toX, int toY) const {
    if (!m_Grid.rowTable) return 0;
    const int c0 = CellOf(fromX, m_Grid.cellWidth), r0 = CellOf(fromY, m_Grid.cellHeight);
    if (!Inside(c0, r0)) return 0;
    // Inside comes before Blocked because the target, and so the line, may lie off the grid.
    return ekWalkCellLine(c0, r0, CellOf(toX, m_Grid.cellWidth), CellOf(toY, m_Grid.cellHeight),
                       [&](int c, int r) { return Inside(c, r) && !Blocked(c, r); });
}

int CPathFinder::WalkToward(int fromX, int fromY, int* toX, int* toY, int limit) const {
    if (!m_Grid.rowTable || !toX || !toY) return 0;
    const int cw = m_Grid.cellWidth, ch = m_Grid.cellHeight;
    const int c0 = CellOf(fromX, cw), r0 = CellOf(fromY, ch);
    int lastC = c0, lastR = r0;
    int result = 1;
    // From a blocked or outside cell nothing is walked, yet the corner of that cell is still
    // written to the target.
    if (!Inside(c0, r0) || Blocked(c0, r0)) {
        result = 0;
    } else {
        // Squared distances are compared in 64 bits, which avoids both a root and an int overflow.
        const int64_t limit2 = int64_t(limit) * limit;
        ekWalkCellLine(c0, r0, CellOf(*toX, cw), CellOf(*toY, ch), [&](int c, int r) {
            // The from cell is accepted whatever the limit, even when its corner is farther away
            // than that.
            if (c == c0 && r == r0) return true;
            if (!Inside(c, r) || Blocked(c, r)) {
                // The last free cell is still written out, so a result of 0 can come with a usable
                // position.
                result = 0;
                return false;
            }
            // With 32-pixel cells, from (40, 16) to the right and limit 50, column 2 gives 24² +
            // 16² = 832 and is taken; column 3 gives 56² + 16² = 3392, over 2500, and ends the
            // walk.
            const int64_t dx = int64_t(c) * cw - fromX, dy = int64_t(r) * ch - fromY;
            if (dx * dx + dy * dy > limit2) return false;
            lastC = c;
            lastR = r;
            return true;
        });
    }
    *toX = lastC * cw;
    *toY = lastR * ch;
    return result;
}

// Steps one cell at a time towards the target without any detour, leaving the cells in m_Cells
// with the start cell first.
CPathFinder::WalkResult CPathFinder::Staircase(int* fromX, int* fromY, int toX, int toY) {
    const int cw = m_Grid.cellWidth, ch = m_Grid.cellHeight;
    int c = CellOf(*fromX, cw), r = CellOf(*fromY, ch);
    const int tc = CellOf(toX, cw), tr = CellOf(toY, ch);
    auto strictlyInside = [&](int col, int row) {
        return col > 0 && row > 0 && col < m_Grid.columns - 1 && row < m_Grid.rows - 1;
    };
    // Keeping off the outermost cells means the eight neighbours tried below can be read without a
    // range check.
    if (!strictlyInside(c, r) || !strictlyInside(tc, tr)) return kOutOfRange;
    if (Blocked(c, r)) {
        // Left, right, up, down, then the corners: up-left, down-left,
        // up-right, down-right.
        static const int kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (const auto& s : kSteps) {
            // The first free neighbour wins, so straight moves are preferred to corners. If all
            // eight are blocked the start stays where it is.
            if (!Blocked(c + s[0], r + s[1])) {
                c += s[0];
                r += s[1];
                *fromX = CentreX(c);
                *fromY = CentreY(r);
                break;
            }
        }
    }
    // Tested after the move above, which may have landed on the target cell.
    if (c == tc && r == tr) return kSameCell;
    m_nCells = 0;
    m_Cells[size_t(m_nCells++)] = {c, r};
    bool horizontal = true;
    while (m_nCells < kMaxCells) {
        const int dx = tc - c, dy = tr - r;
        if (!dx && !dy) break;
        bool h = dx != 0;
        // While both axes differ the steps alternate, starting sideways. From (2, 2) to (5, 3) the
        // cells are (3, 2), (3, 3), (4, 3), (5, 3).
        if (dx && dy) {
            h = horizontal;
            horizontal = !horizontal;
        }
        const int nc = h ? c + Sign(dx) : c, nr = h ? r : r + Sign(dy);
        if (!Inside(nc, nr) || Blocked(nc, nr)) break;
        c = nc;
        r = nr;
        m_Cells[size_t(m_nCells++)] = {c, r};
    }
    if (c == tc && r == tr) return kReached;
    // The start cell is always in the list, so a count above 1 means at least one step was made.
    return m_nCells > 1 ? kPartial : kStuck;
}

// Breadth-first search from both ends at once. On success m_Cells runs from the start cell towards
// the goal; false means no path within the window or unsuitable end cells.
bool CPathFinder::WindowSearch(int fromX, int fromY, int toX, int toY) {
    const int cw = m_Grid.cellWidth, ch = m_Grid.cellHeight;
    const int fc = CellOf(fromX, cw), fr = CellOf(fromY, ch);
    const int tc = CellOf(toX, cw), tr = CellOf(toY, ch);
    // A difference of 99 columns spans 100 cells and still fits; 100 does not.
    if (std::abs(fc - tc) >= kWindowColumns || std::abs(fr - tr) >= kWindowRows) return false;
    auto usable = [&](int col, int row) {
        return col >= 0 && row >= 0 && col < m_Grid.columns - 1 && row < m_Grid.rows - 1;
    };
    if (!usable(fc, fr) || !usable(tc, tr) || Blocked(fc, fr) || Blocked(tc, tr)) return false;
    // Start and goal would share one window word, and the side flags could not tell them apart.
    if (fc == tc && fr == tr) return false;

    // Centred on the two cells, but never so that one of them falls off:
    // 99 columns apart with an odd sum, the centred window misses one.
    auto place = [](int a, int b, int size, int limit) {
        // For columns 10 and 109 in a wide grid this gives 59 - 50 = 9, which covers only 9 to
        // 108; the lower bound below raises it to 10.
        int first = (a + b) / 2 - size / 2;
        const int low = a < b ? a : b, high = a < b ? b : a;
        if (first > low) first = low;
        if (first < high - size + 1) first = high - size + 1;
        // Pulls the window back inside the grid. A grid smaller than the window makes this
        // negative, and the window then starts at 0.
        if (first > limit - size) first = limit - size;
        return first < 0 ? 0 : first;
    };
    const int left = place(fc, tc, kWindowColumns, m_Grid.columns);
    const int top = place(fr, tr, kWindowRows, m_Grid.rows);
    // Cells past the grid's edge (small maps) are walls, so no path leaves
    // the map.
    for (int wr = 0; wr < kWindowRows; ++wr)
        for (int wc = 0; wc < kWindowColumns; ++wc) {
            const int gc = left + wc, gr = top + wr;
            m_Window[size_t(wr * kWindowColumns + wc)] = !Inside(gc, gr) || Blocked(gc, gr) ? kWindowBlocked : 0;
        }
    const uint32_t start = uint32_t((fr - top) * kWindowColumns + (fc - left));
    const uint32_t goal = uint32_t((tr - top) * kWindowColumns + (tc - left));
    m_Window[start] |= kStartSide | kStartCell;
    m_Window[goal] |= kGoalSide | kGoalCell;
    int head = 0, tail = 0;
    // Both ends go into one queue, so the two fronts grow in turn, ring by ring.
    m_Queue[size_t(tail++)] = start;
    m_Queue[size_t(tail++)] = goal;

    int64_t meet = -1;
    uint32_t aside = 0;  // the meeting cell's word as the other side left it
    while (head < tail && meet < 0) {
        const uint32_t cur = m_Queue[size_t(head++)];
        const uint32_t side = m_Window[cur] & (kStartSide | kGoalSide);
        // With both side bits in the mask, the exclusive or leaves the opposite side's flag.
        const uint32_t other = side ^ (kStartSide | kGoalSide);
        const int wc = int(cur % kWindowColumns), wr = int(cur / kWindowColumns);
        static const int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // left, up, right, down
        for (const auto& s : kSteps) {
            const int nc = wc + s[0], nr = wr + s[1];
            if (nc < 0 || nr < 0 || nc >= kWindowColumns || nr >= kWindowRows) continue;
            const uint32_t n = uint32_t(nr * kWindowColumns + nc);
            const uint32_t w = m_Window[n];
            if ((w & kWindowBlocked) || (w & side)) continue;
            if (!(w & other)) {
                // Marked when queued, not when taken out, so a cell enters the queue only once.
                m_Window[n] = (w & ~kParentMask) | side | cur;
                if (tail < kMaxCells) m_Queue[size_t(tail++)] = n;
                continue;
            }
            // The meeting cell has a parent on each side but one word to hold them, so the first
            // is saved before it is overwritten.
            aside = w;
            m_Window[n] = side | cur;
            meet = n;
            break;
        }
    }
    if (meet < 0) return false;

    // The start-side chain back from the meeting cell, then the goal side.
    const uint32_t m = uint32_t(meet);
    // The cell's word now belongs to the side that made the last step; the saved one belongs to
    // the other.
    const bool metFromStart = (m_Window[m] & kStartSide) != 0;
    const uint32_t startWord = metFromStart ? m_Window[m] : aside;
    const uint32_t goalWord = metFromStart ? aside : m_Window[m];
    std::vector<uint32_t>& chain = m_Queue;  // the queue is done with
    int n = 0;
    chain[size_t(n++)] = m;
    for (uint32_t word = startWord; !(word & kStartCell) && n < kMaxCells;) {
        const uint32_t p = word & kParentMask;
        chain[size_t(n++)] = p;
        word = m_Window[p];
    }
    m_nCells = 0;
    // Parents lead back to the start, so this half is copied in reverse.
    for (int i = n - 1; i >= 0; --i)
        m_Cells[size_t(m_nCells++)] = {left + int(chain[size_t(i)] % kWindowColumns),
                                       top + int(chain[size_t(i)] / kWindowColumns)};
    // On the goal side the parents already lead towards the goal, so they are appended as they
    // come.
    for (uint32_t word = goalWord; !(word & kGoalCell) && m_nCells < kMaxCells;) {
        const uint32_t p = word & kParentMask;
        m_Cells[size_t(m_nCells++)] = {left + int(p % kWindowColumns), top + int(p / kWindowColumns)};
        word = m_Window[p];
    }
    // The goal cell itself closes the chain and is not part of the list.
    if (m_nCells > 0 && m_Cells[size_t(m_nCells - 1)].column == tc && m_Cells[size_t(m_nCells - 1)].row == tr)
        --m_nCells;
    return m_nCells > 0;
}

// The caller keeps the tail in *last, null for an empty list. False when there is no pool or it
// gives no node.
bool CPathFinder::Append(tPathList* list, ekPointNode** last, int x, int y) {
    ekPointNode* node = m_pNodes ? m_pNodes->Alloc() : nullptr;
    if (!node) return false;
    node->x = x;
    node->y = y;
    node->next = nullptr;
    if (*last)
        (*last)->next = node;
    else
        list->first = node;
    *last = node;
    ++list->count;
    return true;
}

// Drops the cells between which the way is straight. If cell 4 of 0 to 6 is the farthest in sight,
// and 6 is visible from 4, the waypoints are the centres of 4 and 6.
void CPathFinder::Smooth(int fromX, int fromY, tPathList* list) {
    ekPointNode* last = nullptr;
    int px = fromX, py = fromY;
    int current = 0;
    while (list->count < kMaxPathWaypoints && m_nCells > 0) {
        // The farthest cell in sight; scanning back from the end finds it
        // first.
        int next = current;
        // The following cell is a free neighbour and so in sight, which makes each round advance
        // by at least one.
        for (int k = m_nCells - 1; k > current; --k) {
            const Cell& c = m_Cells[size_t(k)];
            if (LineOfSight(px, py, CentreX(c.column), CentreY(c.row))) {
                next = k;
                break;
            }
        }
        const Cell& c = m_Cells[size_t(next)];
        px = CentreX(c.column);
        py = CentreY(c.row);
        // Stops at the last cell or when no node could be had; waypoints already linked stay in
        // the list.
        if (!Append(list, &last, px, py) || next == m_nCells - 1) break;
        current = next;
    }
}

int CPathFinder::FindPath(int* fromX, int* fromY, int toX, int toY, tPathList* list) {
    if (!m_Grid.rowTable || !fromX || !fromY || !list) return 0;
    const WalkResult walk = Staircase(fromX, fromY, toX, toY);
    // Read after Staircase, which may have moved the from point out of a blocked cell.
    list->x = *fromX;
    list->y = *fromY;
    ekPointNode* last = nullptr;
    switch (walk) {
        case kOutOfRange:
            return 0;
        case kSameCell:
            // Within one cell the exact target pixel is used, not the cell's centre.
            if (toX != *fromX || toY != *fromY) Append(list, &last, toX, toY);
            break;
        case kReached:
            Smooth(*fromX, *fromY, list);
            break;
        case kPartial:
        case kStuck:
            if (WindowSearch(*fromX, *fromY, toX, toY)) {
                Smooth(*fromX, *fromY, list);
                break;
            }
            // The window search overwrote the cell list: walk again and
            // settle for the farthest cell of it in sight.
            if (Staircase(fromX, fromY, toX, toY) != kPartial) break;
            // Index 0 is the start cell itself and would be no progress.
            for (int k = m_nCells - 1; k >= 1; --k) {
                const Cell& c = m_Cells[size_t(k)];
                if (LineOfSight(*fromX, *fromY, CentreX(c.column), CentreY(c.row))) {
                    Append(list, &last, CentreX(c.column), CentreY(c.row));
                    break;
                }
            }
            break;
    }
    return list->count > 0 ? 1 : 0;
}
