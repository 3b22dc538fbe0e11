// Numbers drawn with digit images in list cells: the pet skill cell's own
// digit table and the item cell's shared one, right-aligned from the cell's
// bottom-right corner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/common/DigitImageText.h"
#include "tests/support/FrameDump.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/ItemCell.h"

namespace {

// Draws list cells into a frame and reads single pixels back to learn which digit landed where.
// The fixture loads sixteen digit images and the tests hand their ids to both kinds of cell, which
// follow the same placing rule. A cell gets its image and text first, then Render(0) prepares the
// frame and Draw is called directly. The digit ids stay with the fixture, which releases them in
// TearDown.
class DigitImageTextTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (int g = 0; g < 16; ++g)
            digits[g] = mgr().LoadImage(Image("digit" + std::to_string(g), 5, 7, Colour(g)).c_str(), nullptr);
        icon = Image("icon", 3, 3, uitest::kWhite);
    }
    void TearDown() override {
        for (int id : digits) mgr().ReleaseImage(id);
        UiFixture::TearDown();
    }
    // Digit g's colour: each its own.
    static uint16_t Colour(int g) { return uint16_t(0x0841 * (g + 1)); }

    int32_t digits[16];
    std::string icon;
};

TEST_F(DigitImageTextTest, TheLastCharacterEndsTwelveInAndEachEarlierOneSevenFurtherLeft) {
    const ekRect rect{10, 10, 46, 46};
    // With the cell's corner at (46, 46) the last digit starts at x 34, y 31, and the ones before
    // it at 27 and 20. Being 5 wide, they leave 2 pixels free in each step of 7.
    const int right = 46 - 12, y = 46 - 15;
    // A character picks its image by its distance from '0': '?' is 15 on, the last of the sixteen.
    // 'a' is 49 on and has no image, yet uses up a step, so "1a2" puts 1 at x 20 and 2 at x 34.
    struct Case {
        const char* name;
        bool itemCell;
        bool owner;  // the item cell keeps an image source
        const char* text;
        std::vector<int> drawn;  // the digit at right, right - 7, right - 14 (-1: nothing)
    } cases[] = {
        {"two digits", false, false, "12", {2, 1, -1}},
        {"a letter keeps its place", false, false, "1a2", {2, -1, 1}},
        {"up to the question mark", false, false, "0?", {15, 0, -1}},
        {"item cell", true, true, "12", {2, 1, -1}},
        {"item cell letter", true, true, "1a2", {2, -1, 1}},
        {"item cell without an owner", true, false, "12", {-1, -1, -1}},
        {"no text", true, true, "", {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<wsCellItem> cell;
        int image = -1;
        if (c.itemCell) {
            cell = std::make_unique<ItemCell>(digits, 16);
            if (c.owner)
                cell->SetImage(&mgr(), icon.c_str());
        } else {
            auto pet = std::make_unique<DigitImageText>();
            pet->SetDigitImages(digits, 16);
            // This cell is given a ready image id, which the test loaded and has to release
            // itself, after the cell is gone.
            image = mgr().LoadImage(icon.c_str(), nullptr);
            pet->SetImageId(image);
            cell = std::move(pet);
        }
        cell->SetText(c.text);
        Render(0);
        cell->Draw(frame(), rect, nullptr, &mgr());
        ektest::DumpFrame(*frame(), std::string("DigitImageText-") + c.name);
        for (int k = 0; k < 3; ++k) {
            const uint16_t want = c.drawn[size_t(k)] < 0 ? uitest::kBlack : Colour(c.drawn[size_t(k)]);
            EXPECT_EQ(want, Pixel(right - 7 * k, y)) << c.name << ", place " << k;
            EXPECT_EQ(uitest::kBlack, Pixel(right - 7 * k + 5, y)) << c.name << ": 5 pixels wide";
        }
        const bool iconShown = !c.itemCell || c.owner;
        EXPECT_EQ(iconShown ? uitest::kWhite : uitest::kBlack, Pixel(10, 10)) << c.name << ": the image at the top-left";
        cell.reset();
        if (image != -1)
            mgr().ReleaseImage(image);
    }
}

TEST_F(DigitImageTextTest, EmptiedTextsAndMissingTablesDrawNoDigits) {
    const ekRect rect{10, 10, 46, 46};
    ItemCell cell(digits, 16);
    cell.SetImage(&mgr(), icon.c_str());
    cell.SetText("12");
    // Null empties the text set just before but leaves the icon, which is checked at the end.
    cell.SetText(nullptr);
    DigitImageText bare;  // no digit table
    bare.SetText("12");
    Render(0);
    cell.Draw(frame(), rect, nullptr, &mgr());
    bare.Draw(frame(), {50, 10, 86, 46}, nullptr, &mgr());
    ektest::DumpFrame(*frame(), "DigitImageText-emptied");
    // Bounds with right at 0 means that no pixel of this colour was found; the area covers both
    // cells.
    EXPECT_EQ(0, Bounds({0, 0, 100, 60}, Colour(2)).right);
    EXPECT_EQ(0, Bounds({0, 0, 100, 60}, Colour(1)).right);
    EXPECT_EQ(uitest::kWhite, Pixel(10, 10));
}

}  // namespace
