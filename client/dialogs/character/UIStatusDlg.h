// The special-status strip "status" at the right edge: one icon per status
// the player has. Hovering shows the status's tip with its remaining time
// counting down; a right click on a status that may be cancelled asks in a
// confirm box and, on OK, asks the server to cancel it (339).
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class StatusEffectList;
class StatusIconGrid;

class UIStatusDlg : public wsDialogBase, public IDlgListener {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum { kGridId = 1851, kWidth = 66, kHeight = 330 };

    UIStatusDlg();
    ~UIStatusDlg() override;

    // Keeps a reference on the client; the value is not read.
    int Init(CKelGameClient* client, StatusEffectList* effects, int32_t value);
    int OnCreate() override;
    void ClearList();
    // Destroys the confirm box and gives the client back.
    void Destroy();
    // The effect list's change notes onto the grid.
    void ApplyPendingChanges();
    // Counts the effects down, then lets the buff views follow.
    void Update(unsigned ms) override;
    // Only a cell holding a status takes the mouse.
    int HitTest(int x, int y) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    CKelGameClient* GetClient() const { return m_Client.get(); }
    StatusIconGrid* GetGrid() const { return m_pGrid; }
    wsDialogBase* GetConfirm() const { return m_Confirm.m_pWindow; }
    int32_t m_nValue = 0;
    int32_t m_nConfirming = -1;

private:
    ekRef<CKelGameClient> m_Client;
    StatusEffectList* m_pEffects = nullptr;
    StatusIconGrid* m_pGrid = nullptr;
    wsDialogRef m_Confirm;
};
