#include "client/data/RecipeData.h"

#include "base/ekReport.h"

int RecipeData::Init(CIDParseTool* tables, CPlayerData* player, ItemTooltip* tooltip) {
    if (!tables || !player || !tooltip) {
        ekReport(kLevelError, "用空指针初始化配方数据");
        return 0;
    }
    m_pTables = tables;
    m_pPlayer = player;
    m_pTooltip = tooltip;
    return 1;
}

void RecipeData::Zero() {
    m_pTables = nullptr;
    m_pPlayer = nullptr;
    m_pTooltip = nullptr;
    FreeList();
}
