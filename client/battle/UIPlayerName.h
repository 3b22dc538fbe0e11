// The name tag shown over the fighter under the mouse in a battle: a
// small window holding one name-tag label.
#pragma once

class wsDialogBase;
class wsNameTag;
class wsWndMgr;

class UIPlayerName {
public:
    enum { kWidth = 200, kHeight = 24 };

    ~UIPlayerName() { Destroy(); }

    // The window and its label, hidden; 0 when either cannot be made.
    int Create(wsWndMgr* windows);
    void Destroy();
    // The three images (left cap, middle, right cap) and the text offset.
    void SetLook(const char* left, const char* middle, const char* right, int textX, int textY);
    void Show(int show);
    int IsShown() const { return m_bShown; }
    wsNameTag* GetTag() const { return m_pTag; }

private:
    wsWndMgr* m_pWindows = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    wsNameTag* m_pTag = nullptr;
    int m_bShown = 0;
};
