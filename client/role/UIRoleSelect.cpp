/*
 * Keeps the account's role list and runs the dialogs that create, delete, restore, rename and
 * enter roles. Button commands arrive in OnDlgCommand, which passes them to a handler per dialog;
 * the handlers send requests, and the server's answers come back through the On...Result methods.
 * An index means the same role in m_Roles, in the dialog's slots and in m_nNewName, so a change to
 * one must be made in all three. m_bPending holds back further create, delete and restore requests
 * until an answer or a list reset clears it. Init must come first, and Release undoes it.
 */
#include "client/role/UIRoleSelect.h"

#include <cstring>

#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/SceneEvents.h"
#include "client/login/AccountMask.h"
#include "client/login/SecretText.h"
#include "client/login/UIProtectDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/role/RoleConfirmDlgs.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/UICreateRoleDlg.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "engine/core/ILogicTask.h"
#include "engine/core/ITaskMgr.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {
// Names are cut to the edit's limit.
constexpr size_t kNameBytes = 16;
}  // namespace

// Neither path that adds a role goes beyond kMaxRoles, so the list does not have to grow past this
// reservation.
UIRoleSelect::UIRoleSelect() { m_Roles.reserve(kMaxRoles); }

UIRoleSelect::~UIRoleSelect() {
    Release();
    // Release leaves the account in place, so it is wiped here.
    ekWipeMemory(&m_Account, sizeof m_Account);
}

int UIRoleSelect::Init(wsWndMgr* windows, IGameResources* resources, CKelGameClient* client, ITaskMgr* taskMgr) {
    m_pWndMgr = windows;
    m_pResources = resources;
    m_pTaskMgr = taskMgr;
    // The new reference is taken before the old one is dropped; with the same client passed twice,
    // the opposite order could destroy it in between.
    if (client)
        client->AddRef();
    if (m_pClient)
        m_pClient->Release();
    m_pClient = client;
    return CreateDialogs();
}

// Makes all six dialogs or none: on a failure Release destroys those already made and also gives
// up the client, and the result is 0.
int UIRoleSelect::CreateDialogs() {
    if (!m_pWndMgr) {
        ekReport(kLevelError, "对话框创建失败");
        ekReport(kLevelError, "角色选择界面创建失败");
        Release();
        return 0;
    }
    const ekRect& desktop = m_pWndMgr->GetDesktopRect();
    const int w = desktop.right - desktop.left, h = desktop.bottom - desktop.top;
    wsDialogBase* top = m_pWndMgr->GetDesktop();
    m_pSelect = m_pWndMgr->TCreateWindow<UIRoleSelectDlg>("select", 0, 0, 0, 1000, 800);
    // Centred by halving what the desktop leaves over: on 1024 by 768 this dialog stands at (1024
    // - 206) / 2 = 409 and (768 - 304) / 2 = 232.
    m_pCreate = m_pWndMgr->TCreateWindow<UICreateRoleDlg>("create", 0, (w - 206) / 2, (h - 304) / 2, 206, 304);
    m_pProtect =
        m_pWndMgr->TCreateWindow<UIDeleteRoleProtectDlg>("del", 0, (w - 163) / 2, (h - 157) / 2, 163, 157, top);
    m_pDelete = m_pWndMgr->TCreateWindow<UIDeleteRoleDlg>("Dr", 0, (w - 224) / 2, (h - 140) / 2, 223, 139, top);
    m_pRestore = m_pWndMgr->TCreateWindow<UIRestoreRoleDlg>("Rr", 0, (w - 224) / 2, (h - 140) / 2, 223, 139, top);
    m_pNewName =
        m_pWndMgr->TCreateWindow<UIChangeRoleNameDlg>("Crn", 0, (w - 622) / 2, (h - 300) / 2, 622, 297, top);
    if (!m_pSelect || !m_pCreate || !m_pProtect || !m_pDelete || !m_pRestore || !m_pNewName) {
        ekReport(kLevelError, "对话框创建失败");
        ekReport(kLevelError, "角色选择界面创建失败");
        Release();
        return 0;
    }
    for (wsDialogBase* d : {static_cast<wsDialogBase*>(m_pSelect), static_cast<wsDialogBase*>(m_pCreate),
                            static_cast<wsDialogBase*>(m_pProtect), static_cast<wsDialogBase*>(m_pDelete),
                            static_cast<wsDialogBase*>(m_pRestore), static_cast<wsDialogBase*>(m_pNewName)})
        d->m_nAnchor = 15;
    // However a dialog is connected, by owner, client call or listener, its commands end up in
    // this object's OnDlgCommand.
    m_pSelect->SetOwner(this);
    m_pSelect->SetResources(m_pResources);
    m_pCreate->SetOwner(this);
    m_pCreate->SetPlayerModels(m_pResources ? m_pResources->GetPlayerModels() : nullptr);
    m_pProtect->SetClient(nullptr, this);
    m_pDelete->m_pListener = this;
    m_pRestore->m_pListener = this;
    m_pNewName->m_pListener = this;
    // Remembered so that ShowDialogs lays the select dialog out again only after the width has
    // changed.
    m_nLayoutWidth = w;
    return 1;
}

