// The recipe dialog "RecipeDlg": the gathering and production careers with
// their levels and experience, the known recipes as a tree by branch, the
// chosen recipe's product and materials with owned and needed counts, the
// number of productions and the production request. The server produces;
// the dialog only checks that the bag holds enough.
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/trade/NpcShopHover.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CursorPickState;
class ItemDescDlg;
class RecipeData;
class RecipeMaterialList;
class TreeCtrl;
class wsButton;
class wsEdit;
class wsIconSlotList;
class wsLabel;
class wsPicture;
class wsProgressBar;
class wsScrollBar;
class wsValueBar;
struct SRecipeInfo;

class UIRecipe : public wsDialogBase {
public:
    enum {
        kTreeId = 1301,
        kCountId = 1302,
        kMoreId = 1303,
        kLessId = 1304,
        kProduceAllId = 1305,
        kProduceId = 1306,
        kExitId = 1307,
        kCloseId = 1308,
    };
    enum { kMaxLevel = 19, kMaterialCells = 6 };

    // The close-window key closes its open sub-window with it.
    int CloseByKey() override;

    UIRecipe();
    ~UIRecipe() override;

    // The key a tree node carries: (flag, branch, index) in bits 0-7, 8-15
    // and 16-31.
    static int32_t MakeKey(int inBranch, int branch, int index);
    // The most experience of a career level; 0 (logged) above the table.
    static int MaxExp(int level, bool produce);

    // Keeps the recipes, the description window and a reference on the
    // client, listens to the bag and builds the controls: 0 when a control
    // could not be made (everything given back).
    int Init(RecipeData* recipes, CKelGameClient* client, ItemDescDlg* desc = nullptr);
    // Gives the client back and leaves the bag.
    void Release();
    using wsDialogBase::Show;
    static void Show(UIRecipe* dialog, int show);
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    void ClearGatherSkill();
    void ClearProduceSkill();
    void OnGatherExpGain(int32_t gain = 0);
    void OnProduceExpGain(int32_t gain = 0);
    void RefreshGatherExp();
    void RefreshGatherLevel();
    void RefreshGatherSkill();
    void RefreshProduceBranch();
    void RefreshProduceExp();
    void RefreshProduceLevel();
    void RefreshProduceSkill();

    // The tree made again from the recipe lists: expanded branches stay
    // open, the selection and the recipe view go.
    void RefreshRecipes();
    void RefreshShownRecipe();
    void ShowRecipe(int key);
    void ClearRecipeView();
    // Null for a key outside the lists.
    const SRecipeInfo* GetRecipeByKey(int key) const;
    void Produce();
    void ProduceAll();
    int SendProduceReq(const SRecipeInfo* recipe, int count);

    void ShowGatherArea(int show);
    void ShowProduceArea(int show);
    void ShowRecipeArea(int show);

    // What the cursor holds: the item description shows only while it
    // holds nothing.
    void SetPickState(CursorPickState* pick) { m_pPick = pick; }
    CKelGameClient* GetClient() const { return m_Client.get(); }
    int GetSelectedKey() const { return m_nSelectedKey; }

    // The quantity box, which the UI manager closes with the dialog.
    UISysModalQuantity m_QuantityBox;

    wsLabel* m_pGatherHint = nullptr;
    wsLabel* m_pProduceHint = nullptr;
    wsLabel* m_pGatherName = nullptr;
    wsLabel* m_pProduceName = nullptr;
    wsLabel* m_pBranchName = nullptr;
    wsLabel* m_pGatherLevel = nullptr;
    wsLabel* m_pProduceLevel = nullptr;
    wsPicture* m_pGatherExpBack = nullptr;
    wsPicture* m_pProduceExpBack = nullptr;
    wsProgressBar* m_pGatherExpBar = nullptr;
    wsProgressBar* m_pProduceExpBar = nullptr;
    wsValueBar* m_pGatherExpValue = nullptr;
    wsValueBar* m_pProduceExpValue = nullptr;
    TreeCtrl* m_pTree = nullptr;
    wsScrollBar* m_pTreeScroll = nullptr;
    wsIconSlotList* m_pProduct = nullptr;
    wsLabel* m_pMaterialLabel = nullptr;
    RecipeMaterialList* m_pMaterials = nullptr;
    wsEdit* m_pCount = nullptr;
    wsButton* m_pMore = nullptr;
    wsButton* m_pLess = nullptr;
    wsButton* m_pProduceAll = nullptr;
    wsButton* m_pProduce = nullptr;
    wsButton* m_pExit = nullptr;
    wsButton* m_pClose = nullptr;

private:
    int Build();
    void OnBagChanged() { RefreshShownRecipe(); }
    void OnTreeSelect();
    void OnSlotHover(wsIconSlotList* grid);
    void StepCount(int step);
    // A notice of 5000 ms and the same line in the system channel.
    void Say(const char* text);
    void SayExpGain(const char* skill, const char* key);
    void ShowExp(wsProgressBar* bar, wsValueBar* digits, int level, int exp, bool produce);
    void EmptyRecipeItems();
    int ProduceKind() const;

    RecipeData* m_pRecipes = nullptr;
    ItemDescDlg* m_pDesc = nullptr;
    CursorPickState* m_pPick = nullptr;
    ekRef<CKelGameClient> m_Client;
    int m_nSelectedKey = -1;
    // The grid and cell the description window was last shown for.
    ShopItemHover m_Hover;
    ChangeAdapter<UIRecipe> m_BagListener{this, &UIRecipe::OnBagChanged, nullptr, nullptr};
};
