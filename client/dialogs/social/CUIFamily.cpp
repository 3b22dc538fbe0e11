/*
 * Builds and tears down the family windows, routes their button ids to command handlers and
 * supplies the lookups and messages those handlers share. Init stores the manager, model and
 * client before BuildDlg makes the windows; Release undoes this. Member commands run in two steps:
 * an asking handler puts the chosen member's id in m_nPending and opens a window, and its OK
 * returns through OnDlgCommand to a confirming handler that reads the id. Family() and Member() go
 * to the model at each call, so a confirm sees changes made while the box was open.
 */
#include "client/dialogs/social/CUIFamily.h"

#include <cstring>

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CPlayerData.h"
#include "client/data/FamilyMemberList.h"
#include "client/data/RequestRecord.h"
#include "client/data/SFamilyInfo.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/common/RowListCtrl.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/social/CUIFamilyInfo.h"
#include "client/dialogs/social/FamilyMainDlg.h"
#include "client/dialogs/social/FamilyPotenceDlg.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/GameString.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/CursorPickState.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsControl.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

uint32_t CUIFamily::s_nLastBoardPress = 0;
// Tells a first press apart from a stored time of 0, so AskBoard's wait cannot apply before a
// press has been recorded.
int CUIFamily::s_bBoardPressed = 0;

namespace {

// The window set, in the order it is made. The boxes sit at the desktop's
// bottom-right corner; the permission window and the board box follow the
// main window.
const WindowRow kMainRow{"Main", FromEnd(-418), Half(-424), 378, 424, kRowDesktopParent, 13, nullptr, {}};
const WindowRow kInfoRow{"Info", At(221), At(70), 261, 258, kRowDesktopParent, 0, nullptr, {}};
// Starts where OpenPotence later puts it relative to the main window: -418 + 98 = -320 across, and
// 144 further down.
const WindowRow kPotenceRow{"Potence", FromEnd(-320), Half(-424, 144), 186, 177, 0, 13, nullptr, {}};
// The order must match the confirms array in BuildDlg, which pairs rows and box pointers by index:
// "LToD" at index 2 becomes m_pLastMembersBox.
const WindowRow kBoxRows[] = {
    {"Confirm", FromEnd(-215), FromEnd(-150), 211, 95, 0, 12, nullptr, {}},
    {"Dismiss", FromEnd(-215), FromEnd(-150), 211, 95, 0, 12, nullptr, {}},
    {"LToD", FromEnd(-215), FromEnd(-150), 211, 95, 0, 12, nullptr, {}},
    {"ChangeMaster", FromEnd(-215), FromEnd(-150), 211, 95, 0, 12, nullptr, {}},
    {"LeaveFamily", FromEnd(-215), FromEnd(-150), 211, 95, 0, 12, nullptr, {}},
};
// Matches the offsets AskBoard uses from the main window: -418 + 26 = -392 across, and 172 down.
const WindowRow kBoardRow{"Board", FromEnd(-392), Half(-424, 172), 214, 148, 0, 0, nullptr, {}};
const WindowRow kTitleRow{"Title", Centre(), Half(-84, -100), 164, 84, 0, 15, nullptr, {}};
const WindowRow kInviteRow{"JoinFamily", FromEnd(-215), FromEnd(-150), 211, 95, kRowDesktopParent, 12, nullptr, {}};

// MoveBy takes a distance, so the target is turned into one: a control at left 10 sent to x 64
// moves by 54. A null control is ignored.
void MoveTo(wsControl* object, int x, int y) {
    if (object)
        object->MoveBy(x - object->m_tWndRect.left, y - object->m_tWndRect.top);
}

// Confirm and invite boxes keep their tip label in unrelated members, so the real type is found by
// dynamic_cast. Other boxes, and null, give null, which SetBoxLines takes as nothing to write.
wsLabel* BoxLabel(wsDialogBase* box) {
    if (UIConfirmBox* confirm = dynamic_cast<UIConfirmBox*>(box))
        return confirm->m_pTip;
    if (UIInviteBox* invite = dynamic_cast<UIInviteBox*>(box))
        return invite->m_pTip;
    return nullptr;
}

}  // namespace

CUIFamily::CUIFamily() = default;

CUIFamily::~CUIFamily() { Release(); }

// The manager and model are kept as plain pointers, so both must outlive this object or at least
// its use of them; the client is held by reference count.
int CUIFamily::Init(wsWndMgr* manager, FamilyMemberList* members, CKelGameClient* client, int listValue) {
    m_pManager = manager;
    m_pMembers = members;
    m_Client = ekRef<CKelGameClient>::Share(client);
    return BuildDlg(listValue);
}