// May run on a half-built or already released object: each pointer is tested before use and
// cleared afterwards.
void UIRoleSelect::Release() {
    if (m_pWndMgr) {
        // The dialogs are cut off from this object and from the borrowed models and resources
        // before they are destroyed, and the preview is released while its models are still set.
        if (m_pCreate) {
            m_pCreate->m_Preview.Release();
            m_pCreate->m_bPreviewReady = 0;
            m_pCreate->SetOwner(nullptr);
            m_pCreate->SetPlayerModels(nullptr);
        }
        if (m_pSelect) {
            m_pSelect->SetOwner(nullptr);
            m_pSelect->SetResources(nullptr);
        }
        if (m_pProtect)
            m_pProtect->SetClient(nullptr, nullptr);
        for (wsDialogBase* d : {static_cast<wsDialogBase*>(m_pSelect), static_cast<wsDialogBase*>(m_pCreate),
                                static_cast<wsDialogBase*>(m_pProtect), static_cast<wsDialogBase*>(m_pDelete),
                                static_cast<wsDialogBase*>(m_pRestore), static_cast<wsDialogBase*>(m_pNewName)})
            if (d)
                m_pWndMgr->TDestroyWindow(d);
    }
    m_pSelect = nullptr;
    m_pCreate = nullptr;
    m_pProtect = nullptr;
    m_pDelete = nullptr;
    m_pRestore = nullptr;
    m_pNewName = nullptr;
    m_pWndMgr = nullptr;
    m_pResources = nullptr;
    if (m_pClient) {
        // The member is cleared before the reference is dropped, so nothing that runs during the
        // release finds the old pointer here.
        CKelGameClient* client = m_pClient;
        m_pClient = nullptr;
        client->Release();
    }
}

// The account is stored as it comes, still masked; each request makes its own clear copy.
void UIRoleSelect::SetAccount(const LoginAccountBlock& masked) { std::memcpy(&m_Account, &masked, sizeof m_Account); }

void UIRoleSelect::Show(wsDialogBase* dialog, int flag) {
    if (dialog && m_pWndMgr)
        m_pWndMgr->ShowWindow(dialog, flag);
}

bool UIRoleSelect::IsShown(wsDialogBase* dialog) const { return wsIsWindowVisible(dialog) != 0; }

// Forgets everything tied to the current list: slots, roles, remembered indices, new-name flags
// and the pending request. The entered role, its name and id are left alone because EnterGame
// still needs them after the list is gone.
void UIRoleSelect::ResetRoleList() {
    if (m_pSelect)
        m_pSelect->ClearAllSlots();
    m_Roles.clear();
    m_nDeleteIndex = m_nRestoreIndex = m_nNewNameIndex = -1;
    std::memset(m_nNewName, 0, sizeof m_nNewName);
    m_NewRole = SRoleEntry{};
    m_bPending = 0;
}

