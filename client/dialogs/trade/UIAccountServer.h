// The account server dialog "AS" (the trading system): points, money and
// the protection password on three pages with a numeric keypad. The
// operations note their calls and succeed until the dialog's own work
// comes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;

class UIAccountServer : public wsDialogBase {
public:
    UIAccountServer();
    ~UIAccountServer() override;
    // Keeps a reference on the client.
    int Init(CKelGameClient* client);
    void ClearInput();
    void OnAccountInfo(const uint8_t* record, size_t length);
    void OnGetMoneyResult(const uint8_t* record, size_t length);
    void OnQueryPointsResult(const uint8_t* record, size_t length);
    void OnRefresh(const uint8_t* record, size_t length);
    void OnSetPasswordResult(const uint8_t* record, size_t length);

    CKelGameClient* GetClient() const { return m_Client.get(); }

    DialogCalls m_Calls{"UIAccountServer"};

private:
    ekRef<CKelGameClient> m_Client;
};
