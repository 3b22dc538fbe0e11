// The single-line edit: its length limits, digits, passwords, the keys it
// keeps and the ones it leaves to the dialog, Backspace and Delete, the
// caret and the scroll around double-byte characters, and the input-method
// composition drawn above it in full screen.
#include <gtest/gtest.h>

#include <string>

#include "base/ekDBCS.h"
#include "platform/window/WinMessage.h"
#include "tests/support/window/FakeInputMethod.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsImeContext.h"

namespace {

using namespace uitest;

const char kZhong[] = "\xD6\xD0";  // "中"

class EditTest : public ControlFixture {
protected:
    // At (110, 110), 120 x 20: 20 half-width characters fit.
    wsEdit* MakeEdit(bool focus = true) {
        auto* edit = dlg->TCreateControl<wsEdit>("edit", 10, 10, 120, 20, 3);
        EXPECT_NE(nullptr, edit);
        if (focus) {
            Mouse(kLButtonDown, 115, 115);
            log.clear();
        }
        return edit;
    }
    // Opens a composition of the text as the input method reports it.
    void Compose(const std::string& text, int cursor) {
        ime.SetComposition(text, cursor);
        Message(platform::kWmImeComposition, 0, platform::kGcsCompStr | platform::kGcsCursorPos);
    }
    static std::string Text(wsEdit* edit) { return edit->GetText() ? edit->GetText() : ""; }
    static bool OnBoundary(wsEdit* edit) {
        const char* t = edit->m_strText.c_str();
        return !ekIsDBCSTrail(edit->GetCaret(), t) && !ekIsDBCSTrail(edit->GetScroll(), t) &&
               edit->GetColumn() >= 0 && edit->GetColumn() <= edit->GetVisibleWidth() &&
               edit->GetCaret() <= edit->GetLength();
    }

