// The count entry of the item mall and the vehicle page ("Quant"): a
// digits-only edit with step buttons, a maximum button, OK and Cancel.
// The box does its steps itself; OK and Cancel, Enter and the close key go
// to the owner's listener, which the owner gives the box (not the
// dialog's listener, so that the controls' reports reach the box first).
#pragma once
#include <cstdint>

#include "client/dialogs/common/SpinValue.h"
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsEdit;

class UIQuantityBox : public wsDialogBase {
public:
    enum {
        kOkId = 1448,
        kCancelId = 1449,
        kMaxId = 1475,
        kIncId = 1476,
        kDecId = 1477,
        kEditId = 1478,
        kWidth = 145,
        kHeight = 124,
    };
    enum : int32_t { kNoLimit = 2147483647 };

    int OnCreate() override { return BuildDlg(); }
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override { return OnWindowEvent(code, data, modifiers); }
    int OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override { OnCommand(code, ctrlId, ctrl); }

    int BuildDlg();
    // The range 0 .. maximum (maximum 0 or below: no limit) and the value
    // pulled into it, written into the edit.
    static void SetLimit(UIQuantityBox* box, int32_t maximum, int32_t value);
    // read: the edit's number, pulled into the range, becomes the value;
    // else the value is written into the edit.
    static void GetValue(UIQuantityBox* box, int read);
    void OnCommand(int code, int ctrlId, wsControl* ctrl);
    int OnWindowEvent(uint32_t code, uint32_t data, uint32_t modifiers);

    int32_t GetValue() const { return m_Spin.value; }

    wsEdit* m_pEdit = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsButton* m_pMax = nullptr;
    wsButton* m_pInc = nullptr;
    wsButton* m_pDec = nullptr;
    IDlgListener* m_pOwner = nullptr;  // not owned
    SpinValue m_Spin;

private:
    void Report(int ctrlId, wsControl* ctrl);
};
