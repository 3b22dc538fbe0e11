/*
 * Runs the help browser: builds its controls, mirrors the help items into a tree, shows one
 * topic's text and searches the topics. A topic's key ties the parts together, as each tree node
 * carries it and ShowItem looks the text up by it. A tree selection arrives through OnCtrlNotify,
 * while a search shows its topic directly and then moves the tree to it. The shown key is shared
 * by both routes and keeps a topic from being rendered twice. Controls must exist before Populate
 * fills them.
 */
#include "client/dialogs/maps/UIHelpDlg.h"

#include <cstring>

#include "base/ekReport.h"
#include "client/data/HelpTree.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/TreeCtrl.h"
#include "client/dialogs/maps/HelpContentCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr const char* kPictureFolder = "UIGame\\UIHelp\\";
// A query holding any of these is not searched: they are the help text's
// own markup.
constexpr const char* kMarkupChars = "%#@^$*";

// Cuts spaces only; tabs stay. For "  a b " the first non-blank is at 2 and the last at 4, so 4 -
// 2 + 1 = 3 characters remain: "a b". A string of blanks gives an empty one, which Search ignores.
std::string TrimBlanks(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

UIHelpDlg::~UIHelpDlg() { Release(); }

int UIHelpDlg::Create(HelpTree* help) {
    m_pHelp = help;
    if (!Build()) {
        Release();
        return 0;
    }
    Populate();
    return 1;
}

int UIHelpDlg::Build() {
    m_nAnchor = 15;
    // A folder without the background still gets a working browser.
    if (!SetBackImage("UIGame\\UIHelp\\HelpBkImage.mgff"))
        ekReport(100, "%s", "帮助界面背景图像读取失败");
    SetCaption(3, 3, 584, 30, 0);
    const ControlRow rows[] = {
        ControlRowOf<TreeCtrl>("Help", {29, 60, 228, 365}, kTreeId, nullptr, 0, &m_pTree),
        ControlRowOf<HelpContentCtrl>("HelpContent", {293, 44, 278, 395}, kContentId, nullptr, 0, &m_pContent),
        ControlRowOf<wsSlider>("ContentScroll", {586, 35, 15, 415}, kSliderId, nullptr, 0, &m_pSlider),
        ControlRowOf<wsMultiEdit>("Search", {33, 39, 207, 13}, kSearchId, nullptr, 0, &m_pSearch),
        ControlRowOf<wsButton>("SearchBtn", {231, 37, 47, 16}, kSearchBtnId, nullptr, 0, &m_pSearchBtn),
        ControlRowOf<wsButton>("Close", {588, 10, 19, 19}, kCloseId, nullptr, 0, &m_pClose),
    };
    if (!BuildControls(this, rows))
        return 0;
    // A folder without the scroll bars' pictures still scrolls the tree by
    // the wheel and the keys.
    m_pHScroll = TCreateControl<wsHScrollBar>("HTreeScroll", 27, 433, 231, 15, kHScrollId);
    m_pVScroll = TCreateControl<wsScrollBar>("VTreeScroll", 264, 59, 15, 358, kVScrollId);
    if (m_pHScroll)
        m_pHScroll->SetTarget(m_pTree->HorizontalTarget());
    if (m_pVScroll)
        m_pVScroll->SetTarget(m_pTree->VerticalTarget());
    HelpContentScroll::SetupSlider(m_pSlider, 415);
    m_pSearch->EnableIme(1);
    m_pSearch->SetMultiLine(0);
    m_pSearch->SetMaxLength(20);
    m_pSearchBtn->SetImages("UIGame\\UIHelp\\SearchButtonNormal.mgff", "UIGame\\UIHelp\\SearchButtonPass.mgff",
                            "UIGame\\UIHelp\\SearchButtonDown.mgff", "UIGame\\UIHelp\\SearchButtonDisable.mgff");
    m_pClose->SetImages("UIGame\\UIHelp\\CloseButtonNormal.mgff", "UIGame\\UIHelp\\CloseButtonPass.mgff",
                        "UIGame\\UIHelp\\CloseButtonDown.mgff", nullptr);
    return 1;
}

void UIHelpDlg::Release() {
    m_pHelp = nullptr;
    // Each pointer is cleared as its control is removed, so a second call, such as the
    // destructor's after a failed Create, finds nothing left to remove here.
    for (wsControl** c : {reinterpret_cast<wsControl**>(&m_pTree), reinterpret_cast<wsControl**>(&m_pContent),
                          reinterpret_cast<wsControl**>(&m_pSlider)})
        if (*c) {
            RemoveCtrl(*c);
            *c = nullptr;
        }
    // The scroll bars drive the tree: they go with it.
    for (wsControl** c : {reinterpret_cast<wsControl**>(&m_pHScroll), reinterpret_cast<wsControl**>(&m_pVScroll)})
        if (*c) {
            RemoveCtrl(*c);
            *c = nullptr;
        }
    m_nShownKey = -1;
}

void UIHelpDlg::Reset() {
    if (m_pTree) {
        // The selection is dropped first, since the node it may point to is freed by the next
        // call.
        m_pTree->SelectNode(nullptr);
        TreeNode::DeleteChildren(m_pTree->GetRoot());
        m_pTree->MarkDirty();
    }
    if (m_pContent) {
        m_pContent->DeleteAllRows();
        m_pContent->SetTopLine(0);
    }
    if (m_pSlider)
        m_pSlider->SetPos(0);
}

// Copies the item's children under the parent, depth first and in their stored order. That order
// matters, because SelectByPath finds a node by counting siblings. The depth limit also ends the
// recursion should the data contain a loop.
void UIHelpDlg::AddChildren(const SHelpItem& item, TreeNode* parent, int depth) {
    if (!m_pHelp || depth > HelpTree::kMaxDepth)
        return;
    for (int32_t key : item.m_vChildren) {
        const SHelpItem* child = m_pHelp->GetItem(key);
        if (!child)
            continue;
        TreeNodeDesc d;
        // The key stored here is what OnCtrlNotify reads back when the node is selected.
        d.data = key;
        d.text = child->m_strKey;
        if (TreeNode* node = TreeNode::Create(parent, d))
            AddChildren(*child, node, depth + 1);
    }
}

void UIHelpDlg::Populate() {
    Reset();
    // Item 0 is the root of the help data; it gets no node of its own, its children hang directly
    // under the tree's root.
    if (m_pHelp && m_pTree)
        if (const SHelpItem* root = m_pHelp->GetItem(0))
            AddChildren(*root, m_pTree->GetRoot(), 1);
    ShowItem(0);
}

void UIHelpDlg::ShowItem(int key) {
    if (!m_pContent)
        return;
    // Cleared before the lookup, so an unknown key leaves an empty view instead of the previous
    // topic's text.
    m_pContent->DeleteAllRows();
    const SHelpItem* item = m_pHelp ? m_pHelp->GetItem(key) : nullptr;
    if (!item)
        return;
    if (!item->m_strText.empty())
        RenderHelpContent(m_pContent, item->m_strText, kPictureFolder);
    HelpContentScroll(m_pContent, m_pSlider).Restart(!item->m_strText.empty());
}

void UIHelpDlg::Hide() {
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
    else
        wsDialogBase::Show(0);
}

void UIHelpDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kTreeId: {
        TreeNode* node = m_pTree ? m_pTree->GetSelectedNode() : nullptr;
        // Selecting the topic already on view does nothing; rendering it again would also restart
        // its scrolling.
        if (code == TreeCtrl::kNotifySelect && node && node->data != m_nShownKey) {
            m_nShownKey = node->data;
            ShowItem(m_nShownKey);
        }
        return;
    }
    case kContentId: HelpContentScroll(m_pContent, m_pSlider).OnView(code); return;
    case kSliderId: HelpContentScroll(m_pContent, m_pSlider).OnSlider(code); return;
    case kSearchBtnId: Search(); return;
    case kCloseId:
        if (code == 1)
            Hide();
        return;
    default: return;
    }
}

int UIHelpDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // A hidden browser takes no keys, so Escape and Enter remain available to others.
    if (!m_bVisible)
        return 0;
    if (code == wsKeyDown(kScanEscape)) {
        Hide();
        return 1;
    }
    // Enter is turned into the search button's notification, so the key and the button share one
    // path into Search.
    if (code == wsKeyDown(kScanEnter)) {
        Notify(1, kSearchBtnId, m_pSearchBtn);
        return 1;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

// Each call moves one match further. With matches A and B, the first call finds A from the root,
// the second looks on from A and adds B, the third finds nothing after B and returns to A. From
// then on the list is complete and the calls cycle through it without searching the data.
void UIHelpDlg::Search() {
    if (!m_pSearch || !m_pHelp)
        return;
    const char* raw = m_pSearch->GetText();
    const std::string query = TrimBlanks(raw ? raw : "");
    if (query.empty() || query.find_first_of(kMarkupChars) != std::string::npos)
        return;
    // Starts a list with the first match from the root. With no match the query is marked
    // exhausted, so repeating it returns at once.
    auto fromRoot = [&] {
        const int found = m_pHelp->FindItemRecursive(0, -1, query.c_str());
        if (found == -1) {
            m_bExhausted = 1;
            m_nFoundIndex = -1;
            return false;
        }
        m_vecFound.push_back(found);
        m_nFoundIndex = 0;
        return true;
    };
    // Another query discards the old matches. The comparison uses the trimmed text, so added
    // blanks at the ends do not restart the search.
    if (query != m_strLastQuery) {
        m_vecFound.clear();
        m_bExhausted = 0;
        m_nFoundIndex = -1;
        m_strLastQuery = query;
        if (!fromRoot())
            return;
    } else if (m_vecFound.empty()) {
        if (m_bExhausted) {
            m_nFoundIndex = -1;
            return;
        }
        if (!fromRoot())
            return;
    } else if (size_t(++m_nFoundIndex) >= m_vecFound.size()) {
        // The index has run past the known matches. Either one more is appended, and the index
        // already points at it, or the end is reached and the index wraps to 0.
        if (!m_bExhausted) {
            const int next = m_pHelp->FindItem(m_vecFound.back(), query.c_str());
            if (next == -1) {
                m_bExhausted = 1;
                m_nFoundIndex = 0;
            } else {
                m_vecFound.push_back(next);
            }
        } else {
            m_nFoundIndex = 0;
        }
    }
    const int key = m_vecFound[size_t(m_nFoundIndex)];
    ShowItem(key);
    m_nShownKey = key;  // the tree's report need not show it again
    SelectByPath(key);
}

// The key is a path of up to four bytes, lowest first, each the 1-based position of a child; zero
// bytes are skipped. Key 0x0203 means the root's third child, then that node's second child.
void UIHelpDlg::SelectByPath(int key) {
    if (key == 0 || !m_pTree)
        return;
    TreeNode* node = m_pTree->GetRoot();
    for (int k = 0; k < 4; ++k) {
        const int b = (uint32_t(key) >> (8 * k)) & 0xFF;
        if (b == 0)
            continue;
        // Expands the node being left, not the one arrived at, so the topic becomes reachable but
        // is itself left as it was.
        TreeNode::SetExpanded(node, 1);
        node = node->firstChild;
        for (int i = 1; i < b && node; ++i) node = node->next;
        // The tree has no such position: the selection stays unchanged, though the nodes passed on
        // the way remain expanded.
        if (!node)
            return;
    }
    m_pTree->SelectNode(node);
}
