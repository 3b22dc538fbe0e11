#include "client/dialogs/character/EffectLists.h"

#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/controls/wsIconList.h"

UIEffectList::~UIEffectList() { Clear(); }

int UIEffectList::Build() {
    m_Calls.StandIn("Build");
    return 1;
}

void UIEffectList::RefreshSelected() { m_Calls.StandIn("RefreshSelected"); }

void UIEffectList::Clear() {
    m_Calls.StandIn("Clear");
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
    m_Calls.StandIn("SetFighterInfo", {position});
    if (position >= 0 && position < kPositions)
        m_strNames[position] = name ? name : "";
}

void UIEffectList::SetStat(int position, int word, int32_t value) {
    if (position >= 0 && position < kPositions)
        m_Stats[position].m_nWords[word] = value;
}

UISelfEffectList::~UISelfEffectList() { Reset(); }

int UISelfEffectList::Create() {
    const struct {
        const char* name;
        LayoutRect rect;
        wsIconList** out;
    } lists[] = {{"PetList", {0, 0, 93, 114}, &m_pPetList}, {"List", {135, 8, 93, 114}, &m_pList}};
    bool made = true;
    for (const auto& l : lists) {
        if (*l.out)
            continue;
        wsIconList* list = TCreateControl<wsIconList>(l.name, l.rect.x, l.rect.y, l.rect.w, l.rect.h);
        if (!list) {
            made = false;
            break;
        }
        list->m_bShowLabels = 0;
        list->m_bPressLight = 0;
        list->SetLayout(23, 23, 23, 23, 23, 23);
        *l.out = list;
    }
    if (made && LoadEffectTable())
        return 1;
    Reset();
    return 0;
}

int UISelfEffectList::LoadEffectTable() {
    m_Calls.StandIn("LoadEffectTable");
    return 1;
}

void UISelfEffectList::Refresh() { m_Calls.StandIn("Refresh"); }

void UISelfEffectList::Show(UISelfEffectList* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UISelfEffectList::Reset() {
    m_Calls.StandIn("Reset");
    // A list made before a failed Create would otherwise stay behind and be
    // made a second time.
    for (wsIconList** list : {&m_pPetList, &m_pList}) {
        RemoveCtrl(*list);
        *list = nullptr;
    }
    m_Effects.clear();
}
