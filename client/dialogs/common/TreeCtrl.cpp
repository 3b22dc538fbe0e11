/*
 * Keeps the nodes as a linked tree under a root that is never drawn, and numbers rows by walking
 * its expanded part in display order. Layout, drawing, hit tests and row lookup share that walk,
 * so a row number means the same node in each. Input in OnEvent changes the selection, expansion,
 * hover or first row; changes to the picture set a dirty flag. The next Draw then lays out,
 * enlarges the buffer if needed, renders the rows in view and copies out the part at the
 * horizontal offset. Nodes point back at their control, whose selection and hover must be cleared
 * before a node is deleted.
 */
#include "client/dialogs/common/TreeCtrl.h"

#include <algorithm>
#include <new>

#include "engine/raster/ekPixelBufferOps.h"
#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsGraphicx.h"
#include "ui/core/wsInput.h"

namespace {

const char* const kImagePaths[3] = {
    "UIGame\\UITree\\folder.mgff",
    "UIGame\\UITree\\folderopen.mgff",
    "UIGame\\UITree\\page.mgff",
};

}  // namespace

TreeNode* TreeNode::Create(TreeNode* parent, const TreeNodeDesc& desc) {
    if (!parent)
        return nullptr;
    TreeNode* node = new (std::nothrow) TreeNode();
    if (!node)
        return nullptr;
    node->data = desc.data;
    node->data2 = desc.data2;
    node->text = desc.text;
    node->tip = desc.tip;
    node->colour = desc.colour;
    node->tree = parent->tree;
    node->parent = parent;
    // The old last child is read here, before parent->lastChild moves on to the new node.
    node->prev = parent->lastChild;
    if (parent->lastChild)
        parent->lastChild->next = node;
    else
        parent->firstChild = node;
    parent->lastChild = node;
    if (node->tree)
        node->tree->m_bDirty = 1;
    return node;
}

void TreeNode::Unlink(TreeNode* node) {
    if (!node)
        return;
    if (TreeNode* p = node->parent) {
        if (p->firstChild == node)
            p->firstChild = node->next;
        if (p->lastChild == node)
            p->lastChild = node->prev;
    }
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    // The neighbours are joined above, while these links still hold. The node keeps its children
    // and its tree pointer.
    node->parent = node->next = node->prev = nullptr;
    if (TreeCtrl* t = node->tree) {
        if (t->m_pSelected == node)
            t->m_pSelected = nullptr;
        if (t->m_pHovered == node)
            t->m_pHovered = nullptr;
    }
}

void TreeNode::DeleteChildren(TreeNode* node) {
    if (!node)
        return;
    // Each child's own subtree goes first. Unlink then moves firstChild on, which ends the loop,
    // and drops the hover before the delete would leave it dangling.
    while (TreeNode* child = node->firstChild) {
        DeleteChildren(child);
        Unlink(child);
        delete child;
    }
    // This also applies to the node the caller passed in, which stays alive but loses its
    // selection, without a notification to the parent window.
    if (node->tree && node->tree->m_pSelected == node) {
        node->selected = 0;
        node->tree->m_pSelected = nullptr;
    }
}

void TreeNode::SetExpanded(TreeNode* node, int flag) {
    if (!node)
        return;
    node->expanded = flag;
    if (node->tree)
        node->tree->m_bDirty = 1;
}

int TreeCtrl::VScroll::GetMaxScrollPos() { return m_pTree->MaxFirstRow(); }

void TreeCtrl::VScroll::SetScrollPos(int pos) {
    m_pTree->m_nFirstRow = pos;
    m_pTree->m_bDirty = 1;
}

int TreeCtrl::HScroll::GetMaxScrollPos() {
    // Both widths are cut to whole columns first: content of 205 in a control 98 wide gives 20 - 9
    // = 11.
    const int n = m_pTree->m_nContentWidth / 10 - m_pTree->Width() / 10;
    return n < 1 ? 0 : n;
}

void TreeCtrl::HScroll::SetScrollPos(int pos) {
    m_pTree->m_nOffsetX = pos * 10;
    m_pTree->m_bDirty = 1;
}

