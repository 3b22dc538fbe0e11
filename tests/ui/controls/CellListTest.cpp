// Cell items and the cell list controls: the five kinds drawn alone and in
// a list, the reports of hover, clicks, leaving and the wheel, selection
// by press and release, the frames, clipping, reloading and the tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/RecordingFont.h"
#include "tests/support/ui/TextCells.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using namespace uitest;

// Hands out one green picture for index 7 and nothing for others.
struct Pictures final : wsCellBufferProvider {
    ekPixelBuffer* GetCellBuffer(int index) override { return index == 7 ? picture.get() : nullptr; }
    ektest::Surface16 picture{8, 6, kGreen};
};

class CellItemTest : public UiFixture {
protected:
    // Draws the item into a 40 x 20 cell at (100, 100) of the frame.
    void DrawIn(wsCellItem& item, IWinFont* withFont, wsImageSource* source) {
        frame_.fill(kBlack);
        item.Draw(frame_.get(), kCell, withFont, source);
    }
    std::string Drawn() const {
        std::string out;
        for (const auto& d : font.drawn)
            out += (out.empty() ? "" : " ") + d.text + "@" + std::to_string(d.x - 100) + "," + std::to_string(d.y - 100);
        return out;
    }

    const ekRect kCell{100, 100, 140, 120};
    ektest::Surface16 frame_{200, 200};
    ektest::RecordingFont font;
};

TEST_F(CellItemTest, TheFactoryMakesFiveKinds) {
    EXPECT_EQ(nullptr, wsCellItem::Create(0));
    EXPECT_EQ(nullptr, wsCellItem::Create(6));
    auto text = wsCellItem::Create(wsCellItem::kText);
    ASSERT_NE(nullptr, dynamic_cast<wsTextCell*>(text.get()));
    int size = 0;
    uint16_t colour = 0;
    text->GetFont(&size, &colour);
    EXPECT_EQ(12, size);
    EXPECT_EQ(0xFFFF, colour);
    EXPECT_EQ(kAlignCentre, text->GetHAlign());
    EXPECT_NE(nullptr, dynamic_cast<wsBufferCell*>(wsCellItem::Create(wsCellItem::kBuffer).get()));
    EXPECT_NE(nullptr, dynamic_cast<wsImageCell*>(wsCellItem::Create(wsCellItem::kImage).get()));
    EXPECT_NE(nullptr, dynamic_cast<wsOwnImageCell*>(wsCellItem::Create(wsCellItem::kOwnImage).get()));
    EXPECT_NE(nullptr, dynamic_cast<wsImageTextCell*>(wsCellItem::Create(wsCellItem::kImageText).get()));

    // What a kind does not hold answers the empty defaults.
    auto image = wsCellItem::Create(wsCellItem::kImage);
    image->SetText("x");
    EXPECT_EQ(nullptr, image->GetText());
    wsCellBufferProvider* provider = reinterpret_cast<wsCellBufferProvider*>(1);
    int index = 0;
    image->GetProvider(&provider, &index);
    EXPECT_EQ(nullptr, provider);
    EXPECT_EQ(-1, index);
    image->GetFont(&size, &colour);
    EXPECT_EQ(0, size);
}

TEST_F(CellItemTest, TextIsAlignedUnlessItDoesNotFit) {
    const struct {
        const char* text;
        int h, v;
        const char* drawn;
    } cases[] = {
        {"abcd", kAlignCentre, kAlignCentre, "abcd@8,4"},  // 24 x 12 in 40 x 20
        {"abcd", kAlignStart, kAlignEnd, "abcd@0,8"},
        {"abcd", kAlignEnd, kAlignStart, "abcd@16,0"},
        {"abcdefghij", kAlignEnd, kAlignEnd, "abcdefghij@0,0"},  // 60 wide: from the top-left
        {"", kAlignCentre, kAlignCentre, ""},
    };
    for (const auto& c : cases) {
        auto cell = TextCell(c.text);
        cell->SetHAlign(c.h);
        cell->SetVAlign(c.v);
        cell->SetFont(12, 0x1234);
        font.drawn.clear();
        DrawIn(*cell, &font, nullptr);
        EXPECT_EQ(c.drawn, Drawn()) << c.text << " " << c.h << c.v;
        if (!font.drawn.empty()) {
            EXPECT_EQ(0x1234, font.drawn[0].color);
        }
    }
    font.drawn.clear();
    DrawIn(*TextCell("abcd"), nullptr, nullptr);  // no font: nothing
    EXPECT_TRUE(font.drawn.empty());
}

