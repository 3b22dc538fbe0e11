/*
 * Keeps the ids of the spectators and shows them through three windows that take turns: one with
 * names, one with only the count, and a small collapsed one. WatcherLists holds the ids and the
 * window pointers, while the windows point back to it and hand it their clicks. A click that
 * changes the form goes through Switch(), which hides the current window and shows the next.
 * Init() has to succeed before there is a current window, and Destroy() clears all window pointers
 * again. On a resize each window places itself by WatcherLayout::ForHeight().
 */
#include "client/battle/ui/WatcherLists.h"

#include "base/ekFormat.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/shell/text/GameString.h"
#include "include/IWinFont.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Keeps to the right edge and the vertical centre.
constexpr int kAnchor = kAnchorRight | kAnchorBottom | kAnchorHalfHeight;
constexpr int kFullHeight = 365;
constexpr uint16_t kNameColour = 0xFFE0;

// The macro is joined to the literal after it at compile time, so each constant is one complete
// path or stem.
#define WATCHER_UI "UIGame\\UIWatcherList\\观战界面-"
const char* const kHideNamesStem = WATCHER_UI "按钮隐藏观战者名单";
const char* const kShowNamesStem = WATCHER_UI "按钮显示观战者名单";
const char* const kCancelStem = WATCHER_UI "按钮退出观战";
const char* const kCollapseStem = WATCHER_UI "按钮收回";
const char* const kRestoreStem = WATCHER_UI "按钮还原";
const char* const kNormalBack = WATCHER_UI "主bg.mgff";
const char* const kNormalShortBack = WATCHER_UI "主bg640.mgff";
const char* const kNoNameBack = WATCHER_UI "主1bg.mgff";
const char* const kSmallBack = WATCHER_UI "主2bg.mgff";
#undef WATCHER_UI

// Moves a control to (x, y) from the dialog's top-left and sizes it.
void PlaceControl(wsDialogBase* dialog, wsControl* ctrl, int x, int y, int w, int h) {
    if (!ctrl)
        return;
    // MoveBy() takes a distance, so the present position is subtracted from the wanted one: with
    // the dialog at 656, x = 15 and the control at 600, it moves by 71.
    ctrl->MoveBy(dialog->m_tWndRect.left + x - ctrl->m_tWndRect.left, dialog->m_tWndRect.top + y - ctrl->m_tWndRect.top);
    ctrl->SetSize(w, h);
}

// Moves the window with its controls to (x, y) and sizes it.
void PlaceWindow(wsDialogBase* dialog, int x, int y, int w, int h) {
    dialog->MoveBy(x - dialog->m_tWndRect.left, y - dialog->m_tWndRect.top);
    dialog->SetSize(w, h);
}

// The spectator count at (74, 12) in white.
void DrawCount(wsDialogBase* dialog, const WatcherData* data, ekPixelBuffer* surface) {
    // Without a font or data nothing is drawn, and the font's target is never set.
    if (!dialog->m_pFont || !data)
        return;
    IWinFont* font = dialog->m_pFont;
    font->SetTarget(surface);
    font->SetTransparent(1);
    font->SetFontSize(dialog->m_nTextSize);
    font->SetTextColor(0xFFFF);
    font->DrawText(dialog->m_tWndRect.left + 74, dialog->m_tWndRect.top + 12, ekFormat("%d", data->Count()).c_str(),
                   0);
    font->ReleaseTarget();
}

bool Clicked(int code) { return code == wsButton::kNotifyClick; }

}  // namespace

// The places are matched so that the buttons stay put on the screen when the form changes. At
// height 600 the collapse button is at 656 + 107 = 763 across and 149 + 317 = 466 down in the full
// window, 435 + 31 = 466 down in the count-only one, and the restore button is at 756 + 7 = 763
// and 460 + 6 = 466. Change one of these numbers and the matching ones must follow.
WatcherLayout WatcherLayout::ForHeight(int height) {
    if (height == 600)
        return {656, 149, kFullHeight, 656, 435, 756, 460, 0};
    if (height == 768)
        return {880, 317, kFullHeight, 880, 603, 980, 628, 0};
    // Any height other than 600 and 768 gets the shorter form: the window is 265 high, and the
    // last field, 100, is what the list loses.
    return {494, 127, kFullHeight - 100, 494, 313, 594, 338, 100};
}

