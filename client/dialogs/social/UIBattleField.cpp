/*
 * Follows the player through a battlefield, from choosing a room and waiting in its queue to
 * fighting and leaving. Server records come in through OnPacket, which changes the state, its time
 * limit and the windows; button clicks come in through OnDlgCommand, which sends requests and
 * clears what they make obsolete. The handlers share m_nState with its start and duration, and
 * RefreshStateButton shows or hides the small state window from them. m_Rooms runs parallel to the
 * lines of the room list and m_Queue to the rows of the waiting window, so each pair is cleared
 * together. Create makes the five windows; most handlers still update the state when a window is
 * null.
 */
#include "client/dialogs/social/UIBattleField.h"

#include <string>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/RequestRecord.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/social/BattleFieldDialogs.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// Short names for the record types handled here. IsBattleFieldRecord and OnPacket both switch over
// them, so a new type has to be added in both.
enum : uint16_t {
    kPlayerMark = PacketType::KELGP_G_TYPE_BATTLEFIELDMARK,
    kRoomList = PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS,
    kSignUpResult = PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP,
    kBattleFieldState = PacketType::KELGP_G_TYPE_BATTLEFIELDSTATE,
    kEscape = PacketType::KELGP_G_TYPE_BATTLEFIELDESCAPE,
    kProtection = PacketType::KELGP_G_TYPE_BATTLEFIELDPROTECTION,
    kLeftQueue = PacketType::KELGP_G_TYPE_BATTLEFIELDLEFTQUEUE,
    kResources = PacketType::KELGP_G_TYPE_BATTLEFIELDRESOURCES,
    kPlayerCounts = PacketType::KELGP_G_TYPE_BATTLEFIELDPLAYERS,
    kQueueState = PacketType::KELGP_G_TYPE_BATTLEFIELDQUEUE,
};

constexpr int kCentred = kAnchorRight | kAnchorBottom | kAnchorHalfWidth | kAnchorHalfHeight;
constexpr int kCorner = kAnchorRight | kAnchorBottom;

const WindowRow kBattleQueueRow{"BattleQueue", Centre(), Centre(), 282, 323, 0, kCentred, nullptr, {}};
const WindowRow kWaitQueueRow{"WaitQueue", FromEnd(-211), At(73), 181, 81, 0, kAnchorRight, nullptr, {}};
// The enter and exit questions have the same place and size.
const WindowRow kEnterConfirmRow{"EnterConfirm", FromEnd(-215), FromEnd(-175), 211, 95, 0, kCorner, nullptr, {}};
const WindowRow kExitConfirmRow{"ExitConfirm", FromEnd(-215), FromEnd(-175), 211, 95, 0, kCorner, nullptr, {}};
const WindowRow kBattleInfoRow{"battleinfo", FromEnd(-30), At(75), 25, 29, 0, kAnchorRight, nullptr, {}};

// The record holds its fixed fields; a shorter one is logged.
bool Holds(uint16_t type, size_t length, size_t needed) {
    if (length >= needed)
        return true;
    PacketReader::ReportShort("UIBattleField::OnPacket", type, length);
    return false;
}

void Notice(const std::string& text) { wsMessageBoxDlg::ShowNotice(text.c_str(), UIBattleField::kNoticeMs, 0); }

void Hide(wsDialogBase* w) { ShowDialogWindow(w, 0); }

// Clearing first makes this a replacement, since AppendText adds to the text already there. A null
// output is skipped.
void SetOutput(wsChatOutput* output, const std::string& text) {
    if (!output)
        return;
    output->Clear();
    output->AppendText(text.c_str());
}

// Four bytes with no fields written: for these requests the type alone carries the meaning.
void SendEmpty(uint16_t type) {
    RequestRecord request(4);
    SendRequest(type, request);
}

bool Visible(wsDialogBase* w) { return w && w->IsVisible(); }

}  // namespace

