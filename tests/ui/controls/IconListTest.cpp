// The icon list: cells flowing into rows, scrolling by rows, the labels
// and tips it makes, and what counts as being on it.
#include <gtest/gtest.h>

#include "tests/support/ui/RecordingFont.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsIconList.h"

namespace {

using namespace uitest;

class IconListControlTest : public ControlFixture {
protected:
    // At (110, 110), 250 x height: two 100-pixel cells to a row of 50.
    // Labels are recorded, not drawn.
    wsIconList* MakeList(int icons, int height = 50) {
        auto* list = dlg->TCreateControl<wsIconList>("effects", 10, 10, 250, height, 8);
        EXPECT_NE(nullptr, list);
        if (list->m_pFont)
            list->m_pFont->Release();
        list->m_pFont = &font;
        const std::string image = Image("effect", 32, 32, kGreen);
        for (int i = 0; i < icons; ++i) {
            const std::string n = std::to_string(i);
            list->AddIcon(("UIGame\\UIEffectIcon\\" + n + ".mgff").c_str(), image.c_str(), image.c_str(),
                          ("L" + n).c_str(), ("tip" + n).c_str(), i);
        }
        return list;
    }
    int MoveOver(wsIconList* list, int x, int y) { return list->OnEvent(kMouseMoved, wsPackPoint(x, y), 0); }

