// One dialog holding an icon slot list with a twin page button, a value
// bar, a numeric spin and a framed cell list, with an item description
// beside it, drawn into the 800 x 600 frame and checked at chosen points
// (written as a PNG with TARNWICK_DUMP_DIR).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ui/TextCells.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsTwinButton.h"
#include "ui/controls/wsValueBar.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using namespace uitest;

constexpr uint16_t kBack = 0x2104;  // dark grey

class ItemsAndCellsDialogTest : public UiFixture {};

TEST_F(ItemsAndCellsDialogTest, EveryControlDrawsItsLookInOneDialog) {
    for (int d = 0; d < 10; ++d)
        ImageAt("UIGame/Digital/" + std::to_string(d) + ".mgff", "digit" + std::to_string(d), 5, 7,
                uint16_t(kWhite - d));
    ImageAt("UIGame/AssembleDlgBK.mgff", "frames", 16, 16,
            {kGrey, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue});

    wsDialogBase* dlg = OpenDialog(40, 40, 480, 300, "Items");
    ASSERT_EQ(1, dlg->SetBackImage(Image("back", 480, 300, kBack).c_str()));

    // Six slots at (50, 50); two items, the second with a count of 35.
    auto* slots = dlg->TCreateControl<wsIconSlotList>("bag", 10, 10, 240, 40);
    ASSERT_EQ(1, slots->CreateGrid(6, 6, 1));
    ASSERT_EQ(1, slots->AddItems(12));
    const std::string red = Image("red", 36, 36, kRed), green = Image("green", 36, 36, kGreen);
    slots->SetItem(0, red.c_str(), nullptr, nullptr, nullptr, 1, "item");
    slots->SetItem(1, green.c_str(), nullptr, nullptr, nullptr, 35, nullptr);

    auto* pages = dlg->TCreateControl<wsTwinButton>("pages", 260, 20, 40, 20);
    pages->SetRange(1, wsTwinButton::kModeWrap);
    pages->SetPartRect(1, {0, 0, 20, 20});
    pages->SetPartRect(2, {20, 0, 40, 20});
    pages->SetPartImages(1, Image("prev", 20, 20, kYellow).c_str(), nullptr, nullptr, nullptr);
    pages->SetPartImages(2, Image("next", 20, 20, kCyan).c_str(), nullptr, nullptr, nullptr);

    // 250 / 999 around a separator whose anchor is (140, 110).
    auto* bar = dlg->TCreateControl<wsValueBar>("hp", 60, 60, 120, 12);
    for (int d = 0; d < 10; ++d)
        bar->SetDigitImage(d, ("UIGame\\Digital\\" + std::to_string(d) + ".mgff").c_str());
    bar->SetSeparatorImage(Image("slash", 5, 7, kMagenta).c_str());
    bar->SetOrigin(40, 0);
    bar->SetValue(250);
    bar->SetMax(999);

    auto* spin = dlg->TCreateControl<NumScrollCtrl>("NumScroll", 200, 60, 13, 22);
    spin->SetLayout(0, 0, 0, 11, 13, 11);
    const std::string arrow = Image("arrow", 13, 11, kOrange);
    spin->SetImages(arrow.c_str(), arrow.c_str(), nullptr, nullptr, arrow.c_str(), arrow.c_str(), nullptr, nullptr);
    spin->SetMax(9);

    // A framed list at (50, 150): 3 x 2 cells of 30 x 20, the first selected.
    auto* cells = dlg->TCreateControl<FramedCellList>("members", 10, 110, 90, 40);
    cells->m_matrix.SetCellSize(30, 20);
    cells->ReloadCells(TextCells({"Ann", "Bo", "Cy", "Di"}), 3);
    cells->SetFrameImages(nullptr, nullptr, Image("sel", 30, 2, kYellow).c_str());

    auto* desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
    ASSERT_EQ(1, desc->Init());
    desc->SetContent(&slots->GetItemTipLayout(0)->lines, &slots->GetItemTipLayout(0)->extent,
                     &slots->GetItemTipLayout(0)->metrics, &slots->GetItemTipLayout(0)->wrap, 560, 60);
    mgr().ShowWindow(desc, 1);

    Mouse(kLButtonDown, 60, 160);  // the list's first cell
    Mouse(kLButtonUp, 60, 160);
    Move(245, 105);  // over the spin: its parts show from the first mouse event
    Render(wsDialogBase::kFadeMs + 1);

    EXPECT_EQ(kRed, Pixel(60, 60));
    EXPECT_EQ(kGreen, Pixel(100, 60));
    EXPECT_EQ(kWhite - 3, Pixel(112, 76));  // the 3 of 35 at x + 22, y + 26
    EXPECT_EQ(kWhite - 5, Pixel(119, 76));
    EXPECT_EQ(kBack, Pixel(180, 60));       // an empty slot
    EXPECT_EQ(kYellow, Pixel(305, 65));
    EXPECT_EQ(kCyan, Pixel(325, 65));
    EXPECT_EQ(kWhite - 5, Pixel(128, 101)); // the 5 of 250 at anchor - 12
    EXPECT_EQ(kWhite, Pixel(134, 101));     // its 0 at anchor - 6
    EXPECT_EQ(kMagenta, Pixel(140, 101));
    EXPECT_EQ(kWhite - 9, Pixel(146, 101)); // the first 9 of 999
    EXPECT_EQ(kOrange, Pixel(245, 105));
    EXPECT_EQ(kOrange, Pixel(245, 115));
    EXPECT_EQ(kYellow, Pixel(60, 150));     // the selected cell's frame
    EXPECT_GT(ektest::CountIn(*frame(), 50, 150, 140, 190, kWhite), 0);  // the names
    EXPECT_EQ(kBlue, Pixel(560, 60));       // the description's corner
    EXPECT_EQ(kGrey, Pixel(605, 90));       // a centre tile beside the text
    EXPECT_GT(ektest::CountIn(*frame(), 576, 76, 600, 88, kWhite), 0);  // "item"
}

}  // namespace
