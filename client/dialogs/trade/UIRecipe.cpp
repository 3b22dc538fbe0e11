#include "client/dialogs/trade/UIRecipe.h"

#include "client/shell/net/CKelGameClient.h"

UIRecipe::UIRecipe() = default;

UIRecipe::~UIRecipe() { Release(); }

int UIRecipe::Init(RecipeData*, CKelGameClient* client) {
    m_Calls.StandIn("Init");
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_QuantityBox.m_pManager = m_pManager;
    return 1;
}

void UIRecipe::Release() {
    m_Calls.StandIn("Release");
    m_Client.reset();
}

void UIRecipe::Show(UIRecipe* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UIRecipe::ClearGatherSkill() { m_Calls.StandIn("ClearGatherSkill"); }
void UIRecipe::ClearProduceSkill() { m_Calls.StandIn("ClearProduceSkill"); }
void UIRecipe::OnGatherExpGain(int32_t gain) { m_Calls.StandIn("OnGatherExpGain", {gain}); }
void UIRecipe::OnProduceExpGain(int32_t gain) { m_Calls.StandIn("OnProduceExpGain", {gain}); }
void UIRecipe::RefreshGatherExp() { m_Calls.StandIn("RefreshGatherExp"); }
void UIRecipe::RefreshGatherLevel() { m_Calls.StandIn("RefreshGatherLevel"); }
void UIRecipe::RefreshGatherSkill() { m_Calls.StandIn("RefreshGatherSkill"); }
void UIRecipe::RefreshProduceBranch() { m_Calls.StandIn("RefreshProduceBranch"); }
void UIRecipe::RefreshProduceExp() { m_Calls.StandIn("RefreshProduceExp"); }
void UIRecipe::RefreshProduceLevel() { m_Calls.StandIn("RefreshProduceLevel"); }
void UIRecipe::RefreshProduceSkill() { m_Calls.StandIn("RefreshProduceSkill"); }
void UIRecipe::RefreshRecipes() { m_Calls.StandIn("RefreshRecipes"); }
void UIRecipe::RefreshShownRecipe() { m_Calls.StandIn("RefreshShownRecipe"); }
void UIRecipe::ShowRecipe(int recipeId) { m_Calls.StandIn("ShowRecipe", {recipeId}); }

int UIRecipe::CloseByKey() {
    if (wsDialogBase* sub = GetChildWindow(-1))
        sub->RaiseAndShow(0);
    return wsDialogBase::CloseByKey();
}