// The value is taken off the list's height and off the top of the buttons below it: with 100 the
// list is 175 high and the buttons start at 217 and 239.
int NormalWatcherListDlg::Build(int shorter) {
    const int list = 275 - shorter;
    const ControlRow rows[] = {
        ControlRowOf<ScrollListBox>("WatcherNameList", {15, 35, 96, list}, -1, nullptr, 0, &m_pNameList),
        ControlRowOf<wsScrollBar>("NameListScrollBar", {117, 32, 15, list}, -1, nullptr, 0, &m_pScrollBar),
        ControlRowOf<wsButton>("WatcherNameShowBtn", {6, 317 - shorter, 98, 19}, -1, kHideNamesStem,
                               kLayoutDistableImage, &m_pHideNamesButton),
        ControlRowOf<wsButton>("CancelWatchBtn", {6, 339 - shorter, 98, 19}, -1, kCancelStem, kLayoutDistableImage,
                               &m_pCancelButton),
        ControlRowOf<wsButton>("WatcherDlgHideBtn", {107, 317 - shorter, 31, 41}, -1, kCollapseStem,
                               kLayoutDistableImage, &m_pCollapseButton),
    };
    // The rows fill the member pointers, so the controls may be used only after this has
    // succeeded.
    if (!BuildControls(this, rows))
        return 0;
    SetBackImage(shorter ? kNormalShortBack : kNormalBack);
    m_pNameList->SetTextColor(kNameColour);
    m_pNameList->SetItemHeight(m_pNameList->m_nTextSize);
    m_pNameList->m_bHoverSelect = 1;
    m_pScrollBar->SetTarget(m_pNameList);
    return 1;
}

// Repeats the positions of Build(), so a change there has to be made here too, or the controls
// jump at the first resize. PlaceControl() counts from the window's corner, so the window must
// already be in its new place.
void NormalWatcherListDlg::Lay(int b) {
    PlaceControl(this, m_pNameList, 15, 35, 96, 275 - b);
    PlaceControl(this, m_pScrollBar, 117, 32, 15, 275 - b);
    PlaceControl(this, m_pHideNamesButton, 6, 317 - b, 98, 19);
    PlaceControl(this, m_pCancelButton, 6, 339 - b, 98, 19);
    PlaceControl(this, m_pCollapseButton, 107, 317 - b, 31, 41);
}

void NormalWatcherListDlg::Draw(ekPixelBuffer* surface) {
    wsDialogBase::Draw(surface);
    DrawCount(this, m_pData, surface);
}

void NormalWatcherListDlg::OnCtrlNotify(int code, int, wsControl* ctrl) {
    if (!m_pOwner)
        return;
    // The list is handled before the click test because its double click is a different code. The
    // second condition keeps a null control from matching a list that was not made.
    if (ctrl == m_pNameList && m_pNameList) {
        // The selection may be no valid line; OpenChat() checks the range itself.
        if (code == wsListBox::kNotifyDoubleClick)
            m_pOwner->OpenChat(m_pNameList->GetCurSel());
        return;
    }
    if (!Clicked(code))
        return;
    if (ctrl == m_pHideNamesButton)
        m_pOwner->HideNames();
    else if (ctrl == m_pCollapseButton)
        m_pOwner->Collapse();
    else if (ctrl == m_pCancelButton)
        m_pOwner->LeaveWatch();
}

void NormalWatcherListDlg::OnDesktopResize(int, int height) {
    const WatcherLayout l = WatcherLayout::ForHeight(height);
    PlaceWindow(this, l.normalX, l.normalY, WatcherLists::kWidth, l.normalH);
    // The picture has to change with the height, since the window may pass from the full to the
    // shorter form or back.
    SetBackImage(l.shorter ? kNormalShortBack : kNormalBack);
    Lay(l.shorter);
}

int NoNameWatcherListDlg::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("WatcherNameShowBtn", {6, 31, 98, 19}, -1, kShowNamesStem, kLayoutDistableImage,
                               &m_pShowNamesButton),
        ControlRowOf<wsButton>("CancelWatchBtn", {6, 53, 98, 19}, -1, kCancelStem, kLayoutDistableImage,
                               &m_pCancelButton),
        ControlRowOf<wsButton>("WatcherDlgHideBtn", {107, 31, 31, 41}, -1, kCollapseStem, kLayoutDistableImage,
                               &m_pCollapseButton),
    };
    if (!BuildControls(this, rows))
        return 0;
    SetBackImage(kNoNameBack);
    return 1;
}

void NoNameWatcherListDlg::Draw(ekPixelBuffer* surface) {
    wsDialogBase::Draw(surface);
    DrawCount(this, m_pData, surface);
}

void NoNameWatcherListDlg::OnCtrlNotify(int code, int, wsControl* ctrl) {
    if (!m_pOwner || !Clicked(code))
        return;
    if (ctrl == m_pShowNamesButton)
        m_pOwner->ShowNames();
    else if (ctrl == m_pCollapseButton)
        m_pOwner->Collapse();
    else if (ctrl == m_pCancelButton)
        m_pOwner->LeaveWatch();
}