// The five smaller dialogs are hidden in either case; the flag decides only about the select
// dialog.
void UIRoleSelect::ShowDialogs(int flag) {
    for (wsDialogBase* d : {static_cast<wsDialogBase*>(m_pCreate), static_cast<wsDialogBase*>(m_pProtect),
                            static_cast<wsDialogBase*>(m_pDelete), static_cast<wsDialogBase*>(m_pRestore),
                            static_cast<wsDialogBase*>(m_pNewName)})
        Show(d, 0);
    Show(m_pSelect, flag ? 1 : 0);
    if (!flag || !m_pWndMgr || !m_pSelect)
        return;
    const ekRect& desktop = m_pWndMgr->GetDesktopRect();
    const int w = desktop.right - desktop.left;
    if (w != m_nLayoutWidth) {
        m_nLayoutWidth = w;
        m_pSelect->Layout();
    }
}

// Removes roles whose countdown ran out and closes the gap. If slot 1 of three expires, the role
// of slot 2 moves to slot 1 in the list, in the dialog and in the new-name flags, and its
// countdown follows it.
void UIRoleSelect::RemoveExpiredRoles() {
    if (!m_pSelect)
        return;
    for (int i = 0; i < UIRoleSelectDlg::kSlots; ++i) {
        RoleSlotCtrl* slot = m_pSelect->GetSlot(i);
        // A loop and not a single test, because slot i is looked at again after the next role has
        // moved into it.
        while (slot && slot->m_bExpired) {
            m_pSelect->ClearSlot(i, true);
            slot->m_bExpired = 0;  // also when the slot held no role
            if (i < int(m_Roles.size()))
                m_Roles.erase(m_Roles.begin() + i);
            // The flag is false here, unlike for the expired slot: the countdowns of the later
            // slots are still to be moved below.
            for (int j = i; j < UIRoleSelectDlg::kSlots; ++j)
                m_pSelect->ClearSlot(j, false);
            // A restore question about the removed role loses its target; one about a later role
            // follows it down, so index 2 becomes 1 when slot 1 goes.
            if (m_nRestoreIndex == i)
                m_nRestoreIndex = -1;
            else if (m_nRestoreIndex > i)
                --m_nRestoreIndex;
            // Flags 0, 1, 0, 1 become 0, 0, 1, 0 when slot 1 goes; the last place is set to 0
            // because nothing moves into it.
            for (int k = i; k + 1 < kMaxRoles; ++k)
                m_nNewName[k] = m_nNewName[k + 1];
            m_nNewName[kMaxRoles - 1] = 0;
            // Runs upwards so that the countdown of slot k + 1 is taken before that slot receives
            // the one from k + 2.
            for (int k = i; k < int(m_Roles.size()); ++k) {
                m_pSelect->ShowRole(m_Roles[size_t(k)], k);
                m_pSelect->MoveCountdown(k + 1, k);
            }
            m_pSelect->UpdateButtons();
        }
    }
}

void UIRoleSelect::Update(ekPixelBuffer* surface, unsigned deltaMs) {
    // Comes before the drawing, so a role found expired in the previous drawing is gone before the
    // slots are painted again. The select dialog is drawn first and the others over it.
    RemoveExpiredRoles();
    for (wsDialogBase* d : {static_cast<wsDialogBase*>(m_pSelect), static_cast<wsDialogBase*>(m_pCreate),
                            static_cast<wsDialogBase*>(m_pProtect), static_cast<wsDialogBase*>(m_pDelete),
                            static_cast<wsDialogBase*>(m_pRestore), static_cast<wsDialogBase*>(m_pNewName)})
        if (IsShown(d)) {
            d->Update(deltaMs);
            d->Draw(surface);
        }
}

