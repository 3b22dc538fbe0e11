/*
 * Runs the chat output window, the system-information window above it and the channel filter
 * window. A step table drives the geometry: Zoom picks a step, MoveToStep moves both output
 * windows, and SetSize lays out the controls inside the chat window. Init creates the controls,
 * gives each tab its channel and a full set of flags, and then loads the saved flags. The filter
 * window holds no flags itself: it shows those of a tab and writes clicks straight into the chat
 * window's current tab, and SaveFilters puts them in the file.
 */
#include "client/dialogs/social/CChatDlg.h"

#include <cstdlib>
#include <cstring>

#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/text/GameString.h"
#include "platform/IniFile.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsKeyState.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The columns depend on each other and must be changed together. In each row top is height + 27,
// so the window's bottom stays 27 pixels above the screen's; sysTop is top + 66, which puts the
// system window directly on the chat window; output is height - 40, scroll is height - 8, and
// tabTop is height - 17, the height of the tab strip.
const CChatDlg::Step kStepTable[CChatDlg::kSteps] = {
    {175, 148, 241, 108, 140, 131, "UIGame\\UIChat\\聊天-信息窗口bg(z最小).mgff"},
    {229, 202, 295, 162, 194, 185, "UIGame\\UIChat\\聊天-信息窗口bg(小).mgff"},
    {317, 290, 383, 250, 282, 273, "UIGame\\UIChat\\聊天-信息窗口bg(中).mgff"},
    {384, 357, 450, 317, 349, 340, "UIGame\\UIChat\\聊天-信息窗口bg(大).mgff"},
};

// These words are parts of the tab picture file names, not captions, so they have to match the
// files.
const char* const kTabWords[kChatTabs] = {"全部", "当前", "队伍", "家族", "喊叫", "世界", "战斗", "交易", "系统"};

// The text keys count from 1 while channels count from 0, so channel 2 reads STR_CHANNEL_NAME3.
// Channel 9 and any number out of range get the tenth name.
const char* ChannelName(int c) {
    switch (c) {
    case 0: return GAME_TEXT("STR_CHANNEL_NAME1");
    case 1: return GAME_TEXT("STR_CHANNEL_NAME2");
    case 2: return GAME_TEXT("STR_CHANNEL_NAME3");
    case 3: return GAME_TEXT("STR_CHANNEL_NAME4");
    case 4: return GAME_TEXT("STR_CHANNEL_NAME5");
    case 5: return GAME_TEXT("STR_CHANNEL_NAME6");
    case 6: return GAME_TEXT("STR_CHANNEL_NAME7");
    case 7: return GAME_TEXT("STR_CHANNEL_NAME8");
    case 8: return GAME_TEXT("STR_CHANNEL_NAME9");
    default: return GAME_TEXT("STR_CHANNEL_NAME10");
    }
}

const char* TabTip(int t) {
    switch (t) {
    case 0: return GAME_TEXT("STR_CHANNEL_TIP0");
    case 1: return GAME_TEXT("STR_CHANNEL_TIP1");
    case 2: return GAME_TEXT("STR_CHANNEL_TIP2");
    case 3: return GAME_TEXT("STR_CHANNEL_TIP3");
    case 4: return GAME_TEXT("STR_CHANNEL_TIP4");
    case 5: return GAME_TEXT("STR_CHANNEL_TIP5");
    case 6: return GAME_TEXT("STR_CHANNEL_TIP6");
    case 7: return GAME_TEXT("STR_CHANNEL_TIP7");
    default: return GAME_TEXT("STR_CHANNEL_TIP8");
    }
}

const uint32_t kChannelColours[kChatChannels] = {0xFFFFFF, 0x00FF0C, 0x29FFAC, 0xBFC5FF, 0xFFFD40,
                                                 0xC1FFFE, 0x29EDFF, 0xFFF000, 0x00FFFF, 0};