// The texts are indexed directly by numbers from the server: three room states and six sign-up
// results. OnRoomList and OnSignUpResult reject anything beyond these, so their limits must change
// along with the arrays.
UIBattleField::UIBattleField() {
    m_pStateTexts[0] = GAME_TEXT("STR_BATTLE_STAT_0");
    m_pStateTexts[1] = GAME_TEXT("STR_BATTLE_STAT_1");
    m_pStateTexts[2] = GAME_TEXT("STR_BATTLE_STAT_2");
    m_pSignUpTexts[0] = GAME_TEXT("STR_BATTLE_SR_0");
    m_pSignUpTexts[1] = GAME_TEXT("STR_BATTLE_SR_1");
    m_pSignUpTexts[2] = GAME_TEXT("STR_BATTLE_SR_2");
    m_pSignUpTexts[3] = GAME_TEXT("STR_BATTLE_SR_3");
    m_pSignUpTexts[4] = GAME_TEXT("STR_BATTLE_SR_4");
    m_pSignUpTexts[5] = GAME_TEXT("STR_BATTLE_SR_5");
}

UIBattleField::~UIBattleField() {
    m_Rooms.clear();
    m_Queue.clear();
}

wsDialogBase* UIBattleField::Window(int index) const {
    // The order matters to the dialog memory: m_nRemembered uses the same indices. An index
    // outside 0 to 4 gives null.
    wsDialogBase* const windows[] = {m_pBattleQueue, m_pWaitQueue, m_pEnterConfirm, m_pBattleInfo, m_pExitConfirm};
    return index >= 0 && index < 5 ? windows[index] : nullptr;
}

int UIBattleField::Create(wsWndMgr* manager, IPlayerStateBits* players) {
    // A second call leaves the existing windows as they are and reports failure; Destroy has to
    // run before they can be made anew.
    if (m_pBattleQueue || m_pWaitQueue || m_pEnterConfirm || m_pBattleInfo) {
        ekReport(kLevelWarning, "战场界面复重初始化");
        return 0;
    }
    m_pManager = manager;
    m_pPlayers = players;
    if (!manager)
        return 0;
    const ekRect& desk = manager->GetDesktopRect();
    const int w = desk.right - desk.left, h = desk.bottom - desk.top;
    // The chain stops at the first window that cannot be made, and the later members stay null.
    // Destroy below copes with such a partial set.
    bool made = (m_pBattleQueue = MakeWindow<BattleQueueDlg>(manager, kBattleQueueRow, w, h, this)) &&
                (m_pWaitQueue = MakeWindow<WaitQueueDlg>(manager, kWaitQueueRow, w, h, this)) &&
                (m_pEnterConfirm = MakeWindow<EnterConfirmDlg>(manager, kEnterConfirmRow, w, h, this)) &&
                (m_pExitConfirm = MakeWindow<ExitConfirmDlg>(manager, kExitConfirmRow, w, h, this)) &&
                (m_pBattleInfo = MakeWindow<BattleInfoDlg>(manager, kBattleInfoRow, w, h, this));
    if (made) {
        // Listener and owner are set before the Build calls, so they are in place when the
        // controls are made.
        for (int i = 0; i < 5; ++i)
            Window(i)->m_pListener = this;
        m_pEnterConfirm->m_pOwner = this;
        made = m_pBattleQueue->Build() && m_pWaitQueue->Build() && m_pEnterConfirm->Build() &&
               m_pExitConfirm->Build() && m_pBattleInfo->Build();
    }
    if (made)
        return 1;
    // A failed build takes down all the windows, which also lets a later Create start over.
    Destroy();
    return 0;
}

void UIBattleField::Destroy() {
    // The pointers are copied and the members nulled before the first window goes, so code that
    // runs during the destruction sees no window instead of one that is half gone.
    wsDialogBase* windows[] = {m_pBattleQueue, m_pWaitQueue, m_pEnterConfirm, m_pExitConfirm, m_pBattleInfo};
    m_pBattleQueue = nullptr;
    m_pWaitQueue = nullptr;
    m_pEnterConfirm = nullptr;
    m_pExitConfirm = nullptr;
    m_pBattleInfo = nullptr;
    for (wsDialogBase*& w : windows)
        DestroyHeldWindow(m_pManager, w);
    m_Queue.clear();
    m_Rooms.clear();
}

