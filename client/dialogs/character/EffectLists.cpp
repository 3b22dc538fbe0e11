#include "client/dialogs/character/EffectLists.h"

#include "client/dialogs/common/WindowHolders.h"

UIEffectList::~UIEffectList() { Clear(); }

int UIEffectList::Build() {
    m_Calls.Note("Build");
    return 1;
}

void UIEffectList::RefreshSelected() { m_Calls.Note("RefreshSelected"); }

void UIEffectList::Clear() {
    m_Calls.Note("Clear");
    ClearFighterNames();
    for (FighterStat& stat : m_Stats)
        stat = FighterStat();
    m_Effects.clear();
    m_nSelectedId = -1;
    m_nSelectedPosition = -1;
}

void UIEffectList::ClearFighterNames() {
    for (std::string& name : m_strNames)
        name.clear();
}

void UIEffectList::SetFighterInfo(int position, const char* name) {
    m_Calls.Note("SetFighterInfo", {position});
    if (position >= 0 && position < kPositions)
        m_strNames[position] = name ? name : "";
}

void UIEffectList::SetStat(int position, int word, int32_t value) {
    if (position >= 0 && position < kPositions)
        m_Stats[position].m_nWords[word] = value;
}

UISelfEffectList::~UISelfEffectList() { Reset(); }

int UISelfEffectList::LoadEffectTable() {
    m_Calls.Note("LoadEffectTable");
    return 1;
}

void UISelfEffectList::Refresh() { m_Calls.Note("Refresh"); }

void UISelfEffectList::Show(UISelfEffectList* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UISelfEffectList::Reset() {
    m_Calls.Note("Reset");
    m_Effects.clear();
}
