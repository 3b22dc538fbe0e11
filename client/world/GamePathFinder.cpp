/*
 * Finds a walk over the barrier grid with an A* search and writes it as a list of map points. Init
 * takes the grid; FindPath turns both ends into cell indexes, Search links cells by parent using a
 * binary heap of node indexes, and the chain is then turned round, thinned by LineOfSight and
 * copied into pool nodes. If the goal cannot be reached, the path leads to the cell found nearest
 * to it. Nodes are kept between searches and told apart by the stamp m_nSearch.
 */
#include "client/world/GamePathFinder.h"

#include <cmath>

#include "client/world/CellLine.h"

namespace {
const double kDiagonal = std::sqrt(2.0);
}  // namespace

// The row table is kept by pointer, so it must outlive its use here. An unusable grid is replaced
// by an empty one, which FindPath refuses.
void GamePathFinder::Init(const ekBarrierGrid* grid) {
    m_Grid = grid && grid->rowTable && grid->cellWidth > 0 && grid->cellHeight > 0 ? *grid : ekBarrierGrid{};
    m_Nodes.clear();
    m_Nodes.shrink_to_fit();
    m_Heap.clear();
    // The nodes had to go as well: with the counter back at 0, their old stamps could match new
    // searches.
    m_nSearch = 0;
}

GamePathFinder::Node& GamePathFinder::Touch(int index) {
    Node& n = m_Nodes[size_t(index)];
    // Resets a node on its first use in a search, which spares clearing the whole grid each time.
    // States are 'n' not met, 'o' in the heap, 'c' expanded.
    if (n.search != m_nSearch) n = {-1.0, -1.0, -1.0, -1, m_nSearch, 'n'};
    return n;
}

bool GamePathFinder::LineOfSight(int c0, int r0, int c1, int r1) const {
    return ekWalkCellLine(c0, r0, c1, r1, [&](int c, int r) { return Inside(c, r) && !Blocked(c, r); });
}

// A newly pushed node rises above entries of an equal f.
void GamePathFinder::Push(int node) {
    m_Heap.push_back(node);
    size_t i = m_Heap.size() - 1;
    const double f = m_Nodes[size_t(node)].f;
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (m_Nodes[size_t(m_Heap[parent])].f < f) break;
        m_Heap[i] = m_Heap[parent];
        i = parent;
    }
    m_Heap[i] = node;
}

// The heap must not be empty. The last entry is put at the root and sinks below smaller children.
int GamePathFinder::Pop() {
    const int top = m_Heap.front();
    const int last = m_Heap.back();
    m_Heap.pop_back();
    if (m_Heap.empty()) return top;
    const size_t count = m_Heap.size();
    const double f = m_Nodes[size_t(last)].f;
    size_t i = 0;
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= count) break;
        if (child + 1 < count && m_Nodes[size_t(m_Heap[child + 1])].f < m_Nodes[size_t(m_Heap[child])].f) ++child;
        if (!(m_Nodes[size_t(m_Heap[child])].f < f)) break;
        m_Heap[i] = m_Heap[child];
        i = child;
    }
    m_Heap[i] = last;
    return top;
}

int GamePathFinder::Search(int start, int goal, bool* reached) {
    if (++m_nSearch == 0) {
        // The counter wrapped: values of old searches could pass as current.
        for (Node& n : m_Nodes) n.search = 0;
        m_nSearch = 1;
    }
    const int columns = m_Grid.columns;
    const int goalC = goal % columns, goalR = goal / columns;
    auto estimate = [&](int index) {
        // Straight distance in cells, never more than the walking cost: 3 across and 4 down give
        // 5, while the shortest open walk is 3 diagonals and 1 step, about 5.24.
        const double dc = index % columns - goalC, dr = index / columns - goalR;
        return std::sqrt(dc * dc + dr * dr);
    };
    m_Heap.clear();
    Node& s = Touch(start);
    s.g = 0.0;
    s.h = estimate(start);
    s.f = s.h;
    s.parent = -1;
    s.state = 'o';
    Push(start);

    // Up, up-right, right, down-right, down, down-left, left, up-left.
    static const int kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    int best = -1;
    double bestH = 999999.0;
    while (!m_Heap.empty()) {
        const int index = Pop();
        if (index == goal) {
            m_Heap.clear();
            *reached = true;
            return index;
        }
        // Touch does not resize m_Nodes, so n stays valid through the loop below.
        Node& n = m_Nodes[size_t(index)];
        n.state = 'c';
        const int c = index % columns, r = index / columns;
        for (const auto& step : kSteps) {
            const int nc = c + step[0], nr = r + step[1];
            if (!Inside(nc, nr) || Blocked(nc, nr)) continue;
            const int m = nr * columns + nc;
            if (m == n.parent) continue;
            const double cost = n.g + (step[0] && step[1] ? kDiagonal : 1.0);
            Node& next = Touch(m);
            if (next.state == 'n') {
                next.h = estimate(m);
            } else if (!(cost < next.g)) {
                continue;
            }
            next.g = cost;
            next.parent = index;
            next.f = next.g + next.h;
            // The start is never a candidate, so best stays -1 when all its neighbours are
            // blocked, and FindPath then fails.
            if (next.h < bestH) {
                bestH = next.h;
                best = m;
            }
            // An open node keeps its place in the heap.
            if (next.state != 'o') {
                next.state = 'o';
                Push(m);
            }
        }
    }
    *reached = false;
    return best;
}