bool UIBattleField::IsBattleFieldRecord(uint16_t type) {
    switch (type) {
    case kPlayerMark:
    case kRoomList:
    case kSignUpResult:
    case kBattleFieldState:
    case kEscape:
    case kProtection:
    case kLeftQueue:
    case kResources:
    case kPlayerCounts:
    case kQueueState:
        return true;
    default:
        return false;
    }
}

// Returns 1 for each battlefield type, even when the handler finds the record too short: the
// record counts as handled. Other types give 0 and change nothing.
int UIBattleField::OnPacket(uint16_t type, const unsigned char* r, size_t n) {
    switch (type) {
    case kPlayerMark:
        OnPlayerMark(r, n);
        return 1;
    case kRoomList:
        OnRoomList(r, n);
        return 1;
    case kSignUpResult:
        OnSignUpResult(r, n);
        return 1;
    case kBattleFieldState:
        OnBattleFieldState(r, n);
        return 1;
    case kEscape:
        OnEscape(r, n);
        return 1;
    case kProtection:
        OnProtection(r, n);
        return 1;
    case kLeftQueue:
        OnLeftQueue(r, n);
        return 1;
    case kResources:
        OnResources(r, n);
        return 1;
    case kPlayerCounts:
        OnPlayerCounts(r, n);
        return 1;
    case kQueueState:
        OnQueueState(r, n);
        return 1;
    default:
        return 0;
    }
}

// A start of 0 means that the state has no time limit, whatever the duration says; ApplyExpiry
// tests for it.
void UIBattleField::SetState(int state, uint32_t start, uint32_t duration) {
    m_nState = state;
    m_nStateStart = start;
    m_nStateDuration = duration;
}

void UIBattleField::SetStateTip(const char* text) {
    if (m_pBattleInfo && m_pBattleInfo->m_pState)
        m_pBattleInfo->m_pState->SetTipText(text);
}

// No timer runs for the state: it expires when RefreshStateButton or OnStateButton next asks. With
// a start of 1000 and a duration of 5000 it still holds at 6000 and is dropped from 6001 on.
void UIBattleField::ApplyExpiry() {
    // Summed wide: a long duration from the server does not wrap to the past.
    if (m_nStateStart == 0 || int64_t(m_nStateStart) + int64_t(m_nStateDuration) >= int64_t(ekGetTime()))
        return;
    ekReport(10, "战场时间到期");
    // Forgotten with the state, so that it runs out only once.
    SetState(kStateNone, 0, 0);
}

void UIBattleField::RefreshStateButton(int flash) {
    // Expiry is checked first because it can reset the state that decides about showing the window
    // below.
    ApplyExpiry();
    // Only a flash of exactly 1 shows the hint; any other value hides it, so each refresh also
    // sets the hint anew.
    if (m_pBattleInfo && m_pBattleInfo->m_pHint)
        m_pBattleInfo->m_pHint->Show(flash == 1 ? 1 : 0);
    ShowDialogWindow(m_pBattleInfo, m_nState != kStateNone ? 1 : 0);
}

void UIBattleField::ShowStats() {
    // The numbers are stored whenever they arrive but shown only while fighting.
    // OnBattleFieldState calls this on entering the fight, so values received earlier appear at
    // once.
    if (m_nState != kStateFighting)
        return;
    SetStateTip(ekFormat("战场中\n#FFFFFF#获得资源数    %d  \n#FFFFFF#在线人数      %d  \n#FFFFFF#离线人数      %d  ",
                         m_nResources, m_nConnected, m_nDisconnected)
                    .c_str());
}

// Entries and rows go together because each entry holds the index of its row; an entry left behind
// would point at a row that is gone or at another one.
void UIBattleField::EmptyQueue() {
    m_Queue.clear();
    if (m_pWaitQueue)
        m_pWaitQueue->RemoveAllRows();
}

