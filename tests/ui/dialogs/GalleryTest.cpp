// Every class of the window system in a small window of its own, side by
// side on one 800 x 600 desktop: a picture of the whole window system in one
// frame (written as a PNG with TARNWICK_DUMP_DIR), checked at chosen points
// of each window. One row per class: how to make it and what to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/UiFixture.h"
#include "tests/support/Surface16.h"
#include "tests/support/ui/TextCells.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/controls/IScrollTarget.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsAlertButton.h"
#include "ui/controls/wsAnimImage.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsButtonList.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconList.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsListBox.h"
#include "ui/controls/wsListView.h"
#include "ui/controls/wsMenuButton.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsNameTag.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsRangeScrollBar.h"
#include "ui/controls/wsRtfWnd.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsSelectList.h"
#include "ui/controls/wsSkillGrid.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/controls/wsTwinButton.h"
#include "ui/controls/wsValueBar.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsFrameDialog.h"
#include "ui/dialogs/wsMenuDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"
#include "ui/dialogs/wsPopupMenu.h"
#include "ui/dialogs/wsTip.h"
#include "ui/text/wsTextLayout.h"

namespace {

using namespace uitest;

// Probes just outside a control look for this colour to prove that it ends where it should: the
// 32-pixel picture at (10, 20) fills up to (41, 51), and (42, 52) must be back again.
constexpr uint16_t kBack = 0x2104;  // the windows' dark grey
// The desktop is a grid of cells; a window takes one or more of them.
constexpr int kCellW = 104, kCellH = 78, kGap = 4;
// Probes that forbid a colour in the whole window start at this height, so that the title's own
// pixels stay out of the count.
constexpr int kCaption = 14;  // caption height of a class's window; its title is 10 pixels high

// The members are public, unlike those of a usual fixture, because the makers in the table are
// free functions that get the fixture as a parameter. They turn the fixture's helpers into what a
// row needs: images in one colour, images at fixed paths, a titled window, and access to the
// manager and the mouse.
class GalleryTest : public UiFixture {
public:
    // Gives back the path of the image as a string. The rows pass its c_str() straight into a
    // setter, which works because the temporary string lives until that call has returned; a
    // pointer kept for later needs a named string, as in the slider and scroll bar rows.
    std::string Solid(const std::string& name, int w, int h, uint16_t colour) { return Image(name, w, h, colour); }
    // One colour for each frame, in frame order. With red, green and blue and the current frame
    // set to 1, the animation row must show green.
    std::string Frames(const std::string& name, int w, int h, const std::vector<uint16_t>& colours) {
        return Image(name, w, h, colours);
    }
    // A solid image at a path a class loads by itself ("UIGame/...").
    void Place(const std::string& path, int w, int h, uint16_t colour) {
        // The image needs a name beside its path, and that name is made from the path with slashes
        // and dots replaced: "UIGame/Digital/3.mgff" becomes "UIGame_Digital_3_mgff". Different
        // paths in the table thus get different names. Call this before the control or dialog that
        // loads the path is created, as the rows do.
        std::string name = path;
        for (char& c : name)
            if (c == '/' || c == '.')
                c = '_';
        ImageAt(path, name, w, h, colour);
    }
    // A plain window on the dark back with the class name in its caption.
    wsDialogBase* Window(const char* title, int x, int y, int w, int h) {
        // The title doubles as the window's name. OpenDialog also shows the window, whereas a row
        // that creates its window through Manager() has to show it itself.
        wsDialogBase* dlg = OpenDialog(x, y, w, h, title);
        if (!dlg)
            return nullptr;
        // The size is part of the image name, so windows of one size ask for the same name: a
        // single cell gives "back100x74".
        dlg->SetBackImage(Solid("back" + std::to_string(w) + "x" + std::to_string(h), w, h, kBack).c_str());
        // A text of 10 pixels leaves 4 of the 14 in the caption band, so the title stays above the
        // controls, which start at 16 or lower.
        dlg->m_nTextSize = 10;
        dlg->SetCaption(0, 0, w, kCaption, 1);
        return dlg;
    }
    // The nine 16 x 16 tiles the tip frames load, the centre black.
    void TipFrame() {
        // The first tile is the centre; the other eight follow row by row from the top left. That
        // puts red on the four corners and orange on the four edges, which is what the probes at
        // (0, 0), (63, 47) and (20, 0) tell apart. The centre is black so that the text colour can
        // be counted on it. The dialogs load this path themselves, so the rows place it before
        // creating them.
        ImageAt("UIGame/AssembleDlgBK.mgff", "tipframe", 16, 16,
                {kBlack, kRed, kOrange, kRed, kOrange, kOrange, kRed, kOrange, kRed});
    }
    // Digit images 5 x 7, digit d in white - d.
    void Digits() {
        // The colour of a pixel names its digit. In the slot list the count 35 is proved by white
        // - 3 at x 72 and white - 5 at x 79; in the value bar white - 5 left of the separator and
        // white - 9 right of it prove 250 / 999, and no white - 1 may appear. Digit 0 is plain
        // white, the same as the titles, so a probe for it would have to keep clear of the
        // caption.
        for (int d = 0; d < 10; ++d)
            Place("UIGame/Digital/" + std::to_string(d) + ".mgff", 5, 7, uint16_t(kWhite - d));
    }
    // An image id given back when the test ends (for cells that only show ids).
    int Hold(const std::string& path) {
        // The id is loaded here and stays held while the frame is rendered and probed; the test
        // gives it back at its very end. Releasing it in the maker would be too early, since
        // nothing has been drawn by then.
        held.push_back(mgr().LoadImage(path.c_str(), nullptr));
        return held.back();
    }
    const ektest::TempDir& Dir() const { return dir(); }
    // Used by rows whose class is a window itself, such as the menus and the tips: they call
    // TCreateWindow with their own type and flags and then show the result.
    wsWndMgr& Manager() { return mgr(); }
    std::vector<int> held;
    // Gives the table access to the mouse. It serves the step that runs before any window exists,
    // where a move has no window to reach.
    int MouseMove(int x, int y) { return Move(x, y); }
};

// What to look at, relative to the window's top-left: every pixel of the
// area in the colour, at least one, or none.
struct Probe {
    // kAll wants the count to equal the area, kSome at least one pixel, kNone not a single one.
    // Text is probed with kSome, because which pixels a glyph sets depends on the font, while
    // solid images can be checked at exact points.
    enum Kind { kAll, kSome, kNone };
    // Right and bottom are exclusive. A window of one cell is 100 by 74, so its last pixel is (99,
    // 73) and an area over all of it ends at 100 and 74.
    ekRect area;
    uint16_t colour;
    Kind kind;
};
// One pixel: the area runs from x to x + 1 and y to y + 1. Two of these at opposite corners pin
// down the place and size of a solid image, as with the button from (11, 25) to (89, 43).
Probe At(int x, int y, uint16_t colour) { return {{x, y, x + 1, y + 1}, colour, Probe::kAll}; }
// The area should hold just the part meant. The list box, for example, checks rows of 14 pixels
// one by one: white in 16 to 30 and yellow in 30 to 44, so a highlight on the wrong row fails.
Probe Some(int l, int t, int r, int b, uint16_t colour) { return {{l, t, r, b}, colour, Probe::kSome}; }
// Proves that something is absent or cut off: the second button of a collapsed list, the unchecked
// picture of a checked box, or text below the last visible row.
Probe None(int l, int t, int r, int b, uint16_t colour) { return {{l, t, r, b}, colour, Probe::kNone}; }

// One entry of the table. The test reads it in three passes: the cells are given out for all rows,
// then the prepare steps run, then the windows are made. The probes are looked at after a frame
// has been rendered with all windows in place.
struct Row {
    const char* cls;
    // Taken as a block. The message box asks for 3 by 2, which gives 3 * 104 - 4 = 308 by 2 * 78 -
    // 4 = 152 pixels, room for its parts of 242 pixels in width.
    int columns, rows;  // cells taken
    // Makes the window in the cells' area (x, y, w, h); null when that fails.
    wsDialogBase* (*make)(GalleryTest& t, int x, int y, int w, int h);
    // Coordinates count from the corner of the cells, not from where the window really stands. A
    // window that opens at another place than it was told fails its probes.
    std::vector<Probe> probes;
    // Called for every row before any window exists (to rest the mouse).
    void (*prepare)(GalleryTest& t, int x, int y) = nullptr;
};

// A scroll target halfway down a range of six.
struct HalfWay : IScrollTarget {
    // Position 3 of 6 puts the thumb in the middle, so the bars' probes can expect green around
    // the centre and none just after the first arrow.
    int GetMaxScrollPos() override { return 6; }
    int GetPageLines() override { return 3; }
    // Ignored, so a scroll bar cannot shift the position. The vertical and the horizontal bar
    // share this one target, and the picture of one must not depend on the other.
    void SetScrollPos(int) override {}
    int GetScrollPos() override { return 3; }
    wsControl* GetOwnerControl() override { return nullptr; }
};
// A global, because the makers are lambdas without captures, and because the bar is drawn long
// after its maker has returned; a local target would be gone by then.
HalfWay g_halfWay;

// The picture of a buffer cell.
struct Portrait : wsCellBufferProvider {
    // Gives the same picture for any cell number. The pointer is lent: the surface remains a
    // member of this object, so the object has to outlive the cells that show it.
    ekPixelBuffer* GetCellBuffer(int) override { return picture.get(); }
    // 8 by 6 pixels in green, a colour no other cell of that list uses, so green inside its column
    // can come from the provider alone.
    ektest::Surface16 picture{8, 6, kGreen};
};
// Global for the same reason as the scroll target: the cell is given its address and draws from it
// after the maker has ended.
Portrait g_portrait;

// The usual window of a row: the class name in the caption.
#define GALLERY_WINDOW(cls) t.Window(#cls, x, y, w, h)
// The head of a row's maker; the body follows it directly, so commas in the body are no trouble.
// The return type is spelled out because bodies return nullptr in one place and a derived window
// in another, from which no common type could be deduced. Windows that find their own size leave w
// and h unused, hence the attributes. GALLERY_WINDOW relies on exactly these parameter names.
#define MAKE [](GalleryTest & t, int x, int y, [[maybe_unused]] int w, [[maybe_unused]] int h) -> wsDialogBase*

// To add a class, add a row: the test finds the cells, makes the window and checks the probes
// without further changes. The order of the rows decides the place on the desktop, and since the
// probes are relative, a row can be moved without touching its numbers.
const std::vector<Row>& Rows() {
    // Built once on the first call and kept until the program ends. The test stores pointers to
    // single rows, so the table must neither be copied nor grow afterwards.
    static const std::vector<Row> rows = {
        {"wsDialogBase", 1, 1, MAKE { return GALLERY_WINDOW(wsDialogBase); },
         {Some(0, 0, 100, kCaption, kWhite), At(2, kCaption + 2, kBack), At(99, 73, kBack)}},

        {"wsButton", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsButton);
             auto* b = dlg->TCreateControl<wsButton>("OK", 10, 24, 80, 20);
             b->SetImages(t.Solid("button", 80, 20, kRed).c_str(), nullptr, nullptr, nullptr);
             b->SetShowCaption(1);
             return dlg;
         },
         {At(11, 25, kRed), At(89, 43, kRed), Some(10, 24, 90, 44, kWhite), At(91, 25, kBack)}},