TEST_F(CellItemTest, ImagesNeedASourceAndMustFit) {
    const std::string small = Image("small", 10, 10, kRed), wide = Image("wide", 50, 10, kBlue);
    const int smallId = mgr().LoadImage(small.c_str(), nullptr), wideId = mgr().LoadImage(wide.c_str(), nullptr);
    auto cell = wsCellItem::Create(wsCellItem::kImage);
    cell->SetImageId(smallId);
    EXPECT_EQ(smallId, cell->GetImage());
    DrawIn(*cell, nullptr, &mgr());
    EXPECT_EQ(100, frame_.count(kRed));
    EXPECT_EQ(kRed, frame_.at(115, 105));  // centred: (15, 5) in the cell
    EXPECT_EQ(kBlack, frame_.at(114, 105));
    DrawIn(*cell, nullptr, nullptr);
    EXPECT_EQ(0, frame_.count(kRed));
    cell->SetImageId(wideId);
    DrawIn(*cell, nullptr, &mgr());
    EXPECT_EQ(0, frame_.count(kBlue));
    mgr().ReleaseImage(smallId);
    mgr().ReleaseImage(wideId);

    // Its own image draws without the list's source and is released with it.
    auto own = wsCellItem::Create(wsCellItem::kOwnImage);
    own->SetImage(&mgr(), small.c_str());
    own->SetHAlign(kAlignEnd);
    own->SetVAlign(kAlignStart);
    DrawIn(*own, nullptr, nullptr);
    EXPECT_EQ(kRed, frame_.at(130, 100));
    EXPECT_EQ(100, frame_.count(kRed));
    own->SetImage(&mgr(), nullptr);
    EXPECT_EQ(-1, own->GetImage());

    // Image and text: a text too wide is left out, the image still shows.
    auto both = wsCellItem::Create(wsCellItem::kImageText);
    both->SetImage(&mgr(), small.c_str());
    both->SetText("abcdefghij");
    font.drawn.clear();
    DrawIn(*both, &font, nullptr);
    EXPECT_EQ(100, frame_.count(kRed));
    EXPECT_TRUE(font.drawn.empty());
    both->SetText("ab");
    DrawIn(*both, &font, nullptr);
    EXPECT_EQ("ab@14,4", Drawn());
}

TEST_F(CellItemTest, BufferCellsShowTheirProvidersPicture) {
    Pictures pictures;
    auto cell = wsCellItem::Create(wsCellItem::kBuffer);
    DrawIn(*cell, nullptr, nullptr);  // no provider yet
    EXPECT_EQ(0, frame_.count(kGreen));
    cell->SetProvider(&pictures, 7);
    cell->SetHAlign(kAlignEnd);
    cell->SetVAlign(kAlignCentre);
    DrawIn(*cell, nullptr, nullptr);
    EXPECT_EQ(48, frame_.count(kGreen));
    EXPECT_EQ(kGreen, frame_.at(132, 107));  // right: 40 - 8; centred: (20 - 6) / 2
    EXPECT_EQ(kBlack, frame_.at(131, 107));
    cell->SetProvider(&pictures, 3);  // nothing for this index
    DrawIn(*cell, nullptr, nullptr);
    EXPECT_EQ(0, frame_.count(kGreen));
}

// A dialog's handling of the list's reports: tips set when the hover changes.
struct TipSetter : NotifyLog {
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override {
        if (code == CellListCtrl::kNotifyHover && list && list->m_nHover >= 0)
            list->SetCellTip(("cell " + std::to_string(list->m_nHover)).c_str());
        return NotifyLog::OnDlgCommand(dialog, code, ctrlId, ctrl);
    }
    CellListCtrl* list = nullptr;
};

class CellListTest : public ControlFixture {
protected:
    // A framed list at (110, 110), 100 x 40: 20 x 20 cells, 5 columns by
    // 2 rows, holding 10 text cells.
    void SetUp() override {
        ControlFixture::SetUp();
        dlg->m_pListener = &tips;
        list = dlg->TCreateControl<FramedCellList>("cells", 10, 10, 100, 40, 3);
        ASSERT_NE(nullptr, list);
        tips.list = list;
        list->m_matrix.SetCellSize(20, 20);
        std::vector<std::unique_ptr<wsCellItem>> cells;
        for (int i = 0; i < 10; ++i)
            cells.push_back(TextCell(std::to_string(i).c_str()));
        list->ReloadCells(std::move(cells), 5);
    }
    static int X(int cell) { return 110 + 20 * (cell % 5) + 10; }
    static int Y(int cell) { return 110 + 20 * (cell / 5) + 10; }
    int At(uint32_t code, int cell) { return Mouse(code, X(cell), Y(cell)); }

