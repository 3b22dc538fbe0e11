// The tree control: rows hit between their boundaries, icon and double
// clicks toggle, the arrow keys walk the visible order and scroll at the
// page's end, deleting nodes leaves no dangling selection or hover, the
// content width counts bytes, the two scroll ranges, the report at every
// selection change and the selected row's colour on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/common/TreeCtrl.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/core/wsInput.h"

namespace {

using namespace uitest;

// Fixture whose helpers drive the tree directly through OnEvent, so a test states points relative
// to the tree and reads the handler's own return value, 1 for taken and 0 for passed on. The 128
// pixel height over eight rows makes each row 16 pixels high, which the y values in the tests rely
// on.
class TreeCtrlTest : public ControlFixture {
protected:
    // A 200 x 128 tree at (110, 110): eight rows in a page.
    void SetUp() override {
        ControlFixture::SetUp();
        // The three icons get different plain colours, so one pixel read from the screen tells
        // which icon was drawn.
        ImageAt("UIGame/UITree/folder.mgff", "folder", 16, 16, kRed);
        ImageAt("UIGame/UITree/folderopen.mgff", "folderopen", 16, 16, kGreen);
        ImageAt("UIGame/UITree/page.mgff", "page", 16, 16, kBlue);
        tree = dlg->TCreateControl<TreeCtrl>("Tree", 10, 10, 200, 128, 1301);
        ASSERT_NE(nullptr, tree);
    }
    // A null parent means the tree's root. The data number is what the tests use to recognise a
    // node, and the tip is built from the text, so "row" gives "tip row".
    TreeNode* Add(TreeNode* parent, int data, const std::string& text = "row") {
        TreeNodeDesc d;
        d.data = data;
        d.text = text;
        d.tip = "tip " + text;
        return TreeNode::Create(parent ? parent : tree->GetRoot(), d);
    }
    // A point of the tree relative to its top-left.
    int At(uint32_t code, int x, int y) { return tree->OnEvent(code, wsPackPoint(110 + x, 110 + y), 0); }
    int Press(uint8_t scan) { return tree->OnEvent(wsKeyDown(scan), 0, 0); }
    // Keeps the selection reports out of everything the log has recorded, in order. The ids are
    // those of the reporting control, not of a node, so a change to no selection shows up as 1301
    // too.
    std::vector<int> Selects() const {
        std::vector<int> ids;
        for (const NotifyLog::Note& n : log.notes)
            if (n.code == TreeCtrl::kNotifySelect)
                ids.push_back(n.id);
        return ids;
    }

