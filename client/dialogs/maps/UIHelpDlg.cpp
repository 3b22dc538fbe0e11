#include "client/dialogs/maps/UIHelpDlg.h"

UIHelpDlg::~UIHelpDlg() { Release(); }

int UIHelpDlg::Create(HelpTree* help) {
    m_Calls.StandIn("Create");
    m_pHelp = help;
    return 1;
}

void UIHelpDlg::Release() {
    m_Calls.StandIn("Release");
    m_pHelp = nullptr;
}
