// The path search for long walks: A* over the whole block grid in eight
// directions with straight-line costs, ending at the reachable cell
// nearest to the goal when the goal cannot be reached, then thinned to
// the nodes that see each other. Waypoints are cell corners and, when the
// goal was reached, the exact destination.
#pragma once
#include <cstdint>
#include <vector>

#include "client/world/tPathList.h"
#include "engine/map/ekBarrierGrid.h"

class GamePathFinder {
public:
    // nodes: the pool the waypoints come from.
    explicit GamePathFinder(ekNodePool* nodes = nullptr) : m_pNodes(nodes) {}

    void SetNodePool(ekNodePool* nodes) { m_pNodes = nodes; }
    // Takes the grid record (the cells stay the caller's); null forgets it.
    void Init(const ekBarrierGrid* grid);
    // Fills list (which must hold no nodes); true when it got a path.
    bool FindPath(int fromX, int fromY, int toX, int toY, tPathList* list);

private:
    struct Node {
        double g, h, f;
        int32_t parent;    // node index, -1 none
        uint32_t search;   // the search the values belong to
        char state;        // 'n' new, 'o' open, 'c' closed
    };

    bool Inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < m_Grid.columns && row < m_Grid.rows;
    }
    bool Blocked(int column, int row) const {
        return (m_Grid.rowTable[row][column] & kBarrierBlocked) != 0;
    }
    bool LineOfSight(int c0, int r0, int c1, int r1) const;
    Node& Touch(int index);
    // The goal's index when reached, else the reachable node nearest to
    // it; -1 when the start had nowhere to go.
    int Search(int start, int goal, bool* reached);
    void Push(int node);
    int Pop();

    ekBarrierGrid m_Grid = {};
    ekNodePool* m_pNodes;
    // Made on the first search of a grid and reused by the later ones.
    std::vector<Node> m_Nodes;
    std::vector<int32_t> m_Heap;
    std::vector<int32_t> m_Path;  // node indices of the path being built
    uint32_t m_nSearch = 0;
};
