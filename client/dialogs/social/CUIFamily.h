// The family controller (not a window): it owns the eleven family windows
// (the main window, the information and permission windows and eight
// boxes), hears every command of their controls, runs the family commands
// with their permission and selection checks, sends the family requests
// and applies the server's family records to the family model and the
// windows. One object serves the map scene.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekFormat.h"
#include "base/ekRef.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CUIFamilyInfo;
class CursorPickState;
class FamilyMainDlg;
class FamilyMemberList;
class FamilyPotenceDlg;
class GamePlayer;
class RequestRecord;
class UIConfirmBox;
class UIDescInputBox;
class UIInviteBox;
class UINameInputBox;
class ekCursor;
struct FamilyMember;
struct SFamilyInfo;

// What the controller reaches of the map scene; each may be missing.
struct FamilyScene {
    GamePlayer* players = nullptr;  // names, family ids and places of the players around
    ekCursor* cursor = nullptr;
    CursorPickState* pick = nullptr;  // the scene's command mode
};

class CUIFamily : public IDlgListener {
public:
    enum { kInvitePick = 9, kInviteCursor = 4108, kNoticeMs = 5000, kSystemChannel = 7, kFamilyChannel = 2 };
    enum { kMessageBytes = 260, kNameBytes = 17, kBoardBytes = 132, kBoardWaitMs = 60000, kInviteRange = 400 };
    enum { kInviteLineBytes = 26, kSmallFamily = 5 };
    enum {
        kPotenceOkId = 1401,
        kPotenceCancelId = 1402,
        kLeaveId = 1411,
        kAddId = 1421,
        kDelId = 1422,
        kTitleId = 1423,
        kPotenceId = 1424,
        kBoardId = 1425,
        kEmblemId = 1426,
        kMasterId = 1427,
        kDismissId = 1428,
        kInfoOkId = 1441,
        kInfoCancelId = 1442,
        kBoxOkId = 1446,
        kBoxCancelId = 1447,
        kInputOkId = 1448,
        kInputCancelId = 1449,
    };
    static constexpr const char* kOpenSound = "sound\\8050100.wav";
    static constexpr const char* kCloseSound = "sound\\8050101.wav";

    CUIFamily();
    virtual ~CUIFamily();
    CUIFamily(const CUIFamily&) = delete;
    CUIFamily& operator=(const CUIFamily&) = delete;

    // Keeps the manager and the model, takes a reference on the client and
    // builds the window set; 0 when it cannot be built.
    int Init(wsWndMgr* manager, FamilyMemberList* members, CKelGameClient* client, int listValue = 0);
    int BuildDlg(int listValue);
    void SetScene(const FamilyScene& scene) { m_Scene = scene; }
    // Destroys the family windows and gives the client back.
    void Release();
    void Reset();
    void ShowDialogs(int show);
    // The desktop's family button.
    int ToggleMain();
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;
    // The player clicked in the family-invite pick.
    void InviteToFamily(uint32_t idLow, uint32_t idHigh = 0);
    // 1 when the record was one of the family's.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    // A double click on a member's row: a messenger chat in the normal
    // command mode.
    void OpenChatWithMember(int memberId);

    // The windows, once built.
    FamilyPotenceDlg* m_pPotence = nullptr;
    CUIFamilyInfo* m_pInfo = nullptr;
    FamilyMainDlg* m_pMain = nullptr;
    wsDialogBase* m_pMainWnd = nullptr;  // m_pMain as a window
    UIConfirmBox* m_pFireBox = nullptr;
    UIConfirmBox* m_pDismissBox = nullptr;
    UIConfirmBox* m_pMasterBox = nullptr;
    UIConfirmBox* m_pLeaveBox = nullptr;
    UIConfirmBox* m_pLastMembersBox = nullptr;
    UIDescInputBox* m_pBoardBox = nullptr;
    UINameInputBox* m_pTitleBox = nullptr;
    UIInviteBox* m_pInviteBox = nullptr;

    wsWndMgr* m_pManager = nullptr;
    FamilyMemberList* m_pMembers = nullptr;
    int32_t m_nPending = -1;     // the member a command waits to confirm
    int32_t m_nInvitation = -1;  // sent back with the answer to an invitation
    char m_szInviter[kNameBytes] = {};
    char m_szInvitingFamily[kNameBytes] = {};
    int m_bLeaveRequested = 0;
    int m_bCreateRequested = 0;
    char m_szMessage[kMessageBytes] = {};
    int m_bMainWasVisible = 0;
    int m_bPotenceWasVisible = 0;
    FamilyScene m_Scene;

    // The last "Board" press that passed the permission check; shared by
    // every controller of the process.
    static uint32_t s_nLastBoardPress;
    static int s_bBoardPressed;

private:
    // Commands (CUIFamilyCommands.cpp).
    void OnBoxOk(wsDialogBase* box);
    void OnBoxCancel(wsDialogBase* box);
    void OnInputOk(wsDialogBase* box);
    void InviteMode();
    void AskFire();
    void ConfirmFire();
    void FireRequest();
    void AskTitle();
    void ConfirmTitle();
    void OpenPotence();
    void ConfirmPotence();
    void AskBoard();
    void SendBoard();
    void AskEmblem();
    void ConfirmInfo();
    void AskMaster();
    void ConfirmMaster();
    void AskDismiss();
    void ConfirmDismiss();
    void AskLeave();
    void ConfirmLeave();
    void LeaveRequest();
    void ConfirmLastMembers();
    void AcceptInvitation();
    void RefuseInvitation();
    void ForgetInvitation();

    // Packets (CUIFamilyPackets.cpp).
    void OnOwnFamilyId(const uint8_t* record, size_t length);
    void OnFamilyList(const uint8_t* record, size_t length);
    void OnOnline(uint16_t type, const uint8_t* record, size_t length);
    void OnMemberAdded(const uint8_t* record, size_t length);
    void OnMemberRemoved(const uint8_t* record, size_t length);
    void OnCreation();
    void OnInvitation(const uint8_t* record, size_t length);
    void OnEmblemAdded(const uint8_t* record, size_t length);
    void OnBoard(const uint8_t* record, size_t length);
    void OnDissolved(const uint8_t* record, size_t length);
    void OnRights(const uint8_t* record, size_t length);
    void OnEmblemChanged(const uint8_t* record, size_t length);
    void OnMasterChanged(const uint8_t* record, size_t length);

    // The checks every member command passes.
    bool CheckPermission(uint32_t mask);
    bool CheckSelection(int32_t memberId);
    SFamilyInfo* Family() const;
    bool HasFamily() const;
    int32_t OwnId() const;
    const FamilyMember* Member(int32_t memberId) const;
    // The family's name while its emblem entry is loaded, else null.
    const char* FamilyName() const;
    bool CommandModeNormal() const;
    // A text posted to the system channel and shown as a notice; the
    // formatted ones go through the message buffer.
    void Message(const char* text);
    template <class... A>
    void MessageF(const char* format, const A&... args) {
        ekFormatTo(m_szMessage, sizeof m_szMessage, format, args...);
        m_szMessage[kMessageBytes - 1] = 0;
        Message(m_szMessage);
    }
    void PostLine(const char* text, int channel);
    void Send(uint16_t type, RequestRecord& record);
    void SendId(uint16_t type, uint32_t first, uint32_t second);
    void Play(const char* sound);
    void RefreshMain();
    void RefreshRows();
    bool Visible(wsDialogBase* window) const;
    void Show(wsDialogBase* window, int show);
    void SetBoxLines(wsDialogBase* box, const char* first, const char* second);

    ekRef<CKelGameClient> m_Client;
};
