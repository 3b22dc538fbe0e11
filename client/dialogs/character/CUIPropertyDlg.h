// The character property dialog "NewProperty": base information, free
// points, attributes, combat values, weapon skills, resistances and title.
// The operations note their calls and succeed until the dialog's own work
// comes.
#pragma once
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CPlayerData;

class CUIPropertyDlg : public wsDialogBase, public IDlgListener {
public:
    // The close-window key hides it.
    int CloseByKey() override;

    ~CUIPropertyDlg() override;

    int Create(CPlayerData* player);
    using wsDialogBase::Show;
    // Showing refreshes every page; null dialog: nothing.
    static void Show(int show, CUIPropertyDlg* dialog);
    void SelectFirstPage();
    void RefreshAll();
    void RefreshAttributes();
    void RefreshBaseInfo();
    void RefreshCombatValues();
    void RefreshFamilyLine();
    void RefreshFreePoints();
    void RefreshResistances();
    void RefreshTitle();
    // The titles the own player may choose from.
    void SetTitleList(const std::vector<std::string>& titles);
    void RefreshWeaponSkills();
    // value 1 or more adds the bonuses of a status effect, below 1 removes them.
    void ApplyStatusProperties(int kind, int slot, int value);
    void ClearStatusBonuses();
    // Clears the page state, destroys the sub-dialogs and gives the sound
    // object back; also the way out of a failed build.
    void Reset();

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    std::vector<std::string> m_Titles;
    DialogCalls m_Calls{"CUIPropertyDlg"};
};
