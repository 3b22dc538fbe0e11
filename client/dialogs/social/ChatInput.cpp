/*
 * Chat entry from the keyboard to the request bytes: the input bar, its two popups for channels
 * and faces, the send limits and the packing of a message. ChatInputBar::Init makes the window and
 * its controls, then hooks the manager's messages so that Enter brings the focus to the edit. The
 * popups keep a pointer to the bar and use it to reset the button that goes with them when they
 * lose activation. A channel is the same number throughout, whether it selects a key name, a quota
 * kind or a request type.
 */
#include "client/dialogs/social/ChatInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsIconSlotList.h"
#include "include/IWinFont.h"
#include "ui/text/ChatFaceCache.h"

namespace {

// Indexed by channel number. The keys are also parts of image file names, so changing one changes
// which files are loaded.
const char* const kChannelKeys[kChatTalkChannels] = {"cur", "team", "union", "yell", "world", "fight", "trade"};

struct Rect4 {
    int x, y, w, h;
};

// The bar in each of its three layouts: wide screen, narrow in the battle,
// narrow elsewhere.
struct BarLayout {
    int top, width, height;  // top above the screen's bottom
    const char* background;
    bool switchShown;
    Rect4 check, edit;
    int lineHeight, singleLine;
    Rect4 send, emotion;
};

const BarLayout kWide = {27,    309,   30, "UIGame\\UIChat\\chat-opendlg(bg).mgff", true, {27, 4, 44, 19},
                         {82, 0, 168, 30}, 20, 0, {263, 4, 20, 20}, {285, 4, 20, 20}};
const BarLayout kNarrowFight = {93,   150,  93, "UIGame\\UIChat\\chatbg_fight.mgff", false, {55, 15, 53, 21},
                                {8, 41, 131, 43}, 13, 1, {127, 6, 20, 16}, {8, 4, 18, 18}};
const BarLayout kNarrow = {75,    295,   27, "UIGame\\UIChat\\chatbg_mini.mgff", false, {2, 2, 36, 23},
                           {41, 9, 203, 12}, 12, 0, {248, 7, 20, 16}, {272, 4, 18, 18}};

// The rectangle is relative to the window while the control is given the sum with the window's
// origin, so the window has to be at its new place before this is called.
void Place(wsDialogBase* window, wsControl* ctrl, const Rect4& r) {
    if (!ctrl)
        return;
    ctrl->SetTopLeft(window->m_tWndRect.left + r.x, window->m_tWndRect.top + r.y);
    ctrl->SetSize(r.w, r.h);
}

// The quota kind of a channel; -1 for a channel that always passes.
int QuotaKind(int channel) {
    switch (channel) {
    case 0: return ChatSendQuota::kArea;
    case 2: return ChatSendQuota::kFamily;
    case 3: return ChatSendQuota::kYell;
    case 4: return ChatSendQuota::kWorld;
    case 6: return ChatSendQuota::kTrade;
    default: return -1;
    }
}

}  // namespace

const char* ChatChannelKey(int channel) {
    return channel >= 0 && channel < kChatTalkChannels ? kChannelKeys[channel] : nullptr;
}

void ChatInputEdit::SetTipText(const char* text) { m_strWaitingTip = text ? text : ""; }

void ChatInputEdit::OnMouseEnter() {
    wsMultiEdit::OnMouseEnter();
    wsMultiEdit::SetTipText(m_strWaitingTip.c_str());
    m_nHoverMs = 0;
}

void ChatInputEdit::Update(unsigned ms) {
    wsMultiEdit::Update(ms);
    if (!m_bMouseOver || m_strTip.empty())
        return;
    m_nHoverMs += ms;
    // The base class is called by name because this class's own SetTipText would overwrite the
    // waiting text, and the next mouse entry would then have no tip to show.
    if (m_nHoverMs > kTipMs)
        wsMultiEdit::SetTipText("");
}

