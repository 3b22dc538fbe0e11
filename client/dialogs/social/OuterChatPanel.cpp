/*
 * Builds and runs the detached chat panel: two text outputs with scroll bars, three buttons and a
 * row of tab buttons. Create makes the window and calls Build; Attach then copies the lock and the
 * tab from the game's chat window, and Layout refits the lower part when the height changes. A
 * click on a tab, the lock or the filter changes the matching control of the game's chat window
 * and then notifies the chat listener in that window's name. Controls may be missing, so the
 * methods check the pointers before use. Release drops the controls and clears the pointers.
 */
#include "client/dialogs/social/OuterChatPanel.h"

#include <cstring>

#include "base/ekRegistry.h"
#include "client/dialogs/common/DialogLayout.h"
#include "engine/core/IEventHandle.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/text/GameString.h"
#include "include/I3DAudio.h"
#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsClipboard.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char* const kFolder = "UIGame\\UIChat\\OuterWnd\\";
// The tabs' picture words, in the order of the chat output's tabs.
const char* const kTabWords[OuterChatPanel::kTabs] = {"全", "普", "队", "家", "喊", "世", "战", "交", "系"};
// Control names for the tab buttons. One index serves kTabWords, kTabNames, TabTip and m_pTab, so
// a change of order has to be made in all of them.
const char* const kTabNames[OuterChatPanel::kTabs] = {"all",   "cur",   "team",  "family", "shout",
                                                      "world", "fight", "trade", "sys"};

const char* TabTip(int i) {
    switch (i) {
    case 0: return GAME_TEXT("STR_COLL_TIP");
    case 1: return GAME_TEXT("STR_CHAT_TIP1");
    case 2: return GAME_TEXT("STR_CHAT_TIP2");
    case 3: return GAME_TEXT("STR_CHAT_TIP3");
    case 4: return GAME_TEXT("STR_CHAT_TIP4");
    case 5: return GAME_TEXT("STR_CHAT_TIP5");
    case 6: return GAME_TEXT("STR_CHAT_TIP6");
    case 7: return GAME_TEXT("STR_CHAT_TIP7");
    default: return GAME_TEXT("STR_CHAT_TIP8");
    }
}

// The four pictures of a button: "<stem>(normal)", "(pass)", "(down)",
// "(distable)".
void SetStemImages(wsButton* button, const std::string& stem) {
    button->SetImages((stem + "(normal).mgff").c_str(), (stem + "(pass).mgff").c_str(),
                      (stem + "(down).mgff").c_str(), (stem + "(distable).mgff").c_str());
}

}  // namespace

OuterChatPanel* OuterChatPanel::Create(ITaskMgr* taskMgr, const ekRect* rect, IDlgListener* chatListener,
                                       wsWndMgr* detached) {
    if (!taskMgr || !chatListener || !detached)
        return nullptr;
    const ekRect r = rect ? *rect : ekRect{0, 0, kWidth, kHeight};
    auto* panel = detached->TCreateWindow<OuterChatPanel>(kWindowName, 0, r.left, r.top, r.right - r.left,
                                                          r.bottom - r.top);
    if (!panel)
        return nullptr;
    // Build and the later handlers need these members. The two published interfaces may be null:
    // Draw then leaves out the filled areas.
    panel->m_pTaskMgr = taskMgr;
    panel->m_pChatListener = chatListener;
    panel->m_p3DAudio = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    panel->m_pGraphicx = ekRef<IGraphicx>(ekGetPublished<IGraphicx>("IGraphicx"));
    panel->Enable(1);
    detached->ShowWindow(panel, 1);
    panel->Build();
    return panel;
}

OuterChatPanel::~OuterChatPanel() = default;

