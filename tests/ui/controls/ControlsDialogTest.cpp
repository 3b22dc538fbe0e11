// One dialog holding one of each control, drawn into the 800 x 600 frame
// and checked at chosen points (written as a PNG with TARNWICK_DUMP_DIR).
#include <gtest/gtest.h>

#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsButtonList.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsListBox.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsTabCtrl.h"

namespace {

using namespace uitest;

constexpr uint16_t kBack = 0x2104;  // dark grey

class ControlsDialogTest : public UiFixture {};

TEST_F(ControlsDialogTest, EveryControlDrawsItsLookInOneDialog) {
    wsDialogBase* dlg = OpenDialog(100, 80, 600, 440, "Controls");
    ASSERT_EQ(1, dlg->SetBackImage(Image("back", 600, 440, kBack).c_str()));
    dlg->SetCaption(0, 0, 600, 24, 1);

    auto* button = dlg->TCreateControl<wsButton>("OK", 10, 40, 80, 24);
    button->SetImages(Image("btn", 80, 24, kRed).c_str(), nullptr, nullptr, nullptr);
    button->SetShowCaption(1);

    auto* picture = dlg->TCreateControl<wsPicture>("pic", 100, 40, 32, 32);
    picture->SetImage(Image("pic", 32, 32, kGreen).c_str());

    auto* list = dlg->TCreateControl<wsButtonList>("group", 150, 60, 32, 20);
    list->SetButtonCount(2);
    list->SetButtonImages(0, Image("grp0", 32, 20, kBlue).c_str(), nullptr, nullptr, nullptr);
    list->SetButtonImages(1, Image("grp1", 32, 20, kWhite).c_str(), nullptr, nullptr, nullptr);

    auto* label = dlg->TCreateControl<wsLabel>("Label", 200, 40, 150, 40);
    label->SetTextColor(kYellow);
    label->SetAlign(wsLabel::kAlignRight);

    auto* tabs = dlg->TCreateControl<wsTabCtrl>("tablib", 10, 100, 200, 24);
    tabs->CreateTabs(3);
    tabs->SetLayout(wsTabCtrl::kLayoutRow, 0);
    tabs->LayoutTabs(10, 2, 60, 20);
    for (int i = 0; i < 3; ++i)
        tabs->SetTabImages(i, Image("tab", 60, 20, kRed).c_str(), Image("tabsel", 60, 20, kGreen).c_str(), nullptr,
                           nullptr);
    tabs->SelectTab(0);

    auto* check = dlg->TCreateControl<wsCheckBox>("check", 10, 140, 16, 16);
    check->CreateStates(2);
    check->SetStateImages(0, Image("off", 16, 16, kGrey).c_str(), nullptr);
    check->SetStateImages(1, Image("on", 16, 16, kMagenta).c_str(), nullptr);
    check->SetState(1);

    auto* box = dlg->TCreateControl<wsListBox>("list", 250, 100, 200, 112);
    box->SetSize(200, 112);
    for (int i = 0; i < 200; ++i)
        box->InsertItem(("row " + std::to_string(i)).c_str(), wsListBox::kAppend);
    box->SetSelectImage(Image("hl", 200, 12, kCyan).c_str());
    box->m_wSelectColor = kYellow;
    box->SetCurSel(2);

    Render(wsDialogBase::kFadeMs + 1);
    // Title in the caption, from x = 105.
    const ekRect title = Bounds({100, 80, 700, 104}, kWhite);
    EXPECT_GE(title.left, 105);
    EXPECT_LE(title.left, 108);
    EXPECT_EQ(kBack, Pixel(102, 90));
    // Button image with its white caption centred: 2 bytes -> x = 110 + (80 - 12) / 2.
    EXPECT_EQ(kRed, Pixel(111, 121));
    const ekRect caption = Bounds({110, 120, 190, 144}, kWhite);
    EXPECT_GE(caption.left, 144);
    EXPECT_LE(caption.right, 157);
    // Picture, and the collapsed button list (its second button not out).
    EXPECT_EQ(kGreen, Pixel(215, 135));
    EXPECT_EQ(kBlue, Pixel(255, 145));
    EXPECT_EQ(kBack, Pixel(255, 135));
    // Label right-aligned in yellow: 5 bytes of 6 pixels from x = 450 - 30.
    const ekRect text = Bounds({300, 120, 450, 160}, kYellow);
    EXPECT_GE(text.left, 420);
    EXPECT_LE(text.right, 451);
    // Tabs at x 10, 70, 130 from the strip: the first selected.
    EXPECT_EQ(kGreen, Pixel(125, 185));
    EXPECT_EQ(kRed, Pixel(185, 185));
    EXPECT_EQ(kRed, Pixel(245, 185));
    EXPECT_EQ(kBack, Pixel(305, 185));
    // Check box in its second state.
    EXPECT_EQ(kMagenta, Pixel(115, 225));
    // List box: eight rows of 14; row 2 on the highlight with yellow text.
    EXPECT_EQ(kCyan, Pixel(351, 180 + 2 * 14 + 4));
    EXPECT_NE(0, Bounds({350, 180 + 28, 550, 180 + 42}, kYellow).right);
    EXPECT_NE(0, Bounds({350, 180 + 7 * 14, 550, 180 + 8 * 14}, kWhite).right);  // "row 7", the last shown
    EXPECT_EQ(0, Bounds({350, 180 + 8 * 14, 550, 300}, kWhite).right);

    // Hovering the group opens it upwards.
    Move(255, 145);
    Render();
    EXPECT_EQ(kWhite, Pixel(255, 125));
}

}  // namespace
