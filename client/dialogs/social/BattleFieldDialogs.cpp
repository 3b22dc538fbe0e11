/*
 * Builds the windows of the battlefield panel and runs their countdowns. Each Build describes its
 * controls in a table, lets BuildControls make them and store them in the window's members, and
 * gives up with 0 before touching a member if that fails. The queue window grows and shrinks with
 * its rows, while the countdown windows compare a start time and a duration with ekGetTime in
 * every Update. A countdown therefore has to be started before its Update can show anything
 * useful, and the text is written anew only when the whole second changes.
 */
#include "client/dialogs/social/BattleFieldDialogs.h"

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/social/UIBattleField.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsScrollBar.h"

namespace {

#define BATTLE_UI "UIGame\\UIBattle\\"
// These three stems carry no file extension because they go into the stem column of a control row
// together with kLayoutShortStem; the .mgff names below are passed whole to the image setters.
const char* const kJoinStem = BATTLE_UI "按钮-加入";
const char* const kRefreshStem = BATTLE_UI "按钮-刷新";
const char* const kLeaveStem = BATTLE_UI "按钮-离开队列";
const char* const kQueueBack = BATTLE_UI "Vantor2资源战场争夺bg.mgff";
const char* const kRoomSelection = BATTLE_UI "资源战场争夺选择条.mgff";
const char* const kWaitTop = BATTLE_UI "Vantor2资源战场队列拼接上.mgff";
const char* const kWaitMiddle = BATTLE_UI "Vantor2资源战场队列拼接中.mgff";
const char* const kWaitBottom = BATTLE_UI "Vantor2资源战场队列拼接下.mgff";
const char* const kHint = BATTLE_UI "可进入战场闪动提示.mgff";
const char* const kStateImages[] = {BATTLE_UI "Vantor2战场-normal.mgff", BATTLE_UI "Vantor2战场-over.mgff",
                                    BATTLE_UI "Vantor2战场-down.mgff", BATTLE_UI "Vantor2战场disable.mgff"};
#undef BATTLE_UI
const char* const kConfirmBack = "UIGame\\UIQQ\\QQConfirmBG.mgff";

void CloseImages(wsButton* b) {
    if (b)
        b->SetImages("UIGame\\UIQQ\\CloseNormal.mgff", "UIGame\\UIQQ\\CloseActive.mgff",
                     "UIGame\\UIQQ\\ClosePressed.mgff", nullptr);
}

// The two confirm boxes: a text, a time line and OK and Cancel.
int BuildConfirm(wsDialogBase* d, int okId, int cancelId, wsChatOutput** info, wsLabel** time, wsButton** ok,
                 wsButton** cancel) {
    const ControlRow rows[] = {
        ControlRowOf<wsChatOutput>("ConfirmInfo", {24, 22, 153, 12}, -1, nullptr, 0, info),
        ControlRowOf<wsLabel>("TimeSpan", {24, 34, 153, 12}, -1, nullptr, 0, time),
        ControlRowOf<wsButton>("btnOK", {27, 62, 46, 19}, okId, nullptr, 0, ok),
        ControlRowOf<wsButton>("btnCancel", {136, 62, 46, 19}, cancelId, nullptr, 0, cancel),
    };
    if (!BuildControls(d, rows))
        return 0;
    // BuildControls has filled the caller's four pointers by now, so they are used without a null
    // test. Nothing that dereferences them may move above the check.
    d->SetBackImage(kConfirmBack);
    (*time)->Clear();
    (*ok)->SetImages("UIGame\\UIStall\\btnOKNormal.mgff", "UIGame\\UIStall\\btnOKActive.mgff",
                     "UIGame\\UIStall\\btnOKPressed.mgff", nullptr);
    (*cancel)->SetImages("UIGame\\UIStall\\btnCancelNormal.mgff", "UIGame\\UIStall\\btnCancelActive.mgff",
                         "UIGame\\UIStall\\btnCancelPressed.mgff", nullptr);
    return 1;
}

}  // namespace

// The sum is made in 64 bits, so a start near the top of the 32-bit range plus a duration does not
// wrap, and a time already past gives a negative number. Seconds are rounded down: start 1000,
// duration 5000 and now 3500 leave 2500 ms, which gives 2. The last 999 ms already give 0.
uint32_t CountdownSeconds(uint32_t start, uint32_t duration, uint32_t now) {
    const int64_t left = int64_t(start) + int64_t(duration) - int64_t(now);
    return left > 0 ? uint32_t(left / 1000) : 0;
}

// Exact to the millisecond, unlike CountdownSeconds: with 400 ms left that one returns 0 while
// this is still false.
bool CountdownPassed(uint32_t start, uint32_t duration, uint32_t now) {
    return int64_t(start) + int64_t(duration) <= int64_t(now);
}