int ChatInputBar::Init(wsWndMgr* manager, int screenWidth, int screenHeight, IDlgListener* listener) {
    m_pManager = manager;
    m_nScreenWidth = screenWidth;
    m_nScreenHeight = screenHeight;
    // Create reads the members set above. The hook is added only after it succeeds, so a failed
    // bar gets no messages.
    if (!Create())
        return 0;
    m_pWindow->m_pListener = listener;
    m_pManager->AddMessageHook(this);
    return 1;
}

int ChatInputBar::Create() {
    if (!m_pManager)
        return 0;
    m_pWindow = m_pManager->TCreateWindow<wsDialogBase>("ChatInputDlg", 0, 0, m_nScreenHeight - kWide.top, kWidth,
                                                        kHeight);
    if (m_pWindow) {
        m_pWindow->m_nAnchor = kAnchorBottom;
        const ControlRow rows[] = {
            ControlRowOf<wsButton>("SwitchBtn", {0, 0, 25, 27}, kSwitchId, nullptr, 0, &m_pSwitch),
            ControlRowOf<wsCheckBox>("ChannelSelectCheckBox", {27, 4, 44, 19}, kChannelCheckId, nullptr, 0,
                                     &m_pChannelCheck),
            ControlRowOf<ChatInputEdit>("InputPane", {82, 0, 168, 30}, kEditId, nullptr, 0, &m_pEdit),
            ControlRowOf<wsButton>("send", {263, 4, 20, 20}, kSendId, nullptr, 0, &m_pSend),
            ControlRowOf<wsButton>("emotion", {285, 4, 20, 20}, kEmotionId, nullptr, 0, &m_pEmotion),
        };
        if (BuildControls(m_pWindow, rows)) {
            m_nSwitchId = kSwitchId;
            m_nCheckId = kChannelCheckId;
            m_nEditId = kEditId;
            m_pSwitch->SetImages("UIGame\\UIChat\\chat-close(normal).mgff", "UIGame\\UIChat\\chat-close(pass).mgff",
                                 "UIGame\\UIChat\\chat-close(down).mgff", nullptr);
            m_pSwitch->SetTipText(GAME_TEXT("STR_INFO_ONOFF_TIP"));
            m_pChannelCheck->CreateStates(2);
            m_pChannelCheck->SetTipText(GAME_TEXT("STR_CHANNEL_SEL_TIP"));
            m_pEdit->SetMaxLength(kMaxLength);
            m_pEdit->EnableIme(1);
            m_pEdit->SetTipText(GAME_TEXT("STR_CHAT_INPUT_TIP2"));
            m_pSend->SetTipText(GAME_TEXT("STR_CHAT_SEND_TIP"));
            m_pEmotion->SetToggle(1);
            Layout(0);
            return 1;
        }
    }
    // Reached when the window or one of its controls could not be made; Destroy takes back the
    // part that was built.
    Destroy();
    return 0;
}

void ChatInputBar::Destroy() {
    if (m_pManager) {
        if (m_pWindow)
            m_pManager->TDestroyWindow(m_pWindow);
        m_pManager->RemoveMessageHook(this);
    }
    m_pWindow = nullptr;
    m_pEdit = nullptr;
    m_pChannelCheck = nullptr;
    m_pSwitch = m_pSend = m_pEmotion = nullptr;
    m_nSwitchId = m_nCheckId = m_nEditId = -1;
}

