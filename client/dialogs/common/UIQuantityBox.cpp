/*
 * Runs a dialog for entering a number, whose value lives both as text in the edit and as a number
 * in m_Spin. The Max and step buttons read the text into m_Spin, change it and write it back, so
 * typed digits are not lost. OK, Cancel, Enter and Escape are only reported to the owner, which
 * decides what follows.
 */
#include "client/dialogs/common/UIQuantityBox.h"

#include <cstdio>

#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "engine/core/ekTextTokenizer.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWinMessage.h"

namespace {

// 9 gives 1 and 1000 gives 4; zero and negative numbers give 1.
int DecimalDigits(int32_t n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

int UIQuantityBox::BuildDlg() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage("UIGame\\UISysModalQuantity\\BackGroundQuantity.mgff");
    SetCaption(10, 10, 127, 26, 0);
    const ControlRow rows[] = {
        ControlRowOf("Inc", {101, 44, 15, 12}, kIncId, "NumberUpButton", kLayoutStateStem, &m_pInc),
        ControlRowOf("Dec", {101, 56, 15, 12}, kDecId, "NumberDownButton", kLayoutStateStem, &m_pDec),
        ControlRowOf("Max", {119, 44, 25, 22}, kMaxId, "MaxValueButton", kLayoutStateStem, &m_pMax),
        ControlRowOf("OK", {22, 85, 44, 18}, kOkId, "OK", kLayoutStateStem, &m_pOk),
        ControlRowOf("Cancel", {98, 85, 44, 18}, kCancelId, "Cancel", kLayoutStateStem, &m_pCancel),
        ControlRowOf("Edit", {25, 52, 68, 12}, kEditId, nullptr, 0, &m_pEdit),
    };
    if (!BuildControls(this, rows, "UIGame\\UISysModalQuantity\\")) {
        ekReport(kLevelError, "数量对话框创建失败");
        return 0;
    }
    m_pEdit->SetAllowDbcs(0);
    m_pEdit->SetDigitsOnly(1);
    return 1;
}

void UIQuantityBox::SetLimit(UIQuantityBox* box, int32_t maximum, int32_t value) {
    if (!box)
        return;
    SpinValue& spin = box->m_Spin;
    spin.minimum = 0;
    // A maximum of zero or less means no limit, and the edit's own limits are switched along with
    // the spin's. A maximum of 99 gives the edit a length of 2 + 1 = 3.
    if (maximum > 0) {
        spin.maximum = maximum;
        if (box->m_pEdit) {
            box->m_pEdit->SetMaxValue(maximum);
            box->m_pEdit->SetMaxLength(DecimalDigits(maximum) + 1);
        }
    } else {
        spin.maximum = kNoLimit;
        if (box->m_pEdit) {
            box->m_pEdit->SetMaxValue(0);
            box->m_pEdit->SetMaxLength(256);
        }
    }
    // A start value outside the range is pulled in: 500 with a maximum of 99 becomes 99.
    spin.value = Clamp(value, spin.minimum, spin.maximum);
    GetValue(box, 0);
}

// Copies in either direction: non-zero read takes the edit's text into m_Spin, zero writes
// m_Spin's value to the edit.
void UIQuantityBox::GetValue(UIQuantityBox* box, int read) {
    if (!box || !box->m_pEdit)
        return;
    SpinValue& spin = box->m_Spin;
    if (read) {
        // Saturating: a long run of digits reads as the largest number.
        const char* text = box->m_pEdit->GetText();
        spin.value = Clamp(text ? ParseDecimal(text) : 0, spin.minimum, spin.maximum);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", spin.value);
    box->m_pEdit->SetText(text);
}

void UIQuantityBox::Report(int ctrlId, wsControl* ctrl) {
    if (m_pOwner)
        m_pOwner->OnDlgCommand(this, 1, ctrlId, ctrl);
}

void UIQuantityBox::OnCommand(int code, int ctrlId, wsControl* ctrl) {
    switch (ctrlId) {
    // The text is not read into m_Spin here; an owner that wants the typed number calls GetValue
    // with read set first.
    case kOkId:
    case kCancelId:
        if (m_pOwner)
            m_pOwner->OnDlgCommand(this, code, ctrlId, ctrl);
        break;
    case kMaxId:
        GetValue(this, 1);
        m_Spin.value = m_Spin.maximum;
        GetValue(this, 0);
        break;
    case kIncId:
        // The step starts from what was typed: 40 in the edit becomes 41 with a step of 1.
        GetValue(this, 1);
        m_Spin.StepUp();
        GetValue(this, 0);
        break;
    case kDecId:
        GetValue(this, 1);
        m_Spin.StepDown();
        GetValue(this, 0);
        break;
    case kEditId:
        if (code == wsEdit::kNotifyEnter)
            Report(kOkId, m_pOk);
        break;
    default:
        break;
    }
}

int UIQuantityBox::OnWindowEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The base class sees each event first, but Escape reports Cancel whatever it returned, as
    // long as there is an owner.
    const int handled = wsDialogBase::OnEvent(code, data, modifiers);
    if (code != wsKeyDown(kScanEscape) || !m_pOwner)
        return handled;
    Report(kCancelId, m_pCancel);
    return 1;
}

int UIQuantityBox::OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The focused edit reports its own Enter: one key press is one OK.
    if (wsDialogBase::OnWinMessage(hwnd, message, wParam, lParam))
        return 1;
    if (message != kWsMsgChar || wParam != kWsCharEnter || !m_pOwner)
        return 0;
    Report(kOkId, m_pOk);
    return 1;
}