// The lower part is placed from the bottom edge. At height 600 the chat output starts at 179 and
// is 396 high, so it ends at 575, just above the button row at 576. Layout repeats this sum and
// has to change along with it.
int OuterChatPanel::Build() {
    const int a = Height(), w = Width();
    const ControlRow rows[] = {
        ControlRowOf<wsChatOutput>("sys", {7, 11, 174, 124}, kSysId, nullptr, 0, &m_pSys),
        ControlRowOf<wsScrollBar>("sysbar", {w - 24, 4, 24, 142}, -1, nullptr, 0, &m_pSysBar),
        ControlRowOf<wsChatOutput>("chat", {7, 179, 174, a - 204}, kChatId, nullptr, 0, &m_pChat),
        ControlRowOf<wsScrollBar>("chatbar", {w - 24, 174, 24, a - 174}, -1, nullptr, 0, &m_pChatBar),
        ControlRowOf<wsButton>("TogglechatPos", {2, a - kButtonRow, 24, 24}, kReturnId, nullptr, 0, &m_pReturn),
        ControlRowOf<wsButton>("lock", {29, a - kButtonRow, 24, 24}, kLockId, nullptr, 0, &m_pLock),
        ControlRowOf<wsButton>("filter", {56, a - kButtonRow, 24, 24}, kFilterId, nullptr, 0, &m_pFilter),
    };
    // Whatever could not be made stays null; the panel works with the rest.
    BuildControls(this, rows);
    // Both outputs follow new lines from the start; Attach turns this off for the chat output when
    // the game's chat is locked.
    for (wsChatOutput* output : {m_pSys, m_pChat}) {
        if (!output)
            continue;
        output->SetMaxEntries(output == m_pSys ? kSysEntries : kChatEntries);
        output->SetFontEffects(0, 1, 0, 1);
        output->SetAutoScroll(1);
    }
    if (m_pSysBar)
        m_pSysBar->SetTarget(m_pSys);
    if (m_pChatBar)
        m_pChatBar->SetTarget(m_pChat);
    const std::string folder = kFolder;
    if (m_pReturn) {
        SetStemImages(m_pReturn, folder + "按钮返回");
        m_pReturn->SetTipText(GAME_TEXT("STR_RETURN_MAIN"));
    }
    if (m_pLock) {
        SetStemImages(m_pLock, folder + "按钮锁定");
        // The lock is a toggle button because OnCtrlNotify reads the lock from its checked state.
        m_pLock->SetToggle(1);
        m_pLock->SetTipText(GAME_TEXT("STR_LOCK_CHAT"));
    }
    if (m_pFilter) {
        SetStemImages(m_pFilter, folder + "按钮对话");
        m_pFilter->SetTipText(GAME_TEXT("STR_CONFIG_FITILE"));
    }
    // The tabs are 24 wide but only 23 apart, so neighbours share one pixel; the ninth starts at
    // 185 and ends at 209, inside the default width of 215. The id kFirstTabId + i lets
    // OnCtrlNotify get the index back.
    for (int i = 0; i < kTabs; ++i) {
        m_pTab[i] = TCreateControl<wsButton>(kTabNames[i], 1 + 23 * i, 148, 24, 24, kFirstTabId + i);
        if (!m_pTab[i])
            continue;
        SetStemImages(m_pTab[i], folder + "Channel\\频道" + kTabWords[i]);
        m_pTab[i]->SetToggle(1);
        m_pTab[i]->SetTipText(TabTip(i));
    }
    return 1;
}

void OuterChatPanel::Release() {
    m_pGraphicx.reset();
    m_p3DAudio.reset();
    SetBackImage(nullptr);
    // The tip is text borrowed from a control, so it is dropped before the controls are destroyed.
    m_pTip = nullptr;
    DestroyAllCtrl();
    // The pointers would dangle after DestroyAllCtrl. Once they are null, the append calls, Clear
    // and Layout pass over them, and GetMaxEntries returns 0.
    m_pSys = m_pChat = nullptr;
    m_pSysBar = m_pChatBar = nullptr;
    m_pReturn = m_pLock = m_pFilter = nullptr;
    for (wsButton*& tab : m_pTab) tab = nullptr;
}

// The cast is unchecked: whatever is stored in s_pChatOutput has to be a CChatDlg. Null stays
// null, so callers test the result.
CChatDlg* OuterChatPanel::GameChat() { return static_cast<CChatDlg*>(CUIChat::s_pChatOutput); }

void OuterChatPanel::DropGameFocus(wsWndMgr* own) {
    wsControl* focus = g_pFocusCtrl;
    // A control whose parent belongs to the given manager keeps the focus. One without a parent is
    // treated as foreign and loses it.
    if (!focus || (focus->m_pParent && focus->m_pParent->m_pManager == own))
        return;
    // The control is told first, while the global still names it; then the global is cleared.
    focus->SetFocus(0);
    g_pFocusCtrl = nullptr;
}

