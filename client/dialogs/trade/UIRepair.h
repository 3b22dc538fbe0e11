// The special repair dialog "Repair": the chosen piece of equipment, its
// cost and endurance. The operations note their calls and succeed until
// the dialog's own work comes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerBag;

class UIRepair : public wsDialogBase {
public:
    UIRepair();
    ~UIRepair() override;

    // Keeps the bag and a reference on the client.
    int Init(CPlayerBag* bag, CKelGameClient* client);
    void Release();
    void OnItemRemoved(int slot);
    void OnRepairResult(const uint8_t* record, size_t length);
    void RefreshSelectedItem();
    // Marks the repair as special and shows the dialog.
    void ShowSpecialRepair();

    CKelGameClient* GetClient() const { return m_Client.get(); }

    int32_t m_nSelected = -1;
    int32_t m_bSpecial = 0;
    DialogCalls m_Calls{"UIRepair"};

private:
    ekRef<CKelGameClient> m_Client;
};
