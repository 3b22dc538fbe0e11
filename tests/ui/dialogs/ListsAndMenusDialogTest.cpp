// One dialog holding a slider, a range bar, a list view, an icon list, an
// animated image and a menu button, with a menu and a pop-up menu beside
// it, drawn into the 800 x 600 frame and checked at chosen points (written
// as a PNG with TARNWICK_DUMP_DIR).
#include <gtest/gtest.h>

#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsAnimImage.h"
#include "ui/controls/wsIconList.h"
#include "ui/controls/wsListView.h"
#include "ui/controls/wsMenuButton.h"
#include "ui/controls/wsRangeScrollBar.h"
#include "ui/controls/wsSlider.h"
#include "ui/dialogs/wsMenuDlg.h"
#include "ui/dialogs/wsPopupMenu.h"

namespace {

using namespace uitest;

constexpr uint16_t kBack = 0x2104;  // dark grey

class ListsAndMenusDialogTest : public UiFixture {};

TEST_F(ListsAndMenusDialogTest, EveryControlDrawsItsLookInOneDialog) {
    wsDialogBase* dlg = OpenDialog(20, 20, 560, 400, "Lists");
    ASSERT_EQ(1, dlg->SetBackImage(Image("back", 560, 400, kBack).c_str()));
    const std::string up = Image("up", 16, 16, kYellow), down = Image("down", 16, 16, kCyan);
    const std::string track = Image("track", 16, 68, kGreen), thumb = Image("thumb", 16, 16, kGrey);

    // Slider at (30, 50), range 0 .. 10 at 5: thumb 26 pixels down the track.
    auto* slider = dlg->TCreateControl<wsSlider>("slider", 10, 30, 16, 100);
    const ekRect sUp{0, 0, 16, 16}, sDown{0, 84, 16, 100}, sThumb{0, 16, 16, 32}, sTrack{0, 16, 16, 84};
    slider->SetPartRects(&sUp, &sDown, &sThumb, &sTrack);
    slider->m_nImages[wsSlider::kTrack] = mgr().LoadImage(track.c_str(), nullptr);
    slider->SetThumbImages(thumb.c_str(), nullptr, nullptr, nullptr);
    const char* const arrows[8] = {up.c_str(), nullptr, nullptr, nullptr, down.c_str(), nullptr, nullptr, nullptr};
    slider->SetArrowImages(arrows);
    slider->SetRange(0, 10);
    slider->SetPos(5);

    // Range bar at (60, 50), 21 entries, 6 to a page, at 7: the same place.
    auto* bar = dlg->TCreateControl<wsRangeScrollBar>("Skillscroll", 40, 30, 16, 100);
    bar->SetPartRects(6, &sUp, &sTrack, &sThumb, &sDown);
    const std::string mag = Image("rthumb", 16, 16, kMagenta);
    const char* const parts[16] = {up.c_str(),  nullptr, nullptr, nullptr, track.c_str(), nullptr, nullptr, nullptr,
                                   mag.c_str(), nullptr, nullptr, nullptr, down.c_str(),  nullptr, nullptr, nullptr};
    bar->SetImages(parts);
    bar->SetRange(0, 20);
    bar->SetPos(7);
    bar->m_bShowThumb = 1;

    // List view at (90, 50): five rows of 21, the second selected.
    auto* list = dlg->TCreateControl<wsListView>("relations", 70, 30, 300, 105);
    list->SetColumnCount(2);
    list->SetColumn(0, 120, wsListColumn::kText);
    list->SetColumn(1, 40, wsListColumn::kImage);
    for (int i = 0; i < 3; ++i) {
        list->AddRow();
        list->SetCellText(i, 0, ("friend" + std::to_string(i)).c_str(), nullptr, i == 1 ? kYellow : 0xFFFFFFFF);
        list->SetCellImage(i, 1, Image("job", 16, 16, kRed).c_str(), "job");
    }
    list->SetSelectImage(Image("sel", 300, 21, kBlue).c_str());
    list->m_nSelRow = 1;

    // Icon list at (90, 170): two 100-pixel cells of 50 to a row.
    auto* icons = dlg->TCreateControl<wsIconList>("buffs", 70, 150, 250, 50);
    for (int i = 0; i < 3; ++i) {
        const std::string image = Image("buff" + std::to_string(i), 32, 32, i ? kGreen : kOrange);
        icons->AddIcon(("UIGame\\UIEffectIcon\\" + std::to_string(i + 10) + ".mgff").c_str(), image.c_str(),
                       image.c_str(), nullptr, nullptr, 1);
    }

    // Animated image at (400, 50) on its second frame; a menu button below.
    auto* anim = dlg->TCreateControl<wsAnimImage>("RepairPlay", 380, 30, 20, 20);
    anim->SetImage(Image("play", 20, 20, std::vector<uint16_t>{kRed, kGreen, kBlue}).c_str());
    anim->m_nCurFrame = 1;
    auto* button = dlg->TCreateControl<wsMenuButton>("Go", 380, 70, 80, 20);
    button->SetImages(Image("go", 80, 20, kCyan).c_str(), nullptr, nullptr, nullptr);
    button->SetShowCaption(1);

    // A menu of three items at (600, 20), and a pop-up menu at (600, 200).
    auto* menu = OpenDialog<wsMenuDlg>(600, 20, 123, 10, "MainMenu");
    menu->SetBackImages(Image("mup", 123, 10, kRed).c_str(), Image("mmid", 123, 23, kGreen).c_str(),
                        Image("mdown", 123, 10, kBlue).c_str());
    menu->SetItemLayout(8, 3, 107, 18);
    menu->SetItemSpacing(5);
    for (int i = 0; i < 3; ++i)
        menu->SetItemImages(menu->AddItem(("item" + std::to_string(i)).c_str(), i + 1),
                            Image("mi", 107, 18, kGrey).c_str(), nullptr, nullptr);
    auto* popup = OpenDialog<wsPopupMenu>(600, 200, 100, 60, "PlayerMenu");
    const ekRect row{0, 0, 100, 20};
    popup->CreateItems(wsPopupMenu::kStyleOwnImages, 3, &row);
    for (int i = 0; i < 3; ++i)
        popup->SetItem(i, i, Image("p" + std::to_string(i), 100, 20, i == 1 ? kMagenta : kYellow).c_str(), nullptr,
                       nullptr, nullptr, 0);

    Render(wsDialogBase::kFadeMs + 1);
    // Slider: arrows, track and the thumb 26 pixels down.
    EXPECT_EQ(kYellow, Pixel(38, 55));
    EXPECT_EQ(kGreen, Pixel(38, 70));
    EXPECT_EQ(kGrey, Pixel(38, 50 + 42 + 8));
    EXPECT_EQ(kCyan, Pixel(38, 145));
    // Range bar: its thumb in the same place.
    EXPECT_EQ(kMagenta, Pixel(68, 50 + 42 + 8));
    EXPECT_EQ(kGreen, Pixel(68, 70));
    // List view: rows of text with an image each, the second on the
    // highlight; nothing below the third row.
    EXPECT_NE(0, Bounds({90, 50, 210, 71}, kWhite).right);
    EXPECT_EQ(kBlue, Pixel(91, 72));
    EXPECT_NE(0, Bounds({90, 71, 210, 92}, kYellow).right);
    EXPECT_EQ(kRed, Pixel(215, 71 + 5));
    EXPECT_EQ(kRed, Pixel(215, 92 + 5));
    EXPECT_EQ(kBack, Pixel(215, 113 + 5));
    // Icon list: two icons with labels beside them.
    EXPECT_EQ(kOrange, Pixel(95, 175));
    EXPECT_EQ(kGreen, Pixel(195, 175));
    EXPECT_EQ(kBack, Pixel(295, 175));
    EXPECT_NE(0, Bounds({130, 170, 190, 220}, kWhite).right);
    // The animation's second frame; the button with its caption.
    EXPECT_EQ(kGreen, Pixel(405, 55));
    EXPECT_EQ(kCyan, Pixel(402, 92));
    EXPECT_NE(0, Bounds({400, 90, 480, 110}, kWhite).right);
    // Menu: top, one middle, bottom behind three items.
    EXPECT_EQ(kRed, Pixel(601, 25));
    EXPECT_EQ(kGreen, Pixel(601, 40));
    EXPECT_EQ(kBlue, Pixel(601, 58));
    EXPECT_EQ(kGrey, Pixel(610, 25));
    EXPECT_EQ(kGrey, Pixel(610, 71));
    // Pop-up menu rows.
    EXPECT_EQ(kYellow, Pixel(610, 205));
    EXPECT_EQ(kMagenta, Pixel(610, 225));
    EXPECT_EQ(kYellow, Pixel(610, 245));
}

}  // namespace
