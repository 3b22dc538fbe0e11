// The value bar: what it stores, and where each layout puts its digit,
// separator and label images.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/controls/ControlFixture.h"
#include "tests/ui/controls/ImageMarks.h"
#include "ui/controls/wsValueBar.h"

namespace {

using namespace uitest;

// Each image has a colour of its own, and marks turns the colours found in the frame back into
// names with offsets, so "2@6,0" is the digit 2 drawn 6 pixels right of the origin.
class ValueBarTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        bar = dlg->TCreateControl<wsValueBar>("hp", 10, 10, 200, 20);
        ASSERT_NE(nullptr, bar);
        for (int d = 0; d < 10; ++d) {
            bar->SetDigitImage(d, Image("d" + std::to_string(d), 4, 4, DigitColour(d)).c_str());
            marks.Add(std::to_string(d), DigitColour(d));
        }
        bar->SetSeparatorImage(Image("sep", 4, 4, kRed).c_str());
        bar->SetLabelImages(Image("l1", 4, 4, kBlue).c_str(), Image("l2", 4, 4, kYellow).c_str());
        marks.Add("/", kRed);
        marks.Add("L1", kBlue);
        marks.Add("L2", kYellow);
        bar->SetOrigin(60, 5);
    }
    // What was drawn, relative to the origin (170, 115).
    std::string Drawn() {
        Settle();
        // The area read is larger than the bar, which covers 110 to 310 by 110 to 130, so images
        // placed outside it would show up as well.
        return marks.Read(*frame(), {100, 100, 500, 140}, kLeft + 10 + 60, kTop + 10 + 5);
    }

    wsValueBar* bar = nullptr;
    ImageMarks marks;
};

// The cap applies to drawing only: 123456 is stored whole but shown as 99999. Digits left of the
// separator are 6 apart and end at -6, so five of them start at -30.
TEST_F(ValueBarTest, ValuesAreNeverNegativeAndShowAtMostFiveNines) {
    bar->SetValue(-5);
    EXPECT_EQ(0, bar->GetValue());
    bar->SetMax(-1);
    EXPECT_EQ(0, bar->GetMax());
    bar->SetValue(123456);
    EXPECT_EQ(123456, bar->GetValue());
    EXPECT_EQ("9@-30,0 9@-24,0 9@-18,0 9@-12,0 9@-6,0 /@0,0", Drawn());
}

TEST_F(ValueBarTest, EachLayoutPlacesItsImages) {
    // The percent rows split the value by 100 and pad the fraction to two digits: 5025 gives 50
    // and 25, 7 gives 0 and 07. There L1 stands between the halves, 5 lower, and L2 after them.
    // Label digits are 8 apart, so 305 lies at 26, 34 and 42.
    const struct {
        int label, percent, value, max;
        const char* drawn;
    } cases[] = {
        // value / maximum: the ones digit always, no maximum digits for 0
        {0, 0, 0, 250, "0@-6,0 /@0,0 2@6,0 5@12,0 0@18,0"},
        {0, 0, 1070, 0, "1@-24,0 0@-18,0 7@-12,0 0@-6,0 /@0,0"},
        // label: nothing at all for 0, else the labels and the digits from +26
        {1, 0, 0, 0, ""},
        {1, 0, 7, 0, "L1@8,0 L2@20,2 7@26,0"},
        {1, 0, 305, 0, "L1@8,0 L2@20,2 3@26,0 0@34,0 5@42,0"},
        // percent, in hundredths: 50.25% and 0.07%
        {0, 1, 5025, 0, "5@-12,0 0@-6,0 L1@0,5 2@6,0 5@12,0 L2@18,0"},
        {0, 1, 7, 0, "0@-6,0 L1@0,5 0@6,0 7@12,0 L2@18,0"},
        {0, 1, 12345, 0, "1@-18,0 2@-12,0 3@-6,0 L1@0,5 4@6,0 5@12,0 L2@18,0"},
    };
    for (const auto& c : cases) {
        bar->SetNumberLayout(c.label);
        // Both switches are set for every case because the bar is reused, and a mode left on from
        // the row before would change the drawing.
        bar->SetPercentMode(c.percent);
        bar->SetValue(c.value);
        bar->SetMax(c.max);
        EXPECT_EQ(c.drawn, Drawn()) << c.label << c.percent << " " << c.value << "/" << c.max;
    }
}

TEST_F(ValueBarTest, AHiddenBarDrawsNothing) {
    bar->SetValue(42);
    bar->SetMax(99);
    bar->SetHidden(1);
    // Runs the plain, label and percent layouts in turn, since each must obey the hidden flag.
    for (int layout = 0; layout < 3; ++layout) {
        bar->SetNumberLayout(layout == 1);
        bar->SetPercentMode(layout == 2);
        EXPECT_EQ("", Drawn()) << layout;
    }
    bar->SetHidden(0);
    // Same values and layout as the last round, so the flag alone kept the bar empty.
    EXPECT_NE("", Drawn());
    // Frees the images and also resets the value, so 42 is gone.
    bar->FreeImages();
    EXPECT_EQ("", Drawn());
    EXPECT_EQ(0, bar->GetValue());
}

}  // namespace