void UIBattleField::OnPlayerMark(const unsigned char* r, size_t n) {
    // Nine bytes: the first four are skipped, the id takes bytes 4 to 7 and the flag is byte 8.
    // The other handlers count their minimum in the same way.
    if (!Holds(kPlayerMark, n, 9))
        return;
    PacketReader in(r, n);
    uint32_t id = 0;
    uint8_t inside = 0;
    in.Seek(4);
    in.U32(&id);
    in.U8(&inside);
    if (m_pPlayers)
        m_pPlayers->SetPlayerStateBits(uint64_t(id), kInBattleFieldBit, inside != 0);
}

void UIBattleField::OnRoomList(const unsigned char* r, size_t n) {
    // Only the count at byte 4 is required here; the rooms are checked one by one in the loop.
    if (!Holds(kRoomList, n, 5))
        return;
    PacketReader in(r, n);
    uint8_t count = 0;
    in.Seek(4);
    in.U8(&count);
    // The rooms and the list lines are emptied together, since a line number is later used as an
    // index into m_Rooms.
    m_Rooms.clear();
    ScrollListBox* list = m_pBattleQueue ? m_pBattleQueue->m_pRoomList : nullptr;
    if (list)
        list->ResetContent();
    // The rooms stop at the record's end, whatever the count says.
    int k = 0;
    // Rooms start at byte 8 and take four bytes each, so room 2 sits at 16 to 19. A record of 18
    // bytes with a count of 3 passes for rooms 0 and 1 and stops at 2, where only two bytes
    // remain; the warning below then reports 2.
    for (; k < count && in.Seek(8 + 4 * size_t(k)) && in.Remaining() >= 4; ++k) {
        BattleRoomEntry room{};
        in.U8(&room.m_nRoomId);
        in.U8(&room.m_nCountAfter);
        in.U8(&room.m_nCountBefore);
        in.U8(&room.m_nState);
        // A state of 3 or more has no text in m_pStateTexts. The room is skipped, but k still
        // advances, so it does not count as missing from the record.
        if (room.m_nState >= 3) {
            ekReport(kLevelWarning, "无效的房间状态%d状态%d", room.m_nRoomId, room.m_nState);
            continue;
        }
        // A room without a line could not be chosen, so it is not kept either when there is no
        // list or the list is full.
        if (!list || list->GetCount() >= ScrollListBox::kMaxItems)
            continue;
        list->InsertItem(ekFormat("资源战场%2d         %d/%d       %s", room.m_nRoomId, room.m_nCountBefore,
                                  room.m_nCountAfter, m_pStateTexts[room.m_nState])
                             .c_str(),
                         ScrollListBox::kAppend);
        // Line i is room i: only listed rooms are kept.
        if (size_t(list->GetCount()) > m_Rooms.size())
            m_Rooms.push_back(room);
    }
    if (k < count)
        ekReport(kLevelWarning, "UIBattleField: the room list of %d rooms holds only %d", count, k);
    // No room is chosen until the player picks a line.
    if (list)
        list->m_nSelection = -1;
    // The window opens even when the record holds no rooms.
    ShowDialogWindow(m_pBattleQueue, 1);
}

void UIBattleField::OnSignUpResult(const unsigned char* r, size_t n) {
    if (!Holds(kSignUpResult, n, 6))
        return;
    const uint8_t result = r[4], room = r[5];
    // This guards the index into the six sign-up texts.
    if (result > 5) {
        ekReport(kLevelWarning, "无效的战场报名结果%d", result);
        return;
    }
    std::string text = ekFormat("战场报名:#FF0000#%s", m_pSignUpTexts[result]);
    Notice(text);
    // Result 0 is the only success: the state changes, and the start of 0 keeps it from expiring
    // while the player waits. For the other results the state stays as it was.
    if (result == 0) {
        text = ekFormat("你已加入了资源战场%d的等待队列", room);
        Notice(text);
        ekReport(20, "收到战场报名");
        m_nState = kStateSignedUp;
        m_nStateStart = 0;
    }
    // The tip takes the text written last: the queue message after a success, otherwise the result
    // itself.
    SetStateTip(text.c_str());
    RefreshStateButton(1);
}

