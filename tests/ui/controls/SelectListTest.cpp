/*
 * Drives a wsSelectList with three visible rows through direct calls, mouse events and rendered
 * pixels. The fixture builds the list inside a dialog, and the tests add entries whose four icons
 * differ in colour, so a pixel's colour tells which state image was drawn. A mouse event lands on
 * a visible row, the top index turns that row into an entry, and the result is read back from the
 * entry states, the selection and the notification codes in the log.
 */
#include "ui/controls/wsSelectList.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/controls/ControlFixture.h"

namespace {

using namespace uitest;

constexpr int kRowHeight = 40;

class SelectListTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        // The list's own highlight and mask images.
        ImageAt("UIGame/selectActive.mgff", "active", 10, 10, kYellow);
        ImageAt("UIGame/selectPressed.mgff", "pressed", 10, 10, kMagenta);
        ImageAt("UIGame/UIStudy/Mask.mgff", "mask", 30, 30, kGrey);
        list = dlg->TCreateControl<wsSelectList>("study", 10, 10, 200, 3 * kRowHeight);
        // Three rows of 40 pixels fill the control's height of 120 exactly, so Y(0) to Y(2) all
        // lie inside the list.
        ASSERT_EQ(1, list->Init(3, kRowHeight, -1));
        ASSERT_GE(list->m_nMaskImage, 1);
        icons = {Image("n", 20, 20, kRed), Image("a", 20, 20, kGreen), Image("p", 20, 20, kBlue),
                 Image("d", 20, 20, kCyan)};
    }
    void Add(int n, const char* text = "") {
        for (int i = 0; i < n; ++i)
            list->AddEntry(icons[0].c_str(), icons[1].c_str(), icons[2].c_str(), icons[3].c_str(), 4, 4, text);
    }
    std::vector<int> States() const {
        std::vector<int> out;
        for (int i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetEntry(i)->state);
        return out;
    }
    static int X() { return kLeft + 10 + 100; }
    // Takes a row on screen, not an entry index: with a top index of 2, Y(1) points at entry 3.
    static int Y(int row) { return kTop + 10 + row * kRowHeight + 10; }

    wsSelectList* list = nullptr;
    std::vector<std::string> icons;
};

TEST_F(SelectListTest, TopIndexKeepsTheRowsFilled) {
    // The top index is held between 0 and entries - 3, so that no row is left empty while entries
    // are hidden above: with 10 entries 9 becomes 7, and with 2 entries it is 0.
    struct Case {
        int entries, index, top;
    } cases[] = {{10, 9, 7}, {10, -2, 0}, {10, 5, 5}, {10, 7, 7}, {2, 1, 0}, {2, 5, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        while (list->GetCount() > c.entries)
            list->RemoveEntry(0);
        while (list->GetCount() < c.entries)
            Add(1);
        list->SetTopIndex(c.index);
        EXPECT_EQ(c.top, list->GetTopIndex()) << c.entries << " entries, " << c.index;
    }
}

TEST_F(SelectListTest, SelectionStaysOnAnEntry) {
    Add(4);
    list->SetSel(4);
    EXPECT_EQ(-1, list->GetSel()) << "the count itself is no entry";
    list->SetSel(3);
    EXPECT_EQ(3, list->GetSel());
    list->SetSel(-2);
    EXPECT_EQ(3, list->GetSel());
    // The selected entry moves down to index 2, but the selection is a plain index and does not
    // follow it. Three entries are left, so 3 is past the end and becomes -1.
    list->RemoveEntry(0);
    EXPECT_EQ(-1, list->GetSel()) << "past the end after a removal";
    list->SetSel(1);
    list->RemoveEntry(2);
    EXPECT_EQ(1, list->GetSel());
    // Unlike -2, which was ignored above, -1 is accepted and clears the selection.
    list->SetSel(-1);
    EXPECT_EQ(-1, list->GetSel());

    // The owner's data moves with its entry, and stays where it is.
    std::vector<int32_t>* data = list->GetEntryData(1);
    data->push_back(42);
    // Growing to five entries and then shifting them down must not move the vector, or the pointer
    // taken above would dangle.
    Add(3);
    list->RemoveEntry(0);
    EXPECT_EQ(data, list->GetEntryData(0));
    EXPECT_EQ(42, list->GetEntryData(0)->at(0));
    EXPECT_EQ(nullptr, list->GetEntryData(list->GetCount()));
    EXPECT_EQ(nullptr, list->GetEntryLayout(-1));
}

TEST_F(SelectListTest, ClicksSelectTheRowUnderTheMouse) {
    Add(5);
    list->SetTopIndex(2);
    Mouse(kLButtonDown, X(), Y(1));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 2, 0}), States());
    Mouse(kLButtonUp, X(), Y(1));
    EXPECT_EQ(3, list->GetSel());
    EXPECT_EQ(std::vector<int>{wsSelectList::kNotifySelect}, log.codes());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), States());

    // Below the last entry: nothing is selected, the shown states reset.
    list->SetTopIndex(0);
    while (list->GetCount() > 2)
        list->RemoveEntry(2);
    // The removals left the earlier selection of 3 past the end, so a valid one is set here to
    // show that the failed click leaves it alone.
    list->SetSel(1);
    log.clear();
    Mouse(kLButtonDown, X(), Y(0));
    EXPECT_EQ(SelectListEntry::kPressed, list->GetEntry(0)->state);
    Mouse(kLButtonUp, X(), Y(2));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(1, list->GetSel());
    EXPECT_EQ((std::vector<int>{0, 0}), States());
}