void ChatInputBar::Layout(int fightLayout) {
    if (!m_pWindow || !m_pManager)
        return;
    // The width decides first, so fightLayout matters only under 800: a width of 1024 gives kWide
    // in the battle too, while 640 gives kNarrowFight there and kNarrow elsewhere.
    const BarLayout& l = m_nScreenWidth >= 800 ? kWide : fightLayout ? kNarrowFight : kNarrow;
    m_pManager->MoveWindow(m_pWindow, 0, m_nScreenHeight - l.top, l.width, l.height, 0);
    m_pWindow->SetBackImage(l.background);
    if (m_pSwitch) {
        m_pSwitch->Show(l.switchShown ? 1 : 0);
        Place(m_pWindow, m_pSwitch, {0, 0, 25, 27});
    }
    Place(m_pWindow, m_pChannelCheck, l.check);
    Place(m_pWindow, m_pEdit, l.edit);
    if (m_pEdit) {
        m_pEdit->SetLineHeight(l.lineHeight);
        m_pEdit->SetMultiLine(l.singleLine ? 0 : 1);
    }
    Place(m_pWindow, m_pSend, l.send);
    Place(m_pWindow, m_pEmotion, l.emotion);
    SetChannelImages(m_nChannel, IsLarge(fightLayout));
    if (m_pSend)
        m_pSend->SetImages("UIGame\\UIChat\\按钮发送(normal).mgff", "UIGame\\UIChat\\按钮发送(pass).mgff",
                           "UIGame\\UIChat\\按钮发送(down).mgff", "UIGame\\UIChat\\按钮发送(distable).mgff");
    if (m_pEmotion)
        m_pEmotion->SetImages("UIGame\\UIChat\\按钮表情(normal).mgff", "UIGame\\UIChat\\按钮表情(pass).mgff",
                              "UIGame\\UIChat\\按钮表情(down).mgff", "UIGame\\UIChat\\按钮表情(distable).mgff");
}

// Leaves m_nChannel as it is and does nothing for a number without a key. Channel 3 loads
// channel-yell(normal).mgff for state 0 and channel-yell(down).mgff for state 1, from the
// ChatChannelMini folder when large is 0.
void ChatInputBar::SetChannelImages(int channel, int large) {
    const char* key = ChatChannelKey(channel);
    if (!key || !m_pChannelCheck)
        return;
    const std::string stem = std::string(large ? "UIGame\\UIChat\\聊天频道按钮\\channel-"
                                               : "UIGame\\UIChat\\ChatChannelMini\\channel-") +
                             key;
    m_pChannelCheck->SetStateImages(0, (stem + "(normal).mgff").c_str(), nullptr);
    m_pChannelCheck->SetStateImages(1, (stem + "(down).mgff").c_str(), nullptr);
    m_pChannelCheck->SetState(0);
}

int ChatInputBar::OnMessage(wsHwnd, uint32_t message, uintptr_t wParam, intptr_t) {
    // 13 is the carriage return that Enter sends. Past this test the answer is 1 even when nothing
    // is done, as with the console open or the bar hidden.
    if (message != kCharMessage || wParam != 13)
        return 0;
    if (m_pConsoleOpen && m_pConsoleOpen())
        return 1;
    if (!m_pWindow || !m_pManager || !m_pWindow->IsVisible())
        return 1;
    if (m_pManager->GetActiveWindow() != m_pWindow)
        m_pManager->ShowWindow(m_pWindow, 1);
    m_pWindow->SetFocusCtrl(m_pEdit);
    return 1;
}

int ChatChannelSelectDlg::Build(ChatInputBar* bar, int screenHeight, int screenWidth) {
    m_pBar = bar;
    m_nScreenHeight = screenHeight;
    m_nScreenWidth = screenWidth;
    for (int c = 0; c < kChatTalkChannels; ++c) {
        // The id carries the channel, kFirstButtonId + c, and the rows are 15 apart: channel 0 is
        // at y 9, channel 6 at y 99.
        auto* button = TCreateControl<wsButton>(kChannelKeys[c], 5, 9 + 15 * c, 38, 13, kFirstButtonId + c);
        if (!button)
            return 0;
        const std::string stem = std::string("UIGame\\UIChat\\频道按钮\\channelbtn-") + kChannelKeys[c];
        // Channels 4 and 5 take the (pass) file where the others take (select); the one picture
        // serves both the hovered and the pressed button.
        const std::string over = stem + (c == 4 || c == 5 ? "(pass).mgff" : "(select).mgff");
        button->SetImages((stem + "(normal).mgff").c_str(), over.c_str(), over.c_str(),
                          (stem + "(distable).mgff").c_str());
    }
    return 1;
}

