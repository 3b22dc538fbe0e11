// A small box of the battle screen with a line of text and two buttons:
// the quit confirmation (Cancel 1, OK 2) and the pet-for-player question
// (OK 1520, Cancel 1521). The buttons tell the box's listener.
#pragma once
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsLabel;

class FightConfirmBox : public wsDialogBase {
public:
    enum { kWidth = 242, kHeight = 119 };

    int m_nOkId = 2;
    int m_nCancelId = 1;
    // The ids the two buttons tell.
    void SetIds(int ok, int cancel);

    int OnCreate() override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void SetText(const char* text);
    // Shown with the keys on the OK button.
    void ShowWithFocus();

    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pText = nullptr;
};