void OuterChatPanel::Attach(int flag) {
    // The focus is taken from the game window whatever the flag is; the rest needs flag 1, a
    // listener and an existing game chat.
    DropGameFocus(m_pManager);
    CChatDlg* chat = GameChat();
    if (flag != 1 || !m_pChatListener || !chat)
        return;
    const bool locked = chat->m_pLockCheck && chat->m_pLockCheck->GetState() == 1;
    if (m_pLock)
        m_pLock->SetChecked(locked ? 1 : 0);
    // Locked means the output stays where the reader scrolled it, so the lock and auto scroll are
    // opposites here and in OnCtrlNotify.
    if (m_pChat)
        m_pChat->SetAutoScroll(locked ? 0 : 1);
    // The tab's channel, so that the yell tab, which the panel has no
    // button for, checks none.
    SelectFilterTab(chat->CurrentTab().channel);
}

void OuterChatPanel::Layout(int height) {
    const int a = height;
    SetSize(Width(), a);
    const ekRect& r = m_tWndRect;
    // The height is measured from the output's present top: at height 600 and an offset of 179 it
    // becomes 600 - 179 - 25 = 396, as in Build. The system output and the tabs hang from the top
    // edge and need no change.
    if (m_pChat)
        m_pChat->SetSize(m_pChat->Width(), a - (m_pChat->m_tWndRect.top - r.top) - 25);
    if (m_pChatBar)
        m_pChatBar->SetSize(m_pChatBar->Width(), a - (m_pChatBar->m_tWndRect.top - r.top));
    // MoveBy takes a distance, so the present top is subtracted from the wanted one. A second call
    // with the same height moves nothing.
    for (wsButton* b : {m_pReturn, m_pLock, m_pFilter})
        if (b)
            b->MoveBy(0, r.top + a - kButtonRow - b->m_tWndRect.top);
}

void OuterChatPanel::AppendChat(const char* text) {
    if (m_pChat && text)
        m_pChat->AppendItalicLine(text);
}

void OuterChatPanel::AppendSysInfo(const char* text) {
    if (m_pSys && text)
        m_pSys->AppendItalicLine(text);
}

void OuterChatPanel::Clear() {
    if (m_pChat)
        m_pChat->Clear();
    if (m_pSys)
        m_pSys->Clear();
}

int OuterChatPanel::GetMaxEntries() { return m_pChat ? m_pChat->GetMaxEntries() : 0; }

// Channels are one below the tab index: -1 checks tab 0 and 7 checks tab 8. Channel 3 and values
// out of range return early and leave the checked tab as it was.
void OuterChatPanel::SelectFilterTab(int channel) {
    if (channel < -1 || channel > 7 || channel == 3)
        return;
    CheckOnly(channel + 1);
}

// Makes the separate toggle buttons act as one group. An index that matches no tab, such as -1,
// unchecks them all.
void OuterChatPanel::CheckOnly(int tab) {
    for (int i = 0; i < kTabs; ++i)
        if (m_pTab[i])
            m_pTab[i]->SetChecked(i == tab ? 1 : 0);
}

int OuterChatPanel::CheckedTab() const {
    for (int i = 0; i < kTabs; ++i)
        if (m_pTab[i] && m_pTab[i]->GetChecked())
            return i;
    return -1;
}

// The listener gets the game's chat window as the sender, not this panel, so it handles the
// command as one from there. Without that window or a listener nothing is sent.
void OuterChatPanel::PassToChat(wsControl* ctrl, int ctrlId) {
    if (CChatDlg* chat = GameChat(); chat && m_pChatListener)
        m_pChatListener->OnDlgCommand(chat, 1, ctrlId, ctrl);
}

