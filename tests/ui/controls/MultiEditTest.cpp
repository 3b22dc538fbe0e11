// The multi-line edit: layout with colour codes and lone lead bytes, the
// caret keys in both modes, selection with Shift and the mouse, Ctrl+C and
// Ctrl+V through the clipboard, the length limit, read-only edits, and
// whole double-byte characters throughout.
#include <gtest/gtest.h>

#include <string>

#include "base/ekDBCS.h"
#include "platform/window/HeldKeys.h"
#include "tests/support/window/FakeClipboard.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsMultiEdit.h"

namespace {

using namespace uitest;

// Text enters the edit by appending, typing or pasting; the tests then move the caret and compare
// text, caret, selection and clipboard. The edit holds GBK and counts the caret, selection, line
// starts and length limit in bytes, so this character counts as 2 and is 12 pixels wide, against 6
// for a single byte. Some tests set the caret or selection fields directly to reach a state
// without the input that leads to it.
const char kZhong[] = "\xD6\xD0";  // "中"
// The same character in UTF-8, the form in which the clipboard text is kept: three bytes here
// against two in the edit.
const char kZhongUtf8[] = "\xE4\xB8\xAD";

class MultiEditTest : public ControlFixture {
protected:
    // At (110, 110), 200 x 60: 12-pixel lines, 33 half-width characters.
    wsMultiEdit* MakeEdit(bool focus = true) {
        auto* edit = dlg->TCreateControl<wsMultiEdit>("medit", 10, 10, 200, 60, 4);
        EXPECT_NE(nullptr, edit);
        if (focus) {
            // The click gives the edit the focus for the keys that follow. The log is cleared
            // afterwards so that a test sees the reports of its own actions.
            Mouse(kLButtonDown, 111, 111);
            log.clear();
        }
        return edit;
    }
    // Passes on the result of Key: 1 when the key was taken, 0 when it was not, as for Up and Down
    // in single-line mode.
    int Press(uint8_t scan, uint32_t modifiers = 0) { return Key(wsKeyPress(scan), modifiers); }
    platform::FakeClipboard clipboard;
};

TEST_F(MultiEditTest, AColourCodeColoursItselfAndWhatFollows) {
    wsMultiEdit* edit = MakeEdit(false);
    edit->AppendString("#FF0000#abc");
    ASSERT_EQ(1, edit->GetLineCount());
    const auto& items = edit->GetLines()[0].items;
    // The eight characters of the code stay in the text as items, so 8 + 3 = 11, and they are
    // drawn in the colour they name.
    ASSERT_EQ(11u, items.size());
    for (const SEditItem& item : items) {
        EXPECT_EQ(SEditItem::kChar, item.kind);
        EXPECT_EQ(kRed, item.colour);
    }
    Settle();
    const ekRect red = Bounds({110, 110, 310, 170}, kRed);
    EXPECT_LE(red.left, 112);
    // Eleven characters of 6 pixels end at 66, so the right edge of the red ink must fall within
    // the last one, between 60 and 66.
    EXPECT_GE(red.right, 110 + 10 * 6);
    EXPECT_LE(red.right, 110 + 11 * 6);
    EXPECT_EQ(0, Bounds({110, 110, 310, 170}, kWhite).right);
    // A code that is no colour stays white text.
    edit->Clear();
    edit->AppendString("#FF00G0#x");
    EXPECT_EQ(kWhite, edit->GetLines()[0].items.back().colour);
}

TEST_F(MultiEditTest, ALeadByteAtTheEndIsDrawnAsAQuestionMark) {
    wsMultiEdit* edit = MakeEdit(false);
    edit->AppendString("a\x81");
    const auto& items = edit->GetLines()[0].items;
    ASSERT_EQ(2u, items.size());
    EXPECT_STREQ("?", items[1].bytes);
    EXPECT_EQ(1, items[1].length);
    // A second edit with a real question mark serves as the reference. It lies 90 pixels lower,
    // hence the 90 taken off its top below.
    auto* other = dlg->TCreateControl<wsMultiEdit>("other", 10, 100, 200, 60);
    other->AppendString("a?");
    Settle();
    const ekRect shown = Bounds({110, 110, 310, 130}, kWhite), expected = Bounds({110, 200, 310, 220}, kWhite);
    ASSERT_GT(expected.right, expected.left);
    EXPECT_EQ(expected.left, shown.left);
    EXPECT_EQ(expected.right, shown.right);
    EXPECT_EQ(expected.top - 90, shown.top);
}

TEST_F(MultiEditTest, LinesWrapAtTheWidthAndBreakAfterLineFeeds) {
    wsMultiEdit* edit = MakeEdit(false);
    edit->AppendString((std::string(30, 'a') + kZhong + kZhong + "b\nc").c_str());
    // 30 x 6 + 12 = 192 fits, the second character (204) does not.
    ASSERT_EQ(3, edit->GetLineCount());
    // The first line holds 30 + 2 = 32 bytes, so the second starts at 32.
    EXPECT_EQ(0, edit->GetLines()[1].start - 32);
    // The line feed counts as part of the line it ends: 2 + 1 + 1 = 4 bytes, which puts the next
    // start at 36.
    EXPECT_EQ(4, edit->GetLines()[1].count);  // "中b\n"
    EXPECT_EQ(36, edit->GetLines()[2].start);
    // In single-line mode neither the width nor the line feed breaks the text.
    edit->SetMultiLine(0);
    EXPECT_EQ(1, edit->GetLineCount());
}

TEST_F(MultiEditTest, CaretKeysMoveByWholeCharactersAndLines) {
    wsMultiEdit* edit = MakeEdit();
    edit->AppendString(("ab" + std::string(kZhong) + "c\nxyzw\n\n").c_str());
    // Lines: "ab中c\n" from 0, "xyzw\n" from 6, "\n" from 11, "" from 12.
    Mouse(kLButtonDown, 111, 111);
    EXPECT_EQ(0, edit->GetCaret());
    // Each step starts from the caret the previous one left, so the order matters. Right goes from
    // 2 to 4 over the double-byte character. Down from 5 lands on 10 because "xyzw" is shorter
    // than the first line, and Up from 10 returns to 4, the same distance from the left. 0xC7 and
    // 0xCF go to the ends of the line, staying before its line feed; 0xD1 and 0xC9 reach the last
    // and the first position.
    const struct {
        uint8_t scan;
        int caret;
    } steps[] = {
        {kScanRight, 1}, {kScanRight, 2}, {kScanRight, 4}, {kScanDown, 10}, {kScanLeft, 9},
        {0xC7, 6},       {kScanLeft, 5},  {kScanLeft, 4},  {0xCF, 5},       {kScanDown, 10},
        {kScanDown, 11}, {kScanDown, 12}, {kScanLeft, 11}, {kScanLeft, 10}, {kScanUp, 4},
        {kScanLeft, 2},  {kScanLeft, 1},  {0xD1, 12},      {0xC9, 0},
    };
    for (const auto& s : steps) {
        Press(s.scan);
        ASSERT_EQ(s.caret, edit->GetCaret()) << "after scan " << int(s.scan);
    }
    // A click puts the caret before the character under it.
    Mouse(kLButtonDown, 110 + 13, 111);
    EXPECT_EQ(2, edit->GetCaret());
    // Past the end of "xyzw" the caret stops before the line feed, at 6 + 4 = 10.
    Mouse(kLButtonDown, 110 + 100, 111 + 12);
    EXPECT_EQ(10, edit->GetCaret());
}

TEST_F(MultiEditTest, BackspaceAndDeleteTakeWholeCharacters) {
    wsMultiEdit* edit = MakeEdit();
    edit->AppendString(("a" + std::string(kZhong) + "\n" + "b").c_str());
    Mouse(kLButtonDown, 111, 111 + 12);  // before "b"
    EXPECT_EQ(4, edit->GetCaret());
    // At the start of a line Backspace removes the line feed and joins the lines; the next one
    // takes both bytes of the character and leaves the caret at 1.
    Type("\b");
    EXPECT_EQ("a" + std::string(kZhong) + "b", std::string(edit->GetText()));
    Type("\b");
    EXPECT_EQ("ab", std::string(edit->GetText()));
    EXPECT_EQ(1, edit->GetCaret());
    edit->AppendString(kZhong);
    Mouse(kLButtonDown, 111 + 12, 111);  // before the character
    EXPECT_EQ(2, edit->GetCaret());
    Press(0xD3);
    EXPECT_EQ("ab", std::string(edit->GetText()));
    // The caret is at the end of the text, so there is nothing left to delete.
    Press(0xD3);
    EXPECT_EQ("ab", std::string(edit->GetText()));
    // The text changed five times, by two appends, two backspaces and one delete, and the log must
    // hold exactly five codes.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1}), log.codes());
}

TEST_F(MultiEditTest, InSingleLineModeTheViewScrollsSideways) {
    wsMultiEdit* edit = MakeEdit();
    edit->SetMultiLine(0);
    edit->AppendString(std::string(50, 'q').c_str());
    EXPECT_EQ(0, Press(kScanUp));
    EXPECT_EQ(0, Press(kScanDown));
    Press(0xCF);
    EXPECT_EQ(50, edit->GetCaret());
    // The view starts so that the caret stands at its right edge: 33 characters fit in 200 / 6,
    // and 50 - 33 = 17.
    EXPECT_EQ(50 - 33, edit->GetHorizontalStart());
    Press(0xC7);
    EXPECT_EQ(0, edit->GetHorizontalStart());
    // The caret at 33 still fits a view starting at 0; the 34th step moves the start to 1.
    for (int i = 0; i < 34; ++i)
        Press(kScanRight);
    EXPECT_EQ(1, edit->GetHorizontalStart());
}

TEST_F(MultiEditTest, ShiftAndTheMouseSelectAndTheClipboardCarriesIt) {
    wsMultiEdit* edit = MakeEdit();
    edit->AppendString(("ab" + std::string(kZhong) + "cd").c_str());
    Mouse(kLButtonDown, 111, 111);
    // Three steps take "a", "b" and the whole double-byte character, so the selection is 4 bytes
    // long.
    EXPECT_EQ(1, Press(kScanRight, kModifierShift));
    EXPECT_EQ(1, Press(kScanRight, kModifierShift));
    Press(kScanRight, kModifierShift);
    EXPECT_EQ(0, edit->GetSelectionStart());
    EXPECT_EQ(4, edit->GetSelectionLength());
    Key(wsKeyDown(0x2E), kModifierCtrl);
    EXPECT_EQ(std::string("ab") + kZhongUtf8, clipboard.text);
    // From the selection's start Shift+Right shrinks it from the left.
    edit->m_nCaret = 0;
    Press(kScanRight, kModifierShift);
    EXPECT_EQ(1, edit->GetSelectionStart());
    EXPECT_EQ(3, edit->GetSelectionLength());
    // A click without Shift clears it; a drag selects from the caret.
    EXPECT_EQ(1, Mouse(kLButtonDown, 110 + 25, 111));
    EXPECT_EQ(0, edit->GetSelectionLength());
    EXPECT_EQ(4, edit->GetCaret());
    // Dragging to the left of the caret still gives a selection whose start is its lower end and
    // whose length is positive.
    Mouse(kLButtonDrag, 110 + 2, 111);
    EXPECT_EQ(0, edit->GetSelectionStart());
    EXPECT_EQ(4, edit->GetSelectionLength());
    Settle();
    EXPECT_GT(Bounds({110, 110, 134, 122}, wsMultiEdit::kSelectionColour).right, 0);

    // Paste replaces the selection.
    clipboard.text = "X\xE6\x96\x87";  // "X文"
    EXPECT_EQ(1, Key(wsKeyDown(0x2F), kModifierCtrl));
    // The pasted text is converted to GBK and takes the place of the first four bytes; the caret
    // ends after it, at 1 + 2 = 3.
    EXPECT_EQ("X\xCE\xC4" "cd", std::string(edit->GetText()));
    EXPECT_EQ(3, edit->GetCaret());
    EXPECT_EQ(0, edit->GetSelectionLength());
    // Shift held on the keyboard counts as much as in the event.
    edit->m_nCaret = 0;
    edit->m_nSelLength = 0;
    // The hook reports one held key, and the press below carries no modifier, so the selection can
    // come from the keyboard state alone. The previous hook is put back at once, before the later
    // steps.
    platform::HeldKeyHook previous = platform::SetHeldKeyHook([](uint8_t scan) { return scan == 0x36; });
    Press(kScanRight);
    platform::SetHeldKeyHook(previous);
    EXPECT_EQ(1, edit->GetSelectionLength());
    // Deleting a selection with Shift held leaves none behind.
    edit->m_nCaret = 0;
    edit->m_nSelLength = 0;
    Press(kScanRight, kModifierShift);
    Press(0xD3, kModifierShift);
    EXPECT_EQ(0, edit->GetSelectionLength());
    EXPECT_EQ("\xCE\xC4" "cd", std::string(edit->GetText()));
    // Nothing selected, nothing copied.
    clipboard.sets = 0;
    Key(wsKeyDown(0x2E), kModifierCtrl);
    EXPECT_EQ(0, clipboard.sets);
}

TEST_F(MultiEditTest, APasteKeepsOnlyWholeCharactersThatFit) {
    wsMultiEdit* edit = MakeEdit();
    const struct {
        std::string text;
        int max, caret;
        std::string clip, result;
    } cases[] = {
        {std::string(5118, 'a'), 5120, 5118, "xyz", std::string(5118, 'a') + "xy"},
        {std::string(5119, 'a'), 5120, 5119, kZhongUtf8, std::string(5119, 'a')},
        {std::string(5117, 'a'), 5120, 5117, std::string("b") + kZhongUtf8 + kZhongUtf8, std::string(5117, 'a') + "b" + kZhong},
        {"abcdefgh", 10, 2, "XYZ", "abXYcdefgh"},
    };
    for (const auto& c : cases) {
        edit->Clear();
        edit->SetMaxLength(c.max);
        edit->AppendString(c.text.c_str());
        edit->m_nCaret = c.caret;
        clipboard.text = c.clip;
        Key(wsKeyDown(0x2F), kModifierCtrl);
        EXPECT_EQ(c.result, std::string(edit->GetText())) << c.clip;
        // The caret advances by the bytes that were actually inserted, which is 0 when nothing
        // fitted.
        EXPECT_EQ(c.caret + int(c.result.size() - c.text.size()), edit->GetCaret());
    }
}

TEST_F(MultiEditTest, TypingStopsAtTheMaximumAndKeepsCharactersWhole) {
    wsMultiEdit* edit = MakeEdit();
    edit->SetMaxLength(5);
    Type("abc");
    Type(kZhong);
    Type(kZhong);  // no room for two bytes
    // The second byte is an ordinary "@" by its value. With the text full, the pair must be
    // refused as one, without leaving either byte behind.
    Type("\x81\x40");
    Type("d");
    EXPECT_EQ("abc" + std::string(kZhong), std::string(edit->GetText()));
    // Raising the limit by one is enough for the next single byte to be accepted.
    edit->SetMaxLength(6);
    Type("e");
    EXPECT_EQ("abc" + std::string(kZhong) + "e", std::string(edit->GetText()));
    EXPECT_EQ(6, edit->GetCaret());
    Type("\r");
    EXPECT_EQ(wsMultiEdit::kNotifyEnter, log.codes().back());
}

TEST_F(MultiEditTest, AReadOnlyEditMovesAndCopiesButDoesNotChange) {
    wsMultiEdit* edit = MakeEdit();
    edit->AppendString("hello");
    edit->SetReadOnly(1);
    // Neither a character nor Backspace changes the text, and the paste and the delete key below
    // must leave it alone too.
    Type("x\b");
    clipboard.text = "paste";
    EXPECT_EQ(0, Key(wsKeyDown(0x2F), kModifierCtrl));
    Press(0xD3);
    EXPECT_STREQ("hello", edit->GetText());
    Press(0xC7);
    // The caret and Shift selection still work, so "he" can be copied.
    Press(kScanRight, kModifierShift);
    Press(kScanRight, kModifierShift);
    EXPECT_EQ(2, edit->GetCaret());
    Key(wsKeyDown(0x2E), kModifierCtrl);
    EXPECT_EQ("he", clipboard.text);
    // Its keys all pass to the dialog.
    EXPECT_EQ(0, Key(wsKeyDown(0x1E)));
}

}  // namespace
