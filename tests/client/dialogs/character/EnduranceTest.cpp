// The durability figure's images by a worn piece's durability, when its
// window shows, and the item cool-down's seconds, tip and end.
#include <gtest/gtest.h>

#include <string>

#include "client/data/CPlayerEquip.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/common/HelpTriggers.h"
#include "client/dialogs/common/WindowHolders.h"
#include "tests/client/data/ModelFixture.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

class EnduranceTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Load();
        dlg = mgr().TCreateWindow<UIEndurance>("PlayerHeadDlg", 0, 725, 95, 65, 53);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->BuildIcons(&equip));
    }
    void Wear(int slot, int durability) {
        SBagSlot* record = equip.GetSlotRecord(slot);
        record->m_nState = 1;
        record->m_nItemId = 1001;
        record->m_nInstance = durability;
    }

    CPlayerEquip equip;
    UIEndurance* dlg = nullptr;
};

TEST_F(EnduranceTest, DamagedAndBrokenPiecesLightTheirPartAndOnlyThenTheWindowShows) {
    const struct {
        int slot, durability;
        std::string image;
    } rows[] = {{0, 3, "UIGame\\UIEndurance\\STR_PART_1毁坏.mgff"},
                {2, 1, "UIGame\\UIEndurance\\STR_PART_3毁坏.mgff"},
                {3, 5, "UIGame\\UIEndurance\\STR_PART_4损坏.mgff"},
                {8, 4, "UIGame\\UIEndurance\\STR_PART_9损坏.mgff"},
                {5, 6, ""},
                {6, 0, ""},
                {9, 2, ""}};  // the mount has no part of the figure
    for (const auto& r : rows) {
        SCOPED_TRACE(r.slot);
        equip.ClearViews();
        Wear(r.slot, r.durability);
        ShowDialogWindow(dlg, 0);
        dlg->Refresh();
        EXPECT_EQ(r.image, dlg->SlotImage(r.slot));
        EXPECT_EQ(!r.image.empty(), dlg->IsVisible() != 0);
    }
    // Every piece above 5 or not worn: the window goes.
    equip.ClearViews();
    Wear(0, 3);
    dlg->Refresh();
    ASSERT_TRUE(dlg->IsVisible());
    Wear(0, 40);
    Wear(1, 6);
    dlg->Refresh();
    EXPECT_FALSE(dlg->IsVisible());
}

// Counts what the newbie help hears.
class HelpEars final : public IHelpTriggers {
public:
    void OnEnduranceWarning() override { ++warnings; }
    void OnEnduranceIconEvent() override { ++moves; }
    void OnShortcutBarEvent() override {}
    int warnings = 0, moves = 0;
};

// The help hears the warning each time a refresh shows the window, and a
// mouse move over the figure only while the figure shows.
TEST_F(EnduranceTest, TheNewbieHelpHearsAShownWarningAndAMoveOverTheFigure) {
    HelpEars ears;
    SetHelpTriggers(&ears);
    equip.ClearViews();
    dlg->Refresh();
    EXPECT_EQ(0, ears.warnings) << "nothing to warn of";
    Wear(2, 4);
    dlg->Refresh();
    dlg->Refresh();
    EXPECT_EQ(2, ears.warnings);
    EXPECT_EQ(0, ears.moves);
    Move(750, 115);
    EXPECT_EQ(1, ears.moves);
    Wear(2, 6);
    dlg->Refresh();
    EXPECT_EQ(2, ears.warnings) << "the window hid";
    dlg->OnEvent(kMouseMoved, 25 | 20 << 16, 0);
    EXPECT_EQ(1, ears.moves) << "a hidden figure hears nothing";
    SetHelpTriggers(nullptr);
    Wear(2, 1);
    dlg->Refresh();
    Move(751, 116);
    EXPECT_TRUE(dlg->IsVisible()) << "without the help the figure still works";
    EXPECT_EQ(2, ears.warnings);
    EXPECT_EQ(1, ears.moves);
}

TEST_F(EnduranceTest, TheCoolDownCountsThirtySecondsAndHidesAfterThirtyOne) {
    const struct {
        uint32_t after, seconds;
    } rows[] = {{0, 30}, {500, 29}, {1000, 29}, {29999, 0}, {30000, 0}, {31000, 0}, {60000, 0}};
    for (const auto& r : rows) EXPECT_EQ(r.seconds, UIItemCoolDown::SecondsLeft(5000, 5000 + r.after)) << r.after;
    EXPECT_EQ(0u, UIItemCoolDown::SecondsLeft(40000, 1000)) << "a start past now reads as none";

    UIItemCoolDown* box = mgr().TCreateWindow<UIItemCoolDown>("cooldown", 0, 720, 80, 23, 23);
    ASSERT_EQ(1, box->Create());
    EXPECT_EQ("STR_USE_PROP_CD", box->GetTip());
    box->m_nStartTicks[0] = box->m_nStartTicks[1] = 7000;
    box->UpdateTip();
    UIItemCoolDown::Show(box, 1);
    EXPECT_EQ("FMF_USE_ITEM_COLL_TIME_D", box->GetTip().substr(0, 24));
    ASSERT_TRUE(box->IsVisible());
    box->Update(500);
    EXPECT_EQ(29u, UIItemCoolDown::SecondsLeft(box->m_nStartTicks[0], box->Now()));
    for (int i = 0; i < 30; ++i) box->Update(1000);
    EXPECT_EQ(7000u + 30500u, box->Now());
    EXPECT_EQ(0u, UIItemCoolDown::SecondsLeft(box->m_nStartTicks[0], box->Now()));
    EXPECT_TRUE(box->IsVisible());
    box->Update(600);
    EXPECT_FALSE(box->IsVisible()) << "31000 ms after the use";
    EXPECT_EQ(0, box->m_bRunning);
}