    TreeCtrl* tree = nullptr;
};

TEST_F(TreeCtrlTest, ARowIsHitBetweenItsBoundariesAndABoundaryClearsTheSelection) {
    TreeNode* a = Add(nullptr, 1);
    TreeNode* b = Add(nullptr, 2);
    // With 16 pixel rows y 20 falls in the second row (16 to 32) and y 5 in the first.
    EXPECT_EQ(1, At(kLButtonDown, 40, 20));
    EXPECT_EQ(b, tree->GetSelectedNode());
    EXPECT_EQ(1, b->selected);
    EXPECT_EQ(1, At(kLButtonDown, 40, 5));
    EXPECT_EQ(a, tree->GetSelectedNode());
    EXPECT_EQ(0, b->selected);
    for (int y : {16, 32}) {
        // Selects the first row again in each round; without it the second boundary would have no
        // selection left to clear.
        At(kLButtonDown, 40, 5);
        EXPECT_EQ(1, At(kLButtonDown, 40, y)) << y;
        EXPECT_EQ(nullptr, tree->GetSelectedNode()) << "y " << y << " belongs to no row";
        EXPECT_EQ(0, a->selected);
    }
    EXPECT_EQ(0, At(kLButtonDown, 0, 5)) << "the left edge is outside";
    EXPECT_EQ(0, At(kLButtonDown, 40, 0)) << "the top edge is outside";
    // The width is 200, so x 200 is the first column past the right edge and the click is not
    // taken.
    EXPECT_EQ(0, At(kLButtonDown, 200, 5));
    // Every change reports, also to none; a click on the selection does not.
    log.clear();
    // The selection is empty here, since the loop ended on a boundary click. The first click
    // reports none to a, the repeat reports nothing, and y 48, below both rows, reports a to none:
    // two reports.
    At(kLButtonDown, 40, 5);
    At(kLButtonDown, 40, 5);
    At(kLButtonDown, 40, 48);
    EXPECT_EQ((std::vector<int>{1301, 1301}), Selects());
    // Scrolled sideways, the whole visible width still takes clicks.
    Add(nullptr, 3, std::string(60, 'x'));
    // The layout has to run before the scroll position is set, because the range comes from the
    // content width it measures. The 60 byte text makes the content wider than the 200 pixel view.
    // The third row spans y 32 to 48, so y 37 hits it.
    tree->Layout();
    tree->HorizontalTarget()->SetScrollPos(3);
    EXPECT_EQ(1, At(kLButtonDown, 190, 37));
    ASSERT_NE(nullptr, tree->GetSelectedNode());
    EXPECT_EQ(3, tree->GetSelectedNode()->data);
}

TEST_F(TreeCtrlTest, TheIconOrADoubleClickTogglesAndALeafIconDoesNotSelect) {
    TreeNode* folder = Add(nullptr, 1);
    TreeNode* child = Add(folder, 2);
    TreeNode* leaf = Add(nullptr, 3);
    struct Case {
        int x, y;
        uint32_t code;
        TreeNode* toggled;
    } cases[] = {
        {1, 5, kLButtonDown, folder},    // depth 0: 0 < x < 18
        {17, 5, kLButtonDown, folder},
        {60, 5, kLButtonDblClk, folder},  // a double click anywhere on the row
        {5, 21, kLButtonDown, leaf},      // the leaf's own icon
    };
    // Compares the flag before and after instead of expecting a fixed value, as the same check
    // serves the folder and the leaf. The selection has to stay empty throughout, which shows that
    // a toggling click does not select as well.
    for (const Case& c : cases) {
        const int before = c.toggled->expanded;
        At(c.code, c.x, c.y);
        EXPECT_NE(before, c.toggled->expanded) << c.x << "," << c.y;
        EXPECT_EQ(nullptr, tree->GetSelectedNode()) << c.x << "," << c.y;
        // Folding again keeps the rows in place for the next case: with the folder open its child
        // would take the second row, and y 21 would no longer hit the leaf.
        TreeNode::SetExpanded(c.toggled, 0);
    }
    TreeNode::SetExpanded(folder, 1);
    // Each depth moves the icon 12 pixels to the right, so the open range 0 to 18 becomes 12 to
    // 30. The child has no children of its own, yet its flag still flips.
    At(kLButtonDown, 13, 21);  // the child at depth 1: its icon spans 12 < x < 30
    EXPECT_EQ(1, child->expanded);
    // Both limits of the icon range are exclusive. A click exactly on 12 or 18 counts as a click
    // on the row and selects it.
    At(kLButtonDown, 12, 21);
    EXPECT_EQ(child, tree->GetSelectedNode()) << "x 12 is left of the child's icon";
    At(kLButtonDown, 18, 5);
    EXPECT_EQ(folder, tree->GetSelectedNode()) << "x 18 is right of the folder's icon";
}

TEST_F(TreeCtrlTest, ArrowKeysWalkTheVisibleOrderAndScrollPastThePage) {
    // Row 0 folds rows 1 and 2; rows 3 .. 9 are top-level.
    TreeNode* top = Add(nullptr, 0);
    Add(top, 1);
    TreeNode* inner = Add(top, 2);
    Add(inner, 99);  // below a collapsed node: never visible
    for (int i = 3; i < 10; ++i) Add(nullptr, i);
    TreeNode::SetExpanded(top, 1);
    // The row counts are read after a layout. Ten rows are visible: the top node, its two children
    // and the seven nodes 3 to 9; node 99 is not counted.
    tree->Layout();
    ASSERT_EQ(10, tree->GetVisibleRows());
    ASSERT_EQ(8, tree->GetPageRows());
    // The key counts as handled even when there is nothing to move, unlike Left and Right, which
    // return 0 without a selection.
    EXPECT_EQ(1, Press(kScanUp));
    EXPECT_EQ(nullptr, tree->GetSelectedNode()) << "Up without a selection";
    EXPECT_EQ(1, Press(kScanDown));
    EXPECT_EQ(top, tree->GetSelectedNode()) << "Down without a selection takes the first node";
    Press(kScanUp);
    EXPECT_EQ(top, tree->GetSelectedNode()) << "the root is never selected";
    std::vector<int> seen;
    // Seven steps go from row 0 to row 7, the last of the eight rows in the page, so the view has
    // had no need to scroll so far.
    for (int i = 0; i < 7; ++i) {
        Press(kScanDown);
        seen.push_back(tree->GetSelectedNode()->data);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), seen);
    // Scrolling lags by one row: selecting row 8 leaves the first row at 0, and only the step to
    // row 9 moves it to 1, where the page shows rows 1 to 8.
    Press(kScanDown);
    EXPECT_EQ(8, tree->GetSelectedNode()->data);
    EXPECT_EQ(0, tree->GetFirstRow()) << "row 8 stays below the view";
    Press(kScanDown);
    EXPECT_EQ(1, tree->GetFirstRow());
    Press(kScanDown);
    EXPECT_EQ(9, tree->GetSelectedNode()->data) << "the last row stays";
    // Up walks back through the folder's last visible child.
    for (int i = 0; i < 7; ++i) Press(kScanUp);
    EXPECT_EQ(2, tree->GetSelectedNode()->data);
    Press(kScanUp);
    Press(kScanUp);
    EXPECT_EQ(top, tree->GetSelectedNode());
    EXPECT_EQ(0, tree->GetFirstRow()) << "a row above the view becomes the first";
}

