// The list box a scroll bar drives: its scroll range and a bar's arrows
// moving its top line (the wheel is shown with the spectator list).
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/common/ScrollListBox.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsScrollBar.h"

namespace {

class ScrollListBoxTest : public uitest::UiFixture {};

TEST_F(ScrollListBoxTest, ABarStepsTheTopLineWithinTheLinesThatDoNotFit) {
    for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
        ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 10, 10,
                uitest::kCyan);
    wsDialogBase* dlg = OpenDialog(100, 100, 200, 200);
    auto* list = dlg->TCreateControl<ScrollListBox>("list", 0, 0, 100, 100);
    auto* bar = dlg->TCreateControl<wsScrollBar>("bar", 100, 0, 10, 100);
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, bar);
    list->SetItemHeight(20);
    bar->SetTarget(list);
    for (int i = 0; i < 4; ++i)
        list->InsertItem(("line " + std::to_string(i)).c_str(), ScrollListBox::kAppend);
    EXPECT_EQ(0, list->GetMaxScrollPos()) << "four of five rows: nothing to scroll";
    for (int i = 4; i < 8; ++i)
        list->InsertItem(("line " + std::to_string(i)).c_str(), ScrollListBox::kAppend);
    EXPECT_EQ(3, list->GetMaxScrollPos());
    EXPECT_EQ(5, list->GetPageLines());

    Click(205, 195);  // the down arrow
    EXPECT_EQ(1, list->GetTopIndex());
    list->SetScrollPos(9);
    EXPECT_EQ(3, list->GetScrollPos()) << "held at the last page";
    Click(205, 105);  // the up arrow
    EXPECT_EQ(2, list->GetTopIndex());
}

}  // namespace
