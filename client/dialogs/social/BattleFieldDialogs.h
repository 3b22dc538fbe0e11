// The five windows of the resource battlefield panel (UIBattleField.h):
// the room list "BattleQueue", the queue "WaitQueue" with one row per
// queued room, the call to enter "EnterConfirm" with its countdown, the
// question "ExitConfirm" and the state button "battleinfo" with its
// countdowns. Their controls report to the panel.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/controls/wsButton.h"
#include "ui/core/wsDialogBase.h"

class ScrollListBox;
class UIBattleField;
class WaitQueueDlg;
class wsChatOutput;
class wsLabel;
class wsPicture;
class wsScrollBar;

// Control ids the panel answers.
enum BattleFieldIds {
    kBattleQueueClose = 768,
    kBattleQueueJoin = 769,
    kBattleQueueRefresh = 770,
    kWaitQueueClose = 1024,
    kWaitQueueEnter = 1040,  // + row, up to 16 rows
    kWaitQueueLeave = 1104,  // + row
    kEnterConfirmOk = 1280,
    kEnterConfirmCancel = 1281,
    kExitConfirmOk = 1296,
    kExitConfirmCancel = 1297,
    kBattleStateButton = 1536,
};

// The whole seconds left of a countdown at now: 0 once it has run out.
uint32_t CountdownSeconds(uint32_t start, uint32_t duration, uint32_t now);
// Whether it has run out.
bool CountdownPassed(uint32_t start, uint32_t duration, uint32_t now);

class BattleQueueDlg : public wsDialogBase {
public:
    int Build();

    ScrollListBox* m_pRoomList = nullptr;
    wsScrollBar* m_pScrollBar = nullptr;
    wsButton* m_pClose = nullptr;
    wsButton* m_pJoin = nullptr;
    wsButton* m_pRefresh = nullptr;
};

struct BattleQueueRow {
    wsChatOutput* m_pText = nullptr;
    wsButton* m_pEnter = nullptr;
    wsButton* m_pLeave = nullptr;
    wsPicture* m_pBack = nullptr;
    WaitQueueDlg* m_pDialog = nullptr;
    uint8_t m_nRoomId = 0;
};

class WaitQueueDlg : public wsDialogBase {
public:
    enum { kMaxRows = 16, kRowHeight = 46, kBaseHeight = 45, kWidth = 181 };

    int Build();
    // A row for the room at the end; its index, or -1 when it cannot be
    // made (its controls are not left behind).
    int AddRow(uint8_t roomId);
    // Every row's controls removed; the window as high as without rows.
    void RemoveAllRows();
    int GetRowCount() const { return int(m_Rows.size()); }
    // The bottom picture below the rows and the height for their number.
    void Layout();

    std::vector<BattleQueueRow> m_Rows;
    wsButton* m_pClose = nullptr;
    wsPicture* m_pBottom = nullptr;
};

// The call to enter a room, counting down to its end.
class EnterConfirmDlg : public wsDialogBase {
public:
    int Build();
    // The seconds left in the time label while they change; once they are
    // gone the window hides and the panel's state button refreshes.
    void Update(unsigned deltaMs) override;
    // The countdown from now.
    void StartCountdown(uint32_t durationMs);

    wsChatOutput* m_pInfo = nullptr;
    wsLabel* m_pTime = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    uint32_t m_nStart = 0;
    uint32_t m_nDuration = 0;
    int32_t m_nLastShown = -1;
    UIBattleField* m_pOwner = nullptr;
};

class ExitConfirmDlg : public wsDialogBase {
public:
    int Build();

    wsChatOutput* m_pInfo = nullptr;
    wsLabel* m_pTime = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
};

class BattleStateButton : public wsButton {};

// What battleinfo counts down: the escape, the preparation or the closing.
struct BattleCountdown {
    enum Kind { kNone, kEscape, kPrepare, kClose };

    int32_t m_bEscape = 0;
    int32_t m_bPrepare = 0;
    int32_t m_bClose = 0;
    uint32_t m_nDuration = 0;
    uint32_t m_nStart = 0;
    int32_t m_nLastShown = -1;

    // That countdown alone, from now.
    void Start(Kind kind, uint32_t durationMs);
    void Stop() { *this = BattleCountdown(); }
};

class BattleInfoDlg : public wsDialogBase {
public:
    int Build();
    // Runs the countdown: its text in the state button's tip while the
    // window shows; the escape's end enables the button again and hides
    // the window, as the closing's end does.
    void Update(unsigned deltaMs) override;

    BattleStateButton* m_pState = nullptr;
    wsPicture* m_pHint = nullptr;
    BattleCountdown m_Countdown;
};
