// The help browser on a help file three levels deep: the search (blanks
// cut, markup refused, walking on, cycling, starting over), a found topic
// expanded to and selected without scrolling, the shown topic not built
// again, an empty topic's slider, pictures from the help folder and whole
// lines only in the text view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/HelpTree.h"
#include "client/dialogs/common/TreeCtrl.h"
#include "client/dialogs/maps/HelpContentCtrl.h"
#include "client/dialogs/maps/UIHelpDlg.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/helpdata/HelpWriter.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

using helpdata::HelpEntry;

// Paths: Fruit 0x01 (Apple 0x0101, Pear 0x0201), Veg 0x02 (Tart 0x0102,
// under it Crumb 0x010102), Empty 0x03.
const std::vector<HelpEntry> kHelp = {
    {"root", {"Fruit", "Veg", "Empty"}, {"welcome"}},
    {"Fruit", {"Apple", "Pear"}, {"an apple list"}},
    {"Apple", {}, {"red apple"}},
    {"Pear", {}, {"green"}},
    {"Veg", {"Tart"}, {"carrot"}},
    {"Tart", {"Crumb"}, {"apple tart #ppic.mgff# with cream"}},
    {"Crumb", {}, {"crumbs"}},
    {"Empty", {}, {}},
};

class HelpBrowserTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ImageAt("UIGame/UIHelp/pic.mgff", "pic", 12, 12, uitest::kMagenta);
        ImageAt("UIGame/UIHelp/HelpBkImage.mgff", "back", 614, 460, uitest::kGrey);
        dir().write("ResLib/Help.csv", helpdata::BuildHelpFile(kHelp));
        ASSERT_EQ(1, help.Load("ResLib\\Help.csv"));
        dlg = OpenDialog<UIHelpDlg>((kWidth - 614) / 2, (kHeight - 460) / 2, 320, 181, "HelpDlg");
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Create(&help));
    }
    int Query(const char* text) {
        dlg->m_pSearch->Clear();
        dlg->m_pSearch->AppendString(text);
        dlg->OnEvent(wsKeyDown(kScanEnter), 0, 0);
        return dlg->GetShownKey();
    }
    TreeNode* Selected() { return dlg->m_pTree->GetSelectedNode(); }

    HelpTree help;
    UIHelpDlg* dlg = nullptr;
};

TEST_F(HelpBrowserTest, TheSameQueryWalksOnThenCyclesAndANewOneStartsOver) {
    EXPECT_EQ(0x01, Query("  apple "));
    EXPECT_EQ(0x0101, Query("apple")) << "the blanks were cut: the same query";
    EXPECT_EQ(0x0102, Query("apple"));
    const std::vector<int32_t> all{0x01, 0x0101, 0x0102};
    std::vector<int> cycle;
    for (int i = 0; i < 4; ++i) cycle.push_back(Query("apple"));
    EXPECT_EQ((std::vector<int>{0x01, 0x0101, 0x0102, 0x01}), cycle);
    EXPECT_EQ(all, dlg->GetFound()) << "cycling searches no more";
    // Markup characters and blanks alone do nothing.
    for (const char* q : {"ap#", "50%", "a*", "^", "$x", "@", "   "}) {
        EXPECT_EQ(0x01, Query(q)) << q;
        EXPECT_EQ(all, dlg->GetFound()) << q;
    }
    EXPECT_EQ(0x0201, Query("green"));
    EXPECT_EQ(std::vector<int32_t>{0x0201}, dlg->GetFound());
    EXPECT_EQ(0x0201, Query("green")) << "one match cycles to itself";
    EXPECT_EQ(0x01, Query("apple")) << "a new query starts over";
    EXPECT_EQ(0x01, Query("nothing at all")) << "no match changes nothing shown";
    EXPECT_EQ(-1, dlg->GetFoundIndex());
}