    TipSetter tips;
    FramedCellList* list = nullptr;
};

TEST_F(CellListTest, TheFiveKindsDrawInTheirCells) {
    Pictures pictures;
    const std::string red = Image("red", 10, 10, kRed), blue = Image("blue", 10, 10, kBlue);
    const int redId = mgr().LoadImage(red.c_str(), nullptr);
    std::vector<std::unique_ptr<wsCellItem>> cells;
    cells.push_back(TextCell("\xB0\xA1"));
    cells.push_back(wsCellItem::Create(wsCellItem::kBuffer));
    cells.back()->SetProvider(&pictures, 7);
    cells.push_back(wsCellItem::Create(wsCellItem::kImage));
    cells.back()->SetImageId(redId);
    cells.push_back(wsCellItem::Create(wsCellItem::kOwnImage));
    cells.back()->SetImage(&mgr(), blue.c_str());
    cells.push_back(wsCellItem::Create(wsCellItem::kImageText));
    cells.back()->SetImage(&mgr(), red.c_str());
    cells.back()->SetText("\xB0\xA1");
    list->ReloadCells(std::move(cells), 5);
    Settle();
    EXPECT_GT(ektest::CountIn(*frame(), 110, 110, 130, 130, kWhite), 0);
    EXPECT_EQ(48, ektest::CountIn(*frame(), 130, 110, 150, 130, kGreen));
    EXPECT_EQ(100, ektest::CountIn(*frame(), 150, 110, 170, 130, kRed));
    EXPECT_EQ(100, ektest::CountIn(*frame(), 170, 110, 190, 130, kBlue));
    EXPECT_GT(ektest::CountIn(*frame(), 190, 110, 210, 130, kRed), 0);
    EXPECT_GT(ektest::CountIn(*frame(), 190, 110, 210, 130, kWhite), 0);
    mgr().ReleaseImage(redId);
}

TEST_F(CellListTest, ReportsHoverClicksLeavingAndTheWheel) {
    const struct {
        uint32_t code;
        int cell;
        std::vector<int> codes;
    } steps[] = {
        {kMouseMoved, 0, {CellListCtrl::kNotifyHover}},
        {kMouseMoved, 0, {}},  // the same cell
        {kMouseMoved, 1, {CellListCtrl::kNotifyHover}},
        {kLButtonDblClk, 1, {CellListCtrl::kNotifyDoubleClick}},
        {kLButtonDown, 2, {}},
        {kLButtonUp, 2, {CellListCtrl::kNotifyClick}},
        {kRButtonDown, 3, {}},
        {kRButtonUp, 3, {CellListCtrl::kNotifyRightClick}},
        {kInputWheelUp, 3, {CellListCtrl::kNotifyWheelUp, CellListCtrl::kNotifyHover}},
        {kInputWheelDown, 3, {CellListCtrl::kNotifyWheelDown}},
    };
    for (const auto& s : steps) {
        tips.clear();
        At(s.code, s.cell);
        EXPECT_EQ(s.codes, tips.codes()) << std::hex << s.code << " on " << std::dec << s.cell;
    }
    EXPECT_EQ(2, list->m_nSelected);
    EXPECT_EQ(3, list->m_nRightSelected);
    EXPECT_EQ(3, list->m_nHover);
    tips.clear();
    Move(300, 300);  // still on the dialog, off the list
    EXPECT_EQ(std::vector<int>{CellListCtrl::kNotifyLeave}, tips.codes());
    EXPECT_EQ(-1, list->m_nHover);
}

TEST_F(CellListTest, PressOnOneCellAndReleaseOnAnotherSelectsTheLastDragged) {
    const struct {
        int press;
        std::vector<int> drags;  // -1: outside the list
        int release, selected;
    } cases[] = {
        {1, {4}, 4, 4},
        {1, {}, 4, 1},     // no drag: the pressed cell
        {1, {4, 6}, 2, 6},  // the last drag wins, wherever the release is
        {1, {-1}, 4, -1},
    };
    for (const auto& c : cases) {
        At(kLButtonDown, c.press);
        for (int d : c.drags) {
            if (d < 0)
                Mouse(kLButtonDrag, 300, 300);
            else
                At(kLButtonDrag, d);
        }
        EXPECT_EQ(1, At(kLButtonUp, c.release));
        EXPECT_EQ(c.selected, list->m_nSelected) << c.press << " to " << c.release;
    }
    // The right button works alike on the right selection.
    At(kRButtonDown, 0);
    At(kRButtonUp, 9);
    EXPECT_EQ(0, list->m_nRightSelected);
}

