// A strip of image tabs, each with a page: controls of the same dialog
// shown while the tab is selected and hidden otherwise. A click selects a
// tab and reports 1.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "ui/core/wsControl.h"

class wsTabCtrl : public wsControl {
public:
    enum { kNotifySelect = 1 };
    // Tab states, also the slots of its images.
    enum { kTabNormal, kTabSelected, kTabPressed, kTabDisabled, kTabImageCount };
    // Layout modes.
    enum { kLayoutFree, kLayoutRow, kLayoutColumn };

    struct Tab {
        int hidden = 0;
        int state = kTabNormal;
        int x = 0, y = 0, w = 0, h = 0;  // from the strip's top-left
        int images[kTabImageCount] = {-1, -1, -1, -1};
        std::string tip;
    };

    ~wsTabCtrl() override;

    int CanFocus() override { return 1; }
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The tip of the tab under the mouse; null when none.
    const char* GetTipText() override;

    // Operations given an index outside the tabs do nothing and answer 0.
    int CreateTabs(int count);
    void FreeTabs();
    void SetTabImages(int index, const char* normal, const char* selected, const char* pressed, const char* disabled);
    void SetLayout(int mode, int value);
    // Row: tab i at (x + i w, y); column: at (x, y + i h).
    void LayoutTabs(int x, int y, int w, int h);
    // Rows and columns only.
    void SetTabRect(int index, int x, int y, int w, int h);
    void HideTab(int index, int hidden);
    void SetTabTipText(int index, const char* text);
    // ctrl is a control of the same dialog.
    void AddPageControl(int index, wsControl* ctrl);
    // Hides every page and shows this tab's; reports nothing.
    int SelectTab(int index);
    void HideTabPage(int index);
    void ShowTabPage(int index);
    void HideWithPages();
    void ShowWithPage(int index);
    int GetCurSel() const { return m_nSelected; }
    int GetTabCount() const { return int(m_tabs.size()); }

    std::vector<Tab> m_tabs;
    int m_nLayout = kLayoutFree;
    int m_nLayoutValue = 0;  // stored, unused
    std::multimap<int, wsControl*> m_pages;
    int m_nPressed = -1;
    int m_nSelected = -1;
    int m_nTipTab = -1;

private:
    bool Valid(int index) const { return index >= 0 && index < int(m_tabs.size()); }
    bool TabContains(const Tab& t, int x, int y) const;
    void ShowPage(int index, int show);
    void ReleaseImages(Tab& t);
};
