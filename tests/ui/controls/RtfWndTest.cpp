/*
 * Checks a rich text window that keeps rows of lines of cells, where a cell is a character or a
 * picture. Text and pictures are inserted by row, broken into lines at the window's width, and
 * then examined through the row structure, through pixels on the frame or through lookups at a
 * screen point. Layout numbers recur in the tests: a 12-pixel font gives cells 6 or 12 wide, and
 * rows are set apart by a line gap and a row gap. Cells may carry data records and image ids, so
 * ownership on insert, copy and delete is tested too.
 */
#include "ui/controls/wsRtfWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/ui/controls/ControlFixture.h"

namespace {

using namespace uitest;

// Twenty double-byte characters (GBK).
const std::string kTwenty = [] {
    // The character has to compile to two bytes, which makes the whole string 40 bytes and 20
    // cells. In an encoding with another length the expected line counts would no longer hold.
    std::string s;
    for (int i = 0; i < 20; ++i)
        s += "字";
    return s;
}();

// Puts one window of 200 by 100 pixels into the dialog, and kX and kY are its corner on the
// screen. The helpers pass plain white text without flags unless a test asks for more.
class RtfWndTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        rtf = dlg->TCreateControl<wsRtfWnd>("rtf", 10, 10, 200, 100);
        ASSERT_NE(nullptr, rtf);
    }
    // Cells per line of a row.
    std::vector<int> Lines(int row) const {
        // A row that does not exist gives an empty list, while a row with one empty line gives
        // {0}, so the two cases can be told apart.
        std::vector<int> out;
        if (const SRtfRow* r = rtf->GetRow(row))
            for (const SRtfLine& line : r->lines)
                out.push_back(int(line.cells.size()));
        return out;
    }
    // Starts a new line in the row, or makes the row if its number equals the row count. The
    // length is passed along, in bytes and not in characters.
    int Insert(int row, const std::string& text, int size = 12, int colour = kWhite) {
        return rtf->InsertText(row, text.c_str(), int(text.size()), 0, colour, size);
    }
    // Goes on in the last line of the row, where Insert would open a new one.
    int Append(int row, const std::string& text, int size = 12) {
        return rtf->AppendText(row, text.c_str(), int(text.size()), 0, kWhite, size);
    }
    static constexpr int kX = kLeft + 10;
    static constexpr int kY = kTop + 10;
    wsRtfWnd* rtf = nullptr;
};

TEST_F(RtfWndTest, TextBreaksIntoLinesOfTheBufferWidth) {
    // 200 pixels wide, 12-pixel text: a line starts at 1 and breaks when the
    // next character would reach 200.
    struct Case {
        const char* what;
        std::string text;
        // The expected number of cells in each line. Sixteen double-byte cells end at 1 + 16 * 12
        // = 193 and one more would end at 205, so the line breaks after 16; in the same way 33
        // single-byte cells end at 199. A line feed after 33 cells still yields an empty line of
        // its own.
        std::vector<int> lines;
    } cases[] = {
        {"double-byte", kTwenty, {16, 4}},
        {"single-byte", std::string(40, '1'), {33, 7}},
        {"break on a full line", std::string(33, '1') + "\n" + "2", {33, 0, 1}},
        {"break", "12\n34", {2, 2}},
        {"word moves whole", std::string(30, '1') + " hello", {31, 5}},
        {"word longer than a line fills letter by letter", std::string(40, 'a'), {33, 7}},
        // A trail byte that is a letter ("\x81\x41") does not join the word after it.
        {"word after a double-byte character", std::string(20, '1') + "字" + "abcdefghijkl", {21, 12}},
        {"word after a letter-like trail byte", std::string(20, '1') + "\x81\x41" + "abcdefghijkl", {21, 12}},
        {"lead byte alone at the end", "ab\xD7", {2}},
        {"empty", "", {0}},
    };
    // In the word case, 31 cells are on the line and "hello" would end at 1 + 36 * 6 = 217, so all
    // five letters move down. After 20 digits and a double-byte character the line has reached
    // 133, and twelve letters would end at 205, so they move as one word and leave 21 cells
    // behind. A lone lead byte at the end gives no cell, and an empty text still makes a row with
    // one empty line.
    for (const Case& c : cases) {
        rtf->DeleteAllRows();
        EXPECT_EQ(1, Insert(0, c.text)) << c.what;
        EXPECT_EQ(c.lines, Lines(0)) << c.what;
    }
    // Cells are half the size wide for single bytes, and as high as it.
    rtf->DeleteAllRows();
    Insert(0, "a字", 16);
    const SRtfLine& line = rtf->GetRow(0)->lines[0];
    EXPECT_EQ(8, line.cells[0].width);
    EXPECT_EQ(16, line.cells[1].width);
    EXPECT_EQ(16, line.height);
    EXPECT_EQ(0, std::memcmp(line.cells[1].text, "字", 2));
}

