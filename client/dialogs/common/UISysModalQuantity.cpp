/*
 * Builds two small modal boxes, a number entry and a question on throwing an item away, from
 * window and control tables, and keeps their pointers in records that the owning dialog holds.
 * Create stores the manager and the parent, a build step makes the window and its controls, and
 * the listener is set last, on the finished window. SetValue and GetValue carry the number between
 * the record and the edit. When a build fails, the window is destroyed and the record's pointers
 * are cleared.
 */
#include "client/dialogs/common/UISysModalQuantity.h"

#include <cstdio>
#include <string>

#include "client/dialogs/common/TeardownJournal.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "engine/core/ekTextTokenizer.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char kFolder[] = "UIGame\\UISysModalQuantity\\";

// After the base routing the close key is a click on Cancel.
int CloseAsCancel(wsDialogBase* dialog, int handled, uint32_t code, int cancelId) {
    if (code != wsKeyDown(kScanEscape))
        return handled;
    // A box without its Cancel control leaves the key to whatever the base routing answered.
    wsControl* cancel = dialog->GetControl(cancelId);
    if (!cancel)
        return handled;
    dialog->Notify(1, cancelId, cancel);
    return 1;
}

void WriteNumber(wsEdit* edit, int32_t value) {
    if (!edit)
        return;
    // The longest 32-bit number, -2147483648, has 11 characters, so it fits with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    edit->SetText(text);
}

// Sets the row's background, anchor and caption itself instead of calling ApplyWindowRow, which
// ignores a background that cannot be loaded; here that fails the whole box and the caller gets
// null.
template <class T>
T* MakeBox(wsWndMgr* manager, const WindowRow& row, wsDialogBase* parent) {
    const ekRect& desktop = manager->GetDesktopRect();
    T* box = MakeBareWindow<T>(manager, row, desktop.right - desktop.left, desktop.bottom - desktop.top, parent);
    if (box && !box->SetBackImage(row.background)) {
        manager->TDestroyWindow(box);
        return nullptr;
    }
    if (box) {
        box->m_nAnchor = row.anchor;
        if (row.caption.w > 0)
            box->SetCaption(row.caption.x, row.caption.y, row.caption.w, row.caption.h, 0);
    }
    return box;
}

}  // namespace

int UISysModalQuantityDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    return CloseAsCancel(this, wsDialogBase::OnEvent(code, data, modifiers), code, kCancelId);
}

int UISysModalQuantityMoney::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    return CloseAsCancel(this, wsDialogBase::OnEvent(code, data, modifiers), code, kCancelId);
}

// The box goes before the step is journalled, so the entry stands for a finished teardown. A
// record without a step name writes none.
UISysModalQuantity::~UISysModalQuantity() {
    Destroy();
    if (m_pStep)
        TeardownJournal::Journal(m_pStep);
}

// Drops the pointers without destroying anything, so the window must already be gone or never
// made. The manager is kept for a later build.
void UISysModalQuantity::Forget(bool value) {
    m_pWindow = nullptr;
    m_pParent = nullptr;
    m_pEdit = nullptr;
    m_pSpin = nullptr;
    if (value)
        m_nValue = 0;
}

int UISysModalQuantity::Destroy() {
    const int gone = DestroyHeldWindow(m_pManager, m_pWindow);
    Forget(true);
    return gone;
}

int UISysModalQuantity::Create(wsWndMgr* manager, IDlgListener* listener, wsDialogBase* parent) {
    // A refused call also takes down the box held from before.
    if (!manager || !listener) {
        Destroy();
        return 0;
    }
    // An earlier box goes first, so that the new one keeps this parent.
    if (m_pWindow)
        Destroy();
    m_pManager = manager;
    m_pParent = parent;
    if (!BuildQuantityBox())
        return 0;
    m_pWindow->m_pListener = listener;
    return 1;
}

