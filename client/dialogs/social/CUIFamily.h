// The family controller (not a window): the family main and information
// windows and their boxes. Its packets answer 0 until the family's own work
// comes; its other operations note their calls and succeed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"

class CKelGameClient;
class FamilyMemberList;
class wsDialogBase;
class wsWndMgr;

class CUIFamily {
public:
    CUIFamily();
    ~CUIFamily();
    CUIFamily(const CUIFamily&) = delete;
    CUIFamily& operator=(const CUIFamily&) = delete;

    // Keeps the manager, the members and a reference on the client.
    int Init(wsWndMgr* manager, FamilyMemberList* members, CKelGameClient* client);
    // Destroys the family windows and gives the client back.
    void Release();
    void InviteToFamily(uint32_t playerId);
    // 1 when the packet was the family's; 0 until the family's own work
    // comes.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    void Reset();
    void ShowDialogs(int show);
    void ToggleMain();

    wsWndMgr* m_pManager = nullptr;
    FamilyMemberList* m_pMembers = nullptr;
    wsDialogBase* m_pMainWnd = nullptr;  // the family main window, once built
    int32_t m_nSelected = -1;
    DialogCalls m_Calls{"CUIFamily"};

private:
    ekRef<CKelGameClient> m_Client;
};
