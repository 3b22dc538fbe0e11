#include "client/dialogs/character/CUIPropertyDlg.h"

#include "client/dialogs/common/WindowHolders.h"

CUIPropertyDlg::~CUIPropertyDlg() { Reset(); }

int CUIPropertyDlg::Create(CPlayerData*) {
    m_Calls.StandIn("Create");
    return 1;
}

void CUIPropertyDlg::Show(int show, CUIPropertyDlg* dialog) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    if (show)
        dialog->RefreshAll();
    ShowDialogWindow(dialog, show);
}

void CUIPropertyDlg::SelectFirstPage() { m_Calls.StandIn("SelectFirstPage"); }

void CUIPropertyDlg::RefreshAll() {
    m_Calls.StandIn("RefreshAll");
    RefreshBaseInfo();
    RefreshFreePoints();
    RefreshAttributes();
    RefreshCombatValues();
    RefreshWeaponSkills();
    RefreshResistances();
    RefreshTitle();
}

void CUIPropertyDlg::RefreshAttributes() { m_Calls.StandIn("RefreshAttributes"); }
void CUIPropertyDlg::RefreshBaseInfo() { m_Calls.StandIn("RefreshBaseInfo"); }
void CUIPropertyDlg::RefreshCombatValues() { m_Calls.StandIn("RefreshCombatValues"); }
void CUIPropertyDlg::RefreshFamilyLine() { m_Calls.StandIn("RefreshFamilyLine"); }
void CUIPropertyDlg::RefreshFreePoints() { m_Calls.StandIn("RefreshFreePoints"); }
void CUIPropertyDlg::RefreshResistances() { m_Calls.StandIn("RefreshResistances"); }
void CUIPropertyDlg::RefreshTitle() { m_Calls.StandIn("RefreshTitle"); }
void CUIPropertyDlg::SetTitleList(const std::vector<std::string>& titles) {
    m_Titles = titles;
    m_Calls.StandIn("SetTitleList", {static_cast<long long>(titles.size())});
}
void CUIPropertyDlg::RefreshWeaponSkills() { m_Calls.StandIn("RefreshWeaponSkills"); }

void CUIPropertyDlg::ApplyStatusProperties(int kind, int slot, int value) {
    m_Calls.StandIn("ApplyStatusProperties", {kind, slot, value});
}

void CUIPropertyDlg::ClearStatusBonuses() { m_Calls.StandIn("ClearStatusBonuses"); }
void CUIPropertyDlg::Reset() { m_Calls.StandIn("Reset"); }

int CUIPropertyDlg::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    return 0;
}

int CUIPropertyDlg::CloseByKey() {
    Show(0, this);
    return 1;
}