int BattleQueueDlg::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("close", {256, 10, 19, 19}, kBattleQueueClose, nullptr, 0, &m_pClose),
        ControlRowOf<wsButton>("join", {42, 288, 71, 23}, kBattleQueueJoin, kJoinStem, kLayoutShortStem, &m_pJoin),
        ControlRowOf<wsButton>("refesh", {181, 288, 71, 23}, kBattleQueueRefresh, kRefreshStem, kLayoutShortStem,
                               &m_pRefresh),
        ControlRowOf<ScrollListBox>("battlelist", {26, 65, 222, 208}, -1, nullptr, 0, &m_pRoomList),
        ControlRowOf<wsScrollBar>("battlelistsb", {254, 60, 15, 208}, -1, nullptr, 0, &m_pScrollBar),
    };
    if (!BuildControls(this, rows))
        return 0;
    // The caption ends at x 256, where the close button begins, so the two do not overlap.
    SetCaption(0, 0, 256, 31, 0);
    SetBackImage(kQueueBack);
    CloseImages(m_pClose);
    m_pRoomList->SetSelectImage(kRoomSelection);
    m_pScrollBar->SetTarget(m_pRoomList);
    return 1;
}

int WaitQueueDlg::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("close", {155, 6, 19, 19}, kWaitQueueClose, nullptr, 0, &m_pClose),
        ControlRowOf<wsPicture>("bgend", {0, 34, 1, 1}, -1, nullptr, 0, &m_pBottom),
    };
    if (!BuildControls(this, rows))
        return 0;
    SetCaption(0, 0, 155, 28, 0);
    SetBackImage(kWaitTop);
    CloseImages(m_pClose);
    m_pBottom->SetImage(kWaitBottom);
    return 1;
}

// The row's index is its place in m_Rows and is also built into its button ids: row 2 gets 1042 to
// enter and 1106 to leave. Taking a single row out of the middle would break that match, so rows
// are only added at the end or removed all together. The limit of 16 keeps the enter ids within
// 1040 to 1055.
int WaitQueueDlg::AddRow(uint8_t roomId) {
    const int i = GetRowCount();
    if (i >= kMaxRows)
        return -1;
    BattleQueueRow row;
    row.m_pDialog = this;
    row.m_nRoomId = roomId;
    // Rows start below the 34 pixel top part, so row 2 begins at 34 + 46 * 2 = 126.
    const int y = 34 + kRowHeight * i;
    const ControlRow rows[] = {
        ControlRowOf<wsPicture>("bk", {0, y, kWidth, kRowHeight}, -1, nullptr, 0, &row.m_pBack),
        ControlRowOf<wsChatOutput>("txt", {15, y + 4, 142, 12}, -1, nullptr, 0, &row.m_pText),
        ControlRowOf<wsButton>("join", {13, y + 19, 71, 23}, kWaitQueueEnter + i, kJoinStem, kLayoutShortStem,
                               &row.m_pEnter),
        ControlRowOf<wsButton>("quit", {98, y + 19, 71, 23}, kWaitQueueLeave + i, kLeaveStem, kLayoutShortStem,
                               &row.m_pLeave),
    };
    if (!BuildControls(this, rows)) {
        // The row is not in m_Rows yet, so RemoveAllRows would never reach these controls; they
        // have to be taken out here.
        for (wsControl* c : {static_cast<wsControl*>(row.m_pBack), static_cast<wsControl*>(row.m_pText),
                             static_cast<wsControl*>(row.m_pEnter), static_cast<wsControl*>(row.m_pLeave)})
            RemoveCtrl(c);
        return -1;
    }
    row.m_pBack->SetImage(kWaitMiddle);
    m_Rows.push_back(row);
    Layout();
    return i;
}

void WaitQueueDlg::RemoveAllRows() {
    for (BattleQueueRow& row : m_Rows) {
        RemoveCtrl(row.m_pBack);
        RemoveCtrl(row.m_pText);
        RemoveCtrl(row.m_pEnter);
        RemoveCtrl(row.m_pLeave);
    }
    m_Rows.clear();
    Layout();
}

// MoveBy takes a distance, so the picture's present top is subtracted from its target; calling
// this again with the same rows moves nothing. With two rows the picture sits 126 below the
// window's top and the window is 137 high.
void WaitQueueDlg::Layout() {
    const int rows = GetRowCount();
    if (m_pBottom)
        m_pBottom->MoveBy(0, m_tWndRect.top + 34 + kRowHeight * rows - m_pBottom->m_tWndRect.top);
    SetSize(kWidth, kRowHeight * rows + kBaseHeight);
}