void NoNameWatcherListDlg::OnDesktopResize(int, int height) {
    const WatcherLayout l = WatcherLayout::ForHeight(height);
    // With no list inside, this window has one fixed size, and only its place depends on the
    // screen height.
    PlaceWindow(this, l.noNameX, l.noNameY, WatcherLists::kWidth, WatcherLists::kNoNameHeight);
    PlaceControl(this, m_pShowNamesButton, 6, 31, 98, 19);
    PlaceControl(this, m_pCancelButton, 6, 53, 98, 19);
    PlaceControl(this, m_pCollapseButton, 107, 31, 31, 41);
}

int SmallWatcherListDlg::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("WatcherDlgHideBtn", {7, 6, 31, 41}, -1, kRestoreStem, kLayoutDistableImage,
                               &m_pRestoreButton),
    };
    if (!BuildControls(this, rows))
        return 0;
    SetBackImage(kSmallBack);
    return 1;
}

void SmallWatcherListDlg::OnCtrlNotify(int code, int, wsControl* ctrl) {
    if (m_pOwner && Clicked(code) && ctrl == m_pRestoreButton)
        m_pOwner->Restore();
}

void SmallWatcherListDlg::OnDesktopResize(int, int height) {
    const WatcherLayout l = WatcherLayout::ForHeight(height);
    PlaceWindow(this, l.smallX, l.smallY, WatcherLists::kSmallWidth, WatcherLists::kSmallHeight);
    PlaceControl(this, m_pRestoreButton, 7, 6, 31, 41);
}

// Starts with an empty id list and gives 0 without a manager. If a window or its controls cannot
// be made, all that was made is destroyed again, so the caller has either the three windows or
// none.
int WatcherLists::Init(wsWndMgr* manager, int screenWidth, int screenHeight, IWatcherHost* host) {
    m_pWndMgr = manager;
    m_pHost = host;
    m_Data.m_Ids.clear();
    m_pCurrent = nullptr;
    if (!manager)
        return 0;
    // The shorter form goes with the place of the other heights (640 x 480
    // among the screen sizes), as a resize chooses it.
    const WatcherLayout l = WatcherLayout::ForHeight(screenHeight);
    const int w = screenWidth, h = screenHeight;
    const WindowRow normal{"NormalWatcherList", At(l.normalX), At(l.normalY), kWidth, l.normalH, 0, kAnchor, nullptr,
                           {}};
    const WindowRow noName{"NoNameWatcherList", At(l.noNameX), At(l.noNameY), kWidth, kNoNameHeight, 0, kAnchor,
                           nullptr, {}};
    const WindowRow small{"SmallWatcherList", At(l.smallX), At(l.smallY), kSmallWidth, kSmallHeight, 0, kAnchor,
                          nullptr, {}};
    m_pNormal = MakeWindow<NormalWatcherListDlg>(manager, normal, w, h);
    // Each window is made only when the one before it was, so testing the last pointer covers all
    // three.
    m_pNoName = m_pNormal ? MakeWindow<NoNameWatcherListDlg>(manager, noName, w, h) : nullptr;
    m_pSmall = m_pNoName ? MakeWindow<SmallWatcherListDlg>(manager, small, w, h) : nullptr;
    if (!m_pSmall) {
        Destroy();
        return 0;
    }
    m_pNormal->m_pOwner = m_pNoName->m_pOwner = m_pSmall->m_pOwner = this;
    m_pNormal->m_pData = m_pNoName->m_pData = &m_Data;
    if (!m_pNormal->Build(l.shorter) || !m_pNoName->Build() || !m_pSmall->Build()) {
        Destroy();
        return 0;
    }
    // Only the other two are hidden here; the full window becomes the current one, and
    // ShowCurrent() brings it up.
    ShowDialogWindow(m_pNoName, 0);
    ShowDialogWindow(m_pSmall, 0);
    m_pCurrent = m_pNormal;
    return 1;
}

// Also used for a half-finished Init(), so some pointers may be null. The members are cleared
// before the first window goes, so nothing called meanwhile finds a window that is being
// destroyed. The ids are left alone; Init() empties them.
void WatcherLists::Destroy() {
    wsDialogBase* windows[] = {m_pNormal, m_pNoName, m_pSmall};
    m_pNormal = nullptr;
    m_pNoName = nullptr;
    m_pSmall = nullptr;
    m_pCurrent = nullptr;
    for (wsDialogBase*& w : windows)
        DestroyHeldWindow(m_pWndMgr, w);
}