void OuterChatPanel::OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) {
    CChatDlg* chat = GameChat();
    if (ctrlId >= kFirstTabId && ctrlId < kFirstTabId + kTabs) {
        // The clicked tab is set to checked again here, so a second click on the current tab
        // cannot leave the group with none.
        CheckOnly(ctrlId - kFirstTabId);
        if (chat && chat->m_pTab) {
            // The index is passed on unchanged, so the first nine tabs of the game's tab control
            // must have the same order as the buttons. The tab is selected before the listener is
            // called, which can then read the new one.
            chat->m_pTab->SelectTab(ctrlId - kFirstTabId);
            PassToChat(chat->m_pTab, -1);
        }
        return;
    }
    switch (ctrlId) {
    case kReturnId:
        // Posted to both the main and the fight scene; the panel keeps no record of which one is
        // running.
        PostSceneEvent(m_pTaskMgr, kEventMain, kMainAttachChat, 0);
        PostSceneEvent(m_pTaskMgr, kEventFight, kFightAttachChat, 0);
        break;
    case kLockId: {
        const bool locked = m_pLock && m_pLock->GetChecked();
        if (m_pChat)
            m_pChat->SetAutoScroll(locked ? 0 : 1);
        if (chat && chat->m_pLockCheck) {
            // The game's check box is set before the listener hears of it, so a handler that reads
            // the box finds the new state.
            chat->m_pLockCheck->SetState(locked ? 1 : 0);
            PassToChat(chat->m_pLockCheck, CChatDlg::kLockId);
        }
        break;
    }
    case kFilterId:
        if (chat && chat->m_pConfigCheck) {
            // The filter button is no toggle, so the new state comes from the game's check box: 0
            // becomes 1, anything else becomes 0.
            chat->m_pConfigCheck->SetState(chat->m_pConfigCheck->GetState() == 0 ? 1 : 0);
            PassToChat(chat->m_pConfigCheck, CChatDlg::kConfigCheckId);
        }
        break;
    case kSysId:
    case kChatId:
        if (code == CUIChat::kLinkClicked) {
            // The cast holds because both ids belong to the wsChatOutput controls made in Build.
            auto* output = static_cast<wsChatOutput*>(ctrl);
            const std::string link = output ? output->GetClickedLinkText() : std::string();
            if (link.empty())
                break;
            // The link goes to the clipboard even when there is no messenger to open a chat with.
            CopyTextToClipboard(link);
            if (IQQSystem* messenger = GetMessengerInterface())
                messenger->OpenChatWith(link.c_str());
        }
        break;
    default: break;
    }
}

int OuterChatPanel::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // This runs on every event, not just clicks, so merely moving over the panel takes the focus
    // from the game window's control.
    DropGameFocus(m_pManager);
    if (code == kMouseMoved) {
        m_nMouseX = wsEventX(data);
        m_nMouseY = wsEventY(data);
        wsControl* under = ControlFromPoint(m_nMouseX, m_nMouseY);
        const char* tip = under ? under->GetTipText() : nullptr;
        // An empty tip is stored as null, which is what DrawTip tests. The text still belongs to
        // the control and is looked up anew with each mouse move.
        m_pTip = tip && *tip ? tip : nullptr;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void OuterChatPanel::FillAreas(IGraphicx* drawer) const {
    const ekRect& r = m_tWndRect;
    drawer->SetColor(kFrameFill);
    drawer->FillRectInt(r.left, r.top, r.right, r.top + 10);
    drawer->FillRectInt(r.left, r.top + 145, r.right, r.top + 175);
    drawer->FillRectInt(r.left, r.bottom - 25, r.right, r.bottom);
    drawer->FillRectInt(r.right - 26, r.top, r.right, r.bottom);
    // The two text areas span the full width and overlap the right and bottom frame strips filled
    // before them, so the order of the fills decides what shows there.
    drawer->SetColor(kTextFill);
    drawer->FillRectInt(r.left, r.top + 11, r.right, r.top + 145);
    drawer->FillRectInt(r.left, r.top + 175, r.right, r.bottom);
}

void OuterChatPanel::Draw(ekPixelBuffer* surface) {
    if (!IsVisible() || !surface)
        return;
    // The filled areas come first, the controls over them and the tip last, so that nothing covers
    // it. The drawer holds the surface only between SetTarget and ReleaseTarget.
    if (m_pGraphicx) {
        m_pGraphicx->SetTarget(surface);
        FillAreas(m_pGraphicx.get());
        m_pGraphicx->ReleaseTarget();
    }
    wsDialogBase::Draw(surface);
    DrawTip(surface);
}

void OuterChatPanel::DrawTip(ekPixelBuffer* surface) {
    if (!m_pTip || !m_pFont)
        return;
    IWinFont* font = m_pFont;
    font->SetFontSize(kTipFontSize);
    // Counts half a character width per byte, which suits text with two bytes to a full-width
    // character. With a width of 14, 20 bytes make 140 pixels; at mouse x 150 on a surface 215
    // wide that ends at 290, so the text starts at 10 instead.
    const int width = int(std::strlen(m_pTip)) * font->GetCharWidth() / 2;
    int x = m_nMouseX;
    // The window has no tip window of its own, so a long tip turns left.
    if (x + width > surface->width)
        x -= width;
    font->SetTarget(surface);
    font->SetTextColor(kTipColour);
    font->SetBkColor(kTipOutline);
    // The outline is off for this one text only. AddStyle turns it on again afterwards, so later
    // text drawn with this font object has it.
    font->RemoveStyle(kFontStyleOutline);
    font->DrawText(x, m_nMouseY - font->GetCharHeight(), m_pTip, 0);
    font->AddStyle(kFontStyleOutline);
    font->ReleaseTarget();
}