void UIBattleField::OnBattleFieldState(const unsigned char* r, size_t n) {
    if (!Holds(kBattleFieldState, n, 9))
        return;
    PacketReader in(r, n);
    uint32_t duration = 0;
    uint8_t state = 0;
    in.Seek(4);
    in.U32(&duration);
    in.U8(&state);
    // Both queue windows are closed before the state is looked at, so this happens for each value,
    // including those that change nothing else.
    Hide(m_pWaitQueue);
    Hide(m_pEnterConfirm);
    switch (state) {
    case 1:
        ekReport(20, "进入战场,状态状态");
        // The same duration feeds the state's expiry and the visible countdown.
        SetState(kStatePreparing, ekGetTime(), duration);
        if (m_pBattleInfo)
            m_pBattleInfo->m_Countdown.Start(BattleCountdown::kPrepare, duration);
        Notice("欢迎进入战场,等待进入战斗");
        RefreshStateButton(1);
        break;
    case 2:
        ekReport(20, "进入战斗状态");
        // Fighting has no time limit, so the start is 0 and the countdown stops.
        SetState(kStateFighting, 0, 0);
        if (m_pBattleInfo)
            m_pBattleInfo->m_Countdown.Stop();
        Notice("可以进入战斗");
        RefreshStateButton(1);
        // It has to follow SetState, because ShowStats returns at once in any other state.
        ShowStats();
        break;
    case 3:
        ekReport(20, "进入关闭倒计时状态");
        SetState(kStateClosing, ekGetTime(), duration);
        if (m_pBattleInfo)
            m_pBattleInfo->m_Countdown.Start(BattleCountdown::kClose, duration);
        Notice("战场人太少,进入关闭倒计时");
        RefreshStateButton(1);
        break;
    case 0:
    // Values 0 and 4 are accepted without a warning and leave the state untouched.
    case 4:
        break;
    default:
        ekReport(kLevelWarning, "无效的战场状态");
        break;
    }
}

// The duration at byte 4 is used twice, for the visible countdown and for the expiry of the state.
void UIBattleField::OnEscape(const unsigned char* r, size_t n) {
    if (!Holds(kEscape, n, 8))
        return;
    PacketReader in(r, n);
    uint32_t duration = 0;
    in.Seek(4);
    in.U32(&duration);
    RefreshStateButton(0);
    if (m_pBattleInfo) {
        m_pBattleInfo->m_Countdown.Start(BattleCountdown::kEscape, duration);
        if (m_pBattleInfo->m_pState)
            m_pBattleInfo->m_pState->Disable(1);
        if (m_pBattleInfo->m_pHint)
            m_pBattleInfo->m_pHint->Show(0);
    }
    SetStateTip("处于逃亡状态");
    SetState(kStateEscaping, ekGetTime(), duration);
}

void UIBattleField::OnProtection(const unsigned char* r, size_t n) {
    if (!Holds(kProtection, n, 8))
        return;
    PacketReader in(r, n);
    uint32_t duration = 0;
    in.Seek(4);
    in.U32(&duration);
    Notice("战场状态重置保护");
    ekReport(20, "战场状态重置保护");
    if (m_pBattleInfo)
        m_pBattleInfo->m_Countdown.Start(BattleCountdown::kPrepare, duration);
    // The protection puts the player back into the preparing state with a fresh limit, counted
    // from now.
    SetState(kStatePreparing, ekGetTime(), duration);
}

void UIBattleField::OnLeftQueue(const unsigned char* r, size_t n) {
    if (!Holds(kLeftQueue, n, 5))
        return;
    Notice(ekFormat("你退出了资源战场%d的等待队列", r[4]));
    // The state is cleared before RefreshStateButton, which then hides the state window.
    m_nState = kStateNone;
    EmptyQueue();
    Hide(m_pEnterConfirm);
    RefreshStateButton(0);
}

void UIBattleField::OnResources(const unsigned char* r, size_t n) {
    if (!Holds(kResources, n, 8))
        return;
    PacketReader in(r, n);
    in.Seek(4);
    // Read straight into the member, so the value is kept in any state and ShowStats decides
    // whether it is shown.
    in.I32(&m_nResources);
    RefreshStateButton(0);
    ShowStats();
}