        {"wsBlinkButton", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsBlinkButton);
             auto* b = dlg->TCreateControl<wsBlinkButton>("blink", 10, 24, 60, 20);
             b->SetImages(t.Solid("blinkoff", 60, 20, kGrey).c_str(), t.Solid("blinkon", 60, 20, kYellow).c_str(),
                          nullptr, nullptr);
             b->SetBlink(1, 100000);  // lit only after the first period
             return dlg;
         },
         {At(11, 25, kGrey), At(69, 43, kGrey)}},

        {"wsPicture", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsPicture);
             dlg->TCreateControl<wsPicture>("pic", 10, 20, 32, 32)
                 ->SetImage(t.Solid("picture", 32, 32, kGreen).c_str());
             return dlg;
         },
         {At(10, 20, kGreen), At(41, 51, kGreen), At(42, 52, kBack)}},

        {"wsButtonList", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsButtonList);
             auto* list = dlg->TCreateControl<wsButtonList>("group", 10, 44, 32, 20);
             list->SetButtonCount(2);
             list->SetButtonImages(0, t.Solid("group0", 32, 20, kBlue).c_str(), nullptr, nullptr, nullptr);
             list->SetButtonImages(1, t.Solid("group1", 32, 20, kCyan).c_str(), nullptr, nullptr, nullptr);
             return dlg;
         },
         // Collapsed: only the first button shows.
         {At(15, 49, kBlue), None(0, kCaption, 100, 74, kCyan)}},

        {"wsLabel", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsLabel);
             auto* label = dlg->TCreateControl<wsLabel>("Label", 6, 20, 90, 40);
             label->AddLine("two lines");
             label->SetTextColor(kYellow);
             return dlg;
         },
         {Some(6, 20, 96, 33, kYellow), Some(6, 33, 96, 46, kYellow), None(6, 48, 96, 60, kYellow)}},

        {"wsTabCtrl", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsTabCtrl);
             auto* tabs = dlg->TCreateControl<wsTabCtrl>("tabs", 10, 24, 80, 20);
             tabs->CreateTabs(2);
             tabs->SetLayout(wsTabCtrl::kLayoutRow, 0);
             tabs->LayoutTabs(0, 0, 40, 20);
             for (int i = 0; i < 2; ++i)
                 tabs->SetTabImages(i, t.Solid("tab", 40, 20, kRed).c_str(), t.Solid("tabsel", 40, 20, kGreen).c_str(),
                                    nullptr, nullptr);
             tabs->SelectTab(1);
             return dlg;
         },
         {At(15, 30, kRed), At(55, 30, kGreen)}},

        {"wsCheckBox", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsCheckBox);
             auto* check = dlg->TCreateControl<wsCheckBox>("check", 10, 24, 16, 16);
             check->CreateStates(2);
             check->SetStateImages(0, t.Solid("off", 16, 16, kGrey).c_str(), nullptr);
             check->SetStateImages(1, t.Solid("on", 16, 16, kMagenta).c_str(), nullptr);
             check->SetState(1);
             return dlg;
         },
         {At(10, 24, kMagenta), At(25, 39, kMagenta), None(0, kCaption, 100, 74, kGrey)}},

        {"wsListBox", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsListBox);
             auto* box = dlg->TCreateControl<wsListBox>("list", 5, 16, 90, 42);
             box->SetSize(90, 42);
             for (int i = 0; i < 9; ++i)
                 box->InsertItem(("row " + std::to_string(i)).c_str(), wsListBox::kAppend);
             box->SetSelectImage(t.Solid("listsel", 90, 12, kCyan).c_str());
             box->m_wSelectColor = kYellow;
             box->SetCurSel(1);
             return dlg;
         },
         // Three rows of 14 shown, the second on the highlight in yellow.
         {At(6, 16 + 14 + 4, kCyan), Some(5, 30, 95, 44, kYellow), Some(5, 16, 95, 30, kWhite),
          None(5, 58, 95, 74, kWhite)}},

        {"wsFrameDialog", 1, 1,
         MAKE {
             t.TipFrame();
             auto* tip = t.Manager().TCreateWindow<wsFrameDialog>("FTip", kWndTip, x, y, 10, 10);
             if (!tip)
                 return nullptr;
             tip->SetText("#65504abcd", nullptr);
             t.Manager().ShowWindow(tip, 1);
             return tip;
         },
         // 24 x 16 of text in whole tiles: 64 x 48 with corners and edges.
         {At(0, 0, kRed), At(63, 47, kRed), At(20, 0, kOrange), Some(16, 16, 48, 32, kYellow)}},

        {"wsProgressBar", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsProgressBar);
             auto* bar = dlg->TCreateControl<wsProgressBar>("bar", 10, 30, 80, 8);
             bar->SetKind(wsProgressBar::kHorizontal, 6);
             bar->SetImage(t.Solid("bar", 80, 8, kOrange).c_str());
             bar->SetMax(200);
             bar->SetValueNow(130);
             return dlg;
         },
         {At(10, 30, kOrange), At(61, 37, kOrange), At(62, 30, kBack)}},

        {"wsNameTag", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsNameTag);
             auto* tag = dlg->TCreateControl<wsNameTag>("tag", 5, 30, 90, 20);
             tag->SetImages(t.Solid("capl", 4, 20, kBlue).c_str(), t.Solid("mid", 6, 20, kGreen).c_str(),
                            t.Solid("capr", 4, 20, kBlue).c_str());
             tag->SetText("Tarn");
             tag->SetTextColor(kYellow);
             tag->SetTextOffset(6, 0);
             tag->AttachFont();
             return dlg;
         },
         // "Tarn": 4 x 7 / 6 = 4 and 4 left over: 5 middle parts of 6.
         {At(5, 31, kBlue), At(9, 31, kGreen), At(38, 31, kGreen), At(39, 31, kBlue), At(43, 31, kBack),
          Some(11, 30, 39, 50, kYellow)}},

        {"wsAlertButton", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsAlertButton);
             auto* qq = dlg->TCreateControl<wsAlertButton>("qq", 10, 24, 72, 20);
             qq->Init();
             qq->SetImages(t.Solid("qqn", 72, 20, kGrey).c_str(), nullptr, nullptr, nullptr,
                           t.Solid("qqalert", 72, 20, kRed).c_str());
             qq->SetCaption("QQ");
             qq->SetAlert(1);
             return dlg;
         },
         {At(11, 25, kRed), At(81, 43, kRed), Some(40, 27, 52, 44, kWhite)}},

        {"wsRtfWnd", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsRtfWnd);
             auto* rtf = dlg->TCreateControl<wsRtfWnd>("rtf", 4, 16, 92, 56);
             rtf->InsertImage(0, t.Solid("rtfpic", 12, 12, kGreen).c_str(), 0, nullptr, 0);
             rtf->AppendText(0, "rich", 4, 0, kCyan, -1);
             rtf->InsertText(1, "字字字字字字字字字字字", 22, 0, kYellow, -1);
             return dlg;
         },
         // A picture and cyan text on the first line; eleven characters
         // wrap after seven on the 92-pixel buffer.
         {At(4, 17, kGreen), At(15, 28, kGreen), Some(16, 17, 50, 29, kCyan), Some(4, 32, 96, 44, kYellow),
          Some(4, 45, 52, 57, kYellow), None(54, 45, 96, 57, kYellow)}},

        {"wsSkillGrid", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsSkillGrid);
             auto* grid = dlg->TCreateControl<wsSkillGrid>("skills", 4, 16, 92, 56);
             const ekRect rects[3] = {{0, 0, 20, 20}, {24, 0, 92, 12}, {24, 12, 92, 24}};
             const int gaps[3] = {8, 16, 16};
             grid->Create(2, rects, gaps);
             grid->SetFrameImages(nullptr, nullptr, t.Solid("skillsel", 14, 14, kYellow).c_str(), nullptr);
             const std::string icon = t.Solid("skill", 20, 20, kRed);
             grid->AddEntry(icon.c_str(), icon.c_str(), icon.c_str(), icon.c_str(), "Fire", "Lv 3", nullptr);
             grid->AddEntry(icon.c_str(), icon.c_str(), icon.c_str(), icon.c_str(), "Ice", "Lv 1", nullptr);
             // The second cell clicked: selected, with its frame.
             grid->OnEvent(kLButtonUp, wsPackPoint(x + 4 + 10, y + 16 + 28 + 10), 0);
             return dlg;
         },
         {At(4, 16, kRed), At(23, 35, kRed), Some(28, 16, 96, 40, kWhite), At(4, 44, kRed), At(7, 47, kYellow),
          At(20, 60, kYellow), At(21, 61, kRed)}},

        {"wsSelectList", 1, 1,
         MAKE {
             t.Place("UIGame/selectActive.mgff", 8, 8, kYellow);
             t.Place("UIGame/selectPressed.mgff", 8, 8, kMagenta);
             t.Place("UIGame/UIStudy/Mask.mgff", 88, 24, kGrey);
             wsDialogBase* dlg = GALLERY_WINDOW(wsSelectList);
             auto* list = dlg->TCreateControl<wsSelectList>("study", 4, 16, 92, 56);
             list->Init(2, 28, -1);
             const std::string icon = t.Solid("study", 16, 16, kRed);
             list->AddEntry(icon.c_str(), nullptr, nullptr, nullptr, 2, 4, "    #2016Fire");
             list->AddEntry(icon.c_str(), nullptr, nullptr, nullptr, 2, 4, "    #65535Ice");
             list->SetSel(1);
             return dlg;
         },
         // Green text after four spaces; the second row on its mask.
         {At(7, 21, kRed), Some(28, 16, 96, 28, kGreen), At(6, 46, kGrey), At(7, 49, kRed),
          Some(28, 44, 96, 56, kWhite)}},

        {"wsScrollBar", 1, 1,
         MAKE {
             t.Place("UIGame/UIQQ/scrollbar.mgff", 10, 12, kGreen);
             t.Place("UIGame/UIQQ/scrollbardownbt.mgff", 10, 10, kBlue);
             t.Place("UIGame/UIQQ/scrollbardownbtdown.mgff", 10, 10, kCyan);
             t.Place("UIGame/UIQQ/scrollbarupbt.mgff", 10, 10, kRed);
             t.Place("UIGame/UIQQ/scrollbarupbtdown.mgff", 10, 10, kYellow);
             wsDialogBase* dlg = GALLERY_WINDOW(wsScrollBar);
             auto* bar = dlg->TCreateControl<wsScrollBar>("bar", 10, 16, 10, 56);
             if (!bar)
                 return nullptr;
             bar->SetTarget(&g_halfWay);
             return dlg;
         },
         // Arrows at both ends, the thumb halfway between them.
         {At(10, 16, kRed), At(19, 71, kBlue), Some(10, 30, 20, 58, kGreen), None(10, 26, 20, 30, kGreen)}},

        {"wsHScrollBar", 1, 1,
         MAKE {
             t.Place("UIGame/UIQQ/scrollbarh.mgff", 12, 10, kGreen);
             t.Place("UIGame/UIQQ/scrollbarhdownbt.mgff", 10, 10, kBlue);
             t.Place("UIGame/UIQQ/scrollbarhdownbtdown.mgff", 10, 10, kCyan);
             t.Place("UIGame/UIQQ/scrollbarhupbt.mgff", 10, 10, kRed);
             t.Place("UIGame/UIQQ/scrollbarhupbtdown.mgff", 10, 10, kYellow);
             wsDialogBase* dlg = GALLERY_WINDOW(wsHScrollBar);
             auto* bar = dlg->TCreateControl<wsHScrollBar>("hbar", 10, 30, 80, 10);
             if (!bar)
                 return nullptr;
             bar->SetTarget(&g_halfWay);
             return dlg;
         },
         {At(10, 30, kRed), At(89, 39, kBlue), Some(30, 30, 70, 40, kGreen), None(20, 30, 26, 40, kGreen)}},

        {"wsSlider", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsSlider);
             auto* slider = dlg->TCreateControl<wsSlider>("slider", 10, 16, 12, 56);
             const ekRect up{0, 0, 12, 12}, down{0, 44, 12, 56}, thumb{0, 12, 12, 24}, track{0, 12, 12, 44};
             slider->SetPartRects(&up, &down, &thumb, &track);
             const std::string trackImage = t.Solid("strack", 12, 32, kGreen);
             slider->m_nImages[wsSlider::kTrack] = t.Manager().LoadImage(trackImage.c_str(), nullptr);
             slider->SetThumbImages(t.Solid("sthumb", 12, 12, kGrey).c_str(), nullptr, nullptr, nullptr);
             const std::string u = t.Solid("sup", 12, 12, kYellow), d = t.Solid("sdown", 12, 12, kCyan);
             const char* const arrows[8] = {u.c_str(), nullptr, nullptr, nullptr, d.c_str(), nullptr, nullptr, nullptr};
             slider->SetArrowImages(arrows);
             slider->SetRange(0, 10);
             slider->SetPos(5);
             return dlg;
         },
         {At(10, 16, kYellow), At(21, 71, kCyan), Some(10, 28, 22, 60, kGrey), Some(10, 28, 22, 60, kGreen)}},

        {"wsRangeScrollBar", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsRangeScrollBar);
             auto* bar = dlg->TCreateControl<wsRangeScrollBar>("Skillscroll", 10, 16, 12, 56);
             const ekRect up{0, 0, 12, 12}, down{0, 44, 12, 56}, thumb{0, 12, 12, 24}, track{0, 12, 12, 44};
             bar->SetPartRects(3, &up, &track, &thumb, &down);
             const std::string u = t.Solid("rup", 12, 12, kYellow), tr = t.Solid("rtrack", 12, 32, kGreen),
                               th = t.Solid("rthumb", 12, 12, kMagenta), d = t.Solid("rdown", 12, 12, kCyan);
             const char* const parts[16] = {u.c_str(),  nullptr, nullptr, nullptr, tr.c_str(), nullptr,
                                            nullptr,    nullptr, th.c_str(), nullptr, nullptr,   nullptr,
                                            d.c_str(),  nullptr, nullptr,    nullptr};
             bar->SetImages(parts);
             bar->SetRange(0, 10);
             bar->SetPos(5);
             bar->m_bShowThumb = 1;
             return dlg;
         },
         {At(10, 16, kYellow), At(21, 71, kCyan), Some(10, 28, 22, 60, kMagenta), Some(10, 28, 22, 60, kGreen)}},

        {"wsChatOutput", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsChatOutput);
             auto* out = dlg->TCreateControl<wsChatOutput>("", 4, 18, 92, 42);
             if (!out)
                 return nullptr;
             out->AppendText("#FF0000#red line\n");
             out->AppendText("#00FF00#green");
             return dlg;
         },
         {Some(4, 18, 96, 32, kRed), Some(4, 32, 96, 46, kGreen), None(4, 18, 96, 32, kGreen)}},

        {"wsEdit", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsEdit);
             auto* edit = dlg->TCreateControl<wsEdit>("name", 4, 20, 92, 16);
             if (!edit)
                 return nullptr;
             edit->SetTextColor(kYellow);
             edit->SetText("edit me");
             auto* secret = dlg->TCreateControl<wsEdit>("password", 4, 40, 92, 16);
             if (!secret)
                 return nullptr;
             secret->SetPassword(1);
             secret->SetTextColor(kGreen);
             secret->SetText("pw");
             return dlg;
         },
         {Some(4, 20, 96, 36, kYellow), Some(4, 40, 96, 56, kGreen), None(4, 40, 96, 56, kYellow)}},

        {"wsMultiEdit", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsMultiEdit);
             auto* edit = dlg->TCreateControl<wsMultiEdit>("chat", 4, 18, 92, 44);
             if (!edit)
                 return nullptr;
             edit->SetTextColor(kWhite);
             // The code stays in the text and colours it, on the next line too.
             edit->AppendString("#FF0000#abc\ndef");
             return dlg;
         },
         {Some(4, 18, 96, 31, kRed), Some(4, 31, 96, 46, kRed), None(4, 18, 96, 46, kWhite)}},

        {"wsListView", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsListView);
             auto* list = dlg->TCreateControl<wsListView>("relations", 4, 16, 92, 42);
             if (!list)
                 return nullptr;
             list->SetColumnCount(2);
             list->SetColumn(0, 60, wsListColumn::kText);
             list->SetColumn(1, 20, wsListColumn::kImage);
             for (int i = 0; i < 2; ++i) {
                 // The row has to exist before its cells are filled; i is then its index, since
                 // the list starts empty.
                 list->AddRow();
                 // The first row passes 0xFFFFFFFF instead of a colour of its own, and its probe
                 // expects white. The second is yellow, so that text and highlight of the selected
                 // row can be told from the first.
                 list->SetCellText(i, 0, ("friend" + std::to_string(i)).c_str(), nullptr, i ? kYellow : 0xFFFFFFFF);
                 // Column 1 was set up for images and starts after the 60 pixels of the text
                 // column. With the list at x 4 that is 64, which is where the probes for the red
                 // pictures begin.
                 list->SetCellImage(i, 1, t.Solid("job", 12, 12, kRed).c_str(), "job");
             }
             list->SetSelectImage(t.Solid("lvsel", 92, 21, kBlue).c_str());
             list->m_nSelRow = 1;
             return dlg;
         },
         // Two rows of 21, the second on the highlight; an image in each.
         {Some(4, 16, 64, 37, kWhite), At(5, 38, kBlue), Some(4, 37, 64, 58, kYellow), Some(64, 16, 96, 37, kRed),
          Some(64, 37, 96, 58, kRed)}},

        {"wsIconList", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsIconList);
             auto* icons = dlg->TCreateControl<wsIconList>("buffs", 4, 16, 92, 50);
             if (!icons)
                 return nullptr;
             const std::string image = t.Solid("buff", 32, 32, kOrange);
             icons->AddIcon("UIGame\\UIEffectIcon\\10.mgff", image.c_str(), image.c_str(), "Buff", nullptr, 1);
             return dlg;
         },
         {At(4, 16, kOrange), At(35, 47, kOrange), At(36, 48, kBack), Some(41, 16, 96, 66, kWhite)}},

        {"wsAnimImage", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsAnimImage);
             auto* anim = dlg->TCreateControl<wsAnimImage>("RepairPlay", 10, 24, 20, 20);
             anim->SetImage(t.Frames("play", 20, 20, {kRed, kGreen, kBlue}).c_str());
             anim->m_nCurFrame = 1;
             return dlg;
         },
         {At(10, 24, kGreen), At(29, 43, kGreen)}},

        {"wsMenuButton", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsMenuButton);
             auto* button = dlg->TCreateControl<wsMenuButton>("Go", 10, 24, 80, 20);
             button->SetImages(t.Solid("go", 80, 20, kCyan).c_str(), nullptr, nullptr, nullptr);
             button->SetShowCaption(1);
             return dlg;
         },
         {At(11, 25, kCyan), At(89, 43, kCyan), Some(10, 24, 90, 44, kWhite)}},

        {"wsMenuDlg", 1, 1,
         MAKE {
             auto* menu = t.Manager().TCreateWindow<wsMenuDlg>("MainMenu", 0, x, y, 100, 10);
             if (!menu)
                 return nullptr;
             menu->SetBackImages(t.Solid("mtop", 100, 8, kRed).c_str(), t.Solid("mmid", 100, 20, kGreen).c_str(),
                                 t.Solid("mbottom", 100, 8, kBlue).c_str());
             menu->SetItemLayout(6, 3, 88, 16);
             menu->SetItemSpacing(4);
             for (int i = 0; i < 2; ++i)
                 menu->SetItemImages(menu->AddItem(("item" + std::to_string(i)).c_str(), i + 1),
                                     t.Solid("mitem", 88, 16, kGrey).c_str(), nullptr, nullptr);
             t.Manager().ShowWindow(menu, 1);
             return menu;
         },
         // Two items: the top and bottom parts alone behind them.
         {At(1, 1, kRed), At(6, 3, kGrey), At(93, 18, kGrey), At(6, 23, kGrey), Some(0, 0, 100, 74, kBlue),
          None(0, 0, 100, 74, kGreen)}},

        {"wsPopupMenu", 1, 1,
         MAKE {
             auto* popup = t.Manager().TCreateWindow<wsPopupMenu>("PlayerMenu", 0, x, y, 100, 60);
             if (!popup)
                 return nullptr;
             const ekRect row{0, 0, 100, 20};
             popup->CreateItems(wsPopupMenu::kStyleOwnImages, 3, &row);
             for (int i = 0; i < 3; ++i)
                 popup->SetItem(i, i, t.Solid("pop" + std::to_string(i), 100, 20, i == 1 ? kMagenta : kYellow).c_str(),
                                nullptr, nullptr, nullptr, 0);
             t.Manager().ShowWindow(popup, 1);
             return popup;
         },
         {At(10, 5, kYellow), At(10, 25, kMagenta), At(10, 45, kYellow)}},

        {"wsIconSlotList", 1, 1,
         MAKE {
             t.Digits();
             wsDialogBase* dlg = GALLERY_WINDOW(wsIconSlotList);
             auto* slots = dlg->TCreateControl<wsIconSlotList>("bag", 10, 18, 80, 40);
             if (!slots || !slots->CreateGrid(2, 2, 1) || !slots->AddItems(2))
                 return nullptr;
             slots->SetItem(0, t.Solid("slot0", 36, 36, kRed).c_str(), nullptr, nullptr, nullptr, 1, "item");
             slots->SetItem(1, t.Solid("slot1", 36, 36, kGreen).c_str(), nullptr, nullptr, nullptr, 35, nullptr);
             return dlg;
         },
         // Two items; the count 35 of the second in digit images.
         {At(20, 28, kRed), At(60, 28, kGreen), At(72, 44, kWhite - 3), At(79, 44, kWhite - 5)}},

        {"wsTwinButton", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(wsTwinButton);
             auto* pages = dlg->TCreateControl<wsTwinButton>("pages", 10, 24, 40, 20);
             pages->SetRange(1, wsTwinButton::kModeWrap);
             pages->SetPartRect(1, {0, 0, 20, 20});
             pages->SetPartRect(2, {20, 0, 40, 20});
             pages->SetPartImages(1, t.Solid("prev", 20, 20, kYellow).c_str(), nullptr, nullptr, nullptr);
             pages->SetPartImages(2, t.Solid("next", 20, 20, kCyan).c_str(), nullptr, nullptr, nullptr);
             return dlg;
         },
         {At(10, 24, kYellow), At(29, 43, kYellow), At(30, 24, kCyan), At(49, 43, kCyan)}},

        {"wsValueBar", 1, 1,
         MAKE {
             t.Digits();
             wsDialogBase* dlg = GALLERY_WINDOW(wsValueBar);
             auto* bar = dlg->TCreateControl<wsValueBar>("hp", 10, 30, 80, 12);
             for (int d = 0; d < 10; ++d)
                 bar->SetDigitImage(d, ("UIGame\\Digital\\" + std::to_string(d) + ".mgff").c_str());
             bar->SetSeparatorImage(t.Solid("slash", 5, 7, kMagenta).c_str());
             bar->SetOrigin(40, 0);
             bar->SetValue(250);
             bar->SetMax(999);
             return dlg;
         },
         // 250 / 999 around the separator at the origin.
         {Some(48, 28, 56, 42, kMagenta), Some(36, 28, 44, 42, kWhite - 5), Some(54, 28, 62, 42, kWhite - 9),
          None(0, kCaption, 100, 74, kWhite - 1)}},

        {"NumScrollCtrl", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(NumScrollCtrl);
             auto* spin = dlg->TCreateControl<NumScrollCtrl>("NumScroll", 10, 24, 13, 22);
             spin->SetLayout(0, 0, 0, 11, 13, 11);
             const std::string up = t.Solid("spinup", 13, 11, kOrange), down = t.Solid("spindown", 13, 11, kCyan);
             spin->SetImages(up.c_str(), up.c_str(), nullptr, nullptr, down.c_str(), down.c_str(), nullptr, nullptr);
             spin->SetMax(9);
             spin->OnEvent(kMouseMoved, wsPackPoint(0, 0), 0);  // its parts show from the first mouse event
             return dlg;
         },
         {At(10, 24, kOrange), At(22, 34, kOrange), At(10, 35, kCyan), At(22, 45, kCyan)}},

        {"CellListCtrl", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(CellListCtrl);
             auto* list = dlg->TCreateControl<CellListCtrl>("cells", 5, 20, 90, 20);
             if (!list)
                 return nullptr;
             list->m_matrix.SetCellSize(18, 20);
             const std::string red = t.Solid("cellred", 10, 10, kRed), blue = t.Solid("cellblue", 10, 10, kBlue);
             std::vector<std::unique_ptr<wsCellItem>> cells;
             cells.push_back(wsCellItem::Create(wsCellItem::kText));
             cells.back()->SetText("字");
             cells.push_back(wsCellItem::Create(wsCellItem::kBuffer));
             cells.back()->SetProvider(&g_portrait, 0);
             cells.push_back(wsCellItem::Create(wsCellItem::kImage));
             cells.back()->SetImageId(t.Hold(red));
             cells.push_back(wsCellItem::Create(wsCellItem::kOwnImage));
             cells.back()->SetImage(&t.Manager(), blue.c_str());
             cells.push_back(wsCellItem::Create(wsCellItem::kImageText));
             cells.back()->SetImage(&t.Manager(), red.c_str());
             cells.back()->SetText("a");
             list->ReloadCells(std::move(cells), 5);
             return dlg;
         },
         // The five kinds side by side: text, a provider's picture, an
         // image id, an image of its own, an image with text.
         {Some(5, 20, 23, 40, kWhite), Some(23, 20, 41, 40, kGreen), Some(41, 20, 59, 40, kRed),
          Some(59, 20, 77, 40, kBlue), Some(77, 20, 95, 40, kRed), Some(77, 20, 95, 40, kWhite)}},

        {"FramedCellList", 1, 1,
         MAKE {
             wsDialogBase* dlg = GALLERY_WINDOW(FramedCellList);
             auto* cells = dlg->TCreateControl<FramedCellList>("members", 5, 18, 90, 40);
             if (!cells)
                 return nullptr;
             cells->m_matrix.SetCellSize(30, 20);
             cells->ReloadCells(TextCells({"Ann", "Bo", "Cy", "Di"}), 3);
             cells->SetFrameImages(nullptr, nullptr, t.Solid("cellsel", 30, 2, kYellow).c_str());
             cells->SetSelected(0);
             return dlg;
         },
         // Three names on the first row, one on the second; the first framed.
         {At(5, 18, kYellow), At(34, 19, kYellow), None(35, 18, 95, 58, kYellow), Some(5, 18, 95, 38, kWhite),
          Some(5, 38, 35, 58, kWhite), None(35, 38, 95, 58, kWhite)}},

        {"ItemDescDlg", 1, 1,
         MAKE {
             t.TipFrame();
             auto* desc = t.Manager().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, x, y, 10, 10);
             if (!desc || !desc->Init())
                 return nullptr;
             wsTextLayout layout;
             layout.InitDefaults();
             layout.SetText("#2016item");
             desc->SetLayout(layout, x, y);
             t.Manager().ShowWindow(desc, 1);
             return desc;
         },
         {At(0, 0, kRed), At(20, 0, kOrange), Some(16, 16, 48, 30, kGreen)}},

        {"wsTip", 1, 1,
         MAKE {
             auto* tip = t.Manager().TCreateWindow<wsTip>("UITipDlg", kWndTip, x, y, w, h);
             if (!tip)
                 return nullptr;
             tip->SetText("#FFFF00#tool tip");
             t.Manager().ShowWindow(tip, 1);
             return tip;
         },
         // Beside the cursor, which rests up and left of the cell.
         {Some(0, 0, 90, 30, kYellow), Some(0, 0, 90, 30, kWhite)},
         [](GalleryTest& t, int x, int y) { t.MouseMove(x - wsTip::kCursorGap, y - wsTip::kCursorGap); }},

        {"wsMessageBoxDlg", 3, 2,
         MAKE {
             const struct {
                 // The file name without folder and extension; the loop below puts both around it.
                 const char* name;
                 // The height alone varies, the width being 242 for all six. The first part is 43
                 // high and carries the title, so yellow is looked for in rows 0 to 43 and the
                 // white message text below that.
                 int h;
                 // The colour tells the part and not the set: the images ending in 0, 1 and 2 are
                 // orange, grey and blue in both sets. The probes use orange at the top left
                 // corner and blue somewhere in the box.
                 uint16_t colour;
             } images[] = {{"selectcell0", 43, kOrange}, {"selectcell1", 16, kGrey},   {"selectcell2", 20, kBlue},
                           {"noselectcell0", 16, kOrange}, {"noselectcell1", 16, kGrey}, {"noselectcell2", 16, kBlue}};
             for (const auto& i : images)
                 t.Place(std::string("UIGame/UIMessageBox/") + i.name + ".mgff", 242, i.h, i.colour);
             t.Place("UIGame/UIMessageBox/oknormal.mgff", 42, 18, kGreen);
             t.Place("UIGame/UIMessageBox/okdown.mgff", 42, 18, kCyan);
             t.Place("UIGame/UIMessageBox/cancelnormal.mgff", 42, 18, kRed);
             t.Place("UIGame/UIMessageBox/canceldown.mgff", 42, 18, kMagenta);
             if (!wsMessageBoxDlg::Init(&t.Manager()))
                 return nullptr;
             wsMessageBoxDlg::ShowMessage("Save and leave?", nullptr);
             wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox);
             t.Manager().MoveWindow(box, x, y, box->Width(), box->Height(), kWndTopMost);
             return box;
         },
         // The title in yellow on the top cap, the text on the strip, OK and
         // Cancel.
         {At(1, 1, kOrange), Some(0, 0, 242, 43, kYellow), Some(0, 43, 242, 100, kWhite), Some(0, 0, 242, 152, kGreen),
          Some(0, 0, 242, 152, kRed), Some(0, 0, 242, 152, kBlue)}},
    };
    return rows;
}