TEST_F(HelpBrowserTest, AFoundTopicIsExpandedToAndSelectedWithoutScrolling) {
    dlg->m_pTree->VerticalTarget()->SetScrollPos(0);
    EXPECT_EQ(0x010102, Query("crumbs"));
    ASSERT_NE(nullptr, Selected());
    EXPECT_EQ(0x010102, Selected()->data);
    EXPECT_EQ("Crumb", Selected()->text);
    EXPECT_EQ(1, Selected()->parent->expanded) << "Tart";
    EXPECT_EQ(1, Selected()->parent->parent->expanded) << "Veg";
    EXPECT_EQ(0, dlg->m_pTree->GetRoot()->firstChild->expanded) << "Fruit stays closed";
    EXPECT_EQ(0, dlg->m_pTree->GetFirstRow());
    dlg->SelectByPath(0x0905);
    EXPECT_EQ(0x010102, Selected()->data) << "a path past the tree selects nothing";
}

TEST_F(HelpBrowserTest, TheShownTopicIsNotBuiltAgainAndAnEmptyOneHasNoRange) {
    TreeNode* veg = dlg->m_pTree->GetRoot()->firstChild->next;
    TreeNode::SetExpanded(veg, 1);
    dlg->m_pTree->SelectNode(veg->firstChild);  // Tart
    EXPECT_EQ(0x0102, dlg->GetShownKey());
    const int lines = dlg->m_pContent->GetLineCount();
    ASSERT_GT(lines, 0);
    wsSliderInfo info;
    dlg->m_pSlider->GetScrollInfo(&info);
    EXPECT_EQ(lines - 1, info.max);
    // Selecting the shown topic again leaves its view as it is.
    dlg->m_pTree->SelectNode(nullptr);
    dlg->m_pContent->AppendText(0, "more", 4, 0, 0xFFFF, 12);
    const int grown = dlg->m_pContent->GetLineCount();
    dlg->m_pTree->SelectNode(veg->firstChild);
    EXPECT_EQ(grown, dlg->m_pContent->GetLineCount()) << "not rendered again";

    TreeNode* empty = veg->next;
    dlg->m_pTree->SelectNode(empty);
    EXPECT_EQ(0x03, dlg->GetShownKey());
    EXPECT_EQ(0, dlg->m_pContent->GetRowCount());
    dlg->m_pSlider->GetScrollInfo(&info);
    EXPECT_EQ(0, info.min);
    EXPECT_EQ(0, info.max);
}

TEST_F(HelpBrowserTest, PicturesComeFromTheHelpFolderAndTheFrameShowsTheFoundTopic) {
    EXPECT_EQ(0x0102, [&] {
        Query("cream");
        return dlg->GetShownKey();
    }());
    const SRtfRow* row = dlg->m_pContent->GetRow(0);
    ASSERT_NE(nullptr, row);
    int images = 0;
    for (const SRtfLine& line : row->lines)
        for (const SRtfCell& cell : line.cells) images += cell.IsImage() ? 1 : 0;
    EXPECT_EQ(1, images);
    Render(wsDialogBase::kFadeMs + 1);
    const ekRect content = dlg->m_pContent->m_tWndRect;
    EXPECT_NE(0, Bounds(content, uitest::kMagenta).right) << "the picture is drawn";
    DumpFrame();
}

TEST_F(HelpBrowserTest, TheTextViewDrawsWholeLinesOnly) {
    // The same two rows in both views, 24 pixels high: the second row's
    // line starts at 16 and ends at 28. The base view draws it cut, the
    // help view leaves it out.
    auto* base = dlg->TCreateControl<wsRtfWnd>("base", 10, 200, 120, 24);
    auto* view = dlg->TCreateControl<HelpContentCtrl>("view", 140, 200, 120, 24);
    ASSERT_NE(nullptr, base);
    ASSERT_NE(nullptr, view);
    for (wsRtfWnd* w : std::initializer_list<wsRtfWnd*>{base, view}) {
        w->InsertText(0, "\xA1\xF6\xA1\xF6\xA1\xF6", 6, 0, 0xFFFF, 12);  // ■■■
        w->InsertText(1, "\xA1\xF6\xA1\xF6\xA1\xF6", 6, 0, 0xFFFF, 12);
        w->RenderBuffer();
    }
    auto inked = [](const ekPixelBuffer* b, int top) {
        for (int y = top; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x)
                if (b->rows[y][x])
                    return true;
        return false;
    };
    const int cut = 15;  // below the first line and its gaps
    EXPECT_TRUE(inked(base->GetBuffer(), cut));
    EXPECT_FALSE(inked(view->GetBuffer(), cut));
    EXPECT_TRUE(inked(view->GetBuffer(), 0));
}

}  // namespace
