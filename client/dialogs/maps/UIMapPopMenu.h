// The pop-up menu of a player on the map: nine image rows (look up, trade,
// message, invite to the own team, ask to join his team, add as friend,
// invite to the family, challenge, watch his battle). A chosen row reports
// (1, its id) to the listener and hides the menu; Escape hides it without
// a report. The rows the own situation rules out are hidden before the
// menu shows, and the rows below move up.
#pragma once
#include <cstdint>

#include "ui/dialogs/wsPopupMenu.h"

class CKelGameClient;
class IDlgListener;
class wsWndMgr;
struct MapPopMenuHolder;

// What decides the rows offered: the map scene's own checks, answered
// while the scene is up.
class IPopMenuJudge {
public:
    virtual ~IPopMenuJudge() = default;
    // The own team list is empty.
    virtual int CheckNoPendingList() = 0;
    // No team, or the own leadership with at most four members.
    virtual int CanInviteToTeam() = 0;
    virtual int CanInviteToFamily() = 0;
    // The player carries a battle mark.
    virtual bool IsTargetRestricted(uint64_t id) = 0;
};

class UIMapPopMenu : public wsPopupMenu {
public:
    enum { kLookup, kTrade, kSendMsg, kTeam, kTeamRequest, kAddFriend, kFamily, kPK, kWatch, kItemCount };
    enum { kX = 0, kY = 28, kWidth = 71, kHeight = 159, kItemWidth = 59, kItemHeight = 16 };
    // Ids below this keep the target the holder has.
    static constexpr int64_t kLowestTarget = 10000;

    UIMapPopMenu() = default;
    ~UIMapPopMenu() override { ReleaseMenu(); }

    void OnCtrlNotify(int, int, wsControl*) override {}
    void OnActivate(int) override {}

    // The menu built for the holder, its reports going to the listener;
    // 0, with the holder emptied, without a connection or when the window
    // or its rows cannot be made.
    static int Create(CKelGameClient* client, wsWndMgr* manager, MapPopMenuHolder* holder, IDlgListener* listener);
    static void SetTarget(MapPopMenuHolder* holder, int64_t id);
    // The rows offered for the target, then shown (every row normal) or
    // hidden, and brought to the front.
    static void ShowAt(MapPopMenuHolder* holder, int show);

protected:
    // What a subclass's destructor calls: the rows and their images go.
    void ReleaseMenu() { FreeItems(); }
};

// The map scene's menu window: Escape closes it.
class MapPopMenuWnd : public UIMapPopMenu {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
};

// The UI manager's record of its menu.
struct MapPopMenuHolder {
    MapPopMenuHolder() = default;
    ~MapPopMenuHolder() { Destroy(); }
    MapPopMenuHolder(const MapPopMenuHolder&) = delete;
    MapPopMenuHolder& operator=(const MapPopMenuHolder&) = delete;

    // The window destroyed; connection and target cleared.
    void Destroy();
    int IsShown() const;
    // The screen point lies on the menu's window.
    int Contains(int x, int y) const;
    void Hide();

    wsWndMgr* m_pManager = nullptr;
    MapPopMenuWnd* m_pWindow = nullptr;
    CKelGameClient* m_pClient = nullptr;
    int32_t m_nSpare = 0;
    int64_t m_nTarget = 0;
    // Null while the map scene is not up: the rows stay as they are.
    IPopMenuJudge* m_pJudge = nullptr;
};