TreeCtrl::TreeCtrl() {
    m_root.data = -1;
    m_root.colour = 0xFFFF;
    // New nodes copy the tree pointer from their parent, so setting it on the root hands it to the
    // whole tree.
    m_root.tree = this;
    std::fill(std::begin(m_nImages), std::end(m_nImages), -1);
}

TreeCtrl::~TreeCtrl() {
    for (int& id : m_nImages)
        if (id != -1)
            wsReleaseImage(this, &id);
    if (m_pTreeFont)
        m_pTreeFont->Release();
    if (m_pGraphicx)
        m_pGraphicx->Release();
    // Deleting nodes reaches back into m_pSelected and m_pHovered, so it happens here, while the
    // control's members still exist.
    TreeNode::DeleteChildren(&m_root);
    ekFreePixelBuffer(&m_pBuffer);
}

int TreeCtrl::OnCreate() {
    m_pGraphicx = wsQueryGraphicx();
    // Without a font (a headless run) the tree keeps its rows and draws
    // nothing.
    m_pTreeFont = wsQueryFont();
    m_nHeight = Height();
    m_nWidth = Width();
    m_pBuffer = ekCreatePixelBuffer(std::max(0, m_nWidth), 2 * std::max(0, m_nWidth), std::max(0, m_nHeight));
    if (!m_pBuffer)
        return 0;
    // Whole rows only: a height of 100 gives 100 / 16 = 6.
    m_nPageRows = m_nHeight / kRowHeight;
    for (int i = 0; i < 3; ++i) m_nImages[i] = wsLoadImage(this, kImagePaths[i]);
    m_bDirty = 1;
    return 1;
}

void TreeCtrl::SetImage(int slot, const char* path) {
    if (slot < 0 || slot >= 3)
        return;
    if (m_nImages[slot] != -1)
        wsReleaseImage(this, &m_nImages[slot]);
    m_nImages[slot] = path ? wsLoadImage(this, path) : -1;
    m_bDirty = 1;
}

// Goes into an expanded node's first child, else to the next sibling, else climbs until an
// ancestor has one. The depth is adjusted relative to the caller's count: from a last child at
// depth 2 to the next top-level node it drops by two. A collapsed root yields null, so walks start
// at m_root.firstChild.
TreeNode* TreeCtrl::NextVisibleNode(const TreeNode* node, int* depth) const {
    if (!node)
        return nullptr;
    if (node->firstChild && node->expanded) {
        if (depth)
            ++*depth;
        return node->firstChild;
    }
    while (node && node != &m_root) {
        if (node->next)
            return node->next;
        node = node->parent;
        if (depth)
            --*depth;
    }
    return nullptr;
}

TreeNode* TreeCtrl::PrevVisibleNode(const TreeNode* node) const {
    if (!node || node == &m_root)
        return nullptr;
    if (!node->prev)
        return node->parent == &m_root ? nullptr : node->parent;
    // The row just above is the deepest last child still shown under the previous sibling, not the
    // sibling itself when that is expanded.
    TreeNode* n = node->prev;
    while (n->expanded && n->lastChild) n = n->lastChild;
    return n;
}

int TreeCtrl::GetRowOfNode(const TreeNode* node) const {
    if (!node || node->tree != this)
        return 0;
    int row = 0;
    for (TreeNode* n = m_root.firstChild; n; n = NextVisibleNode(n), ++row)
        if (n == node)
            return row;
    return 0;
}

int TreeCtrl::MaxFirstRow() const {
    const int n = m_nVisibleRows - m_nPageRows;
    return n < 1 ? 0 : n;
}

void TreeCtrl::Layout() {
    int widest = 0, rows = 0, depth = 0;
    for (TreeNode* n = m_root.firstChild; n; n = NextVisibleNode(n, &depth)) {
        widest = std::max(widest, int(n->text.size() / 2) * m_nTextSize + depth * kIconWidth);
        ++rows;
    }
    m_nContentWidth = widest;
    m_nVisibleRows = rows;
    // Collapsing can leave the first row too far down: with 10 rows left and 6 to a page, a first
    // row of 20 becomes 4.
    m_nFirstRow = std::min(m_nFirstRow, MaxFirstRow());
}