// The box draws the seconds left in the digit images (two of them above
// 9, one centred below), its text shows in the item description while the
// mouse is over it, and both go when it hides.
TEST_F(EnduranceTest, TheCoolDownDrawsItsSecondsAndShowsItsTextInTheDescription) {
    ImageAt("UIGame/UIItemCoolDownTime/UseItem.mgff", "box", 23, 23, uitest::kGrey);
    ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16, std::vector<uint16_t>(ItemDescDlg::kFrameCount, uitest::kBlue));
    // Digit d in colour 0x1000 * (d + 1) + 1, 6 x 9 pixels.
    int32_t digits[10];
    for (int d = 0; d < 10; ++d)
        digits[d] = mgr().LoadImage(Image("digit" + std::to_string(d), 6, 9, uint16_t(0x1000 * (d + 1) + 1)).c_str(),
                                    nullptr);
    auto colour = [](int d) { return uint16_t(0x1000 * (d + 1) + 1); };
    ItemDescDlg* desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", 0, 0, 0, 10, 10);
    ASSERT_NE(nullptr, desc);
    ASSERT_EQ(1, desc->Init());
    mgr().ShowWindow(desc, 0);
    UIItemCoolDown* box = mgr().TCreateWindow<UIItemCoolDown>("cooldown", 0, 720, 80, 23, 23);
    ASSERT_EQ(1, box->Create(desc, digits));
    ASSERT_NE(nullptr, box->GetBox());
    EXPECT_EQ("STR_USE_PROP_CD", box->GetBox()->GetText());
    box->m_nStartTicks[0] = box->m_nStartTicks[1] = 7000;
    box->UpdateTip();
    UIItemCoolDown::Show(box, 1);
    EXPECT_EQ(box->GetTip(), box->GetBox()->GetText());

    // The window's own frames move the clock: 500 ms after the use.
    const int x = 720, y = 80 + UIItemCoolDown::kDigitTop;
    Render(500);
    EXPECT_EQ(7500u, box->Now());
    EXPECT_EQ(uitest::kGrey, Pixel(x + 1, y - 3)) << "the box's picture";
    EXPECT_EQ(colour(2), Pixel(x + UIItemCoolDown::kTensX + 2, y + 4));
    EXPECT_EQ(colour(9), Pixel(x + UIItemCoolDown::kUnitsX + 2, y + 4));

    // The mouse over the box: its text at its top-right, moved in 5 and up 8.
    Move(x + 10, y + 4);
    ASSERT_TRUE(box->GetBox()->IsShowingDesc());
    EXPECT_TRUE(desc->IsVisible());
    EXPECT_TRUE(desc->HasContent());
    EXPECT_EQ(743 - 5, desc->m_tWndRect.left);
    EXPECT_EQ(80 - 8, desc->m_tWndRect.top);
    Render(300);
    DumpFrame();
    Move(100, 300);
    EXPECT_FALSE(desc->IsVisible()) << "the mouse left the box";
    EXPECT_FALSE(box->GetBox()->IsShowingDesc());

    // 30000 ms after the use: a single 0 in the middle, the text following
    // the tip.
    Render(29200);
    EXPECT_EQ(37000u, box->Now());
    EXPECT_EQ(box->GetTip(), box->GetBox()->GetText());
    EXPECT_EQ(colour(0), Pixel(x + UIItemCoolDown::kSingleX + 2, y + 4));
    EXPECT_EQ(uitest::kGrey, Pixel(x + UIItemCoolDown::kTensX + 2, y + 4));
    EXPECT_EQ(uitest::kGrey, Pixel(x + UIItemCoolDown::kUnitsX + 3, y + 4));

    // Past 31000 ms the box hides and takes the description with it.
    Move(x + 10, y + 4);
    ASSERT_TRUE(desc->IsVisible());
    Render(1000);
    EXPECT_TRUE(box->IsVisible()) << "exactly 31000 ms";
    Render(1);
    EXPECT_FALSE(box->IsVisible()) << "31000 ms after the use";
    EXPECT_FALSE(desc->IsVisible());
    EXPECT_FALSE(box->GetBox()->IsShowingDesc());
    Render(300);
    EXPECT_EQ(uitest::kBlack, Pixel(x + UIItemCoolDown::kSingleX + 2, y + 4));
    for (int32_t& id : digits) mgr().ReleaseImage(id);
}

}  // namespace