    platform::FakeInputMethod ime;
};

TEST_F(EditTest, TheLengthStaysBelowTheMaximum) {
    wsEdit* edit = MakeEdit();
    EXPECT_EQ(nullptr, edit->GetText());
    Type(std::string(300, 'a'));
    EXPECT_EQ(255, edit->GetLength());
    EXPECT_EQ(45u, beeps().size());
    EXPECT_EQ(255u, log.codes().size());  // one change a character

    const struct {
        std::string text;
        int max;
        std::string kept;
    } cuts[] = {
        {std::string(20, 'x'), 16, std::string(16, 'x')},
        {"abc" + std::string(kZhong), 4, "abc"},
        {"abc" + std::string(kZhong), 5, "abc" + std::string(kZhong)},
    };
    for (const auto& c : cuts) {
        edit->SetMaxLength(1000);
        edit->SetText(c.text.c_str());
        log.clear();
        edit->SetMaxLength(c.max);
        EXPECT_EQ(c.kept, Text(edit));
        EXPECT_EQ(c.kept == c.text ? std::vector<int>() : std::vector<int>{wsEdit::kNotifyChange}, log.codes());
        EXPECT_TRUE(OnBoundary(edit));
    }
    edit->SetMaxLength(-1);
    EXPECT_EQ(5, edit->GetMaxLength());
    edit->SetText(std::string(9, 'y').c_str());
    EXPECT_EQ(std::string(5, 'y'), Text(edit));

    // A double-byte character goes in whole or not at all.
    edit->SetAllowDbcs(1);
    edit->SetMaxLength(7);
    edit->SetText("abcd");
    Type(kZhong);
    EXPECT_EQ("abcd" + std::string(kZhong), Text(edit));
    Type(kZhong);
    EXPECT_EQ("abcd" + std::string(kZhong), Text(edit));
    Type("z");
    EXPECT_EQ("abcd" + std::string(kZhong), Text(edit));
}

TEST_F(EditTest, DigitsOnlyRefusesOtherCharactersAndNumbersAboveTheMaximum) {
    wsEdit* edit = MakeEdit();
    edit->SetDigitsOnly(1);
    edit->SetAllowDbcs(1);
    edit->SetMaxValue(500);
    Type("5x0");
    EXPECT_EQ("50", Text(edit));
    Type("0");
    EXPECT_EQ("500", Text(edit));
    Type("0");
    EXPECT_EQ("500", Text(edit));  // 5000
    Type(".");
    EXPECT_EQ("500.", Text(edit));
    Type(kZhong);
    EXPECT_EQ("500.", Text(edit));
    EXPECT_TRUE(beeps().empty());
    // A long run of digits is read as a large number, not an overflow.
    edit->SetMaxValue(0);
    edit->SetText("");
    Type(std::string(40, '9'));
    edit->SetMaxValue(7);
    edit->SetText(std::string(40, '9').c_str());
    Mouse(kLButtonDown, 115, 115);
    Message(platform::kWmChar, '9', 1);
    EXPECT_EQ(40, edit->GetLength());
}

TEST_F(EditTest, APasswordShowsStarsAndRefusesChineseCharacters) {
    wsEdit* edit = MakeEdit(false);
    edit->SetPassword(1);
    edit->SetAllowDbcs(1);
    // An input method gets no say in a password.
    Mouse(kLButtonDown, 115, 115);
    EXPECT_EQ(nullptr, ime.GetAssociated());
    Type("ab");
    Type("\x81\x40");  // a character whose second byte is "@"
    Type(kZhong);
    Type("c");
    EXPECT_EQ("abc", Text(edit));
    auto* plain = dlg->TCreateControl<wsEdit>("plain", 10, 50, 120, 20);
    plain->SetText("***");
    Settle();
    // Left of the caret (at 110 + 3 x 6) the same pixels as "***".
    const ekRect stars = Bounds({110, 110, 128, 130}, kWhite);
    const ekRect shown = Bounds({110, 150, 230, 170}, kWhite);
    ASSERT_GT(shown.right, shown.left);
    EXPECT_EQ(shown.left, stars.left);
    EXPECT_EQ(shown.right, stars.right);
    EXPECT_EQ(shown.top - 40, stars.top);
    EXPECT_EQ(shown.bottom - 40, stars.bottom);
    EXPECT_EQ(kWhite, Pixel(128, 110));
}

TEST_F(EditTest, KeysPassToTheDialogWithModifiersOrWhenTheyAreTheDialogs) {
    wsEdit* edit = MakeEdit();
    const struct {
        uint8_t scan;
        uint32_t modifiers;
        int handled, handledComposing;
    } keys[] = {
        {0x1E, 0, 1, 1},                // A
        {0x1E, kModifierShift, 1, 1},
        {0x1E, kModifierCtrl, 0, 0},
        {0x2D, kModifierAlt, 0, 0},
        {1, 0, 0, 1},                   // Esc
        {15, 0, 0, 1},                  // Tab
        {59, 0, 0, 1},                  // F1
        {68, 0, 0, 1},                  // F10
        {87, 0, 0, 1},                  // F11
        {88, 0, 0, 1},                  // F12
        {42, 0, 0, 1},                  // Shift itself
        {kScanUp, 0, 1, 1},
    };
    for (int composing : {0, 1}) {
        if (composing)
            Compose("ni", 2);
        ASSERT_EQ(composing, wsImeContext::IsComposing());
        for (const auto& k : keys) {
            for (uint32_t code : {wsKeyDown(k.scan), wsKeyPress(k.scan)})
                EXPECT_EQ(composing ? k.handledComposing : k.handled, edit->OnEvent(code, 0, k.modifiers))
                    << int(k.scan) << " composing " << composing;
        }
    }
    // Editing keys are held while composing, and change nothing.
    edit->SetText("abc");
    for (uint8_t scan : {uint8_t(kScanLeft), uint8_t(kScanRight), uint8_t(0xD3)})
        EXPECT_EQ(1, edit->OnEvent(wsKeyPress(scan), 0, 0));
    for (uint8_t scan : {uint8_t(0xC7), uint8_t(0xCF)})
        EXPECT_EQ(1, edit->OnEvent(wsKeyDown(scan), 0, 0));
    EXPECT_EQ("abc", Text(edit));
    EXPECT_EQ(3, edit->GetCaret());

    // Without the focus nothing is the edit's.
    Compose("", 0);
    edit->SetFocus(0);
    EXPECT_EQ(0, edit->OnEvent(wsKeyDown(0x1E), 0, 0));
    EXPECT_EQ(0, edit->OnEvent(wsKeyPress(kScanLeft), 0, 0));
    EXPECT_EQ(1, edit->OnEvent(wsKeyDown(kScanEnter), 0, 0));
}

TEST_F(EditTest, BackspaceAndDeleteTakeWholeCharactersAndBeepAtTheEnds) {
    wsEdit* edit = MakeEdit();
    edit->SetAllowDbcs(1);
    edit->SetText(("a" + std::string(kZhong) + "\x81\x40" + "b").c_str());
    Message(platform::kWmChar, 8, 1);
    EXPECT_EQ("a" + std::string(kZhong) + "\x81\x40", Text(edit));
    Message(platform::kWmChar, 8, 1);
    EXPECT_EQ("a" + std::string(kZhong), Text(edit));
    Key(wsKeyDown(0xC7));
    EXPECT_EQ(0, edit->GetCaret());
    Message(platform::kWmChar, 8, 1);
    EXPECT_EQ(std::vector<int>{0}, beeps());
    Key(wsKeyPress(kScanRight));
    Key(wsKeyPress(0xD3));
    EXPECT_EQ("a", Text(edit));
    Key(wsKeyPress(0xD3));
    EXPECT_EQ((std::vector<int>{0, 0}), beeps());
    EXPECT_EQ("a", Text(edit));
}

TEST_F(EditTest, TheCaretAndTheViewNeverStandInsideACharacter) {
    wsEdit* edit = MakeEdit();
    edit->SetAllowDbcs(1);
    std::string text = "a";
    for (int i = 0; i < 12; ++i)
        text += kZhong;
    edit->SetText(text.c_str());
    // The last partial screen, the caret at the end.
    EXPECT_EQ(25, edit->GetCaret());
    EXPECT_EQ(21, edit->GetScroll());
    EXPECT_TRUE(OnBoundary(edit));
    std::vector<int> carets;
    for (int i = 0; i < 14; ++i) {
        Key(wsKeyPress(kScanLeft));
        ASSERT_TRUE(OnBoundary(edit)) << i;
        carets.push_back(edit->GetCaret());
    }
    EXPECT_EQ(0, edit->GetCaret());
    EXPECT_EQ(23, carets[0]);
    EXPECT_EQ(1, carets[11]);
    for (int i = 0; i < 14; ++i) {
        Key(wsKeyPress(kScanRight));
        ASSERT_TRUE(OnBoundary(edit)) << i;
    }
    EXPECT_EQ(25, edit->GetCaret());
    Key(wsKeyDown(0xC7));
    Type("xy");
    Key(wsKeyDown(0xCF));
    EXPECT_TRUE(OnBoundary(edit));
    EXPECT_EQ(27, edit->GetCaret());
    // The mouse never moves the caret.
    Mouse(kLButtonDown, 112, 115);
    EXPECT_EQ(27, edit->GetCaret());
}

TEST_F(EditTest, ReportsFocusEnterAndChanges) {
    wsEdit* edit = MakeEdit(false);
    Mouse(kLButtonDown, 115, 115);
    EXPECT_EQ(edit, g_pFocusCtrl);
    Type("a\r");
    Mouse(kLButtonDown, 300, 300);  // elsewhere on the dialog
    edit->SetFocus(1);
    edit->SetFocus(0);
    EXPECT_EQ((std::vector<int>{wsEdit::kNotifyFocus, wsEdit::kNotifyChange, wsEdit::kNotifyEnter,
                                wsEdit::kNotifyFocus, wsEdit::kNotifyBlur}),
              log.codes());
    // A control character other than Backspace and Enter is not the edit's.
    EXPECT_EQ(0, Message(platform::kWmChar, 9, 1));
}

TEST_F(EditTest, TheCompositionIsDrawnAboveTheEditInFullScreenOnly) {
    wsEdit* edit = MakeEdit();
    edit->SetCaretColor(kRed);
    ime.name = "\xCE\xA2\xC8\xED";  // a name of two characters
    Message(platform::kWmInputLangChange, 0, 0);
    Compose("nihao", 2);
    Settle();
    EXPECT_EQ(kBlack, Pixel(110, 90)) << "the input method's own window shows it";
    EXPECT_EQ(kRed, Pixel(110, 110));

    wsImeContext::SetFullScreen(1);
    Message(platform::kWmInputLangChange, 0, 0);
    Compose("nihao", 2);
    Settle();
    const uint16_t fill = 0xE71C, frame = 0xA514;
    // The box from (110, 90) to (110 + 5 x 6 + 4, 110 + 12 - 18).
    EXPECT_EQ(frame, Pixel(110, 90));
    EXPECT_EQ(frame, Pixel(144, 104));
    EXPECT_EQ(fill, Pixel(143, 103));
    EXPECT_GT(Bounds({112, 91, 143, 103}, kBlack).right, 0) << "the composition in black";
    EXPECT_EQ(kBlack, Pixel(112 + 12, 92)) << "the composition cursor";
    // The input method's sign left of the edit.
    EXPECT_EQ(frame, Pixel(110 - 12 - 4, 90));
    EXPECT_GT(Bounds({95, 91, 110, 103}, kWhite).right, 0);
    EXPECT_TRUE(edit->IsVisible());
}

}  // namespace