// A flag as the file holds it: a number (any non-zero one shows), or
// anything else, which hides.
int FlagOf(const std::string& value) {
    const char* text = value.c_str();
    char* end = nullptr;
    // strtol stops at the first character that is no digit, so "12abc" counts as 12 and shows. If
    // it read nothing, as with "abc" or an empty value, end still equals text.
    const long n = std::strtol(text, &end, 10);
    if (end == text)
        return ChatTabFilter::kHidden;
    // Unset flags are saved as -1, so they must come back as unset and not as just another
    // non-zero number.
    if (n == -1)
        return ChatTabFilter::kUnset;
    return n ? ChatTabFilter::kShown : ChatTabFilter::kHidden;
}

// Tab 1 and channel 2 give "channel12". There is no separator, so keys stay distinct only while
// tab numbers have one digit: tab 11 with channel 0 and tab 1 with channel 10 would both be
// "channel110".
std::string FilterKey(int tab, int channel) { return "channel" + std::to_string(tab) + std::to_string(channel); }

}  // namespace

const CChatDlg::Step& CChatDlg::StepOf(int step) { return kStepTable[step < 0 ? 0 : step >= kSteps ? kSteps - 1 : step]; }

int CChatDlg::Init(int screenHeight, int screenWidth) {
    m_nScreenWidth = screenWidth;
    m_nScreenHeight = screenHeight;
    // The output and the scroll bar are built first because SetSize refuses to work without them.
    // The other controls are still null at that point, and Place skips them.
    const ControlRow outputs[] = {
        ControlRowOf<wsChatOutput>("ChatOutputEdit", {26, 5, 277, 108}, kOutputId, nullptr, 0, &m_pOutput),
        ControlRowOf<wsScrollBar>("ChatVScroll", {4, 4, 15, 140}, kScrollId, nullptr, 0, &m_pScroll),
    };
    if (!BuildControls(this, outputs))
        return 0;
    m_pScroll->SetTarget(m_pOutput);
    m_pOutput->SetMaxEntries(kEntryLimit);
    m_pOutput->SetFontEffects(0, 1, 0, 1);
    m_pOutput->SetTipText(GAME_TEXT("STR_CHAT_INPUT_TIP"));
    if (!SetSize(0)) {
        ekReport(kLevelError, "CChatDlg::Init(): 'LoadInterface' is failed!");
        return 0;
    }
    // These positions repeat what SetSize works out for step 0, for example 5 + 108 + 4 = 117 for
    // the small buttons, because SetSize has already run and does not run again here. A change to
    // step 0 has to be made here too.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("outchat", {228, 117, 14, 14}, kOutChatId, nullptr, 0, &m_pOutChat),
        ControlRowOf<wsCheckBox>("ChatChannelConfigCheck", {294, 117, 14, 14}, kConfigCheckId, nullptr, 0,
                                 &m_pConfigCheck),
        ControlRowOf<wsCheckBox>("ChatScreenLockCheck", {278, 117, 14, 14}, kLockId, nullptr, 0, &m_pLockCheck),
        ControlRowOf<wsButton>("ChatZoominButton", {244, 117, 14, 14}, kZoomInId, "UIGame\\UIChat\\chat-add",
                               kLayoutDistableImage, &m_pZoomIn),
        ControlRowOf<wsButton>("ChatZoomoutButton", {260, 119, 14, 14}, kZoomOutId, "UIGame\\UIChat\\chat-dec",
                               kLayoutDistableImage, &m_pZoomOut),
        ControlRowOf<wsTabCtrl>("ChannelTab", {28, 131, 280, 17}, -1, nullptr, 0, &m_pTab),
    };
    if (!BuildControls(this, rows))
        return 0;
    m_pOutChat->SetImages("UIGame\\UIChat\\icon返回(normal).mgff", "UIGame\\UIChat\\icon返回(pass).mgff",
                          "UIGame\\UIChat\\icon返回(down).mgff", "UIGame\\UIChat\\icon返回(normal).mgff");
    m_pOutChat->SetTipText(GAME_TEXT("STR_CHAT_OUT"));
    m_pConfigCheck->CreateStates(2);
    m_pConfigCheck->SetStateImages(0, "UIGame\\UIChat\\chat-channelselect(normal).mgff", nullptr);
    m_pConfigCheck->SetStateImages(1, "UIGame\\UIChat\\chat-channelselect(down).mgff", nullptr);
    m_pConfigCheck->SetTipText(GAME_TEXT("STR_CHAT_FILTER_TIP"));
    m_pLockCheck->CreateStates(2);
    m_pLockCheck->SetStateImages(0, "UIGame\\UIChat\\chat-luck(normal).mgff", nullptr);
    m_pLockCheck->SetStateImages(1, "UIGame\\UIChat\\chat-luck(distable).mgff", nullptr);
    m_pLockCheck->SetTipText(GAME_TEXT("STR_CHAT_LOCK"));
    m_pZoomIn->SetTipText(GAME_TEXT("STR_CHAT_ZOOMOUT"));
    m_pZoomOut->SetTipText(GAME_TEXT("STR_CHAT_ZOOMIN"));
    // The window starts at the lowest step, so there is nothing smaller to go to.
    m_pZoomOut->Disable(1);

    m_pTab->CreateTabs(kChatTabs);
    m_pTab->SetLayout(wsTabCtrl::kLayoutRow, 0);
    m_pTab->LayoutTabs(0, 0, 31, 17);
    for (int t = 0; t < kChatTabs; ++t) {
        const std::string stem = std::string("UIGame\\UIChat\\聊天界面-icon") + kTabWords[t];
        const std::string normal = stem + (t == 6 ? "(BACK).mgff" : "(back).mgff");
        m_pTab->SetTabImages(t, normal.c_str(), (stem + "(front).mgff").c_str(), (stem + "(down).mgff").c_str(),
                             nullptr);
        // Tab 0 stands for all channels and the others are shifted by one: tab 3 stands for
        // channel 2.
        m_Tabs[t].channel = t == 0 ? ChatTabFilter::kAll : t - 1;
        // The flags need their full length before LoadFilters, ShowFor and OnBoxClicked index
        // them.
        m_Tabs[t].flags.assign(kChatChannels, ChatTabFilter::kUnset);
        m_Tabs[t].tip = TabTip(t);
        m_pTab->SetTabTipText(t, m_Tabs[t].tip.c_str());
    }
    for (int c = 0; c < kChatChannels; ++c) {
        SetChannelName(&m_Channels[c], ChannelName(c));
        m_Channels[c].colour = kChannelColours[c];
    }
    m_pTab->SelectTab(0);
    // Comes after the tab loop, which would otherwise set the loaded flags back to unset.
    LoadFilters(FilterFilePath());
    return 1;
}

