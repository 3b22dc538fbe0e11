#include "client/dialogs/social/UIBoard.h"

#include "client/dialogs/common/WindowHolders.h"

int UIBoard::Init() {
    m_Calls.StandIn("Init");
    return 1;
}

void UIBoard::Show(UIBoard* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UIBoard::OnCtrlNotify(int code, int ctrlId, wsControl*) { m_Calls.StandIn("OnCtrlNotify", {code, ctrlId}); }

int UILetter::OnCreate() { return wsDialogBase::OnCreate(); }

void UILetter::OnCtrlNotify(int code, int ctrlId, wsControl*) { m_Calls.StandIn("OnCtrlNotify", {code, ctrlId}); }

void UILetter::SetContent(const char*, const char*) { m_Calls.StandIn("SetContent"); }

int UIBoard::CloseByKey() {
    Show(this, 0);
    return 1;
}
