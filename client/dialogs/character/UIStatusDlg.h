// The special-status list "status" at the right edge: the own player's
// status effects with their remaining times. The operations note their
// calls and succeed until the list's own work comes.
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class StatusEffectList;

class UIStatusDlg : public wsDialogBase {
public:
    UIStatusDlg();
    ~UIStatusDlg() override;

    // Keeps a reference on the client and the value.
    int Init(CKelGameClient* client, StatusEffectList* effects, int32_t value);
    void ClearList();
    // Destroys the list window and gives the client back.
    void Destroy();
    void ApplyPendingChanges();

    CKelGameClient* GetClient() const { return m_Client.get(); }

    int32_t m_nValue = 0;
    wsDialogRef m_ListWindow;
    DialogCalls m_Calls{"UIStatusDlg"};

private:
    ekRef<CKelGameClient> m_Client;
};