// Takes a position inside the window and turns it into a screen position from the window's present
// rect, so the window must already be where it belongs.
void CChatDlg::Place(wsControl* ctrl, int x, int y, int w, int h) {
    if (!ctrl)
        return;
    ctrl->SetTopLeft(m_tWndRect.left + x, m_tWndRect.top + y);
    ctrl->SetSize(w, h);
}

int CChatDlg::SetSize(int step) {
    if (!m_pOutput || !m_pScroll)
        return 0;
    const Step& s = StepOf(step);
    // The clamped step is stored, so Zoom always counts from a valid one.
    m_nStep = step < 0 ? 0 : step >= kSteps ? kSteps - 1 : step;
    Place(m_pOutput, 26, 5, 277, s.output);
    Place(m_pScroll, 4, 4, 15, s.scroll);
    Place(m_pTab, 28, s.tabTop, 280, 17);
    // The small buttons sit 4 pixels below the output, which begins at 5; at step 3 that is 5 +
    // 317 + 4 = 326.
    const int below = 5 + s.output + 4;
    Place(m_pOutChat, 228, below, 14, 14);
    Place(m_pConfigCheck, 294, below, 14, 14);
    Place(m_pLockCheck, 278, below, 14, 14);
    Place(m_pZoomIn, 244, below, 14, 14);
    Place(m_pZoomOut, 260, below + 2, 14, 14);
    return 1;
}

// At step 1 on a screen 600 high the chat window goes to y 371 with height 202, and the system
// window to 305, ending at 371 where the chat begins. Without a manager neither window moves, but
// the background and the inner layout still change.
void CChatDlg::MoveToStep(int step, wsDialogBase* sysInfo) {
    const Step& s = StepOf(step);
    if (m_pManager) {
        m_pManager->MoveWindow(this, 0, m_nScreenHeight - s.top, kWidth, s.height, 0);
        if (sysInfo)
            m_pManager->MoveWindow(sysInfo, 0, m_nScreenHeight - s.sysTop, kWidth, kSysInfoHeight, 0);
    }
    SetBackImage(s.background);
    // Runs after the move because Place reckons from the window's rect.
    SetSize(step);
}

