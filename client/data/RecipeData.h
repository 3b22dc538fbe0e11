// The recipes the player knows, grouped by production branch as the recipe
// dialog lists them, the views of a recipe's product and materials, how
// often the bag's materials suffice, and whether a recipe may be learned.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/RecipeTables.h"

class CIDParseTool;
class CPlayerBag;
class CPlayerData;
class ItemTooltip;

struct SRecipeRef {
    int32_t m_nId = 0;
    const SRecipeInfo* m_pInfo = nullptr;
};

// An item as the recipe dialog shows it; texts 1 to 3 all hold the icon.
struct SRecipeItemView {
    std::string m_strText1, m_strText2, m_strText3, m_strText4;
    std::string m_strTooltip;
    int32_t m_nBagCount = 0;

    void Clear() { *this = SRecipeItemView(); }
};

class RecipeData {
public:
    // Why CanLearnRecipe refuses, checked in the order from 5 down.
    enum LearnCheck {
        kMayLearn = 0,
        kLevelTooLow = 1,
        kOtherBranch = 2,
        kOtherKind = 3,
        kNotARecipe = 4,
        kAlreadyKnown = 5,
    };

    // 0, with a log line, when a pointer is null.
    int Init(CIDParseTool* tables, CPlayerData* player, ItemTooltip* tooltip);
    // The bag the counts and detail requests read; null unbinds.
    void BindBag(CPlayerBag* bag) { m_pBag = bag; }
    // The branch lists freed.
    void FreeList() { std::vector<std::vector<SRecipeRef>>().swap(m_Branches); }
    // Bindings and every value back to nothing.
    void Zero();

    // The lists made again from every known recipe (after the recipe list
    // and the production skills arrive); every recipe counts as seen.
    void Rebuild();
    // The known recipes not seen yet join their lists, each announced in
    // the system chat and as a notice.
    void OnNewRecipes();

    // One view each, overwritten by the next call.
    SRecipeItemView* BuildProductView(int recipeId, int productItemId);
    SRecipeItemView* BuildMaterialView(int materialItemId);
    // How many times the bag's items make the materials with a count above
    // 0; -1 when no material has one.
    int GetCraftableCounts(const std::vector<SRecipeMaterial>& materials) const;
    // Asks the server for the details of every bag slot holding the item.
    void RequestMaterialDetails(int itemId);
    // One of LearnCheck.
    int CanLearnRecipe(int recipeId) const;

    // One list per branch of the player's produce kind, branch 0 first
    // (recipes open to every branch).
    int GetBranchCount() const { return int(m_Branches.size()); }
    const std::vector<SRecipeRef>* GetBranch(int branch) const;
    const SRecipeRef* GetEntry(int branch, int position) const;

    CIDParseTool* GetTables() const { return m_pTables; }
    // The career fields the recipe dialog shows, and the bag it listens to.
    CPlayerData* GetPlayer() const { return m_pPlayer; }
    CPlayerBag* GetBag() const { return m_pBag; }

private:
    // The branch list a known recipe belongs in, null when it belongs in
    // none (logged at level 10).
    std::vector<SRecipeRef>* ListFor(int recipeId, const SRecipeInfo** info);
    void Announce(const SRecipeInfo& recipe);
    void BuildView(SRecipeItemView& view, int itemId, const SItemPropList* props);

    CIDParseTool* m_pTables = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    CPlayerBag* m_pBag = nullptr;
    int m_nKind = 0;
    int m_nBranch = 0;
    std::vector<std::vector<SRecipeRef>> m_Branches;
    SRecipeItemView m_Product;
    SRecipeItemView m_Material;
};
