#include "client/world/clGameMap.h"

#include "base/ekReport.h"

int clGameMap::Init() {
    m_Tiles.Clear();
    if (!m_Tiles.GetPool()->Create(kInitPoolBytes)) {
        ekReport(kLevelError, "clGameMap::Init() failed:Not enough memory!");
        return 0;
    }
    return 1;
}