int CChatDlg::Zoom(int direction, wsDialogBase* sysInfo) {
    // Any direction that is not positive counts as down, 0 included.
    const int to = m_nStep + (direction > 0 ? 1 : -1);
    if (to < 0 || to >= kSteps)
        return 0;
    MoveToStep(to, sysInfo);
    // MoveToStep leaves the zoom buttons alone, so they are matched to the new step here: the one
    // that would lead past the end is disabled.
    if (m_pZoomIn)
        m_pZoomIn->Disable(to == kSteps - 1);
    if (m_pZoomOut)
        m_pZoomOut->Disable(to == 0);
    return 1;
}

// Over the output the base class is not asked at all: the point counts as a hit only while the
// window is visible and Ctrl is held. Everywhere else the base class decides.
int CChatDlg::HitTest(int x, int y) {
    if (m_pOutput && wsRect::Contains(x, y, &m_pOutput->m_tWndRect))
        return m_bVisible && wsIsCtrlHeld() ? 1 : 0;
    return wsDialogBase::HitTest(x, y);
}

// Every flag is overwritten, and a key that is not found makes its flag unset, so changes not yet
// saved are lost.
void CChatDlg::LoadFilters(const std::string& path) {
    platform::IniFile file;
    file.load(path);
    for (int t = 0; t < kChatTabs; ++t)
        for (int c = 0; c < kChatChannels; ++c) {
            std::string value;
            m_Tabs[t].flags[size_t(c)] =
                file.get(kSection, FilterKey(t, c), &value) ? FlagOf(value) : int(ChatTabFilter::kUnset);
        }
}

bool CChatDlg::SaveFilters(const std::string& path) const {
    platform::IniFile file;
    // Loading first makes the save start from the file's present content instead of an empty one.
    file.load(path);
    for (int t = 0; t < kChatTabs; ++t)
        for (int c = 0; c < kChatChannels; ++c)
            file.set(kSection, FilterKey(t, c), std::to_string(m_Tabs[t].flags[size_t(c)]));
    return file.save(path);
}

std::string CChatDlg::s_strFilterFile;

std::string CChatDlg::FilterFilePath() {
    if (!s_strFilterFile.empty())
        return s_strFilterFile;
    return platform::resolvePath((platform::executableFolder() + "/" + kFileName).c_str());
}

// A missing tab control or a selection out of range falls back to tab 0, so the result can be used
// to index m_Tabs.
int CChatDlg::CurrentTabIndex() const {
    const int t = m_pTab ? m_pTab->GetCurSel() : 0;
    return t < 0 || t >= kChatTabs ? 0 : t;
}

ChatTabFilter& CChatDlg::CurrentTab() { return m_Tabs[CurrentTabIndex()]; }

// Channel 0 is found at tab 1. The tabs of the nine-tab strip stand for channels 0 to 7, so
// channels 8 and 9 give -1.
int CChatDlg::TabOfChannel(int channel) const {
    for (int t = 0; t < kChatTabs; ++t)
        if (m_Tabs[t].channel == channel)
            return t;
    return -1;
}

int SysInfoDlg::Build() {
    const ControlRow rows[] = {
        ControlRowOf<wsChatOutput>("SysInfoOutputEdit", {26, 5, 277, 56}, -1, nullptr, 0, &m_pOutput),
        ControlRowOf<wsScrollBar>("SysInfoVScroll", {4, 4, 15, 61}, kScrollId, nullptr, 0, &m_pScroll),
    };
    if (!BuildControls(this, rows))
        return 0;
    m_pScroll->SetTarget(m_pOutput);
    m_pOutput->SetMaxEntries(kEntryLimit);
    m_pOutput->SetFontEffects(0, 1, 0, 1);
    SetBackImage("UIGame\\UIChat\\SysDlg.mgff");
    return 1;
}

