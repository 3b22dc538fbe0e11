// The chat output: entries and their limit, the view at the end or where
// the user left it, drawing the visible lines, links, the wheel, and
// copying a selection to the clipboard.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/ekRegistry.h"
#include "tests/support/window/FakeClipboard.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsChatOutput.h"

namespace {

using namespace uitest;

class ChatOutputTest : public ControlFixture {
protected:
    // At (110, 110), 200 x 60: lines of 12 + 2, four of them fit.
    wsChatOutput* MakeOutput() {
        auto* out = dlg->TCreateControl<wsChatOutput>("", 10, 10, 200, 60, 5);
        EXPECT_NE(nullptr, out);
        return out;
    }
    // Whether any pixel of the colour shows in rows [top, bottom) of the output.
    bool Shows(uint16_t colour, int top = 110, int bottom = 170) {
        const ekRect r = Bounds({110, top, 310, bottom}, colour);
        return r.right > r.left;
    }
    platform::FakeClipboard clipboard;
};

TEST_F(ChatOutputTest, TheEntryLimitDropsTheOldestFromTheFront) {
    wsChatOutput* out = MakeOutput();
    out->SetMaxEntries(3);
    for (const char* e : {"A\n", "B\n", "C\n"})
        out->AppendText(e);
    EXPECT_EQ("A\nB\nC\n", out->GetText());
    out->AppendText("D\n");
    EXPECT_EQ("B\nC\nD\n", out->GetText());
    out->AppendItalicLine("E");
    EXPECT_EQ("C\nD\n\n[I]E [/I]", out->GetText());

    out->Clear();
    out->SetMaxEntries(0);
    for (int i = 0; i < 50; ++i)
        out->AppendText("x\n");
    EXPECT_EQ(100u, out->GetText().size());
}

TEST_F(ChatOutputTest, AutoScrollShowsTheLastLinesAndDrawsThemInTheirColours) {
    wsChatOutput* out = MakeOutput();
    const char* lines[] = {"#FF0000#red", "\n#00FF00#green", "\n#0000FF#blue",
                           "\n#FFFF00#yellow", "\n#00FFFF#cyan", "\n#FF00FF#magenta"};
    for (const char* l : lines)
        out->AppendText(l);
    EXPECT_EQ(6, out->GetLineCount());
    EXPECT_EQ(2, out->GetScrollPos());
    EXPECT_EQ(4, out->GetVisibleLines());
    EXPECT_EQ(2, out->GetMaxScrollPos());
    EXPECT_EQ(82, out->GetTextHeight());
    Settle();
    EXPECT_FALSE(Shows(kRed));
    EXPECT_FALSE(Shows(kGreen));
    EXPECT_TRUE(Shows(kBlue, 110, 122));
    EXPECT_TRUE(Shows(kMagenta, 152, 164));

    // The scroll bar's way in: the view follows and draws again.
    out->SetScrollPos(0);
    Settle();
    EXPECT_TRUE(Shows(kRed, 110, 122));
    EXPECT_FALSE(Shows(kMagenta));
}

TEST_F(ChatOutputTest, WithoutAutoScrollTheViewStaysOnItsText) {
    wsChatOutput* out = MakeOutput();
    out->SetAutoScroll(0);
    out->SetMaxEntries(3);
    out->AppendText("a\nb\nc");
    out->AppendText("\nd");
    out->AppendText("\ne");
    EXPECT_EQ(0, out->GetScrollPos());
    out->SetScrollPos(3);  // "d" on top
    out->AppendText("\nf");  // drops the three lines of the first entry
    EXPECT_EQ("\nd\ne\nf", out->GetText());
    EXPECT_EQ(1, out->GetScrollPos());
    // Dropping never scrolls above the first line.
    out->SetScrollPos(0);
    out->AppendText("\ng");
    EXPECT_EQ(0, out->GetScrollPos());
}

TEST_F(ChatOutputTest, TheWheelScrollsInsideTheRangeAndLeavesTheEventToTheDialog) {
    wsChatOutput* out = MakeOutput();
    for (int i = 0; i < 6; ++i)
        out->AppendText(i ? "\nline" : "line");
    out->SetScrollPos(0);
    const uint32_t inside = wsPackPoint(150, 130);
    EXPECT_EQ(0, out->OnEvent(kInputWheelUp, inside, 0));
    EXPECT_EQ(0, out->GetScrollPos());
    EXPECT_EQ(0, out->OnEvent(kInputWheelDown, inside, 0));
    EXPECT_EQ(1, out->GetScrollPos());
    out->OnEvent(kInputWheelDown, inside, 0);
    out->OnEvent(kInputWheelDown, inside, 0);
    EXPECT_EQ(2, out->GetScrollPos());
    out->OnEvent(kInputWheelUp, wsPackPoint(50, 50), 0);  // elsewhere
    EXPECT_EQ(2, out->GetScrollPos());
}

TEST_F(ChatOutputTest, LinksReportTheirClickAndLightUpUnderTheMouse) {
    wsChatOutput* out = MakeOutput();
    out->AppendText("see [URL]http://x[/URL] now");
    // "see " takes 4 x 6 pixels; the link starts at x = 134.
    Click(120, 115);
    EXPECT_TRUE(log.codes().empty());
    EXPECT_EQ(-1, out->GetClickedLink());
    EXPECT_EQ("", out->GetClickedLinkText());
    Click(140, 115);
    ASSERT_EQ(std::vector<int>{wsChatOutput::kNotifyLink}, log.codes());
    EXPECT_EQ(5, log.notes[0].id);
    EXPECT_EQ(0, out->GetClickedLink());
    EXPECT_EQ("http://x", out->GetClickedLinkText());

    Move(120, 115);
    EXPECT_EQ(-1, out->GetClickedLink());
    Settle();
    EXPECT_FALSE(Shows(kYellow));
    Move(140, 115);
    EXPECT_EQ(0, out->GetClickedLink());
    Settle();
    EXPECT_TRUE(Shows(kYellow, 110, 123));
}

TEST_F(ChatOutputTest, ASelectionGoesToTheClipboardAsUnicode) {
    wsChatOutput* out = MakeOutput();
    out->AppendText("\xD6\xD0\xCE\xC4" "ab");  // "中文ab"
    Key(wsKeyDown(0x2E), kModifierCtrl);
    EXPECT_EQ(0, clipboard.sets);  // nothing selected

    Click(111, 115);
    EXPECT_EQ(out, g_pFocusCtrl);
    EXPECT_EQ(0, out->GetCaret());
    EXPECT_EQ(1, Key(wsKeyPress(kScanRight), kModifierShift));
    EXPECT_EQ(1, Key(wsKeyPress(kScanRight), kModifierShift));
    EXPECT_EQ(0, out->GetSelectionStart());
    EXPECT_EQ(4, out->GetSelectionLength());
    Key(wsKeyDown(0x2E), kModifierCtrl);
    EXPECT_EQ(1, clipboard.sets);
    EXPECT_EQ("\xE4\xB8\xAD\xE6\x96\x87", clipboard.text);

    // From the selection's start Shift+Right shrinks it from the left;
    // without Shift a move clears it.
    EXPECT_EQ(1, Key(wsKeyPress(kScanLeft)));
    EXPECT_EQ(0, out->GetSelectionLength());
    EXPECT_EQ(2, out->GetCaret());
    out->SetSelection(2, 3);
    Key(wsKeyPress(kScanRight), kModifierShift);
    EXPECT_EQ(4, out->GetSelectionStart());
    EXPECT_EQ(1, out->GetSelectionLength());

    // A drag selects from the press to the point.
    Mouse(kLButtonDown, 111, 115);
    Mouse(kLButtonDrag, 142, 115);  // on "b"
    EXPECT_EQ(0, out->GetSelectionStart());
    EXPECT_EQ(5, out->GetSelectionLength());
    Settle();
    EXPECT_TRUE(Shows(0x4B53, 110, 123));
}

TEST_F(ChatOutputTest, CtrlCCopiesTheSelectedCharactersNotTheBytesAtTheirPositions) {
    // Codes take more bytes than positions: the copy follows the items.
    struct Case {
        const char* text;
        int start, length;
        const char* copied;
    } cases[] = {
        {"a##bc", 2, 2, "bc"},
        {"a##bc", 1, 2, "##b"},
        {"cost $100 ok", 9, 2, "ok"},  // no faces loaded: the "$" shows as nothing
        {"x#FF0000#red", 9, 3, "red"},
        {"\xD6\xD0\xCE\xC4" "ab", 2, 3, "\xE6\x96\x87" "a"},  // "文a"
    };
    wsChatOutput* out = MakeOutput();
    Click(111, 115);  // the keys go to the focused control
    ASSERT_EQ(out, g_pFocusCtrl);
    for (const auto& c : cases) {
        out->Clear();
        out->AppendText(c.text);
        out->SetSelection(c.start, c.length);
        clipboard.text.clear();
        Key(wsKeyDown(0x2E), kModifierCtrl);
        EXPECT_EQ(c.copied, clipboard.text) << c.text;
    }
    // A selection that holds no character copies nothing.
    const int sets = clipboard.sets;
    out->SetSelection(40, 3);
    Key(wsKeyDown(0x2E), kModifierCtrl);
    EXPECT_EQ(sets, clipboard.sets);
}

TEST_F(ChatOutputTest, TextAppendedFromAnotherThreadMeetsTheViewSetOnThisOne) {
    // Run under the thread sanitizer: what an append reads is written here.
    wsChatOutput* out = MakeOutput();
    std::atomic<bool> done{false};
    std::thread appender([&] {
        for (int i = 0; i < 300; ++i)
            out->AppendText("line\n");
        done = true;
    });
    for (int i = 0; !done; ++i) {
        out->SetAutoScroll(i & 1);
        out->SetMaxEntries(i % 3 ? 50 : 0);
        out->SetSelection(i % 7, 2);
        out->SetFontEffects(i & 1, 0, 0, 0);
        if (i % 16 == 0)
            Settle();
    }
    appender.join();
    EXPECT_GE(out->GetLineCount(), 2);
}

TEST(ChatOutputWithoutFont, CreationFails) {
    ekCreateRegistry();
    {
        wsDialogBase dlg;
        EXPECT_EQ(nullptr, dlg.TCreateControl<wsChatOutput>("", 0, 0, 100, 40));
    }
    ekGetRegistry()->Release();
}

}  // namespace