// A failure returns 0 and leaves the windows made so far in their members, where Release can still
// find them. The main window comes first because the permission window and most boxes are made
// with it as their parent.
int CUIFamily::BuildDlg(int listValue) {
    // Reports the specific reason, then the general one, and returns 0 so that a caller can return
    // its result directly.
    auto fail = [](const char* why) {
        ekReport(kLevelError, "%s", why);
        ekReport(kLevelError, "创建家族对话框失败 CUIFamily::BuildDlg");
        return 0;
    };
    if (!m_pManager)
        return fail("家族主对话框创建失败");
    const ekRect& desk = m_pManager->GetDesktopRect();
    const int w = desk.right - desk.left, h = desk.bottom - desk.top;
    m_pMain = MakeWindow<FamilyMainDlg>(m_pManager, kMainRow, w, h);
    m_pMainWnd = m_pMain;
    if (!m_pMain)
        return fail("家族主对话框创建失败");
    // Model and owner are in place before Build runs, so the window can reach both while it sets
    // itself up.
    m_pMain->m_pModel = m_pMembers;
    m_pMain->m_pOwner = this;
    if (!m_pMain->Build())
        return fail("家族主对话框初始化失败");
    m_pMain->m_nListValue = listValue;
    m_pMain->m_nAnchor = 13;
    m_pInfo = MakeWindow<CUIFamilyInfo>(m_pManager, kInfoRow, w, h);
    m_pPotence = MakeWindow<FamilyPotenceDlg>(m_pManager, kPotenceRow, w, h, nullptr, m_pMain);
    UIConfirmBox** confirms[] = {&m_pFireBox, &m_pDismissBox, &m_pLastMembersBox, &m_pMasterBox, &m_pLeaveBox};
    for (size_t i = 0; i < 5; ++i)
        *confirms[i] = MakeWindow<UIConfirmBox>(m_pManager, kBoxRows[i], w, h, nullptr, m_pMain);
    m_pBoardBox = MakeWindow<UIDescInputBox>(m_pManager, kBoardRow, w, h, nullptr, m_pMain);
    m_pTitleBox = MakeWindow<UINameInputBox>(m_pManager, kTitleRow, w, h, nullptr, m_pMain);
    m_pInviteBox = MakeWindow<UIInviteBox>(m_pManager, kInviteRow, w, h);
    // Copies the pointer values, so it has to come after the MakeWindow calls. The null check, the
    // listener setup and the hiding below go through this one list.
    wsDialogBase* boxes[] = {m_pFireBox, m_pDismissBox, m_pMasterBox, m_pLeaveBox,
                             m_pLastMembersBox, m_pBoardBox, m_pTitleBox, m_pInviteBox};
    if (!m_pInfo || !m_pPotence)
        return fail("家族辅助对话框创建失败");
    for (wsDialogBase* box : boxes)
        if (!box)
            return fail("家族辅助对话框创建失败");
    m_pInfo->m_pOwner = this;
    m_pPotence->m_pListener = this;
    for (wsDialogBase* box : boxes)
        box->m_pListener = this;
    // The fire and master boxes get two lines of text and start higher, at 22; dismiss and leave
    // get one line and start at 35. Positions are absolute: a box at left 800 puts its label at
    // 864.
    struct {
        UIConfirmBox* box;
        int top;
    } labels[] = {{m_pFireBox, 22}, {m_pLastMembersBox, 22}, {m_pMasterBox, 22}, {m_pDismissBox, 35}, {m_pLeaveBox, 35}};
    for (const auto& l : labels)
        MoveTo(l.box->m_pTip, l.box->m_tWndRect.left + 64, l.box->m_tWndRect.top + l.top);
    // This text does not depend on a member, so it is set once here; the other confirm boxes get
    // theirs when they are opened.
    SetBoxLines(m_pLastMembersBox, GAME_TEXT("STR_FAMILY_CR_TIP"), nullptr);
    UICommonBox::SetText(m_pBoardBox, GAME_TEXT("STR_PUB_INFO"));
    // The same limit caps the text again in SendBoard, where the length has to fit in one byte.
    if (m_pBoardBox->m_pContent)
        m_pBoardBox->m_pContent->SetMaxLength(kBoardBytes);
    UICommonBox::SetText(m_pTitleBox, GAME_TEXT("STR_FAMILY_CAP"));
    if (m_pTitleBox->m_pInputName)
        m_pTitleBox->m_pInputName->SetMaxLength(16);
    // The windows start hidden and are opened by ToggleMain or a command. The pointers were
    // checked above, so they are used directly.
    for (wsDialogBase* window : {static_cast<wsDialogBase*>(m_pMain), static_cast<wsDialogBase*>(m_pInfo),
                                 static_cast<wsDialogBase*>(m_pPotence)})
        window->ShowWindow(0);
    for (wsDialogBase* box : boxes)
        box->ShowWindow(0);
    return 1;
}