    ektest::RecordingFont font;
};

TEST_F(IconListControlTest, CellsFillRowsAndTheListScrollsByRows) {
    wsIconList* list = MakeList(5);
    EXPECT_EQ(1, list->GetPageLines());
    EXPECT_EQ(2, list->GetMaxScrollPos());
    EXPECT_EQ(2, list->m_nPerRow);
    Settle();
    EXPECT_EQ(kGreen, Pixel(111, 111));
    EXPECT_EQ(kGreen, Pixel(211, 111));
    EXPECT_EQ(kBlack, Pixel(311, 111));  // no third cell in 250 pixels
    ASSERT_EQ(2u, font.drawn.size());
    EXPECT_EQ("L0", font.drawn[0].text);
    EXPECT_EQ(110 + 40, font.drawn[0].x);
    EXPECT_EQ(110 + 50 / 3, font.drawn[0].y);
    EXPECT_EQ(210 + 40, font.drawn[1].x);

    for (int pos : {-1, 3})
        list->SetScrollPos(pos);
    EXPECT_EQ(0, list->GetScrollPos());
    Mouse(kInputWheelDown, 120, 120);
    Mouse(kInputWheelDown, 120, 120);
    Mouse(kInputWheelDown, 120, 120);
    EXPECT_EQ(2, list->GetScrollPos());
    EXPECT_EQ(1, list->GetIcon(4)->start);
    EXPECT_EQ(0, list->GetIcon(0)->start);
    font.drawn.clear();
    Render();
    ASSERT_EQ(1u, font.drawn.size());
    EXPECT_EQ("L4", font.drawn[0].text);
    EXPECT_EQ(kBlack, Pixel(211, 111));

    // Icons scrolled away leave no place behind: the tip at the top-left
    // is the one of the icon shown there.
    MoveOver(list, 120, 120);
    EXPECT_STREQ("tip4", list->GetTipText());
    EXPECT_EQ(0, list->PtInCtrl(220, 120));
    Mouse(kInputWheelUp, 120, 120);
    EXPECT_EQ(1, list->GetScrollPos());
    EXPECT_EQ(1, list->GetIcon(2)->start);
}

TEST_F(IconListControlTest, AnIconWithoutLabelShowsItsFileNameAndTipsIt) {
    wsIconList* list = MakeList(0);
    const std::string image = Image("effect", 32, 32, kGreen);
    list->AddIcon("UIGame\\UIEffectIcon\\12.mgff", image.c_str(), image.c_str(), nullptr, nullptr, 1);
    list->AddIcon(nullptr, image.c_str(), image.c_str(), "x", "x", 1);
    list->AddIcon("no image", nullptr, image.c_str(), "x", "x", 1);
    EXPECT_EQ(1, list->GetIconCount());
    EXPECT_EQ(1, list->m_nIconCount);
    Settle();
    ASSERT_EQ(1u, font.drawn.size());
    EXPECT_EQ("12", font.drawn[0].text);
    EXPECT_EQ(0xFFFFFF, font.drawn[0].color);
    EXPECT_EQ("12", list->GetIcon(0)->tip);
    MoveOver(list, 130, 130);
    EXPECT_STREQ("12", list->GetTipText());
}

TEST_F(IconListControlTest, LabelsAreCutWithoutSplittingACharacter) {
    // Twelve double-byte characters: nine kept for the tip, five drawn.
    const std::string twelve = "一二三四五六七八九十百千";
    ASSERT_EQ(24u, twelve.size());
    wsIconList* list = MakeList(0);
    const std::string image = Image("effect", 32, 32, kGreen);
    list->AddIcon("a", image.c_str(), image.c_str(), twelve.c_str(), nullptr, 1);
    list->AddIcon("b", image.c_str(), image.c_str(), ("a" + twelve).c_str(), nullptr, 1);
    Settle();
    ASSERT_EQ(2u, font.drawn.size());
    EXPECT_EQ(twelve.substr(0, 10), font.drawn[0].text);
    EXPECT_EQ(twelve.substr(0, 18), list->GetIcon(0)->tip);
    EXPECT_EQ("a" + twelve.substr(0, 8), font.drawn[1].text);  // 9 bytes: the fifth character does not fit
    EXPECT_EQ("a" + twelve.substr(0, 16), list->GetIcon(1)->tip);
}

TEST_F(IconListControlTest, OnlyTheIconsAreOnTheListAndTheRoomBetweenClearsTheTip) {
    wsIconList* list = MakeList(3, 100);
    EXPECT_EQ(0, list->PtInCtrl(120, 120));  // nothing drawn yet
    Settle();
    MoveOver(list, 250, 120);
    EXPECT_STREQ("tip1", list->GetTipText());
    EXPECT_EQ(1, list->PtInCtrl(250, 120));
    MoveOver(list, 330, 120);  // right of the second cell
    EXPECT_STREQ("", list->GetTipText());
    EXPECT_EQ(0, list->PtInCtrl(330, 120));
    EXPECT_EQ(0, list->PtInCtrl(250, 170));  // below the third icon's neighbour
    EXPECT_EQ(1, list->PtInCtrl(150, 170));

    // A press lights the icon under it, and its label turns yellow.
    Mouse(kLButtonDown, 150, 170);
    EXPECT_EQ(2, list->GetIcon(2)->state);
    EXPECT_EQ(0, list->GetIcon(0)->state);
    font.drawn.clear();
    Render();
    EXPECT_EQ(0xFFFF00, font.drawn.at(2).color);
    EXPECT_NE(kGreen, Pixel(111, 161));
    EXPECT_EQ(kGreen, Pixel(111, 111));

    // Inactive, it draws nothing and sets no tip.
    list->m_bActive = 0;
    Render();
    EXPECT_EQ(kBlack, Pixel(111, 111));
    MoveOver(list, 120, 120);
    EXPECT_STREQ("", list->GetTipText());
}

TEST_F(IconListControlTest, AZeroCellOrRowSizeLaysOutNothing) {
    wsIconList* list = MakeList(3);
    list->SetLayout(50, 0, 0, 40, 0, 0);
    EXPECT_EQ(0, list->GetMaxScrollPos());
    list->SetLayout(0, 100, 0, 40, 0, 0);
    EXPECT_EQ(0, list->GetPageLines());
    Settle();
    EXPECT_EQ(kBlack, Pixel(111, 111));
    EXPECT_TRUE(font.drawn.empty());

    // Too small to hold an icon: only the background.
    list->SetLayout(50, 100, 0, 40, 0, 0);
    list->m_nBackImage = mgr().LoadImage(Image("back", 30, 50, kBlue).c_str(), nullptr);
    list->SetSize(30, 50);
    Render();
    EXPECT_EQ(kBlue, Pixel(111, 111));
    EXPECT_TRUE(font.drawn.empty());
    list->RemoveAll();
    EXPECT_EQ(0, list->GetIconCount());
    EXPECT_EQ(0, list->m_nIconCount);
}

}  // namespace