TEST_F(TreeCtrlTest, LeftAndRightChangeOnlyAFolderInTheOtherState) {
    TreeNode* folder = Add(nullptr, 1);
    Add(folder, 2);
    TreeNode* leaf = Add(nullptr, 3);
    EXPECT_EQ(0, Press(kScanLeft)) << "without a selection the keys fall through";
    tree->SelectNode(folder);
    // The folder starts out folded, so this first Left has nothing to change and is still reported
    // as handled.
    EXPECT_EQ(1, Press(kScanLeft));
    EXPECT_EQ(0, folder->expanded);
    EXPECT_EQ(1, Press(kScanRight));
    EXPECT_EQ(1, folder->expanded);
    // A second Right leaves the folder open, so the key sets a state and does not toggle it.
    EXPECT_EQ(1, Press(kScanRight));
    EXPECT_EQ(1, folder->expanded);
    EXPECT_EQ(1, Press(kScanLeft));
    EXPECT_EQ(0, folder->expanded);
    tree->SelectNode(leaf);
    EXPECT_EQ(1, Press(kScanRight));
    EXPECT_EQ(0, leaf->expanded) << "a leaf has nothing to open";
}

TEST_F(TreeCtrlTest, DeletingTheChildrenLeavesNoSelectionOrHover) {
    TreeNode* a = Add(nullptr, 1);
    Add(a, 2);
    // The folder has to be open for its child to occupy the second row, where the click and the
    // move at y 21 land.
    TreeNode::SetExpanded(a, 1);
    Add(nullptr, 3);
    At(kLButtonDown, 40, 21);
    At(kMouseMoved, 40, 21);
    ASSERT_NE(nullptr, tree->GetSelectedNode());
    ASSERT_NE(nullptr, tree->GetHoveredNode());
    EXPECT_STREQ("tip row", tree->GetTipText());
    // The selected and hovered node is a grandchild of the root, so the deletion must clear both
    // pointers for nodes at deeper levels, not just for direct children.
    TreeNode::DeleteChildren(tree->GetRoot());
    EXPECT_EQ(nullptr, tree->GetSelectedNode());
    EXPECT_EQ(nullptr, tree->GetHoveredNode());
    EXPECT_EQ(nullptr, tree->GetTipText());
    EXPECT_EQ(nullptr, tree->GetRoot()->firstChild);
    EXPECT_EQ(nullptr, tree->GetRoot()->lastChild);
    tree->MarkDirty();
    Settle();
    // With no node at all, Down is still taken and leaves the selection empty.
    EXPECT_EQ(1, Press(kScanDown)) << "an empty tree";
    EXPECT_EQ(nullptr, tree->GetSelectedNode());
    // Deleting one node's children while one of them is selected.
    TreeNode* b = Add(nullptr, 4);
    TreeNode* c = Add(b, 5);
    // This time the node is selected by call and its parent survives, so the selection has to be
    // dropped although the tree is not emptied.
    tree->SelectNode(c);
    TreeNode::DeleteChildren(b);
    EXPECT_EQ(nullptr, tree->GetSelectedNode());
    EXPECT_EQ(b->firstChild, nullptr);
}