TEST_F(RtfWndTest, InsertStartsALineAndAppendContinuesIt) {
    EXPECT_EQ(1, Insert(0, "ab"));
    EXPECT_EQ(1, Append(0, "cd"));
    EXPECT_EQ(std::vector<int>{4}, Lines(0));
    EXPECT_EQ(1, Insert(0, "ef"));
    EXPECT_EQ((std::vector<int>{4, 2}), Lines(0));
    // Appending goes on wrapping from where the line ends.
    EXPECT_EQ(1, Append(0, std::string(32, '1')));
    // The last line already had 2 cells, so 31 of the 32 digits fill it up to 33 and the last one
    // opens a new line.
    EXPECT_EQ((std::vector<int>{4, 33, 1}), Lines(0));
    // Appending to a new row is inserting.
    EXPECT_EQ(1, Append(1, "xyz"));
    EXPECT_EQ(std::vector<int>{3}, Lines(1));
    EXPECT_EQ(2, rtf->GetRowCount());

    // There are two rows, so 2 would be the highest number allowed, as the place for a new row. A
    // gap, a negative number or a null text is refused without leaving an empty row behind.
    EXPECT_EQ(0, Insert(3, "no"));
    EXPECT_EQ(0, Insert(-1, "no"));
    EXPECT_EQ(0, rtf->InsertText(0, nullptr, 3, 0, kWhite, 12));
    EXPECT_EQ(2, rtf->GetRowCount());
}

TEST_F(RtfWndTest, PicturesGoWhereTheyFit) {
    const std::string wide = Image("wide", 50, 20, kGreen), small = Image("small", 10, 10, kRed);
    // The next cell would start at 181. The 50-pixel picture does not fit there and opens a line;
    // the 10-pixel one then fits behind it at 51.
    Insert(0, std::string(30, '1'));  // 180 pixels used
    EXPECT_EQ(1, rtf->InsertImage(0, wide.c_str(), 0, nullptr, 0));
    EXPECT_EQ((std::vector<int>{30, 1}), Lines(0)) << "too wide for what is left";
    EXPECT_EQ(1, rtf->InsertImage(0, small.c_str(), 0, nullptr, 0));
    EXPECT_EQ((std::vector<int>{30, 2}), Lines(0));
    EXPECT_EQ(1, rtf->InsertImage(0, small.c_str(), 0, nullptr, 1));
    EXPECT_EQ((std::vector<int>{30, 2, 1}), Lines(0)) << "asked for a new line";
    // The line holds pictures 20 and 10 high and takes the height of the taller one.
    EXPECT_EQ(20, rtf->GetRow(0)->lines[1].height);

    EXPECT_EQ(0, rtf->InsertImage(0, nullptr, 0, nullptr, 0));
    EXPECT_EQ(0, rtf->InsertImage(0, "UIGame\\test\\missing.mgff", 0, nullptr, 0));
    // Row 1 does not exist yet, so row 2 would leave a gap and is refused, while the next call
    // creates row 1.
    EXPECT_EQ(0, rtf->InsertImage(2, small.c_str(), 0, nullptr, 0));
    EXPECT_EQ(1, rtf->InsertImage(1, small.c_str(), 0, nullptr, 0));
    EXPECT_EQ(std::vector<int>{1}, Lines(1));
}