TEST_F(SelectListTest, HoverMovesTheActiveState) {
    Add(3);
    list->SetEntryState(2, SelectListEntry::kDisabled);
    Move(X(), Y(1));
    EXPECT_EQ((std::vector<int>{0, 1, 3}), States());
    EXPECT_EQ(std::vector<int>{wsSelectList::kNotifyHover}, log.codes());
    EXPECT_EQ(1, list->GetHover().entry);
    // The tip position is the icon's corner, 4 pixels into the row, plus 40 each way.
    EXPECT_EQ(kLeft + 10 + 4 + 40, list->GetHover().tipX);
    EXPECT_EQ(kTop + 10 + kRowHeight + 4 + 40, list->GetHover().tipY);

    // A disabled entry keeps its state through moves and clicks.
    Move(X(), Y(2));
    EXPECT_EQ((std::vector<int>{0, 0, 3}), States());
    Mouse(kLButtonDown, X(), Y(2));
    Mouse(kLButtonUp, X(), Y(2));
    EXPECT_EQ((std::vector<int>{0, 0, 3}), States());
    log.clear();
    Move(X() + 300, Y(0));
    EXPECT_EQ(std::vector<int>{wsSelectList::kNotifyLeave}, log.codes());
}

TEST_F(SelectListTest, RowsDrawIconsHighlightsMaskAndText) {
    // The #63488 prefix colours the text and is what the search for red below depends on.
    Add(1, "#63488Red text");
    Add(2);
    list->SetEntryState(2, SelectListEntry::kDisabled);
    list->SetSel(1);
    Move(X(), Y(0));
    Settle();
    const int x = kLeft + 10, y0 = kTop + 10;
    // Row 0: the active image with the active highlight on it, the text red.
    EXPECT_EQ(kGreen, Pixel(x + 4, y0 + 4));
    EXPECT_EQ(kYellow, Pixel(x + 7, y0 + 7));
    // The hovered row draws its green icon instead of the red normal one, so red found in this row
    // can only come from the text.
    EXPECT_NE(0, Bounds({x, y0, x + 200, y0 + kRowHeight}, kRed).right);
    // Row 1: the selection mask under the normal image.
    EXPECT_EQ(kGrey, Pixel(x + 2, y0 + kRowHeight + 2));
    EXPECT_EQ(kRed, Pixel(x + 4, y0 + kRowHeight + 4));
    // Row 2: the disabled image.
    EXPECT_EQ(kCyan, Pixel(x + 4, y0 + 2 * kRowHeight + 4));

    list->SetEntryText(0, "");
    // Without text the layout is marked -1. Setting text again lays it out at once, before any
    // rendering.
    EXPECT_EQ(-1, list->GetEntryLayout(0)->laidOut);
    Render();
    EXPECT_EQ(0, Bounds({x, y0, x + 200, y0 + kRowHeight}, kRed).right);
    list->SetEntryText(0, "#63488again");
    EXPECT_EQ(1, list->GetEntryLayout(0)->laidOut);
}

}  // namespace
