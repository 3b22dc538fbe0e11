#include "client/dialogs/character/UIMagicSkill.h"

#include "client/dialogs/common/WindowHolders.h"

UIMagicSkill::~UIMagicSkill() { Reset(); }

int UIMagicSkill::Create(SkillList*, MagicList*) {
    m_Calls.StandIn("Create");
    return 1;
}

void UIMagicSkill::Show(UIMagicSkill* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UIMagicSkill::ClearSelections() {
    m_Calls.StandIn("ClearSelections");
    m_nSelectedSkill = -1;
    m_nSelectedMagic = -1;
}

void UIMagicSkill::RefreshMagic() { m_Calls.StandIn("RefreshMagic"); }
void UIMagicSkill::RefreshSkills() { m_Calls.StandIn("RefreshSkills"); }
void UIMagicSkill::Reset() { m_Calls.StandIn("Reset"); }
void UIMagicSkill::ResetScroll() { m_Calls.StandIn("ResetScroll"); }