TEST_F(CellListTest, AfterReloadingIntoAnEmptyListTheNextDrawDropsTheSelections) {
    list->SetSelected(99);
    EXPECT_EQ(-1, list->m_nSelected);
    list->SetSelected(2);
    list->m_nRightSelected = 3;
    list->ReloadCells({}, 5);
    EXPECT_EQ(2, list->m_nSelected);  // until the next draw
    Settle();
    EXPECT_EQ(-1, list->m_nSelected);
    EXPECT_EQ(-1, list->m_nRightSelected);
    EXPECT_EQ(-1, list->m_nPressed);
    // No cell answers a press any more.
    At(kLButtonDown, 1);
    EXPECT_EQ(-1, list->m_nPressed);
}

TEST_F(CellListTest, FramesMarkThePressedSelectedAndHoveredCells) {
    list->SetFrameImages(Image("hf", 3, 3, kYellow).c_str(), Image("pf", 3, 3, kCyan).c_str(),
                         Image("sf", 3, 3, kMagenta).c_str());
    At(kMouseMoved, 1);
    Settle();  // the first draw after the mouse came in forgets the hover
    At(kMouseMoved, 1);
    At(kLButtonDown, 2);
    Settle();
    EXPECT_EQ(kYellow, Pixel(130, 110));
    EXPECT_EQ(kCyan, Pixel(150, 110));
    At(kLButtonUp, 2);
    Settle();
    EXPECT_EQ(kMagenta, Pixel(150, 110));
    EXPECT_EQ(kYellow, Pixel(130, 110));
    EXPECT_EQ(9, ektest::CountIn(*frame(), 100, 100, 300, 200, kMagenta));  // one frame
    EXPECT_EQ(0, ektest::CountIn(*frame(), 100, 100, 300, 200, kCyan));
}

TEST_F(CellListTest, TheClipFlagKeepsCellsInsideTheControl) {
    // A text wider than its cell is drawn from the cell's top-left and
    // would run past the list's right edge at 210.
    std::vector<std::unique_ptr<wsCellItem>> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(TextCell(i == 4 ? "WWWWWWWW" : ""));
    list->ReloadCells(std::move(cells), 5);
    Settle();
    EXPECT_GT(ektest::CountIn(*frame(), 210, 110, 260, 130, kWhite), 0);
    list->m_bClip = 1;
    Settle();
    EXPECT_EQ(0, ektest::CountIn(*frame(), 210, 110, 260, 130, kWhite));
    EXPECT_GT(ektest::CountIn(*frame(), 190, 110, 210, 130, kWhite), 0);
    EXPECT_EQ(110, list->m_tWndRect.left);  // restored after drawing
    EXPECT_EQ(210, list->m_tWndRect.right);
}

TEST_F(CellListTest, TipsFollowTheHoveredCell) {
    auto* tip = mgr().TCreateWindow<wsDialogBase>("UITipDlg", kWndTip, 0, 0, 50, 20);
    ASSERT_EQ(1, mgr().SetTipWindow(tip, 100));
    list->m_bTips = 1;
    At(kMouseMoved, 6);
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_STREQ("cell 6", tip->Name());
    // The framed list anchors it 8 pixels inside the cell's bottom-right.
    EXPECT_EQ(110 + 40 - 8, tip->m_tWndRect.left);
    EXPECT_EQ(110 + 40 - 8, tip->m_tWndRect.top);
    EXPECT_EQ(6u, list->GetTipLayout().GetItems().size());  // "cell 6" laid out
    tip->MoveBy(100, 100);
    // Same cell: the tip follows the anchor. Straight to the list: the
    // manager hides its tip on a move until it has placed the tip itself.
    list->OnEvent(kMouseMoved, wsPackPoint(X(6) + 3, Y(6)), 0);
    EXPECT_EQ(142, tip->m_tWndRect.left);
    Move(300, 300);
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_STREQ("", list->GetTipText());
    EXPECT_TRUE(list->GetTipLayout().GetItems().empty());

    // A tip window that draws laid-out text gets the layout itself.
    auto* desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
    ASSERT_EQ(1, mgr().SetTipWindow(desc, 100));
    At(kMouseMoved, 0);
    EXPECT_TRUE(desc->HasContent());
    EXPECT_EQ(122, desc->m_tWndRect.left);
}

}  // namespace
