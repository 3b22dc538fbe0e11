// The name tag that follows the mouse over a player, an NPC or a fighter:
// a small window of the window manager holding one name plate. The map and
// the battle make theirs under their own names and sizes.
#pragma once

class wsDialogBase;
class wsNameTag;
class wsWndMgr;

class UIPlayerName {
public:
    enum { kWidth = 100, kHeight = 20, kTextX = 13, kTextY = 3 };
    static constexpr const char* kLeftImage = "UIGame\\UIPlayerName\\bg-left.mgff";
    static constexpr const char* kMiddleImage = "UIGame\\UIPlayerName\\bg-mo.mgff";
    static constexpr const char* kRightImage = "UIGame\\UIPlayerName\\bg-right.mgff";

    UIPlayerName() = default;
    ~UIPlayerName() { Destroy(); }
    UIPlayerName(const UIPlayerName&) = delete;
    UIPlayerName& operator=(const UIPlayerName&) = delete;

    // The window, hidden, top-most; 0 when it cannot be made.
    int Create(wsWndMgr* windows) { return Create(windows, "PlayerName", kWidth, kHeight); }
    int Create(wsWndMgr* windows, const char* name, int width, int height);
    void Destroy();
    // The map windows' tags: the "cell" plates, the text 3 pixels in.
    int CreateMapTag(wsWndMgr* windows, const char* name);
    // Other plates and text place.
    void SetLook(const char* left, const char* middle, const char* right, int textX, int textY);
    void Show(int show);
    int IsShown() const { return m_bShown; }

    wsDialogBase* GetWindow() const { return m_pWindow; }
    wsNameTag* GetTag() const { return m_pTag; }

    // Whether the tag is up and whose it is (a player's id, or -1).
    int m_bShown = 0;
    long long m_nShownId = -1;

private:
    wsWndMgr* m_pWindows = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    wsNameTag* m_pTag = nullptr;
};
