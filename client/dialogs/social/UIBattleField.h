// The resource battlefield panel: five small windows (BattleFieldDialogs.h)
// and the state of the player's battlefield business, fed by ten server
// records and answered by four requests. The map UI manager makes it once
// and hands it the records; the fight UI manager hands it the same ones
// during a battle.
//
// States: 0 none, 1 signed up, 2 queued, 3 allowed to enter (timed),
// 4 inside and preparing (timed), 5 fighting, 6 closing (timed),
// 8 escaping (timed). A timed state that has run out is 0 at the next
// refresh of the state button.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/core/wsDialogBase.h"

class BattleInfoDlg;
class BattleQueueDlg;
class EnterConfirmDlg;
class ExitConfirmDlg;
class WaitQueueDlg;

// The map's players as the panel marks them (the map scene implements it
// over its player set).
class IPlayerStateBits {
public:
    // Sets (set != 0) or clears bits in that player's state flags; nothing
    // when the set holds no such player.
    virtual void SetPlayerStateBits(uint64_t playerId, uint32_t bits, int set) = 0;
    // The same on the own player.
    virtual void SetOwnStateBits(uint32_t bits, int set) = 0;

protected:
    ~IPlayerStateBits() = default;
};

struct BattleRoomEntry {
    uint8_t m_nRoomId;
    uint8_t m_nCountAfter;   // record byte 9: shown after the slash
    uint8_t m_nCountBefore;  // record byte 10: shown before it
    uint8_t m_nState;        // 0-2
    uint8_t m_nSpare;
};

struct BattleQueueEntry {
    uint8_t m_nRoomId;
    uint8_t m_bSlotFree;
    uint8_t m_nQueueState;
    uint8_t m_nRowIndex;  // its row in WaitQueue
    uint32_t m_nStart;
    uint32_t m_nDuration;
};

class UIBattleField : public IDlgListener {
public:
    enum State {
        kStateNone = 0,
        kStateSignedUp = 1,
        kStateQueued = 2,
        kStateCalled = 3,
        kStatePreparing = 4,
        kStateFighting = 5,
        kStateClosing = 6,
        kStateEscaping = 8,
    };
    // The in-battlefield bit of a player's state flags.
    enum : uint32_t { kInBattleFieldBit = 0x4000000 };
    enum { kNoticeMs = 5000 };

    UIBattleField();
    virtual ~UIBattleField();
    UIBattleField(const UIBattleField&) = delete;
    UIBattleField& operator=(const UIBattleField&) = delete;

    // The five windows, hidden, at their places for the desktop; 0 at the
    // first failure (nothing is left behind), and 0 with a log line when
    // the panel was made before.
    int Create(wsWndMgr* manager, IPlayerStateBits* players = nullptr);
    // Destroys the windows (the owner's release).
    void Destroy();
    // 1 for the ten battlefield record types, each handled (a record too
    // short for its fields is logged and left out); 0 for any other type.
    int OnPacket(uint16_t type, const unsigned char* record, size_t length);
    static bool IsBattleFieldRecord(uint16_t type);

    // Hides the windows and forgets every state.
    void Reset();
    // Remembers which windows show and hides them (the map UI is left);
    // RestoreVisibleDialogs shows them again.
    void RememberVisibleDialogs();
    void RestoreVisibleDialogs();
    // The escape countdown the own player's information carries.
    void EnterEscapeState(int flag, uint32_t durationMs);
    // The own player left the map: its in-battlefield bit and an inside
    // state go.
    void OnMapChange();
    // The state button: the state's expiry applied; the hint shown when
    // flash is 1, hidden when 0; "battleinfo" shown unless the state is 0.
    void RefreshStateButton(int flash);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    BattleQueueDlg* m_pBattleQueue = nullptr;
    WaitQueueDlg* m_pWaitQueue = nullptr;
    EnterConfirmDlg* m_pEnterConfirm = nullptr;
    ExitConfirmDlg* m_pExitConfirm = nullptr;
    BattleInfoDlg* m_pBattleInfo = nullptr;
    std::vector<BattleRoomEntry> m_Rooms;
    std::vector<BattleQueueEntry> m_Queue;  // at most one
    const char* m_pStateTexts[3];
    const char* m_pSignUpTexts[6];
    uint8_t m_nRequestedRoom = 0;
    // BattleQueue, WaitQueue, EnterConfirm, battleinfo, ExitConfirm.
    int32_t m_nRemembered[5] = {};
    int32_t m_nState = kStateNone;
    uint32_t m_nStateStart = 0;  // 0: not timed
    uint32_t m_nStateDuration = 0;
    int32_t m_nResources = 0;
    int32_t m_nConnected = 0;
    int32_t m_nDisconnected = 0;
    wsWndMgr* m_pManager = nullptr;
    IPlayerStateBits* m_pPlayers = nullptr;

private:
    void OnPlayerMark(const unsigned char* r, size_t n);
    void OnRoomList(const unsigned char* r, size_t n);
    void OnSignUpResult(const unsigned char* r, size_t n);
    void OnBattleFieldState(const unsigned char* r, size_t n);
    void OnEscape(const unsigned char* r, size_t n);
    void OnProtection(const unsigned char* r, size_t n);
    void OnLeftQueue(const unsigned char* r, size_t n);
    void OnResources(const unsigned char* r, size_t n);
    void OnPlayerCounts(const unsigned char* r, size_t n);
    void OnQueueState(const unsigned char* r, size_t n);
    void OnStateButton();

    // The state 0 once its time has run out.
    void ApplyExpiry();
    // The statistics as the state button's tip, in state 5 only.
    void ShowStats();
    void SetState(int state, uint32_t start, uint32_t duration);
    void SetStateTip(const char* text);
    // The queue and its rows gone.
    void EmptyQueue();
    wsDialogBase* Window(int index) const;
};
