/*
 * Keeps the player's known recipes in one sorted list per production branch and answers the recipe
 * dialog's questions from them. Init and BindBag supply the tables, player, tooltip and bag.
 * Rebuild must run before OnNewRecipes can place anything, because it takes over the player's kind
 * and branch and creates the lists that ListFor picks from. The seen mark on the player's own
 * recipe entries links the two, so a recipe already listed is not announced again. Product and
 * material views share BuildView and read the bag at the moment of the call.
 */
#include "client/data/RecipeData.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerData.h"
#include "client/data/ItemTooltip.h"
#include "client/data/SceneHooks.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/text/GameString.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

enum { kLogDetail = 10, kNoticeMs = 5000 };

// By order value, one entry for each value.
void SortAndDedupe(std::vector<SRecipeRef>& list) {
    if (list.size() < 2)
        return;
    const auto order = [](const SRecipeRef& a, const SRecipeRef& b) { return a.m_pInfo->order < b.m_pInfo->order; };
    // The stable sort keeps recipes of equal order as they were added, so the first added is the
    // one that stays.
    std::stable_sort(list.begin(), list.end(), order);
    const auto same = [](const SRecipeRef& a, const SRecipeRef& b) { return a.m_pInfo->order == b.m_pInfo->order; };
    // unique drops only neighbours, so the list must be sorted by this same order value first.
    list.erase(std::unique(list.begin(), list.end(), same), list.end());
}

}  // namespace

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
    m_pBag = nullptr;
    m_nKind = m_nBranch = 0;
    FreeList();
}

// Judges a recipe by the kind and branch that Rebuild copied, not by the player's current ones. On
// success it sets info as well; on null, info is left as it was.
std::vector<SRecipeRef>* RecipeData::ListFor(int recipeId, const SRecipeInfo** info) {
    const SRecipeInfo* recipe = m_pTables ? m_pTables->GetRecipe(recipeId) : nullptr;
    if (!recipe) {
        ekReport(kLogDetail, "无法解析配方信息: %d", recipeId);
        return nullptr;
    }
    // While m_Branches is empty, as after a failed Rebuild, the size test turns every recipe down.
    if (recipe->kind != m_nKind || recipe->branch < 0 || size_t(recipe->branch) >= m_Branches.size()) {
        ekReport(kLogDetail, "配方类型不对或对应的分支号不对: %d", recipeId);
        return nullptr;
    }
    // A player of branch 2 gets recipes of branch 0 and branch 2; one of branch 1 stops here.
    if (recipe->branch != 0 && recipe->branch != m_nBranch) {
        ekReport(kLogDetail, "玩家掌握了不能学习的有专业分支限制的配方");
        return nullptr;
    }
    *info = recipe;
    return &m_Branches[size_t(recipe->branch)];
}

void RecipeData::Rebuild() {
    FreeList();
    if (!m_pPlayer)
        return;
    m_nKind = m_pPlayer->m_Info.m_btProduceKind;
    m_nBranch = m_pPlayer->m_Info.m_btProduceBranch;
    // The kind is tested before it serves as an index. The old lists are already freed, so a bad
    // kind leaves no lists at all.
    if (m_nKind < 1 || m_nKind > 3 || m_nBranch > kProduceBranchCounts[m_nKind - 1]) {
        ekReport(kLevelError, "配方:错误的玩家分支类型, 类型: %d, 分支: %d", m_nKind, m_nBranch);
        return;
    }
    // Kind 2 gives 8 lists, for branches 0 to 7.
    m_Branches.resize(size_t(kProduceBranchCounts[m_nKind - 1]));
    for (SRecipeId& known : m_pPlayer->GetRecipes()) {
        // Marked even when no list takes the recipe, so OnNewRecipes passes over everything known
        // at this point.
        known.m_nSeen = 1;
        const SRecipeInfo* info = nullptr;
        if (std::vector<SRecipeRef>* list = ListFor(known.m_nId, &info))
            list->push_back({known.m_nId, info});
    }
    for (std::vector<SRecipeRef>& list : m_Branches)
        SortAndDedupe(list);
}

void RecipeData::OnNewRecipes() {
    if (!m_pPlayer)
        return;
    // Holds each changed list once, so several new recipes of one branch cost a single sort. The
    // pointers hold because m_Branches is not resized in this loop.
    std::set<std::vector<SRecipeRef>*> noted;
    for (SRecipeId& known : m_pPlayer->GetRecipes()) {
        if (known.m_nSeen)
            continue;
        const SRecipeInfo* info = nullptr;
        std::vector<SRecipeRef>* list = ListFor(known.m_nId, &info);
        // A recipe that no list takes stays unseen, so the next call tries it again.
        if (!list)
            continue;
        list->push_back({known.m_nId, info});
        noted.insert(list);
        known.m_nSeen = 1;
        Announce(*info);
    }
    for (std::vector<SRecipeRef>* list : noted)
        SortAndDedupe(*list);
}

