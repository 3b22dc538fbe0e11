// The common boxes: each box's controls against its rows, the answers its
// buttons give the owner, its place and anchor, its edits and captions, a
// failed build with its log line, and each box drawn with the sample
// folder's pictures.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/common/UIQuantityBox.h"
#include "client/dialogs/common/UISysModalQuantity.h"
#include "tests/client/dialogs/common/BoxFixture.h"
#include "tests/support/FrameDump.h"
#include "tests/support/Surface16.h"
#include "tools/samplefolder/SampleImages.h"

// Out of memory on demand: while armed, the n-th allocation made with
// new (std::nothrow) (every window and control is made so) fails.
namespace {
// Runs the common boxes through the same checks from one table, Boxes(), whose entries pair a
// function that builds a box with the controls, place, answers and log line expected of it. A test
// builds a box, examines it and gives it back through Drop before the next one. The two counters
// steer the replaced allocator below: one build is counted, then repeated with a different
// allocation failing each time. The edits and captions have a test of their own. This counter is
// the number of allocations left until the failing one, 0 when disarmed.
int g_nFailAt = 0;
// Set to 0 to start counting and read before it is put back to -1.
int g_nCounted = -1;  // -1: not counting
}  // namespace

// Replaces the library's function for the whole test program, not just for the code here, so it
// must act as an ordinary allocation whenever both counters are idle.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_nCounted >= 0)
        ++g_nCounted;
    // Counts down and disarms itself: armed with 3 it goes to 2, 1 and 0, the third call gets null
    // and later ones succeed again.
    if (g_nFailAt > 0 && --g_nFailAt == 0)
        return nullptr;
    // The plain new reports a shortage by throwing. This function is noexcept, so an exception
    // leaving it would end the program; it becomes the null that callers of the nothrow form check
    // for.
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using Strings = std::vector<std::string>;

// What one box must look like and answer. The place is text in the format of Place, and rows and
// ids run parallel to the box's controls in creation order.
struct Box {
    const char* name;
    // Builds a fresh box at each call and returns null if the build fails; the failure test calls
    // it many times.
    std::function<wsDialogBase*()> make;
    Strings rows;          // the buttons' with the number of their pictures
    std::string place;     // x,y wxh on the 800 x 600 desktop
    int anchor;
    // -1 stands for a control that is not a button and is not clicked.
    std::vector<int> ids;  // the buttons' answers, in the rows' order
    const char* failure;   // the log line of a failed build, or null
};

