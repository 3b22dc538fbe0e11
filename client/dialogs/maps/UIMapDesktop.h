// The map scene's function bar (a record of the UI manager): the bar
// window "MapDesktop" at the bottom right, following that corner, with
// nine icons standing 17 pixels above it (six of them groups that unfold
// upwards) whose clicks go to the UI manager as (icon index or 1, icon id).
// The property, task and team-management icons can show an alert.
#pragma once
#include <string>

class DesktopButton;
class DesktopButtonGroup;
class IDlgListener;
class wsDialogBase;
class wsWndMgr;

class UIMapDesktop {
public:
    enum {
        kPropertyId = 500,
        kItemId = 501,
        kMagicId = 502,
        kTaskId = 503,
        kTeamId = 504,
        kRelationId = 505,
        kShoppingId = 506,
        kFriendId = 507,
        kSystemId = 508,
    };
    enum { kIconSize = 45, kIconRise = 17, kWideFrom = 800, kControls = 9 };

    UIMapDesktop() = default;
    ~UIMapDesktop() { Destroy(); }
    UIMapDesktop(const UIMapDesktop&) = delete;
    UIMapDesktop& operator=(const UIMapDesktop&) = delete;

    // Makes the bar, hidden, with the listener, and lays it out; 0 (the
    // window destroyed and both slots cleared) when the bar or an icon
    // cannot be made.
    int Create(wsWndMgr* manager, int width, int height, IDlgListener* listener);
    int Build();
    void Destroy();
    // Narrower than 800: (width - 367, height - 28) to the corner with the
    // small background, else (width - 384, height - 30) with the big one;
    // the icons at their places for that width.
    void Layout(int width, int height);
    void SetPropertyAlert(int flag);
    void SetTeamAlert(int flag);
    void SetTaskAlert(int flag);

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    wsDialogBase* m_pSecond = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    DesktopButtonGroup* m_pProperty = nullptr;
    DesktopButtonGroup* m_pTeam = nullptr;
    DesktopButton* m_pTask = nullptr;

private:
    // A tip: the key's text, a blank and the hot key of the command.
    static std::string Tip(const char* key, int command);
};
