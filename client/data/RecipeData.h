// The recipes the player knows, as the production dialogs list them.
#pragma once
#include <cstdint>
#include <vector>

class CIDParseTool;
class CPlayerData;
class ItemTooltip;

class RecipeData {
public:
    // 0, with a log line, when a pointer is null.
    int Init(CIDParseTool* tables, CPlayerData* player, ItemTooltip* tooltip);
    void FreeList() {
        m_Recipes.clear();
        m_Recipes.shrink_to_fit();
    }
    // Bindings and every value back to nothing.
    void Zero();

    CIDParseTool* GetTables() const { return m_pTables; }
    std::vector<int32_t> m_Recipes;

private:
    CIDParseTool* m_pTables = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};