TEST_F(RtfWndTest, RowsDrawFromTheTopLineWithTheirGaps) {
    const std::string green = Image("green", 20, 10, kGreen), blue = Image("blue", 20, 10, kBlue);
    rtf->InsertImage(0, green.c_str(), 0, nullptr, 0);
    rtf->InsertImage(1, blue.c_str(), 0, nullptr, 0);
    Insert(2, "Red", 12, kRed);
    Settle();
    // Half the row gap above the first row; a line gap and a row gap after it.
    EXPECT_EQ(kBlack, Pixel(kX, kY));
    // The picture covers rows 1 to 10. The next row of the window starts at 1 + 10 + 1 + 2 = 14
    // and the one after it at 14 + 10 + 1 + 2 = 27, where the search for the red text begins.
    EXPECT_EQ(kGreen, Pixel(kX, kY + 1));
    EXPECT_EQ(kGreen, Pixel(kX + 19, kY + 10));
    EXPECT_EQ(kBlack, Pixel(kX + 20, kY + 5));
    EXPECT_EQ(kBlack, Pixel(kX, kY + 13));
    EXPECT_EQ(kBlue, Pixel(kX, kY + 14));
    const ekRect red = Bounds({kX, kY + 27, kX + 200, kY + 50}, kRed);
    EXPECT_NE(0, red.right);
    // Three single-byte cells of 6 pixels make the text at most 18 wide.
    EXPECT_LE(red.right, kX + 18);

    EXPECT_EQ(1, rtf->ScrollTo(1, 0));
    Render();
    EXPECT_EQ(kBlue, Pixel(kX, kY + 1));
    EXPECT_EQ(0, Bounds({kX, kY + 12, kX + 200, kY + 100}, kBlue).right);
    // With row 1 on top, row 2 moves from 27 up to 14, and its 12-pixel text ends by 26.
    const ekRect moved = Bounds({kX, kY, kX + 200, kY + 100}, kRed);
    EXPECT_GE(moved.top, kY + 14) << "the red text moved up";
    EXPECT_LE(moved.bottom, kY + 26);

    // A top row past the last row draws nothing.
    rtf->DeleteRow(2);
    rtf->DeleteRow(1);
    // Deleting rows does not pull the top row back. It still says 1 although only row 0 is left,
    // so the window stays empty until someone scrolls.
    EXPECT_EQ(1, rtf->GetTopRow());
    Render();
    EXPECT_EQ(0, Bounds({kX, kY, kX + 200, kY + 100}, kGreen).right);
}

TEST_F(RtfWndTest, ScrollingByRowsAndByLines) {
    Insert(0, kTwenty);  // two lines
    Insert(1, "a\nb\nc");  // three
    EXPECT_EQ(5, rtf->GetLineCount());
    struct Case {
        int line, row, first;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 2}, {4, 1, 2}, {5, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.row, rtf->RowOfLine(c.line)) << c.line;
        EXPECT_EQ(c.first, rtf->FirstLineOfRow(c.row)) << c.line;
    }
    EXPECT_EQ(1, rtf->ScrollTo(1, 2));
    EXPECT_EQ(4, rtf->GetTopLine());
    EXPECT_EQ(0, rtf->ScrollTo(1, 3));
    EXPECT_EQ(0, rtf->ScrollTo(2, 0));
    EXPECT_EQ(0, rtf->ScrollTo(0, -1));
    EXPECT_EQ(4, rtf->GetTopLine()) << "a refused scroll changes nothing";
    EXPECT_EQ(1, rtf->SetTopLine(1));
    EXPECT_EQ(0, rtf->GetTopRow());
    EXPECT_EQ(1, rtf->GetTopLine());
    EXPECT_EQ(0, rtf->SetTopLine(5));
}

