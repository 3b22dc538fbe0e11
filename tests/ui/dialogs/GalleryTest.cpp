// Every class of the window system in a small window of its own, side by
// side on one 800 x 600 desktop: a picture of the whole window system in one
// frame (written as a PNG with TARNWICK_DUMP_DIR), checked at chosen points
// of each window. One row per class: how to make it and what to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsAlertButton.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsButtonList.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsListBox.h"
#include "ui/controls/wsNameTag.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsRtfWnd.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/dialogs/wsFrameDialog.h"

namespace {

using namespace uitest;

constexpr uint16_t kBack = 0x2104;    // the windows' dark grey
constexpr uint16_t kOrange = 0xFC00;
constexpr int kCaption = 16;          // caption height; controls start below it
constexpr int kWindowW = 126;
constexpr int kWindowH = 84;

class GalleryTest : public UiFixture {
public:
    // A solid image under a name of its own.
    std::string Solid(const std::string& name, int w, int h, uint16_t colour) { return Image(name, w, h, colour); }
    std::string Frames(const std::string& name, int w, int h, const std::vector<uint16_t>& colours) {
        return Image(name, w, h, colours);
    }
    // A plain window with a caption naming the class, on the dark back.
    wsDialogBase* Window(const char* title, int x, int y, int w, int h) {
        wsDialogBase* dlg = OpenDialog(x, y, w, h, title);
        if (!dlg)
            return nullptr;
        dlg->SetBackImage(Solid("back" + std::to_string(w) + "x" + std::to_string(h), w, h, kBack).c_str());
        dlg->SetCaption(0, 0, w, kCaption, 1);
        return dlg;
    }
    const ektest::TempDir& Dir() const { return dir(); }
    wsWndMgr& Manager() { return mgr(); }
};

// What to look at, relative to the window's top-left: every pixel of the
// area in the colour, at least one, or none.
struct Probe {
    enum Kind { kAll, kSome, kNone };
    ekRect area;
    uint16_t colour;
    Kind kind;
};
Probe At(int x, int y, uint16_t colour) { return {{x, y, x + 1, y + 1}, colour, Probe::kAll}; }
Probe Some(int l, int t, int r, int b, uint16_t colour) { return {{l, t, r, b}, colour, Probe::kSome}; }
Probe None(int l, int t, int r, int b, uint16_t colour) { return {{l, t, r, b}, colour, Probe::kNone}; }

struct Row {
    const char* cls;
    int w, h;
    // Makes the window at (x, y) and fills it; null when that fails.
    wsDialogBase* (*make)(GalleryTest& t, int x, int y);
    std::vector<Probe> probes;
};

// The usual window of a row: the class name in the caption.
#define GALLERY_WINDOW(cls) t.Window(#cls, x, y, kWindowW, kWindowH)

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"wsDialogBase", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) { return GALLERY_WINDOW(wsDialogBase); },
         {Some(0, 0, kWindowW, kCaption, kWhite), At(2, kCaption + 2, kBack), At(kWindowW - 1, kWindowH - 1, kBack)}},

        {"wsButton", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsButton);
             auto* b = dlg->TCreateControl<wsButton>("OK", 10, 24, 80, 24);
             b->SetImages(t.Solid("button", 80, 24, kRed).c_str(), nullptr, nullptr, nullptr);
             b->SetShowCaption(1);
             return dlg;
         },
         {At(11, 25, kRed), At(89, 47, kRed), Some(10, 24, 90, 48, kWhite), At(91, 25, kBack)}},

        {"wsBlinkButton", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsBlinkButton);
             auto* b = dlg->TCreateControl<wsBlinkButton>("blink", 10, 24, 60, 20);
             b->SetImages(t.Solid("blinkoff", 60, 20, kGrey).c_str(), t.Solid("blinkon", 60, 20, kYellow).c_str(),
                          nullptr, nullptr);
             b->SetBlink(1, 100000);  // lit only after the first period
             return dlg;
         },
         {At(11, 25, kGrey), At(69, 43, kGrey)}},

        {"wsPicture", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsPicture);
             dlg->TCreateControl<wsPicture>("pic", 10, 24, 32, 32)
                 ->SetImage(t.Solid("picture", 32, 32, kGreen).c_str());
             return dlg;
         },
         {At(10, 24, kGreen), At(41, 55, kGreen), At(42, 56, kBack)}},

        {"wsButtonList", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsButtonList);
             auto* list = dlg->TCreateControl<wsButtonList>("group", 10, 50, 32, 20);
             list->SetButtonCount(2);
             list->SetButtonImages(0, t.Solid("group0", 32, 20, kBlue).c_str(), nullptr, nullptr, nullptr);
             list->SetButtonImages(1, t.Solid("group1", 32, 20, kCyan).c_str(), nullptr, nullptr, nullptr);
             return dlg;
         },
         // Collapsed: only the first button shows.
         {At(15, 55, kBlue), None(0, kCaption, kWindowW, kWindowH, kCyan)}},

        {"wsLabel", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsLabel);
             auto* label = dlg->TCreateControl<wsLabel>("Label", 10, 24, 100, 40);
             label->AddLine("two lines");
             label->SetTextColor(kYellow);
             return dlg;
         },
         {Some(10, 24, 110, 37, kYellow), Some(10, 37, 110, 50, kYellow), None(10, 52, 110, 64, kYellow)}},

        {"wsTabCtrl", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsTabCtrl);
             auto* tabs = dlg->TCreateControl<wsTabCtrl>("tabs", 10, 24, 100, 20);
             tabs->CreateTabs(2);
             tabs->SetLayout(wsTabCtrl::kLayoutRow, 0);
             tabs->LayoutTabs(0, 0, 50, 20);
             for (int i = 0; i < 2; ++i)
                 tabs->SetTabImages(i, t.Solid("tab", 50, 20, kRed).c_str(), t.Solid("tabsel", 50, 20, kGreen).c_str(),
                                    nullptr, nullptr);
             tabs->SelectTab(1);
             return dlg;
         },
         {At(15, 30, kRed), At(65, 30, kGreen)}},

        {"wsCheckBox", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsCheckBox);
             auto* check = dlg->TCreateControl<wsCheckBox>("check", 10, 24, 16, 16);
             check->CreateStates(2);
             check->SetStateImages(0, t.Solid("off", 16, 16, kGrey).c_str(), nullptr);
             check->SetStateImages(1, t.Solid("on", 16, 16, kMagenta).c_str(), nullptr);
             check->SetState(1);
             return dlg;
         },
         {At(10, 24, kMagenta), At(25, 39, kMagenta), None(0, kCaption, kWindowW, kWindowH, kGrey)}},

        {"wsListBox", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsListBox);
             auto* box = dlg->TCreateControl<wsListBox>("list", 10, 20, 100, 56);
             box->SetSize(100, 56);
             for (int i = 0; i < 9; ++i)
                 box->InsertItem(("row " + std::to_string(i)).c_str(), wsListBox::kAppend);
             box->SetSelectImage(t.Solid("listsel", 100, 12, kCyan).c_str());
             box->m_wSelectColor = kYellow;
             box->SetCurSel(1);
             return dlg;
         },
         // Four rows of 14 shown, the second on the highlight in yellow.
         {At(11, 20 + 14 + 4, kCyan), Some(10, 20 + 14, 110, 20 + 28, kYellow), Some(10, 20, 110, 20 + 14, kWhite)}},

        {"wsFrameDialog", 64, 48,
         [](GalleryTest& t, int x, int y) -> wsDialogBase* {
             // The tip frame the dialog loads: nine 16 x 16 tiles, the centre
             // black so that the text shows.
             t.Frames("tipframe", 16, 16, {kBlack, kRed, kOrange, kRed, kOrange, kOrange, kRed, kOrange, kRed});
             t.Dir().write("UIGame/AssembleDlgBK.mgff", t.Dir().read("UIGame/test/tipframe.mgff"));
             auto* tip = t.Manager().TCreateWindow<wsFrameDialog>("FTip", kWndTip, x, y, 10, 10);
             if (!tip)
                 return nullptr;
             tip->SetText("#65504abcd", nullptr);
             t.Manager().ShowWindow(tip, 1);
             return tip;
         },
         // 24 x 16 of text in whole tiles: 64 x 48 with corners and edges.
         {At(0, 0, kRed), At(63, 47, kRed), At(20, 0, kOrange), Some(16, 16, 48, 32, kYellow)}},

        {"wsProgressBar", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsProgressBar);
             auto* bar = dlg->TCreateControl<wsProgressBar>("bar", 10, 30, 100, 8);
             bar->SetKind(wsProgressBar::kHorizontal, 6);
             bar->SetImage(t.Solid("bar", 100, 8, kOrange).c_str());
             bar->SetMax(200);
             bar->SetValueNow(130);
             return dlg;
         },
         {At(10, 30, kOrange), At(74, 37, kOrange), At(75, 30, kBack)}},

        {"wsNameTag", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsNameTag);
             auto* tag = dlg->TCreateControl<wsNameTag>("tag", 10, 30, 100, 20);
             tag->SetImages(t.Solid("capl", 4, 20, kBlue).c_str(), t.Solid("mid", 6, 20, kGreen).c_str(),
                            t.Solid("capr", 4, 20, kBlue).c_str());
             tag->SetText("Tarn");
             tag->SetTextColor(kYellow);
             tag->SetTextOffset(6, 0);
             tag->AttachFont();
             return dlg;
         },
         // "Tarn": 4 x 7 / 6 = 4 and 4 left over: 5 middle parts of 6.
         {At(10, 31, kBlue), At(14, 31, kGreen), At(43, 31, kGreen), At(44, 31, kBlue), At(48, 31, kBack),
          Some(16, 30, 44, 50, kYellow)}},

        {"wsAlertButton", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsAlertButton);
             auto* qq = dlg->TCreateControl<wsAlertButton>("qq", 10, 24, 72, 20);
             qq->Init();
             qq->SetImages(t.Solid("qqn", 72, 20, kGrey).c_str(), nullptr, nullptr, nullptr,
                           t.Solid("qqalert", 72, 20, kRed).c_str());
             qq->SetCaption("QQ");
             qq->SetAlert(1);
             return dlg;
         },
         {At(11, 25, kRed), At(81, 43, kRed), Some(10 + 30, 24 + 3, 10 + 42, 44, kWhite)}},

        {"wsRtfWnd", kWindowW, kWindowH,
         [](GalleryTest& t, int x, int y) {
             wsDialogBase* dlg = GALLERY_WINDOW(wsRtfWnd);
             auto* rtf = dlg->TCreateControl<wsRtfWnd>("rtf", 4, 20, 118, 60);
             rtf->InsertImage(0, t.Solid("rtfpic", 12, 12, kGreen).c_str(), 0, nullptr, 0);
             rtf->AppendText(0, "rich", 4, 0, kCyan, -1);
             rtf->InsertText(1, "字字字字字字字字字字字", 22, 0, kYellow, -1);
             return dlg;
         },
         // A picture and cyan text on the first line; eleven characters wrap
         // after nine on the 118-pixel buffer.
         {At(4, 21, kGreen), At(15, 32, kGreen), Some(16, 21, 50, 33, kCyan), Some(4, 36, 122, 49, kYellow),
          Some(4, 50, 30, 63, kYellow)}},
    };
    return rows;
}

