// The tooltip text builder of every item container, and of the skills and
// magics: bound to the resource tables and the player data, and emptied
// before each tooltip.
#pragma once
#include <string>

class CIDParseTool;
class CPlayerData;

class ItemTooltip {
public:
    // recipes answers which recipes are known, player the own record; the
    // model set gives the same store for both. Nulls unbind.
    void Bind(CIDParseTool* tables, CPlayerData* recipes, CPlayerData* player) {
        m_pTables = tables;
        m_pRecipes = recipes;
        m_pPlayer = player;
    }
    void Reset() { m_strText.clear(); }
    const std::string& GetText() const { return m_strText; }

    CIDParseTool* GetTables() const { return m_pTables; }
    CPlayerData* GetRecipePlayer() const { return m_pRecipes; }
    CPlayerData* GetPlayer() const { return m_pPlayer; }

private:
    CIDParseTool* m_pTables = nullptr;
    CPlayerData* m_pRecipes = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    std::string m_strText;
};