void TreeCtrl::DrawNode(const TreeNode* node, int x, int y) {
    // The font keeps its state between nodes, so both cases set the transparency; otherwise the
    // rows after a selected one would get its background too.
    if (node->selected) {
        m_pTreeFont->SetBkColor(kSelectColour);
        m_pTreeFont->SetTransparent(0);
    } else {
        m_pTreeFont->SetTransparent(1);
    }
    // A node without children shows an icon only while selected; its text starts at the same place
    // either way, so labels stay aligned.
    int icon = -1;
    if (node->firstChild)
        icon = m_nImages[node->expanded ? kOpenFolderImage : kFolderImage];
    else if (node->selected)
        icon = m_nImages[kPageImage];
    if (icon != -1 && m_pImageSource)
        m_pImageSource->DrawImage(icon, x, y, m_pBuffer);
    m_pTreeFont->SetTextColor(int(node->colour & 0xFFFF));
    m_pTreeFont->DrawText(x + kIconWidth, y, node->text.c_str(), 0);
}

void TreeCtrl::Render() {
    m_pTreeFont->SetTarget(m_pBuffer);
    m_pTreeFont->SetFontSize(m_nTextSize);
    m_pTreeFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
    int i = 0, depth = 0;
    // The control's lower edge, measured from the top of the full list. With first row 3 and
    // height 100 it is 148, so drawing ends with row 9, whose end at 160 passes it; that row is
    // partly visible.
    const int bottom = m_nFirstRow * kRowHeight + m_nHeight;
    for (TreeNode* n = m_root.firstChild; n; n = NextVisibleNode(n, &depth), ++i) {
        // Rows above the view are still walked, since the depth of the first drawn row depends on
        // them.
        if (i < m_nFirstRow)
            continue;
        DrawNode(n, depth * kIndent, (i - m_nFirstRow) * kRowHeight);
        if ((i + 1) * kRowHeight >= bottom)
            break;
    }
    // The last row drawn may have been the selected one and left the font opaque.
    m_pTreeFont->SetTransparent(1);
    m_pTreeFont->ReleaseTarget();
    m_bDirty = 0;
}

void TreeCtrl::Draw(ekPixelBuffer* surface) {
    if (!m_pBuffer || !m_pTreeFont)
        return;
    if (m_bDirty || (m_pImageSource && m_pImageSource->GetBlend())) {
        Layout();
        if (m_pBuffer->width < m_nContentWidth || m_pBuffer->height < m_nHeight) {
            // Grows only: a buffer that fits stays for good.
            const int w = std::max({m_nContentWidth, m_pBuffer->width, m_nWidth});
            // The new buffer is made before the old one is freed, so a failure keeps the old one,
            // and a set dirty flag makes the next Draw try again.
            ekPixelBuffer* bigger = ekCreatePixelBuffer(w, 2 * w, std::max(0, m_nHeight));
            if (!bigger)
                return;
            ekFreePixelBuffer(&m_pBuffer);
            m_pBuffer = bigger;
        }
        // Render touches only the rows it draws; without the clear, earlier text and icons would
        // show through.
        ekClearPixelBuffer(m_pBuffer);
        Render();
    }
    const ekRect part{m_nOffsetX, 0, m_nOffsetX + m_nWidth, m_nHeight};
    ekBltColorKey(surface, m_tWndRect.left, m_tWndRect.top, m_pBuffer, &part, 0);
}

TreeNode* TreeCtrl::NodeAtPoint(int contentX, int localY, bool* onIcon) const {
    int i = 0, depth = 0;
    for (TreeNode* n = m_root.firstChild; n; n = NextVisibleNode(n, &depth), ++i) {
        if (i < m_nFirstRow)
            continue;
        const int d = (i - m_nFirstRow) * kRowHeight;
        if (d < localY && localY < d + kRowHeight) {
            // The icon's left edge must match the x that Render passes to DrawNode: at depth 2 the
            // icon takes x from 25 to 41.
            if (onIcon)
                *onIcon = depth * kIndent < contentX && contentX < depth * kIndent + kIconWidth;
            return n;
        }
        if (d + kRowHeight + 1 > localY || d + kRowHeight >= m_nHeight)
            break;
    }
    return nullptr;
}

