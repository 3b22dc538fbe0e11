#include "client/dialogs/character/CUIPropertyDlg.h"

#include "client/dialogs/common/WindowHolders.h"

CUIPropertyDlg::~CUIPropertyDlg() { Reset(); }

int CUIPropertyDlg::Create(CPlayerData*) {
    m_Calls.Note("Create");
    return 1;
}

void CUIPropertyDlg::Show(int show, CUIPropertyDlg* dialog) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    if (show)
        dialog->RefreshAll();
    ShowDialogWindow(dialog, show);
}

void CUIPropertyDlg::SelectFirstPage() { m_Calls.Note("SelectFirstPage"); }

void CUIPropertyDlg::RefreshAll() {
    m_Calls.Note("RefreshAll");
    RefreshBaseInfo();
    RefreshFreePoints();
    RefreshAttributes();
    RefreshCombatValues();
    RefreshWeaponSkills();
    RefreshResistances();
    RefreshTitle();
}

void CUIPropertyDlg::RefreshAttributes() { m_Calls.Note("RefreshAttributes"); }
void CUIPropertyDlg::RefreshBaseInfo() { m_Calls.Note("RefreshBaseInfo"); }
void CUIPropertyDlg::RefreshCombatValues() { m_Calls.Note("RefreshCombatValues"); }
void CUIPropertyDlg::RefreshFamilyLine() { m_Calls.Note("RefreshFamilyLine"); }
void CUIPropertyDlg::RefreshFreePoints() { m_Calls.Note("RefreshFreePoints"); }
void CUIPropertyDlg::RefreshResistances() { m_Calls.Note("RefreshResistances"); }
void CUIPropertyDlg::RefreshTitle() { m_Calls.Note("RefreshTitle"); }
void CUIPropertyDlg::SetTitleList(const std::vector<std::string>& titles) {
    m_Titles = titles;
    m_Calls.Note("SetTitleList", {static_cast<long long>(titles.size())});
}
void CUIPropertyDlg::RefreshWeaponSkills() { m_Calls.Note("RefreshWeaponSkills"); }

void CUIPropertyDlg::ApplyStatusProperties(int kind, int slot, int value) {
    m_Calls.Note("ApplyStatusProperties", {kind, slot, value});
}

void CUIPropertyDlg::ClearStatusBonuses() { m_Calls.Note("ClearStatusBonuses"); }
void CUIPropertyDlg::Reset() { m_Calls.Note("Reset"); }

int CUIPropertyDlg::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.Note("OnDlgCommand", {code, ctrlId});
    return 0;
}

int CUIPropertyDlg::CloseByKey() {
    Show(0, this);
    return 1;
}
