// The role-selection scene's user interface: the six role dialogs, the
// account's roles in slot order, the requests the player's commands send
// (create 2, delete 3, enter 4, restore 5), the results the server sends
// back and the countdown of roles marked for deletion. While a request is
// outstanding (the pending flag) no other request goes out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/login/LoginAccountBlock.h"
#include "client/role/RoleRecords.h"
#include "client/role/SRoleEntry.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class IGameResources;
class ITaskMgr;
class UIChangeRoleNameDlg;
class UICreateRoleDlg;
class UIDeleteRoleDlg;
class UIDeleteRoleProtectDlg;
class UIRestoreRoleDlg;
class UIRoleSelectDlg;
class wsWndMgr;

class UIRoleSelect final : public IDlgListener {
public:
    // How long a role marked for deletion is kept: seven days.
    static constexpr uint32_t kDeleteDelayMs = 604800000u;
    enum { kNoticeMs = 5000 };

    UIRoleSelect();
    ~UIRoleSelect();
    UIRoleSelect(const UIRoleSelect&) = delete;
    UIRoleSelect& operator=(const UIRoleSelect&) = delete;

    // Keeps them (a reference on the client) and creates the dialogs; 0 on
    // failure, with everything released again. The task manager posts the
    // return to the login.
    int Init(wsWndMgr* windows, IGameResources* resources, CKelGameClient* client, ITaskMgr* taskMgr);
    void Release();

    void ResetRoleList();
    // 1: the select dialog alone (laid out again when the desktop's width
    // changed); 0: every role dialog hidden.
    void ShowDialogs(int flag);
    // Removes expired roles, then updates and draws the visible dialogs.
    void Update(ekPixelBuffer* surface, unsigned deltaMs);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    // A masked copy of the account block (its password stays masked).
    void SetAccount(const LoginAccountBlock& masked);

    // The server's results.
    void OnRoleList(const SKelGPRoleListG& list);
    void OnCreateResult(const SKelGPCreateRoleResultG& result);
    void OnDeleteResult(uint8_t code);
    void OnRestoreResult(uint8_t code);

    // Requests.
    void SendCreateRole();
    void SendDeleteRole();
    void SendRestoreRole();
    // False when the request could not go out (the connection is gone).
    bool SendEnterGame(int slot, bool withNewName);

    UIRoleSelectDlg* GetSelectDlg() const { return m_pSelect; }
    UICreateRoleDlg* GetCreateDlg() const { return m_pCreate; }
    UIDeleteRoleDlg* GetDeleteDlg() const { return m_pDelete; }
    UIDeleteRoleProtectDlg* GetProtectDlg() const { return m_pProtect; }
    UIRestoreRoleDlg* GetRestoreDlg() const { return m_pRestore; }
    UIChangeRoleNameDlg* GetNewNameDlg() const { return m_pNewName; }
    const std::vector<SRoleEntry>& GetRoles() const { return m_Roles; }
    int GetNewNameFlag(int slot) const { return slot >= 0 && slot < kMaxRoles ? m_nNewName[slot] : 0; }
    int IsPending() const { return m_bPending; }
    int GetRestoreIndex() const { return m_nRestoreIndex; }
    // The role that went in with the last enter request.
    const std::string& GetEnteredName() const { return m_strEnteredName; }
    uint32_t GetEnteredId() const { return m_nEnteredId; }
    // The role last asked to enter the world.
    const SRoleEntry& GetEnteredRole() const { return m_Entered; }

private:
    int CreateDialogs();
    void OnSelectCommand(int id);
    void OnCreateCommand(int id);
    void OnDeleteCommand(int id);
    void OnProtectCommand(int id);
    void OnRestoreCommand(int id);
    void OnNewNameCommand(int id);
    void RemoveExpiredRoles();
    void Show(wsDialogBase* dialog, int flag);
    bool IsShown(wsDialogBase* dialog) const;
    // Sends the record and wipes it; 1 when it went out.
    int Send(uint16_t type, unsigned char* record, int length);
    // Once the enter request is out: the list reset, every dialog hidden
    // and the notices ended as a click ends them.
    void CloseForEntering();

    UIRoleSelectDlg* m_pSelect = nullptr;
    UICreateRoleDlg* m_pCreate = nullptr;
    UIDeleteRoleDlg* m_pDelete = nullptr;
    UIDeleteRoleProtectDlg* m_pProtect = nullptr;
    UIRestoreRoleDlg* m_pRestore = nullptr;
    UIChangeRoleNameDlg* m_pNewName = nullptr;
    LoginAccountBlock m_Account{};
    std::vector<SRoleEntry> m_Roles;
    SRoleEntry m_NewRole{};
    int m_nDeleteIndex = -1;
    int m_nRestoreIndex = -1;
    int m_nNewNameIndex = -1;
    int m_nNewName[kMaxRoles] = {};
    std::string m_strEnteredName;
    uint32_t m_nEnteredId = 0;
    SRoleEntry m_Entered = SRoleEntry::NewRole();
    int m_bPending = 0;
    wsWndMgr* m_pWndMgr = nullptr;
    CKelGameClient* m_pClient = nullptr;
    IGameResources* m_pResources = nullptr;
    ITaskMgr* m_pTaskMgr = nullptr;
    int m_nLayoutWidth = 0;
};
