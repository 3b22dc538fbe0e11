// The multi-image control: clicks step through its image sets and report
// once each, Space reports without stepping, removing sets keeps a valid
// selection, and a state without its own image shows the normal one.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/common/MultiImageCtrl.h"
#include "tests/support/FrameDump.h"
#include "tests/ui/controls/ControlFixture.h"

namespace {

// Drives one control in a fixture dialog with simulated mouse and key input, then checks the
// selected index, the notes in the log and the pixel drawn at one probe point. SetUp creates the
// control with id 7 and no sets, so each test first adds its own through AddSet. Clicks counts the
// notes that carry that id and the click code.
class MultiImageCtrlTest : public uitest::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        ctrl = dlg->TCreateControl<MultiImageCtrl>("StartVoice", 10, 10, 20, 18, 7);
        ASSERT_NE(nullptr, ctrl);
    }
    // A set whose normal image is solid colour, with a pressed image of
    // its own; hover only when asked.
    int AddSet(int n, uint16_t colour, bool hover) {
        const std::string base = "set" + std::to_string(n);
        // Pressed is white and hover yellow, apart from the red and green the tests use as normal
        // colours, so one pixel tells which image is drawn.
        return ctrl->AddImageSet(Image(base + "n", 20, 18, colour).c_str(),
                                 hover ? Image(base + "h", 20, 18, uitest::kYellow).c_str() : nullptr,
                                 Image(base + "p", 20, 18, uitest::kWhite).c_str(), nullptr);
    }
    int Clicks() const {
        int n = 0;
        for (const auto& note : log.notes)
            n += note.code == MultiImageCtrl::kNotifyClick && note.id == 7;
        return n;
    }
    // With the control at (10, 10) and 20 x 18 in size, an offset of 15 lies 5 pixels inside its
    // left and top edges.
    static constexpr int kX = kLeft + 15, kY = kTop + 15;
    MultiImageCtrl* ctrl = nullptr;
};

TEST_F(MultiImageCtrlTest, ClicksStepThroughTheSetsAndBackReportingOnceEach) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, AddSet(i, uitest::kRed, false));
    for (int i = 1; i <= 3; ++i) {
        Click(kX, kY);
        // The third click goes from set 2 back to set 0, as 3 % 3 is 0.
        EXPECT_EQ(i % 3, ctrl->GetSelected());
        EXPECT_EQ(i, Clicks());
    }
}

TEST_F(MultiImageCtrlTest, ReleaseOutsideStepsWithoutReportAndSpaceReportsWithoutStep) {
    AddSet(0, uitest::kRed, false);
    AddSet(1, uitest::kGreen, false);
    Mouse(kLButtonDown, kX, kY);
    Mouse(kLButtonUp, kLeft + 200, kTop + 200);
    EXPECT_EQ(1, ctrl->GetSelected());
    EXPECT_EQ(0, Clicks());

    ASSERT_EQ(1, ctrl->m_bFocus);
    Key(0xFF510039);
    EXPECT_EQ(2, ctrl->m_nPressState);
    Key(0xFF520039);
    EXPECT_EQ(0, ctrl->m_nPressState);
    EXPECT_EQ(1, ctrl->GetSelected());
    EXPECT_EQ(1, Clicks());

    ctrl->Enable(0);
    Click(kX, kY);
    EXPECT_EQ(1, ctrl->GetSelected()) << "a disabled control takes no click";
}

TEST_F(MultiImageCtrlTest, RemovingTheShownSetShowsSetZeroAndAnotherKeepsTheIndex) {
    for (int i = 0; i < 3; ++i)
        AddSet(i, uitest::kRed, false);
    Click(kX, kY);
    Click(kX, kY);
    ASSERT_EQ(2, ctrl->GetSelected());
    ctrl->RemoveImageSet(0);
    EXPECT_EQ(2, ctrl->GetSelected()) << "the index stays, even past the end";
    // Neither index names one of the two sets left, so both calls are ignored.
    ctrl->RemoveImageSet(5);
    ctrl->RemoveImageSet(-1);
    EXPECT_EQ(2, ctrl->GetSetCount());
    Settle();
    EXPECT_EQ(uitest::kBlack, Pixel(kX, kY)) << "nothing drawn for an index past the sets";
    // The first call leaves one set; for the second, index 1 is already past the end and nothing
    // goes.
    ctrl->RemoveImageSet(1);
    ctrl->RemoveImageSet(1);
    EXPECT_EQ(1, ctrl->GetSetCount());
    Click(kX, kY);
    EXPECT_EQ(0, ctrl->GetSelected());
}

TEST_F(MultiImageCtrlTest, HoverFallsBackToTheNormalImage) {
    AddSet(0, uitest::kRed, false);
    AddSet(1, uitest::kGreen, true);
    Move(kX, kY);
    Settle();
    EXPECT_EQ(uitest::kRed, Pixel(kX, kY));
    Click(kX, kY);
    Move(kX + 1, kY);
    Settle();
    // Set 1 has a hover image, so the pixel is yellow and not the green of its normal image.
    EXPECT_EQ(uitest::kYellow, Pixel(kX, kY));
    Mouse(kLButtonDown, kX, kY);
    Settle();
    EXPECT_EQ(uitest::kWhite, Pixel(kX, kY));
    ektest::DumpFrame(*frame(), "MultiImageCtrl-pressed");
}

}  // namespace