TEST_F(GalleryTest, EveryClassOfTheWindowSystemOnOneDesktop) {
    // The windows flow left to right in rows, 4 pixels apart.
    struct Placed {
        const Row* row;
        wsDialogBase* window;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = 4, y = 4, rowHeight = 0;
    for (const Row& row : Rows()) {
        if (x + row.w > kWidth) {
            x = 4;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        ASSERT_LE(y + row.h, kHeight) << row.cls << ": the desktop is full";
        wsDialogBase* window = row.make(*this, x, y);
        ASSERT_NE(nullptr, window) << row.cls;
        placed.push_back({&row, window, x, y});
        x += row.w + 4;
        rowHeight = std::max(rowHeight, row.h);
    }

    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    for (const Placed& p : placed) {
        for (const Probe& probe : p.row->probes) {
            const ekRect a{p.x + probe.area.left, p.y + probe.area.top, p.x + probe.area.right, p.y + probe.area.bottom};
            const int n = ektest::CountIn(*frame(), a.left, a.top, a.right, a.bottom, probe.colour);
            const int area = (a.right - a.left) * (a.bottom - a.top);
            const char* what = probe.kind == Probe::kAll ? "all" : probe.kind == Probe::kSome ? "some" : "none";
            const bool ok = probe.kind == Probe::kAll ? n == area : probe.kind == Probe::kSome ? n > 0 : n == 0;
            EXPECT_TRUE(ok) << p.row->cls << ": " << what << " of {" << probe.area.left << ", " << probe.area.top << ", "
                            << probe.area.right << ", " << probe.area.bottom << "} in " << std::hex << probe.colour
                            << std::dec << ", " << n << " of " << area << " pixels are";
        }
    }
}

}  // namespace