int UISysModalQuantity::BuildQuantityBox() {
    if (m_pWindow)
        Destroy();
    if (Build(false))
        return 1;
    Forget(true);
    return 0;
}

int UISysModalQuantity::BuildMoneyBox() {
    if (Build(true))
        return 1;
    // The number survives a failed money build, while a failed count build sets it back to 0.
    Forget(false);
    return 0;
}

// One builder for both boxes: the flag picks the class, the background, the ids and a few offsets.
// It reads m_pManager, m_pParent and m_nValue, which must be set before.
int UISysModalQuantity::Build(bool money) {
    if (!m_pManager)
        return 0;
    // Centred by the desktop's size: on 1024 x 768 the box lands at (1024 - 145) / 2 = 439 and
    // (768 - 124) / 2 = 322.
    const WindowRow row{"Quantity",
                        Centre(),
                        Centre(),
                        kWidth,
                        kHeight,
                        0,
                        0,
                        money ? "UIGame\\UISysModalQuantity\\BackGroundMoney.mgff"
                              : "UIGame\\UISysModalQuantity\\BackGroundQuantity.mgff",
                        {10, 10, 127, 26}};
    wsDialogBase* box = money ? static_cast<wsDialogBase*>(MakeBox<UISysModalQuantityMoney>(m_pManager, row, m_pParent))
                              : MakeBox<UISysModalQuantityDlg>(m_pManager, row, m_pParent);
    if (!box)
        return 0;
    // Held before the controls exist, so that the failure path below can destroy it through the
    // record.
    m_pWindow = box;
    // Two rows carry the address of a member, m_pSpin and m_pEdit; the code after BuildControls
    // uses both without a null check.
    const ControlRow rows[] = {
        ControlRowOf("NumScroll", {101, 44, money ? 16 : 12, 35}, money ? kMoneyNumScrollId : kNumScrollId, nullptr, 0,
                     &m_pSpin),
        ControlRowOf<wsButton>("MaxValue", {119, 44, 25, 22}, money ? kMoneyMaxValueId : kMaxValueId,
                               "MaxValueButton", kLayoutStateStem),
        ControlRowOf<wsButton>("OK", {22, 85, 44, 18}, money ? kMoneyOkId : kOkId, "OK",
                               kLayoutStateStem | kLayoutNoPressOffset),
        ControlRowOf<wsButton>("Cancel", {98, 85, 44, 18}, money ? kMoneyCancelId : kCancelId, "Cancel",
                               kLayoutStateStem),
        ControlRowOf("Edit", {money ? 21 : 25, 52, money ? 73 : 68, 12}, money ? kMoneyEditId : kEditId, nullptr, 0,
                     &m_pEdit),
    };
    if (!BuildControls(box, rows, kFolder)) {
        // This nulls m_pWindow only; the caller's Forget clears the edit and spin pointers that
        // may have been filled.
        DestroyHeldWindow(m_pManager, m_pWindow);
        return 0;
    }
    const std::string up = std::string(kFolder) + "NumberUpButton", down = std::string(kFolder) + "NumberDownButton";
    m_pSpin->SetImages((up + "Normal.mgff").c_str(), (up + "Active.mgff").c_str(), (up + "Pressed.mgff").c_str(),
                       nullptr, (down + "Normal.mgff").c_str(), (down + "Active.mgff").c_str(),
                       (down + "Pressed.mgff").c_str(), nullptr);
    m_pSpin->SetLayout(0, 0, 0, 12, 15, 15);
    box->SetFocusCtrl(m_pEdit);
    m_pEdit->SetAllowDbcs(0);
    // With typing limited to digits a typed number is not negative, which leaves -1 free as
    // GetValue's answer for no text.
    m_pEdit->SetDigitsOnly(1);
    // A number set while there was no box shows up now.
    WriteNumber(m_pEdit, m_nValue);
    return 1;
}