// A missing host, an unknown id and an empty name all give the same substitute text.
const char* WatcherLists::NameOf(uint32_t id) const {
    const char* name = m_pHost ? m_pHost->FindPlayerName(id) : nullptr;
    return name && *name ? name : GAME_TEXT("STR_FAR_PLAYER");
}

// Only appends what is missing: with 3 lines and 5 ids, the names of ids 3 and 4 are added. Ids
// beyond the list's maximum stay in the data and are still counted, but have no line until one
// becomes free.
void WatcherLists::FillLines() {
    ScrollListBox* list = m_pNormal ? m_pNormal->m_pNameList : nullptr;
    if (!list)
        return;
    // Line i is always the name of id i: an empty text would be refused and
    // shift every later name, so it becomes a blank line.
    while (list->GetCount() < m_Data.Count() && list->GetCount() < ScrollListBox::kMaxItems) {
        const char* name = NameOf(m_Data.m_Ids[size_t(list->GetCount())]);
        list->InsertItem(*name ? name : " ", ScrollListBox::kAppend);
    }
}

// Duplicates are not filtered: an id added twice has two entries, and RemoveWatcher() takes out
// the first.
void WatcherLists::AddWatcher(uint32_t id) {
    m_Data.m_Ids.push_back(id);
    FillLines();
}

void WatcherLists::RemoveWatcher(uint32_t id) {
    std::vector<uint32_t>& ids = m_Data.m_Ids;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != id)
            continue;
        // The line and the id at the same index must go together, or later names would belong to
        // the wrong spectators.
        if (m_pNormal && m_pNormal->m_pNameList)
            m_pNormal->m_pNameList->DeleteItem(int(i));
        ids.erase(ids.begin() + long(i));
        // When the list was full, the deletion frees one line, and the first id that had none gets
        // it.
        FillLines();
        break;
    }
    // The last one leaving hides the window, but m_pCurrent is kept, so ShowCurrent() brings back
    // the same form.
    if (ids.empty())
        ShowDialogWindow(m_pCurrent, 0);
}

// A name is looked up only when its line is added, so names that became known later appear only
// after the list is emptied and filled again.
void WatcherLists::RefreshNames() {
    if (!m_pNormal || !m_pNormal->m_pNameList)
        return;
    m_pNormal->m_pNameList->ResetContent();
    FillLines();
}

void WatcherLists::ShowCurrent() { ShowDialogWindow(m_pCurrent, 1); }

// Disable() takes the opposite sense, hence the swap. The collapsed window has no cancel button,
// and windows not made are skipped.
void WatcherLists::EnableCancelButtons(int enable) {
    for (wsButton* b : {m_pNormal ? m_pNormal->m_pCancelButton : nullptr,
                        m_pNoName ? m_pNoName->m_pCancelButton : nullptr})
        if (b)
            b->Disable(enable ? 0 : 1);
}

void WatcherLists::Switch(wsDialogBase* to) {
    ShowDialogWindow(m_pCurrent, 0);
    m_pCurrent = to;
    ShowDialogWindow(to, 1);
}

// The null test matters when there are no windows: both pointers are null then and would compare
// equal.
void WatcherLists::HideNames() {
    if (m_pCurrent && m_pCurrent == m_pNormal)
        Switch(m_pNoName);
}

void WatcherLists::ShowNames() {
    if (m_pCurrent && m_pCurrent == m_pNoName)
        Switch(m_pNormal);
}

void WatcherLists::Collapse() {
    if (m_pCurrent != m_pSmall)
        Switch(m_pSmall);
}

// Leads to the window with names even when the count-only one was collapsed, because the earlier
// form is not remembered.
void WatcherLists::Restore() {
    if (m_pCurrent && m_pCurrent == m_pSmall)
        Switch(m_pNormal);
}

// The index has to fit both the lines and the ids. The host is asked directly instead of through
// NameOf(), so the substitute text is never used as the name of a chat partner.
void WatcherLists::OpenChat(int index) {
    const ScrollListBox* list = m_pNormal ? m_pNormal->m_pNameList : nullptr;
    if (!m_pHost || !list || index < 0 || index >= list->GetCount() || index >= m_Data.Count())
        return;
    const char* name = m_pHost->FindPlayerName(m_Data.m_Ids[size_t(index)]);
    if (name && *name)
        m_pHost->OpenChatWith(name);
}

// Only passes the wish on to the host; the windows and ids stay as they are here.
void WatcherLists::LeaveWatch() {
    if (m_pHost)
        m_pHost->LeaveWatch();
}
