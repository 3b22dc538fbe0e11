// The help browser "HelpDlg": the help tree and the chosen entry's text.
// The operations note their calls and succeed until the browser's own work
// comes.
#pragma once
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class HelpTree;

class UIHelpDlg : public wsDialogBase {
public:
    ~UIHelpDlg() override;

    int Create(HelpTree* help);
    // Gives the font back and destroys the tree, scroll and text controls.
    void Release();

    HelpTree* m_pHelp = nullptr;
    DialogCalls m_Calls{"UIHelpDlg"};
};
