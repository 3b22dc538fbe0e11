// A dialog's controls made from a table: class, name, place, id, the
// pictures of a button's stem and the flags of each row.
#include <gtest/gtest.h>

#include "client/dialogs/common/DialogLayout.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"

namespace {

// Builds a dialog from a table of rows and reads the controls back, both through the pointers the
// rows filled in and through the dialog's lookup by id. The pictures are put in place before the
// build, because rows find them by file name: folder, stem and a state word in brackets. All rows
// but the last share one dialog and one result, so a bad row must spoil the result without
// stopping the rows behind it.
class DialogLayoutTest : public uitest::UiFixture {};

// A button that moves its picture when pressed unless told otherwise.
struct SinkingButton : wsButton {
    // Starts from 2, so the 0 expected after the build shows that kLayoutNoPressOffset was applied
    // after construction.
    SinkingButton() { m_nPressOffset = 2; }
};

TEST_F(DialogLayoutTest, EachRowMakesItsControlWithItsPicturesAndFlags) {
    for (const char* state : {"normal", "pass", "down", "disable"})
        ImageAt(std::string("UIGame/lay/a(") + state + ").mgff", std::string("a_") + state, 30, 40, uitest::kRed);
    ImageAt("UIGame/lay/b(distable).mgff", "b_distable", 10, 10, uitest::kBlue);
    for (const char* state : {"nor", "pass", "down", "dis"})
        ImageAt(std::string("UIGame/lay/c(") + state + ").mgff", std::string("c_") + state, 10, 10, uitest::kGreen);
    wsDialogBase* dlg = OpenDialog(100, 50, 200, 150);
    SinkingButton* a = nullptr;
    wsButton* b = nullptr;
    wsButton* plain = nullptr;
    wsButton* c = nullptr;
    const ControlRow rows[] = {
        ControlRowOf("a", {10, 20, 30, 40}, 5, "a", kLayoutDisabledImage | kLayoutNoPressOffset | kLayoutAnchorRight,
                     &a),
        ControlRowOf("b", {0, 0, 10, 10}, 6, "b", kLayoutDistableImage, &b),
        ControlRowOf<wsButton>("refused", {0, 0, 10, 10}, 0),  // id 0 makes no control
        ControlRowOf<wsEdit>("edit", {5, 100, 80, 20}, 7, "a", kLayoutAnchorBottom),
        ControlRowOf("plain", {40, 0, 10, 10}, -1, "a", 0, &plain),
        ControlRowOf("c", {60, 0, 10, 10}, 9, "c", kLayoutShortStem, &c),
    };
    // The folder is given with backslashes while the pictures were set up with slashes; both must
    // lead to the same image.
    EXPECT_FALSE(BuildControls(dlg, rows, "UIGame\\lay\\")) << "one row could not be made";

    ASSERT_NE(nullptr, a);
    EXPECT_EQ("a", std::string(a->m_szName));
    EXPECT_EQ(a, dlg->GetControl(5));
    // A place is left, top, width and height within the dialog: with the dialog at (100, 50), {10,
    // 20, 30, 40} spans 100 + 10 = 110 to 140 across and 50 + 20 = 70 to 110 down.
    EXPECT_EQ(110, a->m_tWndRect.left);
    EXPECT_EQ(70, a->m_tWndRect.top);
    EXPECT_EQ(140, a->m_tWndRect.right);
    EXPECT_EQ(110, a->m_tWndRect.bottom);
    EXPECT_EQ(kAnchorRight, a->m_nAnchor);
    EXPECT_EQ(0, a->m_nPressOffset);
    for (int slot : {wsButton::kImageNormal, wsButton::kImageHover, wsButton::kImagePressed, wsButton::kImageDisabled})
        EXPECT_GE(a->m_nImages[slot], 1) << "slot " << slot;

    ASSERT_NE(nullptr, b);
    EXPECT_GE(b->m_nImages[wsButton::kImageDisabled], 1) << "the data's own spelling, \"(distable)\"";
    EXPECT_EQ(-1, b->m_nImages[wsButton::kImageNormal]) << "b has no normal picture";

    ASSERT_NE(nullptr, plain);
    EXPECT_GE(plain->m_nImages[wsButton::kImageNormal], 1);
    EXPECT_EQ(-1, plain->m_nImages[wsButton::kImageDisabled]) << "no flag, no disabled picture";

    ASSERT_NE(nullptr, c);
    for (int slot : {wsButton::kImageNormal, wsButton::kImageHover, wsButton::kImagePressed, wsButton::kImageDisabled})
        EXPECT_GE(c->m_nImages[slot], 1) << "the short spelling, slot " << slot;

    wsControl* edit = dlg->GetControl(7);
    ASSERT_NE(nullptr, edit) << "the rows after a refused one are made all the same";
    EXPECT_EQ(kAnchorBottom, edit->m_nAnchor);
    // Six rows less the refused one; id -1 makes a control, unlike id 0.
    EXPECT_EQ(5, dlg->GetControlCount());

    const ControlRow fine[] = {ControlRowOf<wsButton>("more", {0, 0, 5, 5}, 8)};
    EXPECT_TRUE(BuildControls(dlg, fine));
    EXPECT_FALSE(BuildControls(nullptr, fine));
}

}  // namespace