// The order of the tests matters: the scroll bar answers without Ctrl, so it comes before the Ctrl
// test, while the output and the rest of the window come after it.
int SysInfoDlg::HitTest(int x, int y) {
    if (!m_bVisible)
        return 0;
    if (m_pScroll && wsRect::Contains(x, y, &m_pScroll->m_tWndRect))
        return 1;
    if (!wsIsCtrlHeld())
        return 0;
    if (m_pOutput && wsRect::Contains(x, y, &m_pOutput->m_tWndRect))
        return 1;
    return wsDialogBase::HitTest(x, y);
}

int CChatChannelConfig::Init(CChatDlg* chat, int screenHeight, int screenWidth) {
    if (!chat)
        return 0;
    m_pChat = chat;
    m_nScreenHeight = screenHeight;
    m_nScreenWidth = screenWidth;
    // Only the first 8 channels get a box, with ids 431 to 438; the pointers beyond them stay
    // null, and GetCheckBox returns null for those channels. State 0 gets no picture here.
    for (int c = 0; c < kBoxes; ++c) {
        wsCheckBox* box =
            TCreateControl<wsCheckBox>("ChatChannelConfigCtrl", 44, 10 + 19 * c, 15, 12, kFirstBoxId + c);
        if (!box)
            return 0;
        if (!box->CreateStates(3))
            ekReport(kLevelError, "CChatChannelConfig::Init(): 'm_ChannelCheckbox[i]->Init' is failed!");
        box->SetStateImages(1, "UIGame\\UIChat\\钩.mgff", nullptr);
        box->SetStateImages(2, "UIGame\\UIChat\\钩disable.mgff", nullptr);
        m_pChannelCheckbox[c] = box;
    }
    return 1;
}

wsCheckBox* CChatChannelConfig::GetCheckBox(int channel) const {
    return channel >= 0 && channel < kChatChannels ? m_pChannelCheckbox[channel] : nullptr;
}

void CChatChannelConfig::ShowFor(const ChatTabFilter& tab) {
    for (int c = 0; c < kChatChannels; ++c) {
        wsCheckBox* box = m_pChannelCheckbox[c];
        if (!box)
            continue;
        const int flag = tab.flags[size_t(c)];
        // A set flag is passed on as the box state, so the values of kHidden and kShown must stay
        // equal to kBoxEmpty and kBoxTicked.
        box->SetState(flag != ChatTabFilter::kUnset          ? flag
                      : tab.channel == ChatTabFilter::kAll ? int(kBoxTicked)
                                                           : int(kBoxEmpty));
        // The box may still be disabled from an earlier tab whose own channel it was.
        box->Enable(1);
    }
    if (tab.channel != ChatTabFilter::kAll)
        if (wsCheckBox* own = GetCheckBox(tab.channel)) {
            // Only the box changes; the tab's stored flag for its own channel is left as it is.
            own->SetState(kBoxFixed);
            own->Enable(0);
        }
    if (m_pManager)
        m_pManager->ShowWindow(this, 1);
}

int CChatChannelConfig::OnBoxClicked(int ctrlId) {
    // Id 433 gives channel 2. Ids below the first box become negative and get no box from
    // GetCheckBox.
    const int c = ctrlId - kFirstBoxId;
    wsCheckBox* box = GetCheckBox(c);
    if (!box || !m_pChat || c >= kBoxes)
        return 0;
    int state = box->GetState();
    // State 2 is kept for the fixed box that ShowFor sets, so a click that brings a box there is
    // turned into empty and never stored as a flag.
    if (state > kBoxTicked) {
        state = kBoxEmpty;
        box->SetState(state);
    }
    // Changes the flag in memory only, and for the tab selected now, which should be the one
    // ShowFor was last given.
    m_pChat->CurrentTab().flags[size_t(c)] = state;
    return 1;
}

// The window closes itself when it loses activation, and the check box that stands for it goes
// back to state 0 so that it does not stay pressed.
void CChatChannelConfig::OnActivate(int active) {
    if (active || !m_pManager)
        return;
    m_pManager->ShowWindow(this, 0);
    if (m_pChat && m_pChat->m_pConfigCheck)
        m_pChat->m_pConfigCheck->SetState(0);
}