// Destroys in the reverse of creation order, so the windows parented to the main window go before
// it. The pointers are then nulled, which keeps a later call, such as the destructor's after an
// explicit Release, from destroying a window twice.
void CUIFamily::Release() {
    wsDialogBase* windows[] = {m_pInviteBox, m_pTitleBox, m_pBoardBox, m_pLeaveBox, m_pMasterBox, m_pLastMembersBox,
                               m_pDismissBox, m_pFireBox, m_pPotence, m_pInfo, m_pMain};
    for (wsDialogBase* window : windows)
        DestroyHeldWindow(m_pManager, window);
    m_pInviteBox = nullptr, m_pTitleBox = nullptr, m_pBoardBox = nullptr, m_pLeaveBox = nullptr;
    m_pMasterBox = nullptr, m_pLastMembersBox = nullptr, m_pDismissBox = nullptr, m_pFireBox = nullptr;
    m_pPotence = nullptr, m_pInfo = nullptr, m_pMain = nullptr, m_pMainWnd = nullptr;
    m_Client.reset();
}

bool CUIFamily::Visible(wsDialogBase* window) const { return window && window->IsVisible(); }

// Goes through the manager when there is one, and falls back to the window itself otherwise. Null
// windows are accepted, so callers need not check first.
void CUIFamily::Show(wsDialogBase* window, int show) {
    if (!window)
        return;
    if (m_pManager)
        m_pManager->ShowWindow(window, show);
    else
        window->ShowWindow(show);
}

void CUIFamily::Reset() {
    if (m_pMain)
        m_pMain->Clear();
    // -1 means no member is waiting; an OK that still arrives for a member command is then turned
    // down by CheckSelection.
    m_nPending = -1;
    for (wsDialogBase* box : {static_cast<wsDialogBase*>(m_pFireBox), static_cast<wsDialogBase*>(m_pDismissBox),
                              static_cast<wsDialogBase*>(m_pMasterBox), static_cast<wsDialogBase*>(m_pLeaveBox),
                              static_cast<wsDialogBase*>(m_pLastMembersBox), static_cast<wsDialogBase*>(m_pBoardBox),
                              static_cast<wsDialogBase*>(m_pTitleBox)})
        Show(box, 0);
    m_nInvitation = -1;
    m_bLeaveRequested = 0;
    m_bCreateRequested = 0;
    m_szInviter[0] = 0;
    m_szInvitingFamily[0] = 0;
    Show(m_pInviteBox, 0);
}

// Hiding records whether the main and permission windows were open, and showing brings back just
// those; the information window stays closed. Pair each hide with a show: a second hide in a row
// would record both windows as closed, and nothing would return.
void CUIFamily::ShowDialogs(int show) {
    if (!show) {
        m_bMainWasVisible = Visible(m_pMain);
        m_bPotenceWasVisible = Visible(m_pPotence);
        Show(m_pInfo, 0);
        Show(m_pPotence, 0);
        Show(m_pMain, 0);
        return;
    }
    if (m_bMainWasVisible)
        Show(m_pMain, 1);
    if (m_bPotenceWasVisible)
        Show(m_pPotence, 1);
}

// Returns 0 and changes nothing while the permission or information window is open, so the main
// window cannot be toggled beneath them.
int CUIFamily::ToggleMain() {
    if (!m_pMain || Visible(m_pPotence) || Visible(m_pInfo))
        return 0;
    // Read before the change, since both the sound and the new state depend on it.
    const bool open = Visible(m_pMain);
    Play(open ? kCloseSound : kOpenSound);
    Show(m_pMain, open ? 0 : 1);
    return 1;
}

void CUIFamily::Play(const char* sound) {
    if (I3DAudio* audio = ekGetPublished<I3DAudio>("I3DAudio")) {
        audio->PlaySound(sound, 0);
        audio->Release();
    }
}

