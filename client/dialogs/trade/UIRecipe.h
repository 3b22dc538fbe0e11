// The recipe dialog "RecipeDlg": the gathering and production careers,
// the recipe tree and the chosen recipe's materials, with its quantity
// box. The operations note their calls and succeed until the dialog's own
// work comes.
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class RecipeData;

class UIRecipe : public wsDialogBase {
public:
    // The close-window key closes its open sub-window with it.
    int CloseByKey() override;

    UIRecipe();
    ~UIRecipe() override;

    // Keeps the recipes and a reference on the client.
    int Init(RecipeData* recipes, CKelGameClient* client);
    // Gives the client back.
    void Release();
    using wsDialogBase::Show;
    static void Show(UIRecipe* dialog, int show);
    void ClearGatherSkill();
    void ClearProduceSkill();
    void OnGatherExpGain(int32_t gain);
    void OnProduceExpGain(int32_t gain);
    void RefreshGatherExp();
    void RefreshGatherLevel();
    void RefreshGatherSkill();
    void RefreshProduceBranch();
    void RefreshProduceExp();
    void RefreshProduceLevel();
    void RefreshProduceSkill();
    void RefreshRecipes();
    void RefreshShownRecipe();
    void ShowRecipe(int recipeId);

    CKelGameClient* GetClient() const { return m_Client.get(); }

    // The quantity box, which the UI manager closes with the dialog.
    UISysModalQuantity m_QuantityBox;
    DialogCalls m_Calls{"UIRecipe"};

private:
    ekRef<CKelGameClient> m_Client;
};