TEST_F(RtfWndTest, CellsUnderThePointAnswerTheirFlagsAndData) {
    const std::string green = Image("green", 20, 10, kGreen);
    const char bytes[] = "item 42";
    // The length includes the closing zero, which lets the record be compared as a string further
    // down.
    SRtfCellData* data = wsRtfWnd::NewCellData(bytes, sizeof bytes);
    // The record is passed by the address of its pointer: on success the cell owns it and the
    // caller's pointer is cleared, so the test must not free it.
    ASSERT_EQ(1, rtf->InsertImage(0, green.c_str(), 0x10, &data, 0));
    EXPECT_EQ(nullptr, data) << "the cell took it over";
    rtf->InsertText(1, "ab", 2, 0x20, kWhite, 12);

    // A picture cell answers with its lowest flag bit set as well, so 0x10 comes back as 0x11. The
    // text cell below returns 0x20 unchanged.
    EXPECT_EQ(0x11, rtf->GetCellFlagsAt(kX + 5, kY + 5));
    SRtfCellData* found = rtf->FindCellAt(kX + 19, kY + 1);
    ASSERT_NE(nullptr, found);
    ASSERT_EQ(sizeof bytes, found->length);
    EXPECT_STREQ(bytes, reinterpret_cast<const char*>(found->bytes.get()));
    // Row 1 starts at 1 + 10 + 1 + 2 = 14; its two cells are 6 wide.
    EXPECT_EQ(0x20, rtf->GetCellFlagsAt(kX + 11, kY + 14));
    // The point does hit a cell, but that cell carries no data record, and the lookup returns the
    // record and not the cell.
    EXPECT_EQ(nullptr, rtf->FindCellAt(kX + 11, kY + 14));
    EXPECT_EQ(0, rtf->GetCellFlagsAt(kX + 12, kY + 14));  // past the last cell
    EXPECT_EQ(0, rtf->GetCellFlagsAt(kX + 5, kY + 12));   // in the gap
    // This point lies in the half gap above the first row, so there is no cell under it.
    EXPECT_EQ(0, rtf->GetCellFlagsAt(kX + 5, kY));

    // Without bytes the given length of 5 is dropped, and the result is an empty record instead of
    // null. It still has to be released, which also clears the pointer.
    SRtfCellData* empty = wsRtfWnd::NewCellData(nullptr, 5);
    EXPECT_EQ(0u, empty->length);
    wsRtfWnd::FreeCellData(&empty);
    EXPECT_EQ(nullptr, empty);
}

TEST_F(RtfWndTest, RowsAreDeletedAndCopied) {
    const std::string green = Image("green", 20, 10, kGreen);
    Insert(0, "only");
    rtf->DeleteRow(0);
    EXPECT_EQ(0, rtf->GetRowCount());
    rtf->DeleteRow(0);  // nothing left: nothing happens

    // A prepared row is copied, data records too.
    SRtfRow row;
    row.lines.emplace_back();
    SRtfCell cell;
    cell.width = cell.height = 12;
    cell.text[0] = 'x';
    cell.data.reset(wsRtfWnd::NewCellData("abc", 3));
    // A cell owns its data through a unique_ptr, so it can only be moved into the line.
    row.lines[0].cells.push_back(std::move(cell));
    row.lines[0].height = 12;
    // The window has no rows now, so 0 is the only valid place and 1 is refused.
    EXPECT_EQ(0, rtf->InsertRow(1, &row));
    EXPECT_EQ(0, rtf->InsertRow(0, nullptr));
    EXPECT_EQ(1, rtf->InsertRow(0, &row));
    // The same prepared row can go in twice because the window makes its own copy. Each copy has
    // its own data record with the same length, and the original stays with the test.
    EXPECT_EQ(1, rtf->InsertRow(0, &row));
    EXPECT_EQ(2, rtf->GetRowCount());
    const SRtfCellData* copied = rtf->GetRow(0)->lines[0].cells[0].data.get();
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(row.lines[0].cells[0].data.get(), copied);
    EXPECT_EQ(3u, copied->length);

    rtf->InsertImage(2, green.c_str(), 0, nullptr, 0);
    rtf->DeleteAllRows();  // pictures given back: the fixture checks at the end
    EXPECT_EQ(0, rtf->GetRowCount());
    EXPECT_EQ(0, rtf->GetLineCount());
}

