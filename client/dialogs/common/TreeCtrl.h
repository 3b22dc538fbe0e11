// The tree control: one row of 16 pixels per shown node, folder and page
// icons, one selection, expand and collapse by mouse and keys, a tip per
// node, and two scroll interfaces (rows and 10-pixel columns) that scroll
// bars drive. The rows are laid out and drawn into an off-screen buffer
// only when something changed; a clean frame is one keyed copy.
#pragma once
#include <cstdint>
#include <string>

#include "ui/controls/IScrollTarget.h"
#include "ui/core/wsControl.h"

class IGraphicx;
class TreeCtrl;

// What TreeNode::Create copies into a new node.
struct TreeNodeDesc {
    int32_t data = 0;
    int32_t data2 = 0;  // a second owner's value (the task trees')
    std::string text;  // GBK bytes
    std::string tip;   // empty: no tip
    uint32_t colour = 0xFFFF;  // RGB565 in the low 16 bits
};

// One node; the tree owns and deletes it. Owners keep no node pointers
// across a rebuild.
struct TreeNode {
    int32_t data = 0;
    int32_t data2 = 0;
    std::string text;
    std::string tip;
    uint32_t colour = 0xFFFF;
    int32_t expanded = 0;
    int32_t selected = 0;
    TreeCtrl* tree = nullptr;
    TreeNode* parent = nullptr;
    TreeNode* next = nullptr;
    TreeNode* prev = nullptr;
    TreeNode* firstChild = nullptr;
    TreeNode* lastChild = nullptr;

    // Appended as the parent's last child, collapsed; marks the tree dirty.
    // Null without a parent.
    static TreeNode* Create(TreeNode* parent, const TreeNodeDesc& desc);
    // Deletes every descendant; the control's selection and hover never
    // keep pointing at one. Does not mark the tree dirty.
    static void DeleteChildren(TreeNode* node);
    // Takes the node out of its parent's list and out of its tree's
    // selection and hover.
    static void Unlink(TreeNode* node);
    static void SetExpanded(TreeNode* node, int flag);
};

class TreeCtrl : public wsControl {
public:
    enum { kRowHeight = 16, kIndent = 12, kIconWidth = 18, kNotifySelect = 3, kSelectColour = 0x645C };

    TreeCtrl();
    ~TreeCtrl() override;

    int OnCreate() override;
    void Draw(ekPixelBuffer* surface) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    const char* GetTipText() override;
    int CanFocus() override { return 1; }
    int SetFocus(int flag) override {
        m_bFocus = flag;
        return 1;
    }
    void Update(unsigned) override {}

    // Null clears the selection; a node of another tree is refused.
    void SelectNode(TreeNode* node);
    // Visible rows before the node; 0 for null, another tree's node or a
    // hidden one.
    int GetRowOfNode(const TreeNode* node) const;
    // The visible order: the node after (or before) one, with its depth
    // followed along when asked. Null past either end.
    TreeNode* NextVisibleNode(const TreeNode* node, int* depth = nullptr) const;
    TreeNode* PrevVisibleNode(const TreeNode* node) const;
    // Runs before rendering: content width, visible rows, first row clamped.
    void Layout();
    // The node under a point of the content (x from the content's left,
    // y from the control's top); null when none.
    TreeNode* NodeAtPoint(int contentX, int localY, bool* onIcon) const;

    TreeNode* GetRoot() { return &m_root; }
    TreeNode* GetSelectedNode() const { return m_pSelected; }
    TreeNode* GetHoveredNode() const { return m_pHovered; }
    IScrollTarget* VerticalTarget() { return &m_vScroll; }
    IScrollTarget* HorizontalTarget() { return &m_hScroll; }
    int GetVisibleRows() const { return m_nVisibleRows; }
    int GetContentWidth() const { return m_nContentWidth; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetPageRows() const { return m_nPageRows; }
    void MarkDirty() { m_bDirty = 1; }
    // The folder (0), open-folder (1) or page (2) picture: the held one
    // released, the path loaded; null leaves it empty.
    void SetImage(int slot, const char* path);
    int GetImage(int slot) const { return slot >= 0 && slot < 3 ? m_nImages[slot] : -1; }

private:
    friend struct TreeNode;

    class VScroll : public IScrollTarget {
    public:
        explicit VScroll(TreeCtrl* tree) : m_pTree(tree) {}
        int GetMaxScrollPos() override;
        int GetPageLines() override { return m_pTree->m_nPageRows; }
        void SetScrollPos(int pos) override;
        int GetScrollPos() override { return m_pTree->m_nFirstRow; }
        wsControl* GetOwnerControl() override { return m_pTree; }

    private:
        TreeCtrl* m_pTree;
    };
    class HScroll : public IScrollTarget {
    public:
        explicit HScroll(TreeCtrl* tree) : m_pTree(tree) {}
        int GetMaxScrollPos() override;
        int GetPageLines() override { return m_pTree->Width() / 10; }
        void SetScrollPos(int pos) override;
        int GetScrollPos() override { return m_pTree->m_nOffsetX / 10; }
        wsControl* GetOwnerControl() override { return m_pTree; }

    private:
        TreeCtrl* m_pTree;
    };

    void Render();
    void DrawNode(const TreeNode* node, int x, int y);
    // 1 when the click lies inside and was taken.
    int OnClick(int x, int y, bool doubleClick);
    void UpdateHover(int x, int y);
    // The point inside the control as content x and local y.
    bool ToContent(int x, int y, int* contentX, int* localY) const;
    int MaxFirstRow() const;

    VScroll m_vScroll{this};
    HScroll m_hScroll{this};
    TreeNode m_root;
    TreeNode* m_pSelected = nullptr;
    TreeNode* m_pHovered = nullptr;
    int m_nVisibleRows = 0;
    int m_nContentWidth = 0;
    int m_nOffsetX = 0;
    int m_nFirstRow = 0;
    int m_nPageRows = 0;
    int m_nHeight = 0;
    int m_nWidth = 0;
    ekPixelBuffer* m_pBuffer = nullptr;
    IWinFont* m_pTreeFont = nullptr;
    IGraphicx* m_pGraphicx = nullptr;
    int m_bDirty = 1;
    enum { kFolderImage, kOpenFolderImage, kPageImage, kImageCount = 10 };
    int m_nImages[kImageCount];
};
