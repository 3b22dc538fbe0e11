// The spectators of a battle and their three windows at the right edge:
// "NormalWatcherList" (the count and a scrolling list of names, with
// buttons to hide the names, to collapse and to stop watching),
// "NoNameWatcherList" (the count and the buttons) and "SmallWatcherList"
// (one button that restores the list). At most one shows; WatcherLists
// remembers which one the buttons switch to. A double click on a name
// opens a messenger chat with that spectator.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/core/wsDialogBase.h"

class ScrollListBox;
class WatcherLists;
class wsButton;
class wsScrollBar;

// What the lists ask of the battle around them (the fight UI manager
// implements it).
class IWatcherHost {
public:
    // The name of a player the map scene holds; null when it holds no
    // player with that id.
    virtual const char* FindPlayerName(uint32_t id) = 0;
    // Stops watching the battle (the battle scene's LeaveWatch).
    virtual void LeaveWatch() = 0;
    // Opens a messenger chat with the player of that name.
    virtual void OpenChatWith(const char* name) = 0;

protected:
    ~IWatcherHost() = default;
};

// The spectators' ids in order of arrival.
struct WatcherData {
    std::vector<uint32_t> m_Ids;
    int Count() const { return int(m_Ids.size()); }
};

// Where a window stands for a desktop height, and whether the full list
// takes its shorter form (b = 100: 100 pixels less of names).
struct WatcherLayout {
    int normalX, normalY, normalH;
    int noNameX, noNameY;
    int smallX, smallY;
    int shorter;  // 0 or 100
    static WatcherLayout ForHeight(int height);
};

class NormalWatcherListDlg : public wsDialogBase {
public:
    // The controls of the full or the shorter form; 0 when one cannot be
    // made.
    int Build(int shorter);
    // The dialog, then the spectator count.
    void Draw(ekPixelBuffer* surface) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // Takes the place, size and background of the height's form.
    void OnDesktopResize(int width, int height) override;

    WatcherLists* m_pOwner = nullptr;
    WatcherData* m_pData = nullptr;
    ScrollListBox* m_pNameList = nullptr;
    wsScrollBar* m_pScrollBar = nullptr;
    wsButton* m_pHideNamesButton = nullptr;
    wsButton* m_pCancelButton = nullptr;
    wsButton* m_pCollapseButton = nullptr;

private:
    void Lay(int shorter);
};

class NoNameWatcherListDlg : public wsDialogBase {
public:
    int Build();
    void Draw(ekPixelBuffer* surface) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void OnDesktopResize(int width, int height) override;

    WatcherLists* m_pOwner = nullptr;
    WatcherData* m_pData = nullptr;
    wsButton* m_pShowNamesButton = nullptr;
    wsButton* m_pCancelButton = nullptr;
    wsButton* m_pCollapseButton = nullptr;
};

class SmallWatcherListDlg : public wsDialogBase {
public:
    int Build();
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void OnDesktopResize(int width, int height) override;

    WatcherLists* m_pOwner = nullptr;
    wsButton* m_pRestoreButton = nullptr;
};

class WatcherLists {
public:
    enum { kWidth = 144, kNoNameHeight = 79, kSmallWidth = 44, kSmallHeight = 54 };

    // The three windows for the screen height, NoName and Small hidden,
    // the full list current (its visibility is the caller's); 0 when one
    // cannot be made or built, and nothing is left behind.
    int Init(wsWndMgr* manager, int screenWidth, int screenHeight, IWatcherHost* host);
    // Destroys the three windows; no window is current afterwards.
    void Destroy();

    // Appends a spectator: its name becomes the last line while the list
    // has room (200 lines); the id is kept either way.
    void AddWatcher(uint32_t id);
    // Removes the first spectator with that id and its line; a spectator
    // kept without a line moves into the freed room. When none remains the
    // current window hides.
    void RemoveWatcher(uint32_t id);
    // The name lines again from the ids (every battle start).
    void RefreshNames();

    // The current window shown.
    void ShowCurrent();
    // Enables or disables the stop-watching buttons of both list windows.
    void EnableCancelButtons(int enable);

    // The buttons' switches between the windows.
    void HideNames();
    void ShowNames();
    void Collapse();
    void Restore();
    // A double click on line index of the name list.
    void OpenChat(int index);
    void LeaveWatch();

    // A spectator's name: the map scene's, else "STR_FAR_PLAYER".
    const char* NameOf(uint32_t id) const;

    NormalWatcherListDlg* m_pNormal = nullptr;
    NoNameWatcherListDlg* m_pNoName = nullptr;
    SmallWatcherListDlg* m_pSmall = nullptr;
    WatcherData m_Data;
    wsDialogBase* m_pCurrent = nullptr;
    wsWndMgr* m_pWndMgr = nullptr;
    IWatcherHost* m_pHost = nullptr;

private:
    void Switch(wsDialogBase* to);
    // Appends lines for the ids that have none, while the list has room.
    void FillLines();
};
