#include "client/dialogs/maps/UIHelpDlg.h"

UIHelpDlg::~UIHelpDlg() { Release(); }

int UIHelpDlg::Create(HelpTree* help) {
    m_Calls.Note("Create");
    m_pHelp = help;
    return 1;
}

void UIHelpDlg::Release() {
    m_Calls.Note("Release");
    m_pHelp = nullptr;
}