void UIBattleField::OnPlayerCounts(const unsigned char* r, size_t n) {
    if (!Holds(kPlayerCounts, n, 6))
        return;
    // Each count is a single byte, so it reaches 255 at most.
    m_nConnected = r[4];
    m_nDisconnected = r[5];
    RefreshStateButton(0);
    ShowStats();
}

// The record names no room, so the one from the last join, m_nRequestedRoom, is taken. The queue
// never holds more than one entry: it is made when the queue is empty and updated in place after
// that.
void UIBattleField::OnQueueState(const unsigned char* r, size_t n) {
    if (!Holds(kQueueState, n, 9))
        return;
    PacketReader in(r, n);
    uint32_t duration = 0;
    uint8_t queueState = 0;
    in.Seek(4);
    in.U32(&duration);
    in.U8(&queueState);
    // Counted before a row is added. If adding the first row fails, the index becomes 0 with 0
    // rows, and the check further down catches it.
    const int rows = m_pWaitQueue ? m_pWaitQueue->GetRowCount() : 0;
    if (m_Queue.empty()) {
        const int row = m_pWaitQueue ? m_pWaitQueue->AddRow(m_nRequestedRoom) : -1;
        // A row that could not be made gets an index past the rows.
        m_Queue.push_back({m_nRequestedRoom, 0, 0, uint8_t(row >= 0 ? row : rows), 0, 0});
    }
    BattleQueueEntry& entry = m_Queue.front();
    entry.m_nRoomId = m_nRequestedRoom;
    entry.m_nQueueState = queueState;
    entry.m_nDuration = duration;
    entry.m_nStart = ekGetTime();
    // This protects the access to m_Rows below. The entry has already been updated, but neither
    // the window nor the state is touched.
    if (!m_pWaitQueue || entry.m_nRowIndex >= m_pWaitQueue->GetRowCount()) {
        ekReport(kLevelWarning, "无效的房间面板索引%d", entry.m_nRowIndex);
        return;
    }
    BattleQueueRow& row = m_pWaitQueue->m_Rows[entry.m_nRowIndex];
    switch (queueState) {
    // Still waiting: entering is blocked, and the start of 0 means that the wait does not expire.
    case 0:
        SetOutput(row.m_pText, ekFormat("资源战场%d(等待中)", entry.m_nRoomId));
        if (row.m_pEnter)
            row.m_pEnter->Disable(1);
        SetStateTip("战场排队中");
        m_nState = kStateQueued;
        m_nStateStart = 0;
        break;
    // The player is called in: the row's enter button opens, the enter question appears with its
    // countdown, and the state expires after the same duration.
    case 1:
        SetOutput(row.m_pText, ekFormat("资源战场%d(进入中)", entry.m_nRoomId));
        if (row.m_pEnter)
            row.m_pEnter->Disable(0);
        if (m_pEnterConfirm) {
            SetOutput(m_pEnterConfirm->m_pInfo, ekFormat("进入#F4E292#资源战场%d", entry.m_nRoomId));
            if (m_pEnterConfirm->m_pTime)
                m_pEnterConfirm->m_pTime->Clear();
            m_pEnterConfirm->StartCountdown(duration);
            ShowDialogWindow(m_pEnterConfirm, 1);
        }
        SetStateTip("允许进入战场");
        SetState(kStateCalled, ekGetTime(), duration);
        break;
    case 2:
        // Returns without a refresh, so state, tip and hint stay as they were.
        return;
    default:
        ekReport(kLevelWarning, "无效的排队状态");
        return;
    }
    RefreshStateButton(1);
}

