// The client-side models the packet handlers fill and the dialogs read,
// bound together to the resource tables and the player data.
#pragma once
#include <memory>

#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerEquip.h"
#include "client/data/CTeamMemberList.h"
#include "client/data/DuelData.h"
#include "client/data/FamilyMemberList.h"
#include "client/data/FightResultView.h"
#include "client/data/FlyNoteData.h"
#include "client/data/GreenHandHelp.h"
#include "client/data/HelpTree.h"
#include "client/data/ItemBars.h"
#include "client/data/ItemTooltip.h"
#include "client/data/MallModels.h"
#include "client/data/NpcShopModels.h"
#include "client/data/PetModels.h"
#include "client/data/RecipeData.h"
#include "client/data/RelationData.h"
#include "client/data/ShortcutSlots.h"
#include "client/data/SkillLists.h"
#include "client/data/StatusEffectList.h"
#include "client/data/TaskLog.h"
#include "client/data/TradeData.h"

class CIDParseTool;
class CPlayerData;

class CGameDataSet {
public:
    CGameDataSet() = default;
    ~CGameDataSet() { Release(); }

    // 1 with every model bound; on a null argument or the first model that
    // fails, Release and 0.
    int Init(CPlayerData* player, CIDParseTool* tables, SEffectContext* context);
    // Empties what the models gathered during one stay in the world.
    void ResetScene();
    // Clears every model and drops every binding; the pet bank stays.
    void Release();

    CPlayerData* GetPlayer() const { return m_pPlayer; }
    CIDParseTool* GetTables() const { return m_pTables; }
    SEffectContext* GetContext() const { return m_pContext; }
    RelationData* GetRelations() const { return m_pRelations.get(); }

    CPlayerBag m_Bag;
    CPlayerEquip m_Equip;
    NpcShopBuyData m_ShopBuy;
    NpcShopSellData m_ShopSell;
    TradeData m_Trade;
    DuelData m_Duel;
    FlyNoteData m_FlyNote;
    SkillList m_Skills;
    MagicList m_Magics;
    TaskLog m_Tasks;
    PetList m_Pets;
    HelpTree m_Help;
    RecipeData m_Recipes;
    GreenHandHelp m_GreenHand;
    CTeamMemberList m_Team;
    ItemTooltip m_Tooltip;
    FamilyMemberList m_Family;
    StatusEffectList m_Status;
    StoreBarData m_StoreBar;
    CUIDataAccountItemBar m_AccountBar;
    VehicleItemBar m_VehicleBar;
    PetBankData m_PetBank;
    SpecialMallGoods m_SpecialMall;
    FightResultView m_FightResult;
    CIDParseTool* m_pShortcutTables = nullptr;
    ShortcutSlots m_Shortcuts;

    CGameDataSet(const CGameDataSet&) = delete;
    CGameDataSet& operator=(const CGameDataSet&) = delete;

private:
    // The models whose binding can fail, in order; false at the first.
    bool BindTradeAndSkills(CPlayerData* player, CIDParseTool* tables);

    CPlayerData* m_pPlayer = nullptr;
    CIDParseTool* m_pTables = nullptr;
    SEffectContext* m_pContext = nullptr;
    std::unique_ptr<RelationData> m_pRelations;
};
