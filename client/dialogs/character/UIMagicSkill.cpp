#include "client/dialogs/character/UIMagicSkill.h"

#include "client/dialogs/common/WindowHolders.h"

UIMagicSkill::~UIMagicSkill() { Reset(); }

int UIMagicSkill::Create(SkillList*, MagicList*) {
    m_Calls.Note("Create");
    return 1;
}

void UIMagicSkill::Show(UIMagicSkill* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UIMagicSkill::ClearSelections() {
    m_Calls.Note("ClearSelections");
    m_nSelectedSkill = -1;
    m_nSelectedMagic = -1;
}

void UIMagicSkill::RefreshMagic() { m_Calls.Note("RefreshMagic"); }
void UIMagicSkill::RefreshSkills() { m_Calls.Note("RefreshSkills"); }
void UIMagicSkill::Reset() { m_Calls.Note("Reset"); }
void UIMagicSkill::ResetScroll() { m_Calls.Note("ResetScroll"); }