int UIBattleField::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    // Only clicks are handled; other notifications give 0. Known buttons give 1 even when there
    // was nothing to do.
    if (code != wsButton::kNotifyClick)
        return 0;
    // The row buttons have consecutive ids, one per row, so the id minus kWaitQueueEnter is the
    // row: kWaitQueueEnter + 2 belongs to row 2.
    if (ctrlId >= kWaitQueueEnter && ctrlId < kWaitQueueEnter + WaitQueueDlg::kMaxRows) {
        for (const BattleQueueEntry& entry : m_Queue) {
            // The request is sent only if an entry stands behind the row; a button without one
            // does nothing.
            if (entry.m_nRowIndex != ctrlId - kWaitQueueEnter)
                continue;
            SendEmpty(PacketType::KELGP_C_TYPE_BATTLEFIELDENTER);
            Hide(m_pEnterConfirm);
            Hide(m_pWaitQueue);
            EmptyQueue();
            // The state is not changed by entering; OnBattleFieldState sets the new one when the
            // server's record comes.
            RefreshStateButton(0);
            // The loop must end here, because EmptyQueue has just cleared the vector it runs over.
            break;
        }
        return 1;
    }
    // Leaving needs no lookup of the entry, as the request carries no room. The state is cleared
    // at once, without waiting for the server.
    if (ctrlId >= kWaitQueueLeave && ctrlId < kWaitQueueLeave + WaitQueueDlg::kMaxRows) {
        Hide(m_pWaitQueue);
        Hide(m_pEnterConfirm);
        SendEmpty(PacketType::KELGP_C_TYPE_BATTLEFIELDLEAVE);
        m_nState = kStateNone;
        EmptyQueue();
        RefreshStateButton(0);
        return 1;
    }
    switch (ctrlId) {
    case kBattleQueueClose:
        Hide(m_pBattleQueue);
        return 1;
    case kBattleQueueJoin: {
        const ScrollListBox* list = m_pBattleQueue ? m_pBattleQueue->m_pRoomList : nullptr;
        const int line = list ? list->GetCurSel() : -1;
        // With no line chosen GetCurSel is negative: nothing is sent and the window stays open.
        // The line is also checked against m_Rooms, which it indexes next.
        if (line < 0 || line >= list->GetCount() || size_t(line) >= m_Rooms.size())
            return 1;
        // Kept beyond this request, because OnQueueState takes the room number from here.
        m_nRequestedRoom = m_Rooms[size_t(line)].m_nRoomId;
        RequestRecord request(8);
        // The room goes to byte 4 of an eight-byte record, after the four bytes that the incoming
        // records also skip.
        request.Seek(4);
        request.U8(m_nRequestedRoom);
        SendRequest(PacketType::KELGP_C_TYPE_BATTLEFIELDSIGNUP, request);
        Hide(m_pBattleQueue);
        return 1;
    }
    // The window stays open, and a room list record refills it through OnRoomList.
    case kBattleQueueRefresh: {
        RequestRecord request(4);
        request.U32(kBattleQueueRefresh);
        SendRequest(PacketType::KELGP_C_TYPE_BATTLEFIELDROOMS, request);
        return 1;
    }
    case kWaitQueueClose:
        Hide(m_pWaitQueue);
        return 1;
    // Has the effect of the row's enter button, but does not require a queue entry.
    case kEnterConfirmOk:
        Hide(m_pEnterConfirm);
        Hide(m_pWaitQueue);
        SendEmpty(PacketType::KELGP_C_TYPE_BATTLEFIELDENTER);
        EmptyQueue();
        RefreshStateButton(0);
        return 1;
    case kEnterConfirmCancel:
        // Cancelling only closes the question. The queue entry and the state remain, so the player
        // can still enter through the waiting window.
        Hide(m_pEnterConfirm);
        return 1;
    case kExitConfirmOk:
        Hide(m_pExitConfirm);
        // The same request as for leaving the queue; the server gets no separate type for leaving
        // the battlefield itself.
        SendEmpty(PacketType::KELGP_C_TYPE_BATTLEFIELDLEAVE);
        m_nState = kStateNone;
        EmptyQueue();
        RefreshStateButton(0);
        return 1;
    case kExitConfirmCancel:
        Hide(m_pExitConfirm);
        return 1;
    case kBattleStateButton:
        OnStateButton();
        return 1;
    default:
        return 0;
    }
}