// With 800 by 600 pixels there are (800 - 4) / 104 = 7 columns and (600 - 4) / 78 = 7 rows of
// cells, 49 in all. The table needs 43: 37 windows of one cell and the message box with six.
TEST_F(GalleryTest, EveryClassOfTheWindowSystemOnOneDesktop) {
    // Each window takes the first free cells, row by row.
    const int columns = (kWidth - kGap) / kCellW, rowsDown = (kHeight - kGap) / kCellH;
    // Indexed by row first, then column; true means taken. It is needed because a window of
    // several cells leaves gaps that a plain running counter could not describe.
    std::vector<std::vector<bool>> used(size_t(rowsDown), std::vector<bool>(size_t(columns), false));
    struct Placed {
        // Points into the static table, which stays unchanged during the test.
        const Row* row;
        // The top-left corner in desktop pixels. The window is made here and its probes are
        // shifted by the same numbers.
        int x, y;
        wsDialogBase* window = nullptr;
    };
    std::vector<Placed> placed;
    // First fit: rows of cells from the top, columns from the left. The 37 small windows fill five
    // rows and two cells of the sixth. The message box, last in the table, then finds its block at
    // column 2, row 5, which is (4 + 2 * 104, 4 + 5 * 78) = (212, 394).
    for (const Row& row : Rows()) {
        bool found = false;
        // The limit counts the window's own height, so a block of two rows can start no lower than
        // row 5 and the index r + dr below stays inside the grid. The flag in both loop conditions
        // ends the search as soon as a place is taken.
        for (int r = 0; r + row.rows <= rowsDown && !found; ++r)
            for (int c = 0; c + row.columns <= columns && !found; ++c) {
                // Stays true only if no cell of the block is taken; a single taken one rules the
                // place out.
                bool free = true;
                for (int dr = 0; dr < row.rows; ++dr)
                    for (int dc = 0; dc < row.columns; ++dc)
                        free = free && !used[size_t(r + dr)][size_t(c + dc)];
                if (!free)
                    continue;
                // Marks the whole block and not just its corner, or a later window would be laid
                // over the rest of it.
                for (int dr = 0; dr < row.rows; ++dr)
                    for (int dc = 0; dc < row.columns; ++dc)
                        used[size_t(r + dr)][size_t(c + dc)] = true;
                // The gap is added once in front and is also part of the cell size: corners fall
                // at 4, 108, 212 and so on, with 4 pixels of bare desktop between neighbours. The
                // window pointer stays null until the making pass.
                placed.push_back({&row, kGap + c * kCellW, kGap + r * kCellH});
                found = true;
            }
        // A class that no longer fits stops the test with its name instead of being left out of
        // the picture unnoticed. The cell sizes or the table then have to change.
        ASSERT_TRUE(found) << row.cls << ": the desktop is full";
    }
    // A pass of its own ahead of the making. Once windows stand on the desktop, a mouse move would
    // reach whichever lies under it and could change how it looks. The tip's row rests the cursor
    // one gap up and left of its cell, so that the tip comes out in that cell.
    for (const Placed& p : placed)
        if (p.row->prepare)
            p.row->prepare(*this, p.x, p.y);
    // By reference, since the window made is stored in the entry.
    for (Placed& p : placed) {
        // The last gap is taken off, so a single cell yields 100 by 74 and the area handed over
        // never touches a neighbour's.
        p.window = p.row->make(*this, p.x, p.y, p.row->columns * kCellW - kGap, p.row->rows * kCellH - kGap);
        // Ends the test at the first class that cannot be made and names it; the makers return
        // null for that when creation or setup fails.
        ASSERT_NE(nullptr, p.window) << p.row->cls;
    }

    // All windows were shown just before and would be drawn half faded, with mixed colours that
    // match no probe. One step past the fade time makes them opaque.
    Render(wsDialogBase::kFadeMs + 1);
    // Reads the rendered picture back once for all probes; frame() below works on this copy.
    DumpFrame();
    for (const Placed& p : placed) {
        for (const Probe& probe : p.row->probes) {
            const ekRect& r = probe.area;
            // From the window's coordinates to the desktop's: the picture at (10, 20) in a window
            // at (108, 4) is looked for at (118, 24).
            const ekRect a{p.x + r.left, p.y + r.top, p.x + r.right, p.y + r.bottom};
            // Counts exact matches of the 16-bit value, so even neighbouring shades such as two
            // digit colours are told apart.
            const int n = ektest::CountIn(*frame(), a.left, a.top, a.right, a.bottom, probe.colour);
            const int area = (a.right - a.left) * (a.bottom - a.top);
            const char* what = probe.kind == Probe::kAll ? "all" : probe.kind == Probe::kSome ? "some" : "none";
            // The same count serves all three kinds. For a single pixel the area is 1, so kAll
            // means 1 of 1. The last branch is kNone, and a new kind would fall into it unless it
            // is given a branch here.
            const bool ok = probe.kind == Probe::kAll ? n == area : probe.kind == Probe::kSome ? n > 0 : n == 0;
            // An expectation, so a failed probe does not keep the others from being checked, and
            // one run lists all the windows that look wrong. The colour is printed in hex; the
            // switch back to decimal is needed for the counts that follow.
            EXPECT_TRUE(ok) << p.row->cls << ": " << what << " of {" << r.left << ", " << r.top << ", " << r.right
                            << ", " << r.bottom << "} in " << std::hex << probe.colour << std::dec << ", " << n
                            << " of " << area << " pixels are";
        }
    }
    // Gives back the ids loaded through Hold, one release for one load, after the last probe has
    // been read.
    for (int id : held)
        mgr().ReleaseImage(id);
}

}  // namespace
