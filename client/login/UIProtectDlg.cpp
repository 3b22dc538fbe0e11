/*
 * Implements a family of keypad dialogs that collect a password or a number and pass the answer to
 * the server or to an owner. Build creates the shared controls from a Layout; keypad clicks and
 * the edit's notifications meet in OnCtrlNotify and can end in Confirm or Close. Both clear
 * m_bOpen before hiding the window, which lets OnShow tell an answered dialog from one hidden from
 * elsewhere. The subclasses decide what confirming and cancelling send.
 */
#include "client/login/UIProtectDlg.h"

#include <cstdlib>
#include <string>

#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/CursorPickState.h"
#include "client/login/SecretText.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketWriter.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr uint32_t kEscapeDown = wsKeyDown(kScanEscape);
constexpr int kCursorShape = 4096;
constexpr const char* kFolder = "UIGame\\UIProtectDlg\\";

std::string Image(const char* name) { return std::string(kFolder) + name + ".mgff"; }

}  // namespace

UIProtectDlg::~UIProtectDlg() {
    if (m_pClient)
        m_pClient->Release();
}

// The new client is referenced before the old one is released, so setting the same client again
// cannot drop its last reference. The owner is stored without a reference.
void UIProtectDlg::SetClient(CKelGameClient* client, IDlgListener* owner) {
    if (client)
        client->AddRef();
    if (m_pClient)
        m_pClient->Release();
    m_pClient = client;
    m_pOwner = owner;
}

void UIProtectDlg::SetCursor(ekCursor* cursor, CursorPickState* pick) {
    m_pCursor = cursor;
    m_pPick = pick;
}

int UIProtectDlg::Build(const Layout& layout) {
    wsDialogBase::OnCreate();
    m_pClose = TCreateControl<wsButton>("close", layout.closeX, layout.closeY, 23, 23, kCloseId);
    if (m_pClose)
        m_pClose->SetImages(Image("关闭按钮(normal)").c_str(), Image("关闭按钮(pass)").c_str(),
                            Image("关闭按钮(down)").c_str(), nullptr);
    m_pEdit = TCreateControl<wsEdit>(layout.editName, layout.editX, layout.editY, layout.editW, layout.editH, kEditId);
    if (m_pEdit) {
        m_pEdit->SetMaxLength(layout.maxLength);
        m_pEdit->SetTextRect(layout.textX, layout.textY, 121, 12);
        m_pEdit->SetDigitsOnly(1);
        m_pEdit->SetPassword(layout.password);
    }
    const int keypad = m_Keypad.Create(this, 18, 72);
    SetBackImage(layout.background);
    // The close button, the edit and the keypad are all required; if one is missing, the layout's
    // message is logged and creation fails.
    if (!m_pClose || !m_pEdit || !keypad) {
        ekReport(kLevelError, "%s", layout.failure);
        return 0;
    }
    // The keypad's limit is kept apart from the edit's own, and UIProtectPasswordDlg lowers it
    // after this.
    m_nMaxDigits = layout.maxLength;
    return 1;
}

int UIProtectDlg::OnCreate() {
    const Layout layout{131, 10, "pwd", 16, 43, 131, 17, 17, 4, 2, 1, "UIGame\\UIProtectDlg\\保护密码(bg).mgff",
                        "保护密码框创建失败"};
    if (!Build(layout))
        return 0;
    m_pEdit->m_dwTextColor = 0xFFFF0000u;  // black text on white
    return 1;
}

void UIProtectDlg::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (shown) {
        m_bOpen = 1;
        m_Keypad.shown = 1;
        m_Keypad.Shuffle();
        SetFocusCtrl(m_pEdit);
        return;
    }
    m_Keypad.shown = 0;
    // The flag is still set only if neither Confirm nor Close hid the window; that counts as a
    // cancel. It is cleared first so that the cancel runs once.
    if (m_bOpen) {
        m_bOpen = 0;
        OnCancel();
        ForgetText();
    }
}

// The flag must drop before the window is hidden: an OnShow(0) caused by the hiding would
// otherwise cancel a dialog that is being confirmed.
void UIProtectDlg::Leave() {
    m_bOpen = 0;
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
    else
        Show(0);
}

// Edits that show their text in plain are left alone.
void UIProtectDlg::ForgetText() {
    if (m_pEdit && m_pEdit->m_bPassword)
        WipeEditText(m_pEdit);
}

// OnConfirm reads the edit, so the text may be wiped only after it returns.
void UIProtectDlg::Confirm() {
    Leave();
    OnConfirm();
    ForgetText();
}

void UIProtectDlg::Close() {
    Leave();
    OnCancel();
    ForgetText();
}

int UIProtectDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (code == kEscapeDown) {
        Close();
        return 1;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void UIProtectDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (!m_pEdit)
        return;
    const int first = NumericSoftKeyboard::kFirstDigitId;
    if (ctrlId >= first && ctrlId < first + NumericSoftKeyboard::kDigits) {
        // The length is checked before appending: with a limit of 17, the 17th digit is taken and
        // an 18th is ignored.
        if (m_pEdit->GetLength() >= m_nMaxDigits)
            return;
        std::string text = m_pEdit->GetText() ? m_pEdit->GetText() : "";
        // The offset from the first digit id is the digit itself, so kFirstDigitId + 7 appends
        // '7'.
        text += char('0' + ctrlId - first);
        m_pEdit->SetText(text.c_str());
        ekWipeString(text);
        return;
    }
    switch (ctrlId) {
    case NumericSoftKeyboard::kDeleteId: {
        std::string text = m_pEdit->GetText() ? m_pEdit->GetText() : "";
        // With one character or none the result is empty, so the edit's text is wiped and not just
        // replaced; otherwise the last character is cut, "123" becoming "12".
        if (text.size() < 2)
            WipeEditText(m_pEdit);
        else
            m_pEdit->SetText(text.substr(0, text.size() - 1).c_str());
        ekWipeString(text);
        break;
    }
    case NumericSoftKeyboard::kConfirmId: Confirm(); break;
    case kEditId:
        // Code 2 from the edit confirms just as the keypad's confirm key does.
        if (code == 2)
            Confirm();
        break;
    case kCloseId: Close(); break;
    default: break;
    }
}

void UIProtectDlg::ResetCursor() {
    if (m_pPick)
        m_pPick->Reset();
    if (m_pCursor) {
        m_pCursor->CreateDragSlots(1);
        m_pCursor->Select(kCursorShape);
    }
}

// The record is wiped even when there is no client to send it, since it may hold a password. The
// caller's buffer is therefore spent after this call.
void UIProtectDlg::Send(uint16_t type, unsigned char* record, int length) {
    if (m_pClient)
        m_pClient->SendPacket(record, type, length);
    ekWipeMemory(record, size_t(length));
}

int UIDeleteRoleProtectDlg::OnCreate() {
    const Layout layout{133, 7, "Pwd", 15, 38, 131, 23, 17, 4, 3, 1, "UIGame\\UIProtectDlg\\删除角色(bg).mgff",
                        "删除角色保护密码框创建失败"};
    return Build(layout);
}

// This dialog sends no packet itself: the owner gets a command and can read the text during the
// call, before Confirm wipes it.
void UIDeleteRoleProtectDlg::OnConfirm() {
    if (m_pOwner)
        m_pOwner->OnDlgCommand(this, 0, kOwnerConfirmId, nullptr);
}

void UIDeleteRoleProtectDlg::OnCancel() {
    if (m_pOwner)
        m_pOwner->OnDlgCommand(this, 0, kOwnerCancelId, nullptr);
}

int UIProtectPasswordDlg::OnCreate() {
    if (!UIProtectDlg::OnCreate())
        return 0;
    // The record carries 16 password bytes and a zero: a 17th digit would
    // be lost on the way.
    m_nMaxDigits = kPasswordField - 1;
    return 1;
}

void UIProtectPasswordDlg::OnShow(int shown) {
    UIProtectDlg::OnShow(shown);
    if (shown)
        ResetCursor();
}

// The action byte, 0 to confirm and 1 to cancel, goes at offset 4, followed by the fixed-size
// password field.
void UIProtectPasswordDlg::SendAction(uint8_t action, const char* password) {
    if (!m_pClient)
        return;
    unsigned char record[kRecordLength];
    PacketWriter w(record, sizeof record);
    w.Seek(4);
    w.U8(action);
    w.Text(password, kPasswordField);
    Send(PacketType::KELGP_C_TYPE_PROTECTPASSWORD, record, w.Finish());
}

void UIProtectPasswordDlg::OnConfirm() { SendAction(0, m_pEdit ? m_pEdit->GetText() : nullptr); }

void UIProtectPasswordDlg::OnCancel() { SendAction(1, nullptr); }

int UINumberInputDlg::OnCreate() {
    const Layout layout{133, 7, "Pwd", 15, 38, 131, 23, 11, 4, 3, 0, "UIGame\\UIProtectDlg\\删除角色(bg).mgff",
                        "删除角色保护密码框创建失败"};
    if (!Build(layout))
        return 0;
    m_pEdit->m_nTextSize = 12;
    return 1;
}

// This calls wsDialogBase directly and not UIProtectDlg::OnShow, so the keypad is neither marked
// as shown nor shuffled, and the number is not wiped on hiding.
void UINumberInputDlg::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (shown) {
        m_bOpen = 1;
        SetFocusCtrl(m_pEdit);
        ResetCursor();
        return;
    }
    if (m_bOpen) {
        m_bOpen = 0;
        OnCancel();
    }
}

// Parsed in 64 bits so that too large a value can be recognised: "4294967295" is returned as it
// is, "4294967296" gives 0, as do null and empty text. Cancelling sends 0 too, so a confirmed 0
// produces the same record.
uint32_t UINumberInputDlg::NumberOf(const char* text) {
    if (!text || !*text)
        return 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > 4294967295LL)
        return 0;
    return uint32_t(uint64_t(value));
}

void UINumberInputDlg::SendNumber(uint32_t number) {
    if (!m_pClient)
        return;
    unsigned char record[kRecordLength];
    PacketWriter w(record, sizeof record);
    w.Seek(4);
    w.U32(number);
    Send(PacketType::KELGP_C_TYPE_ANSWER, record, w.Finish());
}

void UINumberInputDlg::OnConfirm() { SendNumber(NumberOf(m_pEdit ? m_pEdit->GetText() : nullptr)); }

void UINumberInputDlg::OnCancel() { SendNumber(0); }