void ChatChannelSelectDlg::OnActivate(int active) {
    if (active || !m_pManager)
        return;
    // The picker closes when it loses activation, and the check box goes back to state 0 so that
    // it does not keep showing the picker as open.
    m_pManager->ShowWindow(this, 0);
    if (m_pBar && m_pBar->m_pChannelCheck)
        m_pBar->m_pChannelCheck->SetState(0);
}

int ChatSelectFaceDlg::Build(ChatInputBar* bar) {
    m_pBar = bar;
    wsButton* up = nullptr;
    wsButton* down = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("ChatFacePageupButton", {261, 133, 19, 14}, kPageUpId, nullptr, 0, &up),
        ControlRowOf<wsButton>("ChatFacePagedownButton", {296, 133, 19, 14}, kPageDownId, nullptr, 0, &down),
        ControlRowOf<wsIconSlotList>("ChatSelectFaceCtrl", {7, 8, 309, 122}, kListId, nullptr, 0, &m_pList),
    };
    if (!BuildControls(this, rows))
        return 0;
    up->SetImages("UIGame\\UIChat\\up-pagenormal.mgff", "UIGame\\UIChat\\up-page(pAss).mgff",
                  "UIGame\\UIChat\\up-page(down).mgff", nullptr);
    up->SetTipText(GAME_TEXT("STR_PREV"));
    down->SetImages("UIGame\\UIChat\\down-page(normal).mgff", "UIGame\\UIChat\\down-page(pass).mgff",
                    "UIGame\\UIChat\\down-page(down).mgff", nullptr);
    down->SetTipText(GAME_TEXT("STR_NEXT"));
    if (!m_pList->CreateGrid(kCells, 10, 4))
        return 0;
    m_pList->SetCellSize(30, 30, 1, 1);
    m_pList->EnableFrames(0);
    m_pList->AddItems(kCells);
    ShowPage(0);
    return 1;
}

void ChatSelectFaceDlg::Draw(ekPixelBuffer* surface) {
    wsDialogBase::Draw(surface);
    if (!m_pFont || !surface)
        return;
    char page[16];
    std::snprintf(page, sizeof page, "%d", m_nPage + 1);
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetTextColor(kPageColour);
    // The number stands between the two page buttons, which end at x 280 and begin at x 296.
    m_pFont->DrawText(m_tWndRect.left + 281, m_tWndRect.top + 135, page, 0);
    m_pFont->ReleaseTarget();
}

int ChatSelectFaceDlg::PageCount() const {
    const int faces = ChatFaceCache::GetFaceCount();
    // Rounds up, so one face past a full page adds a page. No faces still count as one page, which
    // keeps ShowPage's upper limit, PageCount() - 1, from falling below 0.
    return faces > 0 ? (faces + kCells - 1) / kCells : 1;
}

void ChatSelectFaceDlg::ShowPage(int page) {
    m_nPage = std::max(0, std::min(page, PageCount() - 1));
    if (!m_pList)
        return;
    for (int i = 0; i < kCells; ++i) {
        // Faces are numbered across the pages, and the number is also the file name, as in
        // ChatBubbleSet::LoadFaces: face 7 is 007.mgff. Cells past the last face are cleared, or
        // they would keep the pictures of the page shown before.
        const int face = m_nPage * kCells + i;
        if (face < ChatFaceCache::GetFaceCount()) {
            char path[64];
            std::snprintf(path, sizeof path, "UIGame\\UIChat\\ChatFace\\%03d.mgff", face);
            m_pList->SetItem(i, path, path, path, path, 0, nullptr);
        } else {
            m_pList->ClearItem(i);
        }
    }
}

void ChatSelectFaceDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (ctrlId == kPageUpId && m_nPage > 0) {
        ShowPage(m_nPage - 1);
    } else if (ctrlId == kPageDownId && m_nPage < PageCount() - 1) {
        ShowPage(m_nPage + 1);
    } else if (ctrlId == kListId && m_pList) {
        const int cell = *m_pList->GetCurrentCell();
        const int face = m_nPage * kCells + cell;
        if (code == wsIconSlotList::kNotifyHover && face < ChatFaceCache::GetFaceCount()) {
            const char* name = ChatFaceCache::GetFaceName(face);
            m_pList->SetTipText(name ? name : "");
        } else if (code == kNotifyClick && cell >= 0 && cell < kCells && face < ChatFaceCache::GetFaceCount()) {
            m_nPicked = face;
            if (m_pManager)
                m_pManager->ShowWindow(this, 0);
        }
    }
}

void ChatSelectFaceDlg::OnActivate(int active) {
    if (active || !m_pManager)
        return;
    m_pManager->ShowWindow(this, 0);
    // The emotion button was made a toggle in ChatInputBar::Create and would stay pressed after
    // its dialog had gone.
    if (m_pBar && m_pBar->m_pEmotion)
        m_pBar->m_pEmotion->SetChecked(0);
}

// Limits how often a channel may be used. A call for whatever channel moves all timers on, refills
// the kinds whose period has passed and then takes one from the channel's own quota; 0 means the
// message has to wait. A refill sets the quota and does not add to it, so unused messages do not
// pile up. With a full area quota of 3, the fourth area message before the next refill gets 0.
int ChatSendQuota::Check(int channel, uint32_t now) {
    // Unsigned, so a clock that wraps still gives the right span: 5 - 0xFFFFFFFB is 10.
    const uint32_t elapsed = now - lastCheck;
    lastCheck = now;
    for (uint32_t& t : timer) t += elapsed;
    static const struct {
        int kind;
        uint32_t period;
        int refill;
    } kRefills[] = {{kFamily, 6000, 3}, {kArea, 6000, 3}, {kTrade, 10000, 1}, {kYell, 30000, 5}, {kWorld, 30000, 1}};
    for (const auto& r : kRefills)
        if (timer[r.kind] > r.period) {
            quota[r.kind] = r.refill;
            timer[r.kind] = 0;
        }
    const int kind = QuotaKind(channel);
    if (kind < 0)
        return 1;
    if (quota[kind] == 0)
        return 0;
    --quota[kind];
    return 1;
}

bool BuildChatRequest(const char* text, int channel, bool watching, int watchedBattle, ChatRequest* out) {
    if (!out || channel < 0 || channel >= kChatTalkChannels)
        return false;
    // The cap is on the length with its closing zero, so a text of 2000 characters counts as 1024
    // on channels 0 to 2 and as 256 on the others.
    const size_t cap = channel <= 2 ? 1024 : 256;
    const size_t length = std::min(std::strlen(text ? text : "") + 1, cap);
    // 12 is the longest of the three headers, 4 + 4 + 2 + 2 bytes for channels 0, 1 and 5; channel
    // 2 needs 6 and the rest 2. The resize at the end cuts the buffer to the size Finish reports.
    out->bytes.assign(12 + length, 0);
    PacketWriter w(out->bytes.data(), out->bytes.size());
    switch (channel) {
    case 0:
    case 1:
    case 5:
        out->type = channel == 0 ? 36 : channel == 1 ? 37 : watching ? 42 : 41;
        w.U32(0);
        w.U32(0);
        w.U16(uint16_t(length));
        w.U16(channel == 5 && watching ? uint16_t(watchedBattle) : 0);
        break;
    case 2:
        out->type = 312;
        w.U32(0);
        w.U16(uint16_t(length));
        break;
    default:
        out->type = channel == 3 ? 38 : channel == 4 ? 39 : 40;
        w.U16(uint16_t(length));
        break;
    }
    w.Text(text, length);
    out->bytes.resize(size_t(w.Finish()));
    return !out->bytes.empty();
}

void ChatInputEdit::AddPictureKey(ekPictureKey& key) {
    // An object that KeyedAs does not accept is marked unknown and adds nothing more. The waiting
    // tip and the hover time are not put into the key here.
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddMultiEditKey(key);
}