bool GamePathFinder::FindPath(int fromX, int fromY, int toX, int toY, tPathList* list) {
    if (!list || !m_Grid.rowTable || !m_pNodes) return false;
    const int cw = m_Grid.cellWidth, ch = m_Grid.cellHeight;
    const int64_t width = int64_t(m_Grid.columns) * cw, height = int64_t(m_Grid.rows) * ch;
    if (toX < 0 || toY < 0 || toX >= width || toY >= height) return false;
    if (fromX < 0 || fromY < 0 || fromX >= width || fromY >= height) return false;
    const size_t cells = size_t(m_Grid.columns) * size_t(m_Grid.rows);
    if (m_Nodes.size() != cells) m_Nodes.assign(cells, Node{-1.0, -1.0, -1.0, -1, 0, 'n'});

    const int columns = m_Grid.columns;
    // With 100 columns and cells of 64 by 32, (130, 70) lies in column 2 of row 2, index 202;
    // turned back into a waypoint, that gives the cell's corner (128, 64).
    const int start = (fromY / ch) * columns + fromX / cw;
    const int goal = (toY / ch) * columns + toX / cw;
    bool reached = false;
    const int end = Search(start, goal, &reached);
    if (end < 0) return false;

    // The chain from the end back to the start, then in walking order; a
    // cell that continues a straight run from the start replaces the run's
    // middle node.
    m_Path.clear();
    for (int i = end; i >= 0 && m_Path.size() <= cells; i = m_Nodes[size_t(i)].parent) m_Path.push_back(i);
    std::vector<int32_t> path;
    path.reserve(m_Path.size());
    const int sc = start % columns, sr = start / columns;
    for (auto it = m_Path.rbegin(); it != m_Path.rend(); ++it) {
        const int c = *it % columns, r = *it / columns;
        if (path.size() >= 2) {
            const int lc = path.back() % columns, lr = path.back() / columns;
            // From start (0, 0), cell (2, 0) replaces (1, 0) because 2 * 1 = 0 + 2. Then (3, 0) is
            // appended, as 2 * 2 is not 3; the thinning drops such leftovers where the sight is
            // clear.
            if (2 * lc == sc + c && 2 * lr == sr + r) {
                path.back() = *it;
                continue;
            }
        }
        path.push_back(*it);
    }
    // Thinning: from each kept node straight to the farthest node in sight.
    m_Path.clear();
    for (size_t i = 0; i < path.size();) {
        m_Path.push_back(path[i]);
        if (i + 1 == path.size()) break;
        const int c0 = path[i] % columns, r0 = path[i] / columns;
        size_t j = path.size() - 1;
        while (j > i + 1 && !LineOfSight(c0, r0, path[j] % columns, path[j] / columns)) --j;
        // j is at least i + 1, so the loop moves on even if no farther node is in sight.
        i = j;
    }

    // The list has to come in empty: first is overwritten and count is added to.
    list->x = fromX;
    list->y = fromY;
    const bool cut = m_Path.size() > size_t(kMaxPathWaypoints);
    const size_t keep = cut ? size_t(kMaxPathWaypoints) : m_Path.size();
    ekPointNode* last = nullptr;
    for (size_t i = 0; i < keep; ++i) {
        ekPointNode* node = m_pNodes->Alloc();
        // If the pool gives no node the path ends early, and the count then keeps the exact
        // destination from being written.
        if (!node) break;
        node->x = (m_Path[i] % columns) * cw;
        node->y = (m_Path[i] / columns) * ch;
        node->next = nullptr;
        if (last)
            last->next = node;
        else
            list->first = node;
        last = node;
        ++list->count;
    }
    // The exact destination closes a path that reaches the goal whole.
    if (last && reached && !cut && list->count == keep) {
        last->x = toX;
        last->y = toY;
    }
    return list->count > 0;
}