void UIBattleField::OnStateButton() {
    // An expired state must be dropped first, or the click would open a window for a state that is
    // over.
    ApplyExpiry();
    const bool hint = m_pBattleInfo && m_pBattleInfo->m_pHint;
    switch (m_nState) {
    case kStateNone:
        wsMessageBoxDlg::ShowNotice("无战场状态,不应有此消失", kNoticeMs, 0);
        break;
    case kStatePreparing:
    case kStateFighting:
    case kStateClosing:
    case kStateSignedUp:
    case kStateQueued:
    case kStateCalled: {
        // The choice rests on the numeric order of the states: from kStatePreparing upwards the
        // exit question is used, below it the waiting window. A new state needs a number on the
        // right side.
        wsDialogBase* w = m_nState >= kStatePreparing ? static_cast<wsDialogBase*>(m_pExitConfirm)
                                                      : static_cast<wsDialogBase*>(m_pWaitQueue);
        // The button toggles, so a second click closes the window again. The hint goes away only
        // on opening, when the player has seen what it pointed to.
        if (Visible(w)) {
            Hide(w);
        } else {
            ShowDialogWindow(w, 1);
            if (hint)
                m_pBattleInfo->m_pHint->Show(0);
        }
        break;
    }
    default:
        break;
    }
}

// Brings the data back to the start but keeps the windows, so Create need not run again. Without
// the room window it does nothing.
void UIBattleField::Reset() {
    if (!m_pBattleQueue)
        return;
    Hide(m_pBattleQueue);
    Hide(m_pWaitQueue);
    Hide(m_pEnterConfirm);
    Hide(m_pBattleInfo);
    m_Rooms.clear();
    // The lines and rows go with the entries they stand for.
    if (m_pBattleQueue->m_pRoomList)
        m_pBattleQueue->m_pRoomList->ResetContent();
    EmptyQueue();
    // With the memory cleared, a later RestoreVisibleDialogs does not reopen windows from before
    // the reset.
    for (int32_t& r : m_nRemembered)
        r = 0;
    SetState(kStateNone, 0, 0);
    m_nResources = m_nConnected = m_nDisconnected = 0;
}

// Each window's visibility is noted before it is hidden. Calling this twice without a restore
// between would record the windows as hidden and lose the first result.
void UIBattleField::RememberVisibleDialogs() {
    for (int i = 0; i < 5; ++i) {
        m_nRemembered[i] = Visible(Window(i)) ? 1 : 0;
        Hide(Window(i));
    }
}

void UIBattleField::RestoreVisibleDialogs() {
    // Windows not marked are hidden, so one opened since the call to RememberVisibleDialogs closes
    // here.
    for (int i = 0; i < 5; ++i)
        ShowDialogWindow(Window(i), m_nRemembered[i] == 1 ? 1 : 0);
}

void UIBattleField::EnterEscapeState(int flag, uint32_t durationMs) {
    if (!flag)
        return;
    if (m_pBattleInfo) {
        m_pBattleInfo->m_Countdown.Start(BattleCountdown::kEscape, durationMs);
        if (m_pBattleInfo->m_pState)
            m_pBattleInfo->m_pState->Disable(1);
        if (m_pBattleInfo->m_pHint)
            m_pBattleInfo->m_pHint->Show(0);
    }
    SetStateTip("处于逃亡状态");
    // The state is set before the refresh, because the state window is shown only for a state
    // other than kStateNone.
    SetState(kStateEscaping, ekGetTime(), durationMs);
    RefreshStateButton(0);
}

void UIBattleField::OnMapChange() {
    // The player's own battlefield mark is cleared on each map change, whatever the state.
    if (m_pPlayers)
        m_pPlayers->SetOwnStateBits(kInBattleFieldBit, 0);
    // Only the states inside a battlefield end with the map. A player who is signed up, queued or
    // called keeps his place while he changes maps.
    if (m_nState != kStatePreparing && m_nState != kStateFighting && m_nState != kStateClosing)
        return;
    ekReport(20, "切换地图清除战场状态");
    SetState(kStateNone, 0, 0);
    Hide(m_pBattleInfo);
}