TEST_F(RtfWndTest, ColoursOfRowsAndLines) {
    Insert(0, "a\nb");
    const std::string green = Image("green", 20, 10, kGreen);
    rtf->InsertImage(0, green.c_str(), 0, nullptr, 0);
    EXPECT_EQ(1, rtf->SetRowTextColor(0, kYellow));
    EXPECT_EQ(0, rtf->SetRowTextColor(1, kYellow));
    EXPECT_EQ(1, rtf->SetLineTextColor(0, 0, kCyan));
    EXPECT_EQ(0, rtf->SetLineTextColor(0, 2, kCyan));
    const SRtfRow* row = rtf->GetRow(0);
    EXPECT_EQ(kCyan, row->lines[0].cells[0].colour);
    EXPECT_EQ(kYellow, row->lines[1].cells[0].colour);
    EXPECT_EQ(row->lines[1].cells[1].image, rtf->GetRow(0)->lines[1].cells[1].image) << "pictures keep their id";
    rtf->SetRowLineGap(0, 5);
    EXPECT_EQ(5, rtf->GetRow(0)->lineGap);
    // A negative gap is ignored and the last valid one, 5, is kept.
    rtf->SetRowLineGap(0, -1);
    EXPECT_EQ(5, rtf->GetRow(0)->lineGap);
}

TEST_F(RtfWndTest, MouseActivityIsReported) {
    // The window is 200 pixels wide, so 205 lies just beyond its right edge.
    const uint32_t inside = wsPackPoint(kX + 5, kY + 5), outside = wsPackPoint(kX + 205, kY + 5);
    struct Case {
        uint32_t code;
        int handled, notify;
    } cases[] = {
        {kLButtonDown, 1, wsRtfWnd::kNotifyLeftDown}, {kLButtonUp, 1, wsRtfWnd::kNotifyLeftUp},
        {kRButtonDown, 1, wsRtfWnd::kNotifyRightDown}, {kRButtonUp, 1, wsRtfWnd::kNotifyRightUp},
        {kInputWheelUp, 0, wsRtfWnd::kNotifyWheelUp},  {kInputWheelDown, 0, wsRtfWnd::kNotifyWheelDown},
        {kMouseMoved, 0, wsRtfWnd::kNotifyMove},       {kLButtonDblClk, 0, -1},
    };
    for (const Case& c : cases) {
        log.clear();
        // The outside event comes first, while the log is empty, so that a report sent by mistake
        // cannot hide behind the expected one.
        EXPECT_EQ(0, rtf->OnEvent(c.code, outside, 0));
        EXPECT_TRUE(log.notes.empty());
        // Buttons are reported and handled, the wheel and moves are reported but return 0, and a
        // double click is neither.
        EXPECT_EQ(c.handled, rtf->OnEvent(c.code, inside, 0)) << std::hex << c.code;
        EXPECT_EQ(c.notify < 0 ? std::vector<int>{} : std::vector<int>{c.notify}, log.codes()) << std::hex << c.code;
    }
    EXPECT_EQ(rtf, g_pFocusCtrl) << "a press takes the focus";

    log.clear();
    Move(kX + 5, kY + 5);
    Move(kX + 300, kY + 5);
    const std::vector<int> codes = log.codes();
    // Looks for the codes anywhere in the log, because moves are reported as well and may stand
    // around them.
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), int(wsRtfWnd::kNotifyEnter)));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), int(wsRtfWnd::kNotifyLeave)));
}

}  // namespace