bool TreeCtrl::ToContent(int x, int y, int* contentX, int* localY) const {
    // The bounds hold for the visible part: a scrolled tree takes clicks
    // across its whole width.
    const int lx = x - m_tWndRect.left;
    *contentX = m_nOffsetX + lx;
    *localY = y - m_tWndRect.top;
    return lx > 0 && *localY > 0 && lx < m_nWidth && *localY < m_nHeight;
}

int TreeCtrl::OnClick(int x, int y, bool doubleClick) {
    int cx = 0, ly = 0;
    if (!ToContent(x, y, &cx, &ly))
        return 0;
    bool onIcon = false;
    if (TreeNode* node = NodeAtPoint(cx, ly, &onIcon)) {
        // A double click toggles anywhere on the row, a single click only on the icon; a single
        // click elsewhere on the row selects.
        if (onIcon || doubleClick)
            TreeNode::SetExpanded(node, !node->expanded);
        else
            SelectNode(node);
    } else if (m_pSelected) {
        SelectNode(nullptr);
    }
    return 1;
}

void TreeCtrl::UpdateHover(int x, int y) {
    int cx = 0, ly = 0;
    // A point outside the control leaves the hovered node as it was; a point inside that meets no
    // row clears it.
    if (ToContent(x, y, &cx, &ly))
        m_pHovered = NodeAtPoint(cx, ly, nullptr);
}

void TreeCtrl::SelectNode(TreeNode* node) {
    // Selecting the current node again returns early, so the parent gets no repeated notification.
    if (node == m_pSelected || (node && node->tree != this))
        return;
    if (m_pSelected)
        m_pSelected->selected = 0;
    if (node)
        node->selected = 1;
    // Set before the notification, so a parent that asks for the selection while handling it gets
    // the new node.
    m_pSelected = node;
    wsNotifyParent(this, kNotifySelect);
    m_bDirty = 1;
}

const char* TreeCtrl::GetTipText() {
    return m_pHovered && !m_pHovered->tip.empty() ? m_pHovered->tip.c_str() : nullptr;
}

int TreeCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    if (code == kLButtonDown || code == kLButtonDblClk) {
        if (OnClick(x, y, code == kLButtonDblClk)) {
            wsFocusSelf(this);
            return 1;
        }
        if (code == kLButtonDown)
            return 0;
        code = kMouseMoved;
    }
    if (code == kMouseMoved) {
        UpdateHover(x, y);
        return 0;
    }
    if (code == wsKeyDown(kScanUp)) {
        // Without a selection this gives null: Up then does nothing, though the key still counts
        // as handled. Down starts at the first node instead.
        TreeNode* above = PrevVisibleNode(m_pSelected);
        if (above && above != &m_root) {
            SelectNode(above);
            const int row = GetRowOfNode(above);
            // SelectNode has already set the dirty flag, so the new first row gets drawn.
            if (row < m_nFirstRow)
                m_nFirstRow = row;
        }
        return 1;
    }
    if (code == wsKeyDown(kScanDown)) {
        TreeNode* below = m_pSelected ? NextVisibleNode(m_pSelected) : m_root.firstChild;
        if (below) {
            SelectNode(below);
            const int row = GetRowOfNode(below);
            if (m_nFirstRow < row - m_nPageRows) {
                m_nFirstRow = row - m_nPageRows;
                m_bDirty = 1;
            }
        }
        return 1;
    }
    if ((code == wsKeyDown(kScanLeft) || code == wsKeyDown(kScanRight)) && m_pSelected) {
        const bool right = code == wsKeyDown(kScanRight);
        // Acts only when the state would change. On a node without children the key is taken with
        // no effect; with no selection at all it is passed on.
        if (m_pSelected->firstChild && (m_pSelected->expanded != 0) != right)
            TreeNode::SetExpanded(m_pSelected, right ? 1 : 0);
        return 1;
    }
    if (wsIsMouseEvent(code) && wsInRect(m_tWndRect, x, y)) {
        // One row per wheel event, held between 0 and MaxFirstRow; the event is still reported as
        // unhandled.
        if (code == kInputWheelUp && m_nFirstRow > 0) {
            --m_nFirstRow;
            m_bDirty = 1;
        } else if (code == kInputWheelDown && m_nFirstRow < MaxFirstRow()) {
            ++m_nFirstRow;
            m_bDirty = 1;
        }
    }
    return 0;
}
