// The recipe dialog's working half: the recipe tree, the view of one
// recipe, the count of productions and the production request.
#include <cstdio>
#include <vector>

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/RecipeData.h"
#include "client/data/RequestRecord.h"
#include "client/dialogs/common/TreeCtrl.h"
#include "client/dialogs/trade/RecipeMaterialList.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"

namespace {

int KeyFlag(int key) { return key & 0xFF; }
// The shift is done on the unsigned key so that a negative key brings no sign bits down. The byte
// is then taken as signed: 0xFF comes out as -1, and GetRecipeByKey rejects anything below zero.
int KeyBranch(int key) { return int8_t(uint32_t(key) >> 8 & 0xFF); }
// The upper half is a signed 16-bit index, so 0xFFFF gives back the kNoIndex of a branch node. The
// key 0x00020301 reads as flag 1, branch 3, index 2.
int KeyIndex(int key) { return int16_t(uint32_t(key) >> 16); }

// A branch node designates no recipe: its index is out of every list.
constexpr int kNoIndex = -1;

// Accepts text only when nothing follows the number: sscanf returns 1 for "12", but 2 for "12a"
// because %c takes the extra character, and 0 for "a". The number may have been written to out
// even when the answer is false, so callers must test the result first.
bool ReadCount(const char* text, int* out) {
    if (!text || !*text)
        return false;
    char rest = 0;
    return std::sscanf(text, "%d%c", out, &rest) == 1;
}

// Hands an empty string to SetItem as null. The pointer belongs to the string and must not outlive
// it.
const char* Text(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

}  // namespace

int UIRecipe::ProduceKind() const {
    CPlayerData* p = m_pRecipes ? m_pRecipes->GetPlayer() : nullptr;
    return p ? p->m_Info.m_btProduceKind : 0;
}

// The flag is not looked at, so the direct recipes of branch 0 resolve as well. The "nothing
// selected" key -1 decodes to branch -1 and index -1 and therefore gives null, which spares
// Produce and ProduceAll a test of their own.
const SRecipeInfo* UIRecipe::GetRecipeByKey(int key) const {
    if (!m_pRecipes)
        return nullptr;
    const int branch = KeyBranch(key), index = KeyIndex(key);
    if (branch < 0 || branch >= m_pRecipes->GetBranchCount() || index < 0)
        return nullptr;
    const SRecipeRef* entry = m_pRecipes->GetEntry(branch, index);
    return entry ? entry->m_pInfo : nullptr;
}

void UIRecipe::EmptyRecipeItems() {
    if (m_pProduct)
        m_pProduct->ClearItems();
    if (m_pMaterials)
        m_pMaterials->ClearItems();
}

// The selection is dropped before the nodes are deleted, so the tree never keeps a selected node
// that is gone.
void UIRecipe::ClearRecipeView() {
    m_nSelectedKey = -1;
    if (m_pTree) {
        if (m_pTree->GetSelectedNode())
            m_pTree->SelectNode(nullptr);
        TreeNode::DeleteChildren(m_pTree->GetRoot());
        m_pTree->MarkDirty();
    }
    EmptyRecipeItems();
    if (m_pCount)
        m_pCount->SetText("0");
}

void UIRecipe::RefreshRecipes() {
    if (!m_pTree || !m_pTree->m_bVisible || !m_pRecipes)
        return;
    const int branches = m_pRecipes->GetBranchCount();
    std::vector<char> open(size_t(branches > 0 ? branches : 0), 0);
    // Open branches are remembered by number, not by node, because ClearRecipeView deletes every
    // node below the root.
    for (TreeNode* n = m_pTree->GetRoot()->firstChild; n; n = n->next) {
        const int b = KeyBranch(n->data);
        if (n->expanded && KeyFlag(n->data) == 0 && b >= 0 && b < branches)
            open[size_t(b)] = 1;
    }
    ClearRecipeView();
    ShowRecipeArea(0);
    if (branches <= 0)
        return;
    CIDParseTool* tables = m_pRecipes->GetTables();
    // Starts at 1: the recipes of branch 0 hang straight from the root and are added after this
    // loop.
    for (int b = 1; b < branches; ++b) {
        const std::vector<SRecipeRef>* list = m_pRecipes->GetBranch(b);
        const std::string* name = tables ? tables->GetBranchName(ProduceKind(), b) : nullptr;
        if (!list || list->empty() || !name)
            continue;
        // The tables give a branch its name only: that is its tip too.
        TreeNodeDesc d;
        d.data = MakeKey(0, b, kNoIndex);
        d.text = *name;
        d.tip = *name;
        TreeNode* node = TreeNode::Create(m_pTree->GetRoot(), d);
        if (!node)
            continue;
        for (size_t i = 0; i < list->size(); ++i) {
            TreeNodeDesc r;
            r.data = MakeKey(1, b, int(i));
            // A recipe without information still gets a node with an empty name, and its key keeps
            // the recipe's position in the list.
            r.text = (*list)[i].m_pInfo ? (*list)[i].m_pInfo->name : "";
            r.tip = *name;
            TreeNode::Create(node, r);
        }
        if (open[size_t(b)])
            TreeNode::SetExpanded(node, 1);
    }
    // These nodes carry flag 0 like a branch node, but a real index, so selecting one shows a
    // recipe.
    if (const std::vector<SRecipeRef>* any = m_pRecipes->GetBranch(0))
        for (size_t i = 0; i < any->size(); ++i) {
            TreeNodeDesc r;
            r.data = MakeKey(0, 0, int(i));
            r.text = (*any)[i].m_pInfo ? (*any)[i].m_pInfo->name : "";
            TreeNode::Create(m_pTree->GetRoot(), r);
        }
    m_pTree->MarkDirty();
}

// Showing the same key again rebuilds the owned counts after a bag change. The production count
// stays as typed, unlike in OnTreeSelect, which sets it to 1.
void UIRecipe::RefreshShownRecipe() {
    if (m_pMaterials && m_pMaterials->m_bVisible && m_nSelectedKey != -1)
        ShowRecipe(m_nSelectedKey);
}

void UIRecipe::OnTreeSelect() {
    TreeNode* node = m_pTree ? m_pTree->GetSelectedNode() : nullptr;
    // Selecting the shown recipe again must not reset the count. A branch node never resolves to a
    // recipe, so it goes on to ShowRecipe, which hides the recipe area and sets the selected key
    // to -1.
    if (!node || node->data == m_nSelectedKey)
        return;
    ShowRecipe(node->data);
    if (m_pCount)
        m_pCount->SetText("1");
}

// Fills product and materials first and stores the key only when all of them resolved. On any
// failure, the cells filled so far are emptied again, so a partly filled recipe can't stay on view
// or be produced.
void UIRecipe::ShowRecipe(int key) {
    EmptyRecipeItems();
    const SRecipeInfo* recipe = GetRecipeByKey(key);
    CIDParseTool* tables = m_pRecipes ? m_pRecipes->GetTables() : nullptr;
    auto none = [this] {
        EmptyRecipeItems();
        m_nSelectedKey = -1;
        ShowRecipeArea(0);
    };
    if (!recipe || !tables || !m_pProduct || !m_pMaterials)
        return none();
    if (!tables->GetItemInfo(recipe->product)) {
        ekReport(10, "无法解析物品: %d", recipe->product);
        return none();
    }
    const SRecipeItemView* product = m_pRecipes->BuildProductView(recipe->id, recipe->product);
    m_pProduct->SetItem(0, Text(product->m_strText1), Text(product->m_strText2), Text(product->m_strText3),
                        Text(product->m_strText4), recipe->value5 > 0 ? recipe->value5 : 1, product->m_strTooltip.c_str());
    for (size_t i = 0; i < recipe->materials.size(); ++i) {
        const SRecipeMaterial& m = recipe->materials[i];
        // A seventh material (i = 6) refuses the whole recipe, since a view without it would show
        // the wrong needs.
        if (i >= size_t(kMaterialCells)) {
            ekReport(10, "配方原料超过6种, 配方ID为: %d", recipe->id);
            return none();
        }
        if (!tables->GetItemInfo(m.item)) {
            ekReport(10, "无法解析物品: %d", m.item);
            return none();
        }
        const SRecipeItemView* view = m_pRecipes->BuildMaterialView(m.item);
        // The needed count and the count in the bag travel together in the one number a cell can
        // take.
        m_pMaterials->SetItem(int(i), Text(view->m_strText1), Text(view->m_strText2), Text(view->m_strText3),
                              Text(view->m_strText4), RecipeMaterialList::PackCounts(m.count, view->m_nBagCount),
                              view->m_strTooltip.c_str());
    }
    m_pRecipes->RequestMaterialDetails(recipe->product);
    m_nSelectedKey = key;
    ShowRecipeArea(1);
}

// Only the sign of step matters. Upwards, "5" becomes 6 and unreadable text becomes 0; downwards,
// "5" becomes 4, while 1, 0, a negative number or unreadable text all end at 0.
void UIRecipe::StepCount(int step) {
    if (!m_pCount)
        return;
    int n = 0;
    const bool reads = ReadCount(m_pCount->GetText(), &n);
    if (step > 0)
        n = reads ? n + 1 : 0;
    else
        n = reads && n >= 2 ? n - 1 : 0;
    m_pCount->SetText(std::to_string(n).c_str());
}

int UIRecipe::SendProduceReq(const SRecipeInfo* recipe, int count) {
    if (!recipe)
        return 0;
    RequestRecord record(10);
    // The body starts at byte 4: four bytes of recipe id and two of count fill the record's 10
    // bytes.
    record.Seek(4);
    record.U32(uint32_t(recipe->id));
    record.U16(uint16_t(count));
    return SendRequest(m_Client.get(), PacketType::KELGP_C_TYPE_PRODUCE, record);
}

void UIRecipe::Produce() {
    const char* text = m_pCount ? m_pCount->GetText() : nullptr;
    const SRecipeInfo* recipe = GetRecipeByKey(m_nSelectedKey);
    if (!text || !*text || !recipe)
        return;
    int count = 0;
    if (!ReadCount(text, &count)) {
        Say(GAME_TEXT("STR_NO_SET_NUM"));
        return;
    }
    if (count <= 0)
        return;
    // m_pRecipes needs no test here, because GetRecipeByKey returns a recipe only when it is set.
    if (m_pRecipes->GetCraftableCounts(recipe->materials) < count) {
        Say(GAME_TEXT("STR_NO_MATRIL"));
        return;
    }
    SendProduceReq(recipe, count);
}

// Ignores the typed count and asks for as many as the bag allows, then writes that number into the
// edit so it shows what was requested.
void UIRecipe::ProduceAll() {
    const SRecipeInfo* recipe = GetRecipeByKey(m_nSelectedKey);
    if (!recipe)
        return;
    const int c = m_pRecipes->GetCraftableCounts(recipe->materials);
    if (c <= 0) {
        Say(GAME_TEXT("STR_NO_MATRIL"));
        return;
    }
    SendProduceReq(recipe, c);
    if (m_pCount)
        m_pCount->SetText(std::to_string(c).c_str());
}

void UIRecipe::OnSlotHover(wsIconSlotList* grid) {
    const bool holding = m_pPick && m_pPick->m_nMode != CursorPickState::kModeNone;
    // Both grids are switched, not just the hovered one, so neither shows hover frames while the
    // cursor carries something.
    for (wsIconSlotList* g : {static_cast<wsIconSlotList*>(m_pProduct), static_cast<wsIconSlotList*>(m_pMaterials)})
        if (g)
            g->EnableFrames(holding ? 0 : 1);
    if (holding)
        return;
    const int cell = grid->GetHoverInfo()->cell;
    const IconSlotCell* hovered = grid->GetCell(cell);
    // A cell and the item in it are numbered separately. An empty or missing cell gives -1, which
    // is still passed on to m_Hover below.
    const int item = hovered && cell >= 0 ? hovered->item : -1;
    const IconSlotItem* shown = item >= 0 ? grid->GetItem(item) : nullptr;
    m_Hover.Hover(grid, grid->m_nCtrlId, item, shown && shown->kind == 1);
}
