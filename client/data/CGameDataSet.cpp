/*
 * Wires the client's data models to the resource tables, the player data and one another, empties
 * them, and takes the wiring down again. The models are members of one object, so Init can hand
 * the addresses of the bag, the tooltip and the skill lists to the models that need them.
 * ResetScene drops gathered contents but keeps the three pointers Init stored, while Release
 * clears those and unbinds the models too. A failed Init ends in Release.
 */
#include "client/data/CGameDataSet.h"

#include "client/data/CPlayerData.h"

// The player, tables and context are stored only as the last step. After a failed call their
// getters return null, even if an earlier Init had succeeded, because Release clears them.
int CGameDataSet::Init(CPlayerData* player, CIDParseTool* tables, SEffectContext* context) {
    if (!player || !tables || !context) {
        Release();
        return 0;
    }
    m_Tooltip.Bind(tables, player, player);
    m_Bag.Bind(tables, &m_Tooltip, player);

    if (!BindTradeAndSkills(player, tables)) {
        Release();
        return 0;
    }
    m_Pets.Bind(player, tables, &m_Tooltip);

    // The help texts are optional: a missing file is logged by its reader.
    m_Help.Load("ResLib\\Help.csv");
    m_Recipes.Init(tables, player, &m_Tooltip);
    m_Recipes.BindBag(&m_Bag);
    m_PetBank.Bind(tables, &m_Tooltip);
    m_FightResult.Bind(tables);
    m_Family.Init(player);
    m_GreenHand.Load("ResLib\\GreenHand.csv");

    m_Status.Bind(tables, context);
    m_Team.Init();
    m_StoreBar.ClearAll();
    m_StoreBar.Bind(tables);
    m_AccountBar.Bind(tables, &m_Tooltip);
    m_VehicleBar.Bind(tables, &m_Tooltip);
    m_SpecialMall.Bind(tables, &m_Tooltip, player, player);
    m_SpecialMall.BindBag(&m_Bag);
    // A currency of the shop spends from the relations it was made for.
    m_ShopBuy.BindOwners(&m_Bag, nullptr);
    // On a repeated Init this assignment destroys the previous RelationData, which is why the shop
    // lets go of it first and receives the new one only after its tables are bound.
    m_pRelations = std::make_unique<RelationData>();
    m_pRelations->BindTables(tables);
    m_ShopBuy.BindOwners(&m_Bag, m_pRelations.get());

    m_pPlayer = player;
    m_pTables = tables;
    m_pContext = context;
    return 1;
}

bool CGameDataSet::BindTradeAndSkills(CPlayerData* player, CIDParseTool* tables) {
    // The chain stops at the first model that fails, so the later ones are not reached; Init then
    // undoes the earlier ones through Release.
    if (!m_Equip.Init(tables, &m_Tooltip) || !m_ShopBuy.Init(tables, player, &m_Tooltip) ||
        !m_ShopSell.Init(&m_Bag) || !m_Trade.Init(&m_Bag, &m_Tooltip, tables, player) ||
        !m_Skills.Init(tables, &player->GetSkillLevels(), &m_Tooltip) ||
        !m_Magics.Init(tables, &player->GetMagicLevels(), &m_Tooltip))
        return false;
    m_pShortcutTables = tables;
    return m_Shortcuts.Init(&m_Bag, &m_Skills, &m_Magics) && m_Tasks.Init(tables, &m_Tooltip);
}

// Pets, team, family, help and the vehicle bar are not touched here.
void CGameDataSet::ResetScene() {
    m_Bag.Reset();
    m_Equip.ClearViews();
    m_ShopBuy.Reset();
    m_ShopSell.Reset();
    m_Trade.Reset();
    m_Skills.Clear();
    m_Magics.Clear();
    m_Tasks.Clear();
    m_Tasks.ClearStates();
    m_Tasks.ClearInstantTasks();
    m_Tasks.SetCount(0);
    m_Tooltip.Reset();
    m_FightResult.ClearItems();
    m_Shortcuts.ClearAll();
    m_Recipes.FreeList();
    m_Status.Clear();
    m_StoreBar.ClearAll();
    m_AccountBar.ClearIfLoaded();
    m_PetBank.Clear();
    // Init makes the relations only after its steps that can fail, and Release destroys them, so a
    // reset may find none.
    if (m_pRelations)
        m_pRelations->Reset();
    m_SpecialMall.Clear();
}

// Also runs from the destructor and from a failed Init, so it has to work when only some of the
// models, or none, were bound.
void CGameDataSet::Release() {
    m_pPlayer = nullptr;
    m_pTables = nullptr;
    m_pContext = nullptr;
    m_Bag.Bind(nullptr, nullptr, nullptr);
    m_Bag.ClearItemListeners();
    m_Bag.ClearMoneyListeners();
    m_Bag.ClearGoldListeners();
    m_Bag.ClearSilverListeners();
    m_Equip.Release();
    m_ShopBuy.Release();
    m_ShopSell.Release();
    m_Trade.Reset();
    m_Skills.Clear();
    m_Skills.Unbind();
    m_Magics.Clear();
    m_Magics.Unbind();
    m_Tasks.Clear();
    m_Tooltip.Bind(nullptr, nullptr, nullptr);
    m_Pets.Clear();
    m_Pets.Bind(nullptr, nullptr, nullptr);
    m_Help.Clear();
    m_Family.Init(nullptr);
    m_Recipes.Zero();
    m_GreenHand.Clear();
    m_Status.Bind(nullptr, nullptr);
    m_SpecialMall.Clear();
    m_SpecialMall.Bind(nullptr, nullptr, nullptr, nullptr);
    m_SpecialMall.BindBag(nullptr);
    m_FightResult.Clear();
    m_FightResult.Bind(nullptr);
    m_PetBank.Bind(nullptr, nullptr);
    m_Shortcuts.ClearAll();
    // Passing three nulls is how the shortcuts are unbound, so the result is ignored.
    m_Shortcuts.Init(nullptr, nullptr, nullptr);
    m_pShortcutTables = nullptr;
    m_StoreBar.ClearAll();
    m_StoreBar.Bind(nullptr);
    m_AccountBar.Bind(nullptr, nullptr);
    m_VehicleBar.Bind(nullptr, nullptr);
    if (m_pRelations)
        m_pRelations->ClearListeners();
    m_pRelations.reset();
}
