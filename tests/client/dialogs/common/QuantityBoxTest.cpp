// The quantity box: its limits and what its edit takes, its steps, and the
// answers Enter and the close key give the owner; the bounded value with a
// step under it.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/common/SpinValue.h"
#include "client/dialogs/common/UIQuantityBox.h"
#include "tests/client/dialogs/common/BoxFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/core/wsWinMessage.h"

namespace {

// Checks the bounded stepping value alone, then the quantity box that holds one as m_Spin. In the
// box the number lives both as the edit's text and as the spin's value: SetLimit sets up both, and
// the step buttons start from the text and write their result back to it. The tests therefore put
// text straight into the edit and look at what a step or a read makes of it. The owner log stands
// in for the dialog that receives the OK and Cancel answers.
TEST(SpinValue, StepsStopAtABoundFirstThenWrapAround) {
    struct Case {
        int minimum, maximum, step, from;
        bool up;
        int want;
    } cases[] = {
        {20, 40, 20, 40, true, 20},
        {20, 40, 20, 20, false, 40},
        {0, 10, 3, 9, true, 10},  // between two steps: the bound first
        {0, 10, 3, 10, true, 0},
        {0, 10, 3, 1, false, 0},
        {0, 10, 3, 0, false, 10},
        {0, 10, 1, 10, true, 0},
        {0, 10, 1, 0, false, 10},
        {0, 10, 1, 4, true, 5},
        {5, 5, 1, 5, true, 5},  // one value: always the maximum
        {0, 2147483647, 1, 2147483647, true, 0},
        {0, 2147483647, 1, 0, false, 2147483647},
    };
    for (const Case& c : cases) {
        SpinValue spin;
        spin.step = c.step;
        spin.SetRange(c.minimum, c.maximum);
        // The start value goes in after the range, because SetRange pulls in whatever value it
        // finds.
        spin.value = c.from;
        // A step that would overshoot stops at the bound, so 1 down by 3 gives 0 and not -2; only
        // a start on the bound itself wraps. From 2147483647 a plain addition would overflow, so
        // those rows need the bound tested before the sum is made.
        c.up ? spin.StepUp() : spin.StepDown();
        EXPECT_EQ(c.want, spin.value) << c.minimum << ".." << c.maximum << " step " << c.step << " from " << c.from
                                      << (c.up ? " up" : " down");
    }
    SpinValue clamped;
    clamped.wrap = 0;
    clamped.SetRange(0, 10);
    clamped.value = 10;
    clamped.StepUp();
    EXPECT_EQ(10, clamped.value) << "without wrapping a step stops at the bound";
    clamped.SetRange(2, 5);
    EXPECT_EQ(5, clamped.value) << "a new range pulls the value in";
}

class QuantityBoxTest : public boxtest::BoxFixture {
protected:
    void SetUp() override {
        BoxFixture::SetUp();
        box = OpenDialog<UIQuantityBox>(358, 186, 145, 124, "Quant");
        ASSERT_NE(nullptr, box);
        box->m_pOwner = &owner;
    }
    // Building a std::string from a null pointer is undefined, so a null text becomes "".
    std::string EditText() const { return box->m_pEdit->GetText() ? box->m_pEdit->GetText() : ""; }
    void TypeIntoEdit(const std::string& text) {
        box->m_pEdit->SetText("");
        // The click gives the edit the focus, so that the characters reach it one by one and each
        // meets its length and number limits.
        ClickOn(box->m_pEdit);
        Type(text);
    }

