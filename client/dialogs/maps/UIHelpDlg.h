// The help browser "HelpDlg": the help topics as a tree, the chosen
// topic's text with its colours and pictures, and a search that walks
// from one matching topic to the next and then cycles through those found.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/wsDialogBase.h"

class HelpContentCtrl;
class HelpTree;
class TreeCtrl;
struct TreeNode;
class wsButton;
class wsHScrollBar;
class wsMultiEdit;
class wsScrollBar;
class wsSlider;
struct SHelpItem;

class UIHelpDlg : public wsDialogBase {
public:
    enum {
        kTreeId = 1200,
        kContentId = 1202,
        kSliderId = 1203,
        kHScrollId = 1204,
        kVScrollId = 1205,
        kSearchBtnId = 1206,
        kSearchId = 1207,
        kCloseId = 1208,
    };

    ~UIHelpDlg() override;

    // Builds the controls and fills the tree; 0 (the controls given back)
    // when a control or the background cannot be made. Without help data
    // the tree stays empty.
    int Create(HelpTree* help);
    // Forgets the data and destroys the tree and the text view.
    void Release();
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    void Populate();
    void ShowItem(int key);
    void Search();
    // Expands down to the topic and selects it; the tree does not scroll.
    void SelectByPath(int key);

    int GetShownKey() const { return m_nShownKey; }
    const std::vector<int32_t>& GetFound() const { return m_vecFound; }
    int GetFoundIndex() const { return m_nFoundIndex; }

    HelpTree* m_pHelp = nullptr;
    TreeCtrl* m_pTree = nullptr;
    wsHScrollBar* m_pHScroll = nullptr;
    wsScrollBar* m_pVScroll = nullptr;
    HelpContentCtrl* m_pContent = nullptr;
    wsSlider* m_pSlider = nullptr;
    wsMultiEdit* m_pSearch = nullptr;
    wsButton* m_pSearchBtn = nullptr;
    wsButton* m_pClose = nullptr;

private:
    int Build();
    void Reset();
    void AddChildren(const SHelpItem& item, TreeNode* parent, int depth);
    void Hide();

    int m_nShownKey = -1;
    int m_bExhausted = 0;
    int m_nFoundIndex = -1;
    std::vector<int32_t> m_vecFound;
    std::string m_strLastQuery;
};