int UIRoleSelect::OnDlgCommand(wsDialogBase* dialog, int, int ctrlId, wsControl*) {
    // After Release the dialog members are null, so a null argument would match the first
    // comparison below.
    if (!dialog)
        return 0;
    if (dialog == m_pSelect)
        OnSelectCommand(ctrlId);
    else if (dialog == m_pCreate)
        OnCreateCommand(ctrlId);
    else if (dialog == m_pDelete)
        OnDeleteCommand(ctrlId);
    else if (dialog == m_pProtect)
        OnProtectCommand(ctrlId);
    else if (dialog == m_pRestore)
        OnRestoreCommand(ctrlId);
    else if (dialog == m_pNewName)
        OnNewNameCommand(ctrlId);
    return 0;
}

// Used once an enter request has gone out. SendEnterGame has by then copied the role it needs, so
// the list can be cleared.
void UIRoleSelect::CloseForEntering() {
    ResetRoleList();
    ShowDialogs(0);
    // A notice's own step (back to the log-in) still runs.
    if (wsMessageBoxDlg* notices = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
        notices->DismissNotices();
}

void UIRoleSelect::OnSelectCommand(int id) {
    const int selected = m_pSelect ? m_pSelect->GetSelected() : -1;
    // Commands 1 to kSlots belong to the slots and ask to restore a role: command 2 means index 1.
    // An empty slot is ignored, and so is the command while a request is pending.
    if (id >= 1 && id <= UIRoleSelectDlg::kSlots) {
        if (m_bPending || int(m_Roles.size()) < id)
            return;
        m_nRestoreIndex = id - 1;
        // The buttons stay disabled while the question is open; OnRestoreCommand sets them again
        // after either answer.
        m_pSelect->EnableButtons(0);
        Show(m_pRestore, 1);
        return;
    }
    switch (id) {
    case UIRoleSelectDlg::kCreateId:
        if (m_bPending || m_Roles.size() >= size_t(kMaxRoles) || IsShown(m_pCreate))
            return;
        // Each creation starts from the defaults, so nothing of an earlier attempt is left. The
        // dialog works on its own copy, which OnCreateCommand fetches back.
        m_NewRole = SRoleEntry::NewRole();
        m_pCreate->SetRole(m_NewRole);
        Show(m_pSelect, 0);
        Show(m_pCreate, 1);
        m_pCreate->SetFocusCtrl(m_pCreate->m_pName);
        break;
    case UIRoleSelectDlg::kDeleteId:
        if (m_bPending || m_Roles.empty() || IsShown(m_pProtect) || selected < 0)
            return;
        // The index is remembered here because the answers to the question, and later the server's
        // result, do not say which role is meant.
        m_nDeleteIndex = selected;
        m_pSelect->EnableButtons(0);
        Show(m_pProtect, 0);
        Show(m_pDelete, 1);
        break;
    case UIRoleSelectDlg::kOkId:
        if (selected < 0)
            return;
        // A role that must take a new name is not entered yet; the request is sent from
        // OnNewNameCommand after the name has been accepted.
        if (m_nNewName[selected]) {
            m_nNewNameIndex = selected;
            Show(m_pSelect, 0);
            Show(m_pNewName, 1);
        } else if (SendEnterGame(selected, false)) {
            // Without a connection the screen stays, with its notice.
            CloseForEntering();
        }
        break;
    case UIRoleSelectDlg::kReturnId:
        PostSceneEvent(m_pTaskMgr, kEventGameStep, kGameStepSwitch, kStepLogin);
        if (m_pClient)
            m_pClient->Close();
        break;
    default: break;
    }
}

// The create dialog has already hidden itself, so both answers bring the select dialog back. The
// role is kept in m_NewRole because the server's result brings only its id and protection flag.
void UIRoleSelect::OnCreateCommand(int id) {
    if (id == UICreateRoleDlg::kOkId) {
        Show(m_pSelect, 1);
        m_NewRole = m_pCreate->GetRole();
        m_NewRole.name[kNameBytes] = 0;
        SendCreateRole();
    } else if (id == UICreateRoleDlg::kCancelId) {
        Show(m_pSelect, 1);
    }
}

// A protected role needs a second step: the password dialog is shown and the method returns with
// the select buttons still disabled, leaving the rest to OnProtectCommand. Other roles are
// requested at once. If the index no longer fits the list, nothing is sent and the buttons are set
// again.
void UIRoleSelect::OnDeleteCommand(int id) {
    if (id == RoleConfirmDlg::kConfirmId) {
        Show(m_pDelete, 0);
        if (m_nDeleteIndex >= 0 && m_nDeleteIndex < int(m_Roles.size())) {
            if (m_Roles[size_t(m_nDeleteIndex)].protectedFlag) {
                // Wiped before showing, so a password typed for an earlier role is not offered
                // again.
                WipeEditText(m_pProtect->m_pEdit);
                Show(m_pProtect, 1);
                return;
            }
            SendDeleteRole();
        }
    } else if (id == RoleConfirmDlg::kCancelId) {
        Show(m_pDelete, 0);
    } else {
        return;
    }
    m_pSelect->UpdateButtons();
    Show(m_pSelect, 1);
}

// Confirm and cancel both return to the select dialog; other commands leave everything as it is.
// The password stays in the edit until SendDeleteRole has read it.
void UIRoleSelect::OnProtectCommand(int id) {
    if (id == UIProtectDlg::kOwnerConfirmId)
        SendDeleteRole();
    else if (id != UIProtectDlg::kOwnerCancelId)
        return;
    m_pSelect->UpdateButtons();
    Show(m_pSelect, 1);
}

void UIRoleSelect::OnRestoreCommand(int id) {
    if (id == RoleConfirmDlg::kConfirmId) {
        Show(m_pRestore, 0);
        if (m_nRestoreIndex >= 0 && m_nRestoreIndex < int(m_Roles.size()))
            SendRestoreRole();
    } else if (id == RoleConfirmDlg::kCancelId) {
        Show(m_pRestore, 0);
    } else {
        return;
    }
    m_pSelect->UpdateButtons();
    Show(m_pSelect, 1);
}

void UIRoleSelect::OnNewNameCommand(int id) {
    if (id == RoleConfirmDlg::kConfirmId) {
        if (m_nNewNameIndex < 0 || m_nNewNameIndex >= int(m_Roles.size())) {
            m_pSelect->UpdateButtons();
            Show(m_pSelect, 1);
            return;
        }
        // A refused name keeps the dialog open for another try.
        if (!m_pNewName->Confirm())
            return;
        Show(m_pNewName, 0);
        // When the request could not be sent, the select dialog comes back with its list intact.
        if (SendEnterGame(m_pSelect->GetSelected(), true)) {
            CloseForEntering();
            return;
        }
        m_pSelect->UpdateButtons();
        Show(m_pSelect, 1);
    } else if (id == RoleConfirmDlg::kCancelId) {
        if (m_pNewName->m_pName)
            m_pNewName->m_pName->Clear();
        Show(m_pNewName, 0);
        m_pSelect->UpdateButtons();
        Show(m_pSelect, 1);
    }
}

// A length of 0 or less from a record builder sends nothing and returns 0, as does a missing
// client. The record was built from the clear account, so it is wiped on each path; the caller's
// buffer must therefore hold kRoleRecordMax bytes.
int UIRoleSelect::Send(uint16_t type, unsigned char* record, int length) {
    const int sent = length > 0 && m_pClient ? m_pClient->SendPacket(record, type, length) : 0;
    ekWipeMemory(record, kRoleRecordMax);
    return sent;
}

void UIRoleSelect::SendCreateRole() {
    if (m_bPending || !m_pClient)
        return;
    // Set before the packet goes out; the result handlers and ResetRoleList clear it.
    m_bPending = 1;
    ClearAccount account(m_Account);
    unsigned char record[kRoleRecordMax];
    Send(PacketType::KELGP_C_TYPE_CREATEROLE, record,
         BuildCreateRoleRecord(m_NewRole, account.Get(), record, sizeof record));
}

void UIRoleSelect::SendDeleteRole() {
    if (m_bPending || !m_pClient || m_nDeleteIndex < 0 || m_nDeleteIndex >= int(m_Roles.size()))
        return;
    m_bPending = 1;
    const SRoleEntry& role = m_Roles[size_t(m_nDeleteIndex)];
    // Starts zeroed, so a role without protection sends an empty text. The password is copied only
    // for a protected role and is wiped after the send.
    char protection[LoginAccountBlock::kTextSize] = {};
    if (role.protectedFlag && m_pProtect)
        CopyEditText(m_pProtect->m_pEdit, protection, sizeof protection);
    ClearAccount account(m_Account);
    unsigned char record[kRoleRecordMax];
    Send(PacketType::KELGP_C_TYPE_DELETEROLE, record,
         BuildDeleteRoleRecord(role.id, account.Get(), protection, record, sizeof record));
    ekWipeMemory(protection, sizeof protection);
}

void UIRoleSelect::SendRestoreRole() {
    if (m_bPending || !m_pClient || m_nRestoreIndex < 0 || m_nRestoreIndex >= int(m_Roles.size()))
        return;
    m_bPending = 1;
    ClearAccount account(m_Account);
    unsigned char record[kRoleRecordMax];
    Send(PacketType::KELGP_C_TYPE_RESTOREROLE, record,
         BuildRestoreRoleRecord(m_Roles[size_t(m_nRestoreIndex)].id, account.Get(), record, sizeof record));
}

// Returns true only when the request was sent. The pending flag, the messenger's login and the
// entered role are set after that, so a failed send leaves them as they were.
bool UIRoleSelect::SendEnterGame(int slot, bool withNewName) {
    if (slot < 0 || slot >= int(m_Roles.size()))
        return false;
    // A copy, because the list is cleared soon after a successful send.
    const SRoleEntry role = m_Roles[size_t(slot)];
    // 17 zeroed bytes filled with at most 16 keep the name terminated. The edit is cleared as soon
    // as it has been read, even if the send then fails.
    char newName[kNameBytes + 1] = {};
    if (withNewName && m_pNewName && m_pNewName->m_pName) {
        if (const char* text = m_pNewName->m_pName->GetText())
            std::strncpy(newName, text, kNameBytes);
        m_pNewName->m_pName->Clear();
    }
    if (m_pResources)
        m_pResources->SetOwnPlayerId(role.id);
    ClearAccount account(m_Account);
    unsigned char record[kRoleRecordMax];
    // Null tells the builder that no new name was asked for, which differs from passing an empty
    // one.
    const int length =
        BuildEnterGameRecord(role.id, account.Get(), withNewName ? newName : nullptr, record, sizeof record);
    if (!Send(PacketType::KELGP_C_TYPE_ENTERGAME, record, length))
        return false;
    m_bPending = 1;
    // The messenger's login is handed over here while the clear account still exists; EnterGame
    // connects it later, after the server has accepted.
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->SetLoginInfo(account.Get().account, account.Get().password, int(account.Get().loginMode));
    m_strEnteredName = withNewName ? newName : role.name;
    m_nEnteredId = role.id;
    m_Entered = role;
    return true;
}

void UIRoleSelect::OnRoleList(const SKelGPRoleListG& list) {
    ResetRoleList();
    // Counts the roles read, not those announced, and stops at kMaxRoles. The same k goes to the
    // slot, the countdown and the flag, and equals the role's place in the list.
    for (int k = 0; k < list.read && k < kMaxRoles; ++k) {
        const SKelGPRoleInfo& info = list.roles[k];
        const SRoleEntry entry = RoleEntryOf(info, m_pResources);
        if (m_pSelect) {
            m_pSelect->ShowRole(entry, k);
            m_pSelect->SetCountdown(info.deleteMs, k);
        }
        m_nNewName[k] = info.newNameRequired;
        m_Roles.push_back(entry);
    }
    if (m_pSelect)
        m_pSelect->UpdateButtons();
}

void UIRoleSelect::OnCreateResult(const SKelGPCreateRoleResultG& result) {
    // Cleared for each code, so a refusal lets the user try again; the delete and restore results
    // do the same.
    m_bPending = 0;
    if (result.code == 0) {
        if (m_Roles.size() >= size_t(kMaxRoles))
            return;
        m_NewRole.id = result.id;
        // Only an exact 1 counts as protected; a 2 from the server would be stored as 0.
        m_NewRole.protectedFlag = result.protectedFlag == 1 ? 1 : 0;
        // The size before the push is the new role's index: with two roles in the list it gets
        // slot 2. Its new-name flag is already 0.
        if (m_pSelect)
            m_pSelect->ShowRole(m_NewRole, int(m_Roles.size()));
        m_Roles.push_back(m_NewRole);
        if (m_pSelect)
            m_pSelect->UpdateButtons();
        return;
    }
    switch (result.code) {
    case 1: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR1"), kNoticeMs, 2); break;
    case 2: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR2"), kNoticeMs, 6); break;
    case 3: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR3"), kNoticeMs, 6); break;
    case 10:
    case 100: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR4"), kNoticeMs, 5); break;
    default: break;
    }
}

void UIRoleSelect::OnDeleteResult(uint8_t code) {
    m_bPending = 0;
    if (code == 0) {
        if (m_nDeleteIndex < 0 || m_nDeleteIndex >= int(m_Roles.size()) || !m_pSelect)
            return;
        // An accepted deletion does not remove the role. It starts the countdown in its slot, and
        // RemoveExpiredRoles takes the role out when the time is up; until then it can be
        // restored.
        m_pSelect->SetCountdown(kDeleteDelayMs, m_nDeleteIndex);
        m_nDeleteIndex = -1;
        m_pSelect->m_pDelete->Enable(0);
        m_pSelect->m_pOk->Enable(0);
        m_pSelect->UpdateButtons();
        return;
    }
    switch (code) {
    case 1: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR5"), kNoticeMs, 2); break;
    case 2: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR6"), kNoticeMs, 3); break;
    case 3: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR7"), kNoticeMs, 4); break;
    case 10:
    case 100: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_OTHERERR"), kNoticeMs, 5); break;
    default: break;
    }
}

void UIRoleSelect::OnRestoreResult(uint8_t code) {
    m_bPending = 0;
    if (code == 0) {
        if (m_nRestoreIndex < 0 || m_nRestoreIndex >= int(m_Roles.size()) || !m_pSelect)
            return;
        // A countdown of 0 means none, so the slot reacts to the mouse again and the role no
        // longer expires.
        m_pSelect->SetCountdown(0, m_nRestoreIndex);
        m_nRestoreIndex = -1;
        m_pSelect->m_pOk->Enable(1);
        m_pSelect->m_pDelete->Enable(1);
        m_pSelect->UpdateButtons();
        return;
    }
    switch (code) {
    case 1: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR8"), kNoticeMs, 2); break;
    case 2: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_ERR9"), kNoticeMs, 3); break;
    // Codes 10 and 100 share one text; a code without a case shows no notice, though the pending
    // flag has been cleared.
    case 10:
    case 100: wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_ROLE_OTHERERR"), kNoticeMs, 5); break;
    default: break;
    }
}
