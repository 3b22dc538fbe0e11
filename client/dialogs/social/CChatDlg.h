// The chat's reading windows: the chat output "ChatDlg" (its output, four
// height steps, the nine tabs with their filters, the lock, detach and
// filter buttons), the system-information window "SysInfoDlg" and the
// channel filter window "ChatChannelConfigDlg". Both output windows let
// clicks through to the world unless Ctrl is held, so the chat never
// blocks walking. Their control events go to the chat controller.
#pragma once
#include <string>

#include "client/dialogs/social/ChatLines.h"
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsChatOutput;
class wsCheckBox;
class wsScrollBar;
class wsTabCtrl;

class CChatDlg : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum {
        kOutputId = 0x100001,
        kScrollId = 410,
        kLockId = 411,
        kZoomInId = 412,
        kZoomOutId = 413,
        kConfigCheckId = 414,
        kOutChatId = 416,
    };
    enum { kWidth = 308, kSteps = 4, kEntryLimit = 200, kSysInfoHeight = 66 };
    static constexpr const char* kFileName = "channel.dat";
    static constexpr const char* kSection = "Channel";

    // Window top above the screen's bottom, height and background of a step.
    struct Step {
        int top, height, sysTop, output, scroll, tabTop;
        const char* background;
    };
    static const Step& StepOf(int step);

    int Init(int screenHeight, int screenWidth);
    // The output, scroll bar and tab strip of a step and the small
    // controls below them; 0 without the output or the scroll bar.
    int SetSize(int step);
    using wsDialogBase::SetSize;
    // Moves this window and the system window to a step, with its
    // background and geometry.
    void MoveToStep(int step, wsDialogBase* sysInfo);
    // One step up (+1) or down (-1) with the zoom buttons' states; 0 at
    // the end of the steps.
    int Zoom(int direction, wsDialogBase* sysInfo);
    int HitTest(int x, int y) override;

    // Flags of every tab from a file: -1 missing, 1 any non-zero number,
    // 0 anything else. Written back only by SaveFilters.
    void LoadFilters(const std::string& path);
    bool SaveFilters(const std::string& path) const;
    // "channel.dat" in the program's folder, unless a test names its own.
    static std::string FilterFilePath();
    static std::string s_strFilterFile;

    int CurrentTabIndex() const;
    ChatTabFilter& CurrentTab();
    // The first tab that stands for the channel; -1 when none.
    int TabOfChannel(int channel) const;

    wsChatOutput* m_pOutput = nullptr;
    wsScrollBar* m_pScroll = nullptr;
    wsButton* m_pOutChat = nullptr;
    wsCheckBox* m_pConfigCheck = nullptr;
    wsCheckBox* m_pLockCheck = nullptr;
    wsButton* m_pZoomIn = nullptr;
    wsButton* m_pZoomOut = nullptr;
    wsTabCtrl* m_pTab = nullptr;
    int m_nStep = 0;
    int m_nScreenWidth = 800;
    int m_nScreenHeight = 600;
    ChatChannel m_Channels[kChatChannels];
    ChatTabFilter m_Tabs[kChatTabs];
    ChatHistory m_History;

private:
    void Place(wsControl* ctrl, int x, int y, int w, int h);
};

class SysInfoDlg : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum { kScrollId = 410, kEntryLimit = 40 };
    int Build();
    int HitTest(int x, int y) override;

    wsChatOutput* m_pOutput = nullptr;
    wsScrollBar* m_pScroll = nullptr;
};

class CChatChannelConfig : public wsDialogBase {
public:
    enum { kFirstBoxId = 431, kBoxes = 8 };
    enum { kBoxEmpty = 0, kBoxTicked = 1, kBoxFixed = 2 };

    int Init(CChatDlg* chat, int screenHeight, int screenWidth);
    wsCheckBox* GetCheckBox(int channel) const;
    // The boxes show the tab's flags (an unset flag ticked only on the
    // "all" tab); the tab's own channel is fixed and disabled.
    void ShowFor(const ChatTabFilter& tab);
    // A box clicked: its state (a fixed box back to empty) becomes the
    // current tab's flag of its channel; 0 for another control.
    int OnBoxClicked(int ctrlId);
    void OnActivate(int active) override;

    CChatDlg* m_pChat = nullptr;
    wsCheckBox* m_pChannelCheckbox[kChatChannels] = {};
    int m_nScreenWidth = 800;
    int m_nScreenHeight = 600;
};