void RecipeData::Announce(const SRecipeInfo& recipe) {
    // m_pTables needs no test here: ListFor returned this recipe from it just before.
    const char* prefix = m_pTables->GetProducePrefix(recipe.kind);
    if (!prefix) {
        ekReport(kLevelError, "无法解析配方前缀, ID:%d, 类型:%d", recipe.id, recipe.kind);
        return;
    }
    char line[260];
    ekFormatTo(line, sizeof line, "%s%s: %s", GAME_TEXT("STR_LEARN"), prefix, recipe.name);
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(line, IChatChannels::kSystemChannel);
    wsMessageBoxDlg::ShowNotice(line, kNoticeMs, 0);
}

// Null props mean no tooltip, while an empty property list still gives one. The view is cleared
// first so that an unknown item shows nothing of the previous one.
void RecipeData::BuildView(SRecipeItemView& view, int itemId, const SItemPropList* props) {
    view.Clear();
    const SItemInfo* item = m_pTables ? m_pTables->GetItemInfo(itemId) : nullptr;
    if (!item) {
        ekReport(kLogDetail, "无法解析指定物品信息: %d", itemId);
    } else {
        view.m_strText1 = view.m_strText2 = view.m_strText3 = item->icon;
        if (props && m_pTooltip) {
            // A made item comes out whole: its durability at the maximum.
            const uint32_t durability = uint16_t(item->durability);
            m_pTooltip->Reset();
            // Multiplying by 65537 puts the same 16-bit number in both halves of the value: 100
            // becomes 6553700, which is 0x00640064.
            m_pTooltip->Build(itemId, int32_t(durability * 65537u), *props);
            view.m_strTooltip = m_pTooltip->GetText();
        }
    }
    view.m_nBagCount = m_pBag ? m_pBag->CountItem(itemId) : 0;
}

SRecipeItemView* RecipeData::BuildProductView(int recipeId, int productItemId) {
    BuildView(m_Product, productItemId, m_pTables ? m_pTables->GetRecipeProduct(recipeId) : nullptr);
    return &m_Product;
}

SRecipeItemView* RecipeData::BuildMaterialView(int materialItemId) {
    // The list is empty but not null, so BuildView still makes the tooltip for a material.
    static const SItemPropList none;
    BuildView(m_Material, materialItemId, &none);
    return &m_Material;
}

// The scarcest material decides. With 7 of an item needed twice and 6 of one needed three times,
// the quotients are 3 and 2, so the result is 2. Without a bag each count is 0.
int RecipeData::GetCraftableCounts(const std::vector<SRecipeMaterial>& materials) const {
    int least = -1;
    for (const SRecipeMaterial& m : materials) {
        if (m.count <= 0)
            continue;
        const int times = (m_pBag ? m_pBag->CountItem(m.item) : 0) / m.count;
        if (least < 0 || times < least)
            least = times;
    }
    return least;
}

void RecipeData::RequestMaterialDetails(int itemId) {
    if (!m_pBag)
        return;
    // Each search starts one slot after the last hit, so the loop moves on and ends when no
    // further slot is found.
    for (int slot = m_pBag->FindSlot(0, itemId); slot >= 0; slot = m_pBag->FindSlot(slot + 1, itemId))
        m_pBag->RequestSlotDetail(slot);
}

// Compares with the player's current career fields, not the copies Rebuild made, so the answer
// doesn't depend on the lists being up to date.
int RecipeData::CanLearnRecipe(int recipeId) const {
    if (m_pPlayer && m_pPlayer->HasRecipe(recipeId))
        return kAlreadyKnown;
    const SRecipeInfo* recipe = m_pTables ? m_pTables->GetRecipe(recipeId) : nullptr;
    // Without a bound player the answer is kNotARecipe too, even for a valid id.
    if (!recipe || !m_pPlayer)
        return kNotARecipe;
    const SPlayerInfo& info = m_pPlayer->m_Info;
    if (recipe->kind != info.m_btProduceKind)
        return kOtherKind;
    if (recipe->branch != 0 && recipe->branch != info.m_btProduceBranch)
        return kOtherBranch;
    if (recipe->level > info.m_btProduceGrade)
        return kLevelTooLow;
    return kMayLearn;
}

// The pointer must not be kept across Rebuild, FreeList or Zero, which destroy the lists.
const std::vector<SRecipeRef>* RecipeData::GetBranch(int branch) const {
    return branch >= 0 && size_t(branch) < m_Branches.size() ? &m_Branches[size_t(branch)] : nullptr;
}

// OnNewRecipes also makes an entry pointer stale, since adding and sorting move the entries.
const SRecipeRef* RecipeData::GetEntry(int branch, int position) const {
    const std::vector<SRecipeRef>* list = GetBranch(branch);
    return list && position >= 0 && size_t(position) < list->size() ? &(*list)[size_t(position)] : nullptr;
}