void UISysModalQuantity::Show(int show) {
    if (!m_pWindow)
        return;
    ShowDialogWindow(m_pWindow, show);
    // Hiding leaves the edit as it is, so the typed number can still be read afterwards.
    if (!show)
        return;
    if (m_pEdit) {
        m_pWindow->SetFocusCtrl(m_pEdit);
        m_pEdit->m_dwTextColor = 0xFFFF;
        // After SetValue(50) and Show(1) the edit reads 1 and m_nValue is still 50, until GetValue
        // reads the edit. To open with another number, call SetValue after Show.
        m_pEdit->SetText("1");
    }
    if (m_pSpin)
        m_pSpin->SetValue(1);
}

// A record without a box counts as hidden.
bool UISysModalQuantity::IsHidden() const { return !m_pWindow || !wsIsWindowVisible(m_pWindow); }

void UISysModalQuantity::SetValue(int32_t value) {
    m_nValue = value;
    WriteNumber(m_pEdit, value);
}

int32_t UISysModalQuantity::GetValue() {
    const char* text = m_pEdit ? m_pEdit->GetText() : nullptr;
    if (!text)
        return -1;
    // Saturating: a long run of digits reads as the largest number.
    m_nValue = ParseDecimal(text);
    return m_nValue;
}

// Drops the manager too, so Build returns 0 until Create supplies one again.
void UIThrowAwayItem::Clear() {
    m_pDialog = nullptr;
    m_pOk = nullptr;
    m_pCancel = nullptr;
    m_pCueInfo = nullptr;
    m_pParent = nullptr;
    m_pManager = nullptr;
}

void UIThrowAwayItem::Destroy() {
    wsDialogBase* dialog = m_pDialog;
    // Needs the manager, so it runs before Clear. Only the local copy is nulled here; Clear nulls
    // the member.
    DestroyHeldWindow(m_pManager, dialog);
    Clear();
}

int UIThrowAwayItem::Create(wsWndMgr* manager, IDlgListener* listener, wsDialogBase* parent) {
    if (!manager || !listener) {
        Destroy();
        return 0;
    }
    m_pManager = manager;
    m_pParent = parent;
    if (!Build())
        return 0;
    m_pDialog->m_pListener = listener;
    return 1;
}

int UIThrowAwayItem::Build() {
    if (!m_pManager)
        return 0;
    // Placed from the right and bottom edges: on 1024 x 768 the top-left is 809, 618, which leaves
    // 4 pixels to the right of the box and 55 below it.
    const WindowRow row{"ModalThrowAwayItem", FromEnd(-215), FromEnd(-150), kWidth, kHeight, 0,
                        kAnchorRight | kAnchorBottom, "UIGame\\UIThrowAwayItem\\ThrowAwayItemBG.mgff", {}};
    // The count box's class serves here as well, because its Cancel id, 1, is also this box's.
    m_pDialog = MakeBox<UISysModalQuantityDlg>(m_pManager, row, m_pParent);
    if (!m_pDialog) {
        Clear();
        return 0;
    }
    const ControlRow rows[] = {
        ControlRowOf("OKButton", {27, 62, 46, 19}, kOkId, "confirm", kLayoutStateStem | kLayoutDisabledImage, &m_pOk),
        ControlRowOf("CancelButton", {136, 62, 46, 19}, kCancelId, "Cancel", kLayoutStateStem, &m_pCancel),
        ControlRowOf("CueInfo", {64, 25, 135, 36}, kCueInfoId, nullptr, 0, &m_pCueInfo),
    };
    if (!BuildControls(m_pDialog, rows, "UIGame\\UIThrowAwayItem\\")) {
        // The window exists by now, so Clear alone would leave it behind.
        Destroy();
        return 0;
    }
    m_pCueInfo->m_nTextSize = 12;
    // The text size changed after the control was made, so its layout is worked out again.
    m_pCueInfo->Relayout();
    return 1;
}