// The boxes share their OK and cancel ids, so for those the sending dialog decides what happens.
// The result is 1 even for an id that is not handled.
int CUIFamily::OnDlgCommand(wsDialogBase* dialog, int, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kPotenceOkId: ConfirmPotence(); break;
    case kPotenceCancelId:
        Show(m_pPotence, 0);
        // Forgets the member chosen in OpenPotence, so no later confirm can act on it.
        m_nPending = -1;
        break;
    case kLeaveId: AskLeave(); break;
    case kAddId: InviteMode(); break;
    case kDelId: AskFire(); break;
    case kTitleId: AskTitle(); break;
    case kPotenceId: OpenPotence(); break;
    case kBoardId: AskBoard(); break;
    case kEmblemId: AskEmblem(); break;
    case kMasterId: AskMaster(); break;
    case kDismissId: AskDismiss(); break;
    case kInfoOkId: ConfirmInfo(); break;
    case kInfoCancelId: Show(m_pInfo, 0); break;
    case kBoxOkId: OnBoxOk(dialog); break;
    case kBoxCancelId: OnBoxCancel(dialog); break;
    case kInputOkId: OnInputOk(dialog); break;
    case kInputCancelId:
        if (dialog == m_pBoardBox || dialog == m_pTitleBox)
            Show(dialog, 0);
        break;
    default: break;
    }
    return 1;
}

SFamilyInfo* CUIFamily::Family() const { return m_pMembers ? m_pMembers->GetFamily() : nullptr; }

// A family record can exist with a negative id, which means the player has no family; a non-null
// Family() is therefore not enough.
bool CUIFamily::HasFamily() const {
    const SFamilyInfo* family = Family();
    return family && family->m_nId >= 0;
}

int32_t CUIFamily::OwnId() const {
    const CPlayerData* player = m_pMembers ? m_pMembers->GetPlayer() : nullptr;
    return player ? int32_t(player->m_Info.m_nId) : -1;
}

// Points into the family's own member table. Use it at once and keep the id rather than the
// pointer, because the entry may be gone after the next update.
const FamilyMember* CUIFamily::Member(int32_t memberId) const {
    const SFamilyInfo* family = Family();
    if (!family)
        return nullptr;
    auto found = family->m_Members.find(memberId);
    return found == family->m_Members.end() ? nullptr : &found->second;
}

const char* CUIFamily::FamilyName() const {
    const SFamilyIconEntry* entry = m_pMembers ? m_pMembers->GetIcon() : nullptr;
    return entry && entry->m_nState == 1 ? entry->m_szName : nullptr;
}

// A scene without a pick state counts as normal, so commands still work there.
bool CUIFamily::CommandModeNormal() const {
    return !m_Scene.pick || m_Scene.pick->m_nMode == CursorPickState::kModeNone;
}

// Null or empty text is dropped, so an empty string shows neither a chat line nor a notice.
void CUIFamily::Message(const char* text) {
    if (!text || !text[0])
        return;
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, kSystemChannel);
    wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0);
}

void CUIFamily::PostLine(const char* text, int channel) {
    if (text && text[0] && g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, channel);
}

void CUIFamily::Send(uint16_t type, RequestRecord& record) { SendRequest(m_Client.get(), type, record); }

// Two 32-bit fields make the 8 bytes. Member commands send 0 and then the member id; answers to an
// invitation send the invitation number and then 0.
void CUIFamily::SendId(uint16_t type, uint32_t first, uint32_t second) {
    RequestRecord r(8);
    r.U32(first);
    r.U32(second);
    Send(type, r);
}

void CUIFamily::RefreshMain() {
    if (m_pMain)
        m_pMain->Refresh();
    // The emblem cache may drop an entry the model no longer holds: the
    // information window keeps none of those.
    FamilyEmblemView* icon = m_pInfo ? m_pInfo->m_pIcon : nullptr;
    // Compares addresses without reading the entry, which may no longer exist.
    if (icon && icon->m_Ref.entry && icon->m_Ref.entry != m_pMembers->GetIcon())
        icon->Clear();
}

void CUIFamily::RefreshRows() {
    if (m_pMain)
        m_pMain->RefreshRows();
}

// Clears first because AddLine appends; without that, reopening a box would add to its old text. A
// null line is skipped.
void CUIFamily::SetBoxLines(wsDialogBase* box, const char* first, const char* second) {
    wsLabel* label = BoxLabel(box);
    if (!label)
        return;
    label->Clear();
    if (first)
        label->AddLine(first);
    if (second)
        label->AddLine(second);
}

void CUIFamily::OpenChatWithMember(int memberId) {
    // While an invite pick is active, clicks belong to the pick, so the chat request is ignored.
    if (!CommandModeNormal())
        return;
    const FamilyMember* member = Member(memberId);
    // A row can outlive its member for a moment when the list and the model are out of step; this
    // is reported, not acted on.
    if (!member) {
        ekReport(kLevelError, "成员界面和数据更新不同步, 成员:%d", memberId);
        return;
    }
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->OpenChatWith(member->m_szName);
}
