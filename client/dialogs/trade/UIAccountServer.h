// The account server dialog "AS": at the server's invitation the player
// enters the second password to query the account's points (page 0),
// withdraws some of them into the character's gold (page 1), or sets the
// second password (page 2). Digits come from the keyboard or the shuffled
// keypad. Each confirmation sends one request and hides the dialog; any
// other way out of an open page sends that page's cancel form. Typed
// passwords are wiped from the fields and from memory once used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ekRef.h"
#include "client/dialogs/common/NumericSoftKeyboard.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerBag;
class IMapTalkRegistry;
class wsEdit;
class wsLabel;
class wsTabCtrl;
struct SPlayerInfo;

class UIAccountServer : public wsDialogBase {
public:
    enum {
        kOkId = 1752,
        kExitId = 1754,
        kCloseId = 1755,
        kOldId = 1756,
        kNewId = 1757,
        kRepeatId = 1758,
        kPasswordId = 1759,
        kAmountId = 1760,
    };
    enum { kQueryPage = 0, kWithdrawPage = 1, kSetPage = 2, kPasswordField = 17 };
    enum { kQueryLength = 26, kGetMoneyLength = 30, kSetPasswordLength = 43 };

    UIAccountServer();
    ~UIAccountServer() override;
    // Keeps the bag and a reference on the client, builds the controls;
    // 0 after log lines when one cannot be made.
    int Init(CKelGameClient* client, CPlayerBag* bag);
    // The player's record whose second-password flag a set-password answer
    // changes (null: none), and who hides the dialog on a walk away.
    void SetPlayerInfo(SPlayerInfo* info) { m_pInfo = info; }
    void SetTalkRegistry(IMapTalkRegistry* talk) { m_pTalk = talk; }
    // The scene is reset: nothing open, nothing remembered, nothing sent.
    void ClearInput();

    // Server records, read in bounds; a short one changes nothing.
    void OnRefresh(const uint8_t* record, size_t length);
    void OnAccountInfo(const uint8_t* record, size_t length);
    void OnQueryPointsResult(const uint8_t* record, size_t length);
    void OnGetMoneyResult(const uint8_t* record, size_t length);
    void OnSetPasswordResult(const uint8_t* record, size_t length);

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void OnShow(int shown) override;

    CKelGameClient* GetClient() const { return m_Client.get(); }
    int GetPage() const;
    wsEdit* GetInputEdit() const;
    int GetPoints() const { return m_nPoints; }
    uint32_t GetServiceId() const { return m_nServiceId; }
    int IsOpen() const { return m_bOpen; }
    int GetPasswordIndex() const { return m_nPasswordIndex; }
    bool HasStoredPassword() const { return !m_strStoredPassword.empty(); }

    wsEdit* m_pPassword = nullptr;  // "ipwd"
    wsEdit* m_pAmount = nullptr;    // "pmoney"
    wsEdit* m_pOld = nullptr;       // "opwd"
    wsEdit* m_pNew = nullptr;       // "npwd"
    wsEdit* m_pRepeat = nullptr;    // "rpwd"
    wsLabel* m_pPoints = nullptr;   // "mlabel"
    wsTabCtrl* m_pPages = nullptr;
    NumericSoftKeyboard m_Keypad;

private:
    int Build();
    void OpenPage(int page, uint32_t serviceId);
    void AppendDigit(int digit);
    void DeleteLastChar();
    void Advance();
    void Confirm();
    void Hide();
    void CancelOpenRequest();
    void SendQueryPoints(const char* password);
    void SendQueryPointsCancel();
    void SendGetMoney(int32_t amount);
    void SendGetMoneyCancel();
    void SendSetPassword(const char* oldPassword, const char* newPassword);
    void SendSetPasswordCancel();
    void Send(uint16_t type, unsigned char* record, size_t length);
    void ForgetPasswords();
    void ForgetStoredPassword();

    ekRef<CKelGameClient> m_Client;
    CPlayerBag* m_pBag = nullptr;
    SPlayerInfo* m_pInfo = nullptr;
    IMapTalkRegistry* m_pTalk = nullptr;
    int32_t m_nPasswordIndex = 0;
    int32_t m_nPoints = 0;
    uint32_t m_nServiceId = 0;
    int32_t m_bOpen = 0;
    std::string m_strStoredPassword;
};