// Writes a window's rectangle as "left,top widthxheight", so that a mismatch reads plainly in the
// test's output.
std::string Place(wsDialogBase* w) {
    const ekRect& r = w->m_tWndRect;
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// Rows gives one line per control in creation order, so line i belongs to control i. A button's
// line gets the number of its pictures appended, which catches a picture that failed to load.
Strings RowsWithPictures(wsDialogBase* box) {
    Strings rows = boxtest::Rows(box);
    for (size_t i = 0; i < rows.size(); ++i)
        if (auto* b = dynamic_cast<wsButton*>(box->m_vecCtrls[i])) {
            int n = 0;
            // Only ids from 1 up count as a picture; a button with three of them gets " 3".
            for (int id : b->m_nImages) n += id >= 1;
            rows[i] += " " + std::to_string(n);
        }
    return rows;
}

class CommonBoxesTest : public boxtest::BoxFixture {
protected:
    // The records go first, while the window manager that their windows belong to is still there.
    void TearDown() override {
        quantity.Destroy();
        money.Destroy();
        throwAway.Destroy();
        BoxFixture::TearDown();
    }

    // A record's box goes through its record, so that none keeps a
    // pointer to it.
    void Drop(wsDialogBase* w) {
        // Finds the record by comparing window pointers; a box that belongs to none of the three
        // is destroyed directly. Destroying a record's window behind its back would leave the
        // record pointing at it.
        if (w == quantity.m_pWindow)
            quantity.Destroy();
        else if (w == money.m_pWindow)
            money.Destroy();
        else if (w == throwAway.m_pDialog)
            throwAway.Destroy();
        else
            mgr().TDestroyWindow(w);
    }

    // Returns a maker for a box class that needs nothing but a rectangle. The test's log becomes
    // its listener, so button answers can be read there.
    template <class T>
    std::function<wsDialogBase*()> At(int x, int y, int w, int h) {
        // The rectangle is copied into the function, because it is called after At has returned;
        // the fixture is reached through this.
        return [=]() -> wsDialogBase* {
            T* box = mgr().TCreateWindow<T>("box", 0, x, y, w, h);
            if (box)
                box->m_pListener = &log;
            return box;
        };
    }

    // The table holds functions rather than boxes, so getting it creates no window.
    std::vector<Box> Boxes() {
        // The desktop's size. 800 - 215 and 600 - 150 give the place 585,450 of the boxes in the
        // lower right. The boxes at 327,238 are centred: (800 - 145) / 2 = 327 rounded down, (600
        // - 124) / 2 = 238.
        const int W = 800, H = 600;
        return {
            {"UIConfirmBox",
             At<UIConfirmBox>(W - 215, H - 150, 211, 95),
             {"Tip wsLabel 64,22 150x28 auto", "Ok wsButton 27,62 46x19 1446 4", "Cancel wsButton 136,62 46x19 1447 3"},
             "585,450 211x95",
             12,
             {-1, 1446, 1447},
             "创建确定取消对话框失败"},
            {"UIInviteBox",
             At<UIInviteBox>(W - 215, H - 150, 211, 95),
             {"Tip wsLabel 26,22 150x40 auto", "Ok wsButton 27,62 46x19 1446 4", "Cancel wsButton 136,62 46x19 1447 3"},
             "585,450 211x95",
             12,
             {-1, 1446, 1447},
             "创建邀请对话框失败"},
            {"UIDescInputBox",
             At<UIDescInputBox>(100, 80, 214, 148),
             {"Content wsMultiEdit 11,11 191x109 auto", "Ok wsButton 161,127 16x13 1448 3",
              "Cancel wsButton 185,127 16x13 1449 3", "Caption wsLabel 12,130 58x14 auto"},
             "100,80 214x148",
             0,
             {-1, 1448, 1449, -1},
             "创建内容输入对话框界面失败"},
            {"UINameInputBox",
             At<UINameInputBox>(100, 80, 164, 84),
             {"InputName wsMultiEdit 15,31 132x15 auto", "Ok wsButton 15,57 46x19 1448 3",
              "Cancel wsButton 101,57 46x19 1449 3", "Caption wsLabel 15,12 145x26 auto"},
             "100,80 164x84",
             0,
             {-1, 1448, 1449, -1},
             "创建内容输入对话框界面失败"},
            {"UIUseOrEquipBox",
             At<UIUseOrEquipBox>(W - 215, H - 150, 211, 95),
             {"Content wsChatOutput 41,30 140x13 auto", "Equip wsButton 19,61 48x21 1481 4",
              "Use wsButton 83,61 48x21 1480 4", "Cancel wsButton 147,61 48x21 1482 4"},
             "585,450 211x95",
             12,
             {-1, 1481, 1480, 1482},
             nullptr},
            {"UIQuantityBox",
             [this]() -> wsDialogBase* {
                 // This box answers through m_pOwner, not through m_pListener as the ones made by
                 // At do.
                 auto* box = mgr().TCreateWindow<UIQuantityBox>("Quant", 0, 358, 186, 145, 124);
                 if (box)
                     box->m_pOwner = &log;
                 return box;
             },
             {"Inc wsButton 101,44 15x12 1476 3", "Dec wsButton 101,56 15x12 1477 3", "Max wsButton 119,44 25x22 1475 3",
              "OK wsButton 22,85 44x18 1448 3", "Cancel wsButton 98,85 44x18 1449 3", "Edit wsEdit 25,52 68x12 1478"},
             "358,186 145x124",
             0,
             {-1, -1, -1, 1448, 1449, -1},
             "数量对话框创建失败"},
            {"UISysModalQuantity",
             [this]() -> wsDialogBase* { return quantity.Create(&mgr(), &log, nullptr) ? quantity.m_pWindow : nullptr; },
             {"NumScroll NumScrollCtrl 101,44 12x35 5", "MaxValue wsButton 119,44 25x22 3 3", "OK wsButton 22,85 44x18 2 3",
              "Cancel wsButton 98,85 44x18 1 3", "Edit wsEdit 25,52 68x12 4"},
             "327,238 145x124",
             0,
             {-1, 3, 2, 1, -1},
             nullptr},
            {"money",
             [this]() -> wsDialogBase* {
                 // Create is given the manager, but BuildMoneyBox takes it from the record, so it
                 // must be set before the call. The listener can only follow afterwards, when the
                 // window exists.
                 money.m_pManager = &mgr();
                 if (!money.BuildMoneyBox())
                     return nullptr;
                 money.m_pWindow->m_pListener = &log;
                 return money.m_pWindow;
             },
             {"NumScroll NumScrollCtrl 101,44 16x35 623", "MaxValue wsButton 119,44 25x22 624 3",
              "OK wsButton 22,85 44x18 621 3", "Cancel wsButton 98,85 44x18 620 3", "Edit wsEdit 21,52 73x12 622"},
             "327,238 145x124",
             0,
             {-1, 624, 621, 620, -1},
             nullptr},
            {"UIThrowAwayItem",
             [this]() -> wsDialogBase* { return throwAway.Create(&mgr(), &log, nullptr) ? throwAway.m_pDialog : nullptr; },
             {"OKButton wsButton 27,62 46x19 2 4", "CancelButton wsButton 136,62 46x19 1 3",
              "CueInfo wsChatOutput 64,25 135x36 3"},
             "585,450 211x95",
             12,
             {2, 1, -1},
             nullptr},
        };
    }

    // The records outlive their windows and hold pointers to them, which is why Drop and TearDown
    // treat them apart from the plain boxes. Two of the same type are kept, one for each way of
    // building.
    UISysModalQuantity quantity;
    UISysModalQuantity money;
    UIThrowAwayItem throwAway;
    uitest::NotifyLog log;
};

TEST_F(CommonBoxesTest, EachBoxMakesTheControlsOfItsRows) {
    for (const Box& box : Boxes()) {
        wsDialogBase* w = box.make();
        ASSERT_NE(nullptr, w) << box.name;
        // One comparison covers the number and order of the controls, their names, classes,
        // places, sizes and ids, and the buttons' pictures.
        EXPECT_EQ(box.rows, RowsWithPictures(w)) << box.name;
        EXPECT_EQ(box.place, Place(w)) << box.name;
        EXPECT_EQ(box.anchor, w->m_nAnchor) << box.name;
        EXPECT_GE(w->m_nBackImage, 1) << box.name << " has its background";
        // Only one box exists at a time, so none lies over the next.
        Drop(w);
    }
    // Looked at after the loop, so a failure logged while building any of the boxes is caught.
    EXPECT_FALSE(report().has("failed")) << "every picture is in the sample folder";
}

// A click on each button reaches the owner as (box, 1, id, button).
TEST_F(CommonBoxesTest, EachButtonAnswersTheOwnerWithItsId) {
    // The answer leaves the box open, since closing it is up to the owner, and so the buttons can
    // be clicked one after the other on the same window.
    for (const Box& box : Boxes()) {
        wsDialogBase* w = box.make();
        ASSERT_NE(nullptr, w) << box.name;
        mgr().ShowWindow(w, 1);
        for (size_t i = 0; i < box.ids.size(); ++i) {
            if (box.ids[i] < 0)
                continue;
            // Emptied for each button, so that an earlier answer cannot pass for this one.
            log.clear();
            wsControl* button = w->m_vecCtrls[i];
            ClickOn(button);
            // (An edit that loses the focus to the button tells it too.)
            std::vector<uitest::NotifyLog::Note> answers;
            for (const auto& note : log.notes)
                if (note.ctrl == button)
                    answers.push_back(note);
            // Stops the test here if there is no answer, because the lines below read the first
            // entry.
            ASSERT_EQ(1u, answers.size()) << box.name << " " << box.ids[i];
            EXPECT_EQ(w, answers[0].dialog);
            EXPECT_EQ(1, answers[0].code);
            EXPECT_EQ(box.ids[i], answers[0].id);
        }
        Drop(w);
    }
}

// Checks the settings in which the two entry boxes differ: 256 characters over several lines for
// the description, 16 on a single line for the name.
TEST_F(CommonBoxesTest, TheEntryBoxesLimitTheirEditsAndColourTheirCaptions) {
    auto* desc = mgr().TCreateWindow<UIDescInputBox>("Board", 0, 100, 80, 214, 148);
    auto* name = mgr().TCreateWindow<UINameInputBox>("Title", 0, 100, 300, 164, 84);
    ASSERT_NE(nullptr, desc);
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(256, desc->m_pContent->m_nMaxLength);
    EXPECT_EQ(1, desc->m_pContent->m_bMultiLine) << "Up and Down move between lines";
    EXPECT_EQ(1, desc->m_pContent->m_bImeEnabled);
    EXPECT_EQ(16, name->m_pInputName->m_nMaxLength);
    EXPECT_EQ(0, name->m_pInputName->m_bMultiLine);
    EXPECT_EQ(1, name->m_pInputName->m_bImeEnabled);
    // Only the low 16 bits are compared; whatever the upper half holds does not matter here.
    EXPECT_EQ(0x971Fu, desc->m_pCaption->m_dwTextColor & 0xFFFF);
    EXPECT_EQ(0x8430u, name->m_pCaption->m_dwTextColor & 0xFFFF);

    UICommonBox::SetText(desc, "留言");
    // The second text must replace the first, not be added as another line.
    UICommonBox::SetText(desc, "公告");
    EXPECT_EQ(Strings{"公告"}, desc->m_pCaption->m_vecLines) << "the caption is one line";
    UICommonBox::SetText(name, "称号");
    EXPECT_EQ(Strings{"称号"}, name->m_pCaption->m_vecLines);
    auto* confirm = mgr().TCreateWindow<UIConfirmBox>("Confirm", 0, 585, 450, 211, 95);
    ASSERT_NE(nullptr, confirm);
    // A copy, not a reference, so that a change made by SetText would show in the comparison.
    const Strings tip = confirm->m_pTip->m_vecLines;
    UICommonBox::SetText(confirm, "x");
    EXPECT_EQ(tip, confirm->m_pTip->m_vecLines) << "a box without a caption is left alone";
    // No box at all must be accepted too; reaching the next line is the whole check.
    UICommonBox::SetText(nullptr, "x");

    auto* use = mgr().TCreateWindow<UIUseOrEquipBox>("UseOrEquip", 0, 585, 450, 211, 95);
    ASSERT_NE(nullptr, use);
    UIUseOrEquipBox::SetContent(use, "使用这件物品?");
    // Set twice for the same reason as the caption: the output control keeps lines, and the old
    // question must not stay above the new one.
    UIUseOrEquipBox::SetContent(use, "装备这件物品?");
    EXPECT_EQ("装备这件物品?", use->m_pContent->GetText());
}

// Every control a box cannot make fails the whole box, with its log line,
// and leaves no window behind.
TEST_F(CommonBoxesTest, AControlThatCannotBeMadeFailsTheBoxWithItsLogLine) {
    for (const Box& box : Boxes()) {
        // A first build with no failure tells how many allocations there are to fail, and that the
        // box can be built at all.
        g_nCounted = 0;
        wsDialogBase* clean = box.make();
        const int allocations = g_nCounted;
        g_nCounted = -1;
        ASSERT_NE(nullptr, clean) << box.name;
        // Read before Drop, after which the box is gone.
        const int controls = clean->GetControlCount();
        Drop(clean);
        int failed = 0;
        // Each round fails one allocation further on. With 5 allocations k runs from 2 to 5, which
        // makes four builds.
        for (int k = 2; k <= allocations; ++k) {  // the first is the window itself
            // The report keeps its lines from round to round, so the check is for one more than
            // before, not for a total of one.
            const int logged = box.failure ? report().count(box.failure) : 0;
            g_nFailAt = k;
            wsDialogBase* w = box.make();
            // Disarmed by hand as well: a build that stops before its k-th allocation would
            // otherwise leave the countdown running into the code that follows.
            g_nFailAt = 0;
            // A box may do without some allocation and still be built. That is allowed; it is
            // dropped and not counted as a failure.
            if (w) {
                Drop(w);
                continue;
            }
            ++failed;
            // The window was made before the allocation that failed, so a failed build has to take
            // it down again.
            EXPECT_EQ(0u, mgr().GetNormalList().size()) << box.name << ", allocation " << k;
            if (box.failure) {
                EXPECT_EQ(logged + 1, report().count(box.failure)) << box.name << ", allocation " << k;
            }
        }
        // Survived rounds must not hide a control whose failure goes unnoticed: a box of three
        // controls needs at least three failed builds.
        EXPECT_GE(failed, controls) << box.name << ": each control's failure counts";
    }
    // After the last failed build and the drops the records must hold no pointer to a window or
    // control that is gone.
    EXPECT_EQ(nullptr, quantity.m_pWindow);
    EXPECT_EQ(nullptr, quantity.m_pEdit);
    EXPECT_EQ(nullptr, quantity.m_pSpin);
    EXPECT_EQ(nullptr, throwAway.m_pDialog);
    EXPECT_EQ(nullptr, throwAway.m_pManager) << "a failed throw-away box clears its record";
}

// The boxes as the player sees them, with the sample folder's pictures:
// every button shows its caption.
TEST_F(CommonBoxesTest, EveryBoxDrawsWithItsPicturesAndWords) {
    // The boxes come from makers of different types, so the casts and pointer comparisons below
    // find out which one is at hand and fill in its text.
    for (const Box& box : Boxes()) {
        wsDialogBase* w = box.make();
        ASSERT_NE(nullptr, w) << box.name;
        if (auto* confirm = dynamic_cast<UIConfirmBox*>(w))
            confirm->m_pTip->SetName("确定要离开家族吗?");
        if (auto* invite = dynamic_cast<UIInviteBox*>(w))
            invite->m_pTip->SetName("邀请你加入家族");
        // Called for each box alike, since one without a caption ignores it.
        UICommonBox::SetText(w, "名称");
        if (auto* use = dynamic_cast<UIUseOrEquipBox*>(w))
            UIUseOrEquipBox::SetContent(use, "使用还是装备?");
        if (w == throwAway.m_pDialog)
            throwAway.m_pCueInfo->AppendText("确定要丢弃这件物品吗?");
        // The two quantity records are shown through their own Show, the other boxes through the
        // manager.
        if (w == quantity.m_pWindow)
            quantity.Show(1);
        else if (w == money.m_pWindow)
            money.Show(1);
        else
            mgr().ShowWindow(w, 1);
        Render(300);
        // One picture per box, named after it, for looking at by eye.
        ektest::DumpFrame(*frame(), std::string("CommonBoxes-") + box.name);
        for (wsControl* c : w->m_vecCtrls) {
            auto* button = dynamic_cast<wsButton*>(c);
            if (!button)
                continue;
            const ekRect& r = button->m_tWndRect;
            // At least 8 pixels of the caption colour inside the button's rectangle count as a
            // visible caption. That is enough to notice a blank button without fixing the exact
            // drawing.
            EXPECT_GE(ektest::CountIn(*frame(), r.left, r.top, r.right, r.bottom, samplefolder::kCaptionColour), 8)
                << box.name << " " << button->Name();
        }
        Drop(w);
    }
}

}  // namespace
