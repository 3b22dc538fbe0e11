#include "client/dialogs/trade/UIRecipe.h"

#include "client/shell/net/CKelGameClient.h"

UIRecipe::UIRecipe() = default;

UIRecipe::~UIRecipe() { Release(); }

int UIRecipe::Init(RecipeData*, CKelGameClient* client) {
    m_Calls.Note("Init");
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_QuantityBox.m_pManager = m_pManager;
    return 1;
}

void UIRecipe::Release() {
    m_Calls.Note("Release");
    m_Client.reset();
}

void UIRecipe::Show(UIRecipe* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UIRecipe::ClearGatherSkill() { m_Calls.Note("ClearGatherSkill"); }
void UIRecipe::ClearProduceSkill() { m_Calls.Note("ClearProduceSkill"); }
void UIRecipe::OnGatherExpGain(int32_t gain) { m_Calls.Note("OnGatherExpGain", {gain}); }
void UIRecipe::OnProduceExpGain(int32_t gain) { m_Calls.Note("OnProduceExpGain", {gain}); }
void UIRecipe::RefreshGatherExp() { m_Calls.Note("RefreshGatherExp"); }
void UIRecipe::RefreshGatherLevel() { m_Calls.Note("RefreshGatherLevel"); }
void UIRecipe::RefreshGatherSkill() { m_Calls.Note("RefreshGatherSkill"); }
void UIRecipe::RefreshProduceBranch() { m_Calls.Note("RefreshProduceBranch"); }
void UIRecipe::RefreshProduceExp() { m_Calls.Note("RefreshProduceExp"); }
void UIRecipe::RefreshProduceLevel() { m_Calls.Note("RefreshProduceLevel"); }
void UIRecipe::RefreshProduceSkill() { m_Calls.Note("RefreshProduceSkill"); }
void UIRecipe::RefreshRecipes() { m_Calls.Note("RefreshRecipes"); }
void UIRecipe::RefreshShownRecipe() { m_Calls.Note("RefreshShownRecipe"); }
void UIRecipe::ShowRecipe(int recipeId) { m_Calls.Note("ShowRecipe", {recipeId}); }

int UIRecipe::CloseByKey() {
    if (wsDialogBase* sub = GetChildWindow(-1))
        sub->RaiseAndShow(0);
    return wsDialogBase::CloseByKey();
}