    UIQuantityBox* box = nullptr;
    uitest::NotifyLog owner;
};

TEST_F(QuantityBoxTest, TheLimitSetsTheEditsLengthAndLargestNumber) {
    struct Case {
        int maximum, value;
        int boxMaximum, editLength, editLimit;
        const char* shown;
        const char* typed;
        const char* kept;  // what typing leaves in the edit
    } cases[] = {
        {10000, 5, 10000, 6, 10000, "5", "100001", "10000"},
        {10000, 20000, 10000, 6, 10000, "10000", "10001", "1000"},
        {9, -4, 9, 2, 9, "0", "95", "9"},
        {0, 77, 2147483647, 256, 0, "77", "99999999999", "99999999999"},
        {-1, 3, 2147483647, 256, 0, "3", "12", "12"},
    };
    for (const Case& c : cases) {
        UIQuantityBox::SetLimit(box, c.maximum, c.value);
        EXPECT_EQ(0, box->m_Spin.minimum);
        // A maximum of 0 or below means no limit: the box then goes up to 2147483647, and the
        // edit's own limit is 0.
        EXPECT_EQ(c.boxMaximum, box->m_Spin.maximum) << c.maximum;
        // The length is one more than the characters the edit takes: 2 for the single digit of 9,
        // 6 for the five of 10000, and 256 where 255 can be typed.
        EXPECT_EQ(c.editLength, box->m_pEdit->GetMaxLength()) << c.maximum;
        EXPECT_EQ(c.editLimit, box->m_pEdit->m_nMaxValue) << c.maximum;
        EXPECT_EQ(c.shown, EditText()) << c.maximum << " " << c.value;
        TypeIntoEdit(c.typed);
        // A digit that would take the number over the limit is dropped. With 10000 as the limit,
        // 10001 stops at 1000, as its fifth digit would make it too large.
        EXPECT_EQ(c.kept, EditText()) << c.maximum << " typed " << c.typed;
    }
    // No limit: 255 digits can be typed, and they read as the largest number.
    UIQuantityBox::SetLimit(box, 0, 0);
    TypeIntoEdit(std::string(300, '9'));
    EXPECT_EQ(255u, EditText().size());
    UIQuantityBox::GetValue(box, 1);
    EXPECT_EQ(2147483647, box->GetValue());
    ClickOn(box->m_pMax);
    EXPECT_EQ("2147483647", EditText());
    EXPECT_TRUE(owner.notes.empty()) << "the steps are the box's own";
}

TEST_F(QuantityBoxTest, StepsReadTheEditAndWrapAtBothEnds) {
    UIQuantityBox::SetLimit(box, 12, 0);
    box->m_pEdit->SetText("");
    UIQuantityBox::GetValue(box, 1);
    EXPECT_EQ(0, box->GetValue()) << "an empty edit reads as the minimum";
    box->m_pEdit->SetText("12");
    // The text was set behind the box's back after it had read 0. Stepping from that old 0 would
    // give 1; the wrap to 0 shows the step starts from the 12 in the edit.
    ClickOn(box->m_pInc);
    EXPECT_EQ("0", EditText());
    ClickOn(box->m_pDec);
    EXPECT_EQ("12", EditText());
    box->m_pEdit->SetText("7");
    ClickOn(box->m_pInc);
    EXPECT_EQ("8", EditText());
    box->m_pEdit->SetText("3");
    ClickOn(box->m_pMax);
    EXPECT_EQ("12", EditText());
    box->m_pEdit->SetText("40");
    UIQuantityBox::GetValue(box, 1);
    EXPECT_EQ(12, box->GetValue()) << "a number above the maximum is pulled in";
    Render();
    ektest::DumpFrame(*frame(), "QuantityBox-steps");
}

// One Enter is one OK, whether the edit has the keys or not; the close
// key is Cancel. Without an owner nothing is answered and the close key
// is left to others.
TEST_F(QuantityBoxTest, EnterAndTheCloseKeyAnswerTheOwner) {
    struct Case {
        const char* name;
        bool editFocused;
        bool close;
        int id;
    } cases[] = {
        {"Enter in the edit", true, false, UIQuantityBox::kOkId},
        {"Enter elsewhere in the box", false, false, UIQuantityBox::kOkId},
        {"close key", false, true, UIQuantityBox::kCancelId},
    };
    for (const Case& c : cases) {
        owner.clear();
        // The cast gives both branches of the conditional one pointer type.
        box->SetFocusCtrl(c.editFocused ? static_cast<wsControl*>(box->m_pEdit) : box->m_pOk);
        const int handled = c.close ? Key(wsKeyDown(kScanEscape)) : Message(kWsMsgChar, kWsCharEnter, 1);
        EXPECT_NE(0, handled) << c.name;
        ASSERT_EQ(1u, owner.notes.size()) << c.name;
        EXPECT_EQ(box, owner.notes[0].dialog) << c.name;
        EXPECT_EQ(1, owner.notes[0].code) << c.name;
        EXPECT_EQ(c.id, owner.notes[0].id) << c.name;
        // The note names the button itself, so the owner sees a key answer as it would see a click
        // on that button.
        EXPECT_EQ(c.id == UIQuantityBox::kOkId ? static_cast<wsControl*>(box->m_pOk) : box->m_pCancel,
                  owner.notes[0].ctrl)
            << c.name;
    }

    box->m_pOwner = nullptr;
    owner.clear();
    box->SetFocusCtrl(box->m_pOk);
    EXPECT_EQ(0, box->OnEvent(wsKeyDown(kScanEscape), 0, 0)) << "no owner: the close key is not handled";
    ClickOn(box->m_pOk);
    ClickOn(box->m_pCancel);
    EXPECT_TRUE(owner.notes.empty());
}

}  // namespace