int EnterConfirmDlg::Build() { return BuildConfirm(this, kEnterConfirmOk, kEnterConfirmCancel, &m_pInfo, &m_pTime,
                                                   &m_pOk, &m_pCancel); }

// A last shown value of -1 equals no number of seconds, so the next Update writes the label even
// if the old countdown stopped at the same second.
void EnterConfirmDlg::StartCountdown(uint32_t durationMs) {
    m_nStart = ekGetTime();
    m_nDuration = durationMs;
    m_nLastShown = -1;
}

void EnterConfirmDlg::Update(unsigned deltaMs) {
    wsDialogBase::Update(deltaMs);
    // Without StartCountdown both times are 0, which counts as run out, so the window would hide
    // at its first Update. It also closes up to 999 ms before the exact end, as soon as less than
    // a whole second is left.
    const uint32_t seconds = CountdownSeconds(m_nStart, m_nDuration, ekGetTime());
    if (seconds == 0) {
        ShowDialogWindow(this, 0);
        if (m_pOwner)
            m_pOwner->RefreshStateButton(0);
        return;
    }
    if (int64_t(seconds) == m_nLastShown)
        return;
    m_nLastShown = int32_t(seconds);
    if (m_pTime)
        m_pTime->SetName(ekFormat("(剩余时间%d秒)", seconds).c_str());
}

int ExitConfirmDlg::Build() {
    if (!BuildConfirm(this, kExitConfirmOk, kExitConfirmCancel, &m_pInfo, &m_pTime, &m_pOk, &m_pCancel))
        return 0;
    // This box has no Update of its own; the time label holds a fixed question instead, set after
    // BuildConfirm has cleared it.
    m_pTime->SetName("确定退出战场!");
    return 1;
}

// Stop comes first because it resets the whole struct, including the last shown second and the
// other two flags. With kNone no flag is set, so Update has nothing to run.
void BattleCountdown::Start(Kind kind, uint32_t durationMs) {
    Stop();
    m_bEscape = kind == kEscape;
    m_bPrepare = kind == kPrepare;
    m_bClose = kind == kClose;
    m_nDuration = durationMs;
    m_nStart = ekGetTime();
}

int BattleInfoDlg::Build() {
    const ControlRow rows[] = {
        ControlRowOf<BattleStateButton>("state", {0, 0, 25, 29}, kBattleStateButton, nullptr, 0, &m_pState),
        ControlRowOf<wsPicture>("newstat", {0, 0, 0, 0}, -1, nullptr, 0, &m_pHint),
    };
    if (!BuildControls(this, rows))
        return 0;
    m_pState->SetImages(kStateImages[0], kStateImages[1], kStateImages[2], kStateImages[3]);
    m_pHint->SetImage(kHint);
    m_pHint->Show(0);
    return 1;
}

// The three flags share one start and one duration, so a single test of the time serves them all.
// The format stays null when no countdown is running or when it ended in this call.
void BattleInfoDlg::Update(unsigned deltaMs) {
    wsDialogBase::Update(deltaMs);
    BattleCountdown& c = m_Countdown;
    const uint32_t now = ekGetTime();
    const bool passed = CountdownPassed(c.m_nStart, c.m_nDuration, now);
    const char* format = nullptr;
    if (c.m_bEscape) {
        // The flag is cleared so that the ending runs once and not again at every later Update.
        if (passed) {
            ekReport(20, "逃亡结束");
            c.m_bEscape = 0;
            if (m_pState) {
                m_pState->SetTipText("");
                m_pState->Enable(1);
            }
            ShowDialogWindow(this, 0);
        } else {
            format = "逃亡状态剩余:%d秒";
        }
    }
    // The end of the preparation only clears its flag; the window stays open.
    if (c.m_bPrepare) {
        if (passed)
            c.m_bPrepare = 0;
        else
            format = "准备开战时间剩余:%d秒";
    }
    if (c.m_bClose) {
        if (passed) {
            c.m_bClose = 0;
            ShowDialogWindow(this, 0);
        } else {
            format = "关闭倒计时剩余:%d秒";
        }
    }
    const uint32_t seconds = CountdownSeconds(c.m_nStart, c.m_nDuration, now);
    // The last shown second is stored only when the tip is really written, so a window that was
    // hidden gets its text at the first Update after it shows again. A null format also keeps the
    // tip just emptied by the escape's end from being overwritten.
    if (!format || int64_t(seconds) == c.m_nLastShown || !IsVisible() || !m_pState)
        return;
    c.m_nLastShown = int32_t(seconds);
    m_pState->SetTipText(ekFormat(format, seconds).c_str());
}