TEST_F(TreeCtrlTest, ContentWidthCountsBytesAndSetsBothScrollRanges) {
    // A byte counts for half the text size, here 6 pixels, and the icon adds 18. The 20 byte text
    // gives 120 + 18 = 138. It belongs to a child, whose 12 pixel indent is not part of the sum.
    tree->m_nTextSize = 12;
    TreeNode* top = Add(nullptr, 1, "ab");
    Add(top, 2, std::string(20, 'x'));
    TreeNode::SetExpanded(top, 1);
    tree->Layout();
    EXPECT_EQ(138, tree->GetContentWidth()) << "10 x 12 + 18";
    IScrollTarget* h = tree->HorizontalTarget();
    IScrollTarget* v = tree->VerticalTarget();
    // Horizontal positions are steps of 10 pixels: 138 pixels give 13 steps and the 200 pixel view
    // takes 20, so nothing is left to scroll.
    EXPECT_EQ(0, h->GetMaxScrollPos()) << "13 - 20 is below 1";
    EXPECT_EQ(0, v->GetMaxScrollPos());
    EXPECT_EQ(20, h->GetPageLines());
    EXPECT_EQ(8, v->GetPageLines());
    EXPECT_EQ(tree, v->GetOwnerControl());
    Add(top, 3, std::string(60, 'y'));  // 30 x 12 + 18 = 378
    // These nine bring the visible rows to twelve: the top node, its two children and the nine new
    // ones. Eight fit in a page, which leaves a vertical range of 4.
    for (int i = 0; i < 9; ++i) Add(nullptr, 10 + i);
    tree->Layout();
    EXPECT_EQ(378, tree->GetContentWidth());
    EXPECT_EQ(37 - 20, h->GetMaxScrollPos());
    EXPECT_EQ(12 - 8, v->GetMaxScrollPos());
    h->SetScrollPos(3);
    EXPECT_EQ(3, h->GetScrollPos());
    // Position 9 lies beyond the maximum of 4; the check after the layout expects the clamped
    // value.
    v->SetScrollPos(9);
    tree->Layout();
    EXPECT_EQ(4, v->GetScrollPos()) << "the layout brings the first row back in range";
    // At the end of the range the wheel event returns 0 and the first row stays; one wheel step up
    // then moves by a single row.
    EXPECT_EQ(0, At(kInputWheelDown, 40, 40));
    EXPECT_EQ(4, tree->GetFirstRow());
    At(kInputWheelUp, 40, 40);
    EXPECT_EQ(3, tree->GetFirstRow());
}

TEST_F(TreeCtrlTest, TheSelectedRowIsDrawnOnItsColourWithItsIcons) {
    TreeNode* folder = Add(nullptr, 1, "folder");
    Add(folder, 2, "child");
    TreeNode* leaf = Add(nullptr, 3, "leaf");
    Settle();
    // Point (115, 115) is 5 pixels into the first row's icon. Point (115, 131) is 21 pixels down,
    // in the second row, which the leaf occupies while the folder is closed.
    EXPECT_EQ(kRed, Pixel(115, 115)) << "a closed folder";
    EXPECT_EQ(kBlack, Pixel(115, 131)) << "an unselected leaf shows no icon";
    tree->SelectNode(leaf);
    TreeNode::SetExpanded(folder, 1);
    Settle();
    EXPECT_EQ(kGreen, Pixel(115, 115)) << "an open folder";
    // Opening the folder puts its child in the second row and moves the leaf to the third, so its
    // icon is now read 37 pixels below the tree's top.
    EXPECT_EQ(kBlue, Pixel(115, 147)) << "the selected leaf's page";
    // The leaf's row to the right of its 18 pixel icon, with y from 32 to 48 in the tree. A right
    // edge of 0 from Bounds means that the colour was not found.
    const ekRect row{110 + 18, 110 + 32, 310, 110 + 48};
    EXPECT_NE(0, Bounds(row, uint16_t(TreeCtrl::kSelectColour)).right) << "the selection's background";
    // The child's row, starting after its indented icon at 30. It must be free of the selection's
    // colour, so the background is limited to one row.
    const ekRect other{110 + 30, 110 + 16, 310, 110 + 32};
    EXPECT_EQ(0, Bounds(other, uint16_t(TreeCtrl::kSelectColour)).right);
}

}  // namespace
