// The map's function bar: where its nine icons stand for the screen width,
// how a group unfolds, takes the mouse and the arrows, shows its alert only
// while folded and plays its images; the bar's frames at 799 and 1024
// pixels go through DumpFrame.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/maps/DesktopButtons.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/FrameDump.h"
#include "tests/support/Surface16.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/core/wsDialogBase.h"

namespace {

using dialogtest::Rect;

// The icons from left to right. 507 stands fifth, between 503 and 504, so the numbers do not give
// the order; the x offsets in the placement test follow this list.
constexpr int kIds[] = {500, 501, 502, 503, 507, 504, 505, 506, 508};

// Writes one plain colour per look of each icon, so that a single pixel tells which image was
// drawn. The bar itself is made by Make, not by SetUp, because its size depends on the screen a
// test asks for.
class MapDesktopTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ImageAt("UIGame/UIMapDesktop/mapDesktop.mgff", "small", 367, 28, uitest::kGrey);
        ImageAt("UIGame/UIMapDesktop/mapDesktopBig.mgff", "big", 384, 30, uitest::kGrey);
        // Every icon's normal look blue, its hover look green; the item
        // group's three icons a colour each; the property alert magenta.
        for (const char* stem : {"prop", "pet", "magic", "product", "task", "goodfriend", "addGoodfriend", "team",
                                 "family", "relation", "shopping", "system", "help"}) {
            // The name with BG holds the normal look and the bare name the hover look.
            ImageAt(std::string("UIGame/UIMapDesktop/") + stem + "BG.mgff", std::string(stem) + "n", 45, 45,
                    uitest::kBlue);
            ImageAt(std::string("UIGame/UIMapDesktop/") + stem + ".mgff", std::string(stem) + "h", 45, 45,
                    uitest::kGreen);
        }
        // The same picture with a small "bg". On a file system that tells case apart this is a
        // second file beside the one from the loop.
        ImageAt("UIGame/UIMapDesktop/shoppingbg.mgff", "shoppingn", 45, 45, uitest::kBlue);
        const struct {
            const char* stem;
            uint16_t normal, hover;
        } items[] = {{"item", uitest::kRed, uitest::kOrange},
                     {"trade", uitest::kYellow, uitest::kWhite},
                     {"sell", uitest::kCyan, uitest::kWhite}};
        for (const auto& i : items) {
            ImageAt(std::string("UIGame/UIMapDesktop/") + i.stem + "BG.mgff", std::string(i.stem) + "n", 45, 45,
                    i.normal);
            ImageAt(std::string("UIGame/UIMapDesktop/") + i.stem + ".mgff", std::string(i.stem) + "h", 45, 45,
                    i.hover);
        }
        // The alert's two frames stand on the icon's bottom-left corner.
        std::vector<ekSpritePtr> sprites;
        // A frame holds only a raw pointer to its sprite. The sprites vector owns them and must
        // live until BuildMgff has run.
        std::vector<mgff::Frame> frames;
        for (uint16_t colour : {uitest::kMagenta, uitest::kYellow}) {
            sprites.push_back(uitest::SolidSprite(45, 45, colour));
            mgff::Frame f;
            f.anchorY = 45;
            f.sprite = sprites.back().get();
            frames.push_back(f);
        }
        std::string bytes;
        ASSERT_TRUE(mgff::BuildMgff(frames, mgff::Options(), &bytes));
        dir().write("UIGame/UIMapDesktop/attribnorm.mgff", bytes);
    }
    // The desktop size is set before the bar is created for it. An ASSERT in here leaves only this
    // helper, so the test goes on after a failed Create.
    void Make(int width, int height) {
        mgr().SetDesktopSize(width, height);
        ASSERT_EQ(1, bar.Create(&mgr(), width, height, &listener));
        mgr().ShowWindow(bar.m_pWindow, 1);
    }
    void TearDown() override {
        // The placement test has already destroyed its bar by this point, so Destroy has to bear a
        // second call.
        bar.Destroy();
        UiFixture::TearDown();
    }
    // Gives null when the id belongs to no control or to one that is not a group. The tests use
    // the result unchecked, so pass only ids of groups.
    DesktopButtonGroup* Group(int id) { return dynamic_cast<DesktopButtonGroup*>(bar.m_pWindow->GetControl(id)); }
    // Draws one second in steps of 50 ms, so that effects running over time have moved on before
    // pixels are read.
    void Settle() {
        for (int i = 0; i < 20; ++i) Render(50);
    }
    static int CentreX(const ekRect& r) { return (r.left + r.right) / 2; }
    static int CentreY(const ekRect& r) { return (r.top + r.bottom) / 2; }

    uitest::NotifyLog listener;
    UIMapDesktop bar;
};

// The bar sits in the screen's bottom right corner: 1024 - 384 = 640 and 768 - 30 = 738, or 799 -
// 367 = 432 and 600 - 28 = 572. Every offset of the small bar is 17 less than that of the big one,
// 31 against 14 for the first icon.
TEST_F(MapDesktopTest, TheIconsStandSeventeenPixelsAboveTheBarAtTheirPlaceForTheWidth) {
    struct Case {
        int width, height;
        std::string bar;
        int x[9];  // relative to the bar, in the order of kIds
    } cases[] = {
        {1024, 768, Rect(640, 738, 384, 30), {31, 73, 111, 146, 187, 225, 263, 302, 339}},
        {799, 600, Rect(432, 572, 367, 28), {14, 56, 94, 129, 170, 208, 246, 285, 322}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Make(c.width, c.height);
        const ekRect& r = bar.m_pWindow->m_tWndRect;
        EXPECT_EQ(c.bar, Rect(r));
        for (int i = 0; i < 9; ++i) {
            wsControl* icon = bar.m_pWindow->GetControl(kIds[i]);
            ASSERT_NE(nullptr, icon) << kIds[i];
            EXPECT_EQ(Rect(r.left + c.x[i], r.top - 17, 45, 45), Rect(icon->m_tWndRect)) << kIds[i];
        }
        // The bar drawn on a screen of its width.
        ektest::Surface16 screen(c.width, c.height);
        for (int i = 0; i < 20; ++i) {
            Advance(50);
            screen.fill(0);
            mgr().Render(&screen.buffer, 50);
        }
        // A point inside the first icon and, at 17 - 20, just below the bar's top edge: blue there
        // means the icon is drawn over the grey bar.
        EXPECT_EQ(uitest::kBlue, screen.at(r.left + c.x[0] + 20, r.top - 17 + 20));
        ektest::DumpFrame(screen.buffer, "MapDesktop-" + std::to_string(c.width));
        // Taken down inside the loop so that the next width creates its bar from nothing.
        bar.Destroy();
    }
}

TEST_F(MapDesktopTest, APressMovedToAnotherIconBeforeTheReleaseSendsNothing) {
    Make(800, 600);
    DesktopButtonGroup* group = Group(500);
    // Copies taken while the group is still folded; ButtonRect gives an icon's unfolded place even
    // then.
    const ekRect prop = group->ButtonRect(0), pet = group->ButtonRect(1);
    Move(CentreX(prop), CentreY(prop));
    Mouse(kLButtonDown, CentreX(prop), CentreY(prop));
    EXPECT_EQ(DesktopButtonGroup::kStatePressed, group->m_buttons[0].state);
    Move(CentreX(pet), CentreY(pet));
    Mouse(kLButtonUp, CentreX(pet), CentreY(pet));
    // The release falls on another icon than the press, so no click is sent, and both icons return
    // to state 0.
    EXPECT_TRUE(listener.notes.empty());
    EXPECT_EQ(0, group->m_buttons[0].state);
    EXPECT_EQ(0, group->m_buttons[1].state);

    // Pressed and released on the trade icon: (1, 501).
    DesktopButtonGroup* items = Group(501);
    const ekRect trade = items->ButtonRect(1);
    // First onto the group, which unfolds it, and only then onto the trade icon.
    Move(CentreX(items->m_tWndRect), CentreY(items->m_tWndRect));
    Move(CentreX(trade), CentreY(trade));
    Mouse(kLButtonDown, CentreX(trade), CentreY(trade));
    Mouse(kLButtonUp, CentreX(trade), CentreY(trade));
    // Exactly one note, so the broken-off press above sent nothing late either.
    ASSERT_EQ(1u, listener.notes.size());
    EXPECT_EQ(1, listener.notes[0].code);
    EXPECT_EQ(501, listener.notes[0].id);
}

TEST_F(MapDesktopTest, TheArrowsStepThroughAFocusedGroupWithWraparound) {
    Make(800, 600);
    DesktopButtonGroup* items = Group(501);
    // Focus is set by hand to test the keys without the mouse.
    items->m_bFocus = 1;
    struct Case {
        int from;
        uint8_t scan;
        int to;
    } cases[] = {{2, kScanUp, 0}, {0, kScanDown, 2}, {0, kScanUp, 1}, {1, kScanDown, 0}, {1, kScanLeft, 1}};
    // With three icons Up adds one and Down takes one off, both wrapping: Up turns 2 into 0 and
    // Down turns 0 into 2. Left is swallowed, with a result of 1, but moves nothing.
    for (const Case& c : cases) {
        items->m_nCurrent = c.from;
        EXPECT_EQ(1, items->OnEvent(wsKeyPress(c.scan), 0, 0)) << int(c.scan);
        EXPECT_EQ(c.to, items->m_nCurrent) << c.from << " " << int(c.scan);
    }
    EXPECT_EQ(0, items->OnEvent(wsKeyPress(kScanLeft), 0, kModifierCtrl)) << "with a modifier, not swallowed";
}

TEST_F(MapDesktopTest, TheAlertShowsOnlyWhileFoldedAndEachUnfoldedIconIsHitWhereItIsDrawn) {
    Make(800, 600);
    DesktopButtonGroup* prop = Group(500);
    // The bar's property alert is alert 0 of group 500.
    bar.SetPropertyAlert(1);
    EXPECT_EQ(1, prop->GetAlert(0));
    Settle();
    // Anchored 45 pixels above the icon's bottom-left corner: on the icon.
    const ekRect own = prop->m_tWndRect;
    EXPECT_EQ(uitest::kMagenta, Pixel(own.left + 20, own.top + 20));
    DumpFrame();

    // The mouse over the item group unfolds it: every icon where it is
    // drawn is the one the point hits.
    DesktopButtonGroup* items = Group(501);
    Move(CentreX(items->m_tWndRect), CentreY(items->m_tWndRect));
    ASSERT_TRUE(items->IsUnfolded());
    // The hover colours in icon order: item, trade, sell.
    const uint16_t hover[] = {uitest::kOrange, uitest::kWhite, uitest::kWhite};
    for (int i = 0; i < 3; ++i) {
        const ekRect r = items->ButtonRect(i);
        // The hover look appears with the next frame drawn, hence the short Render before the
        // pixel is read.
        Move(CentreX(r), CentreY(r));
        Render(16);
        EXPECT_EQ(hover[i], Pixel(CentreX(r), CentreY(r))) << i;
        // The first icon shares its edges with its neighbours on the bar.
        if (i == 0)
            continue;
        // Right and bottom lie one past the icon, so the last pixel inside is at minus 1. All four
        // corners are checked for both the hit and the drawing.
        for (int x : {r.left, r.right - 1})
            for (int y : {r.top, r.bottom - 1}) {
                EXPECT_EQ(1, items->PtInCtrl(x, y)) << i;
                EXPECT_EQ(hover[i], Pixel(x, y)) << i;
            }
    }
    // Icon 2 is the topmost of the unfolded column, so one pixel above it the group is no longer
    // hit.
    EXPECT_EQ(0, items->PtInCtrl(items->m_tWndRect.left, items->ButtonRect(2).top - 1));
    // Unfolded, the property group shows its icons, not the alert.
    Move(CentreX(own), CentreY(own));
    Render(16);
    // The alert is still set here; green is the hover look of the property icon under the mouse.
    EXPECT_EQ(uitest::kGreen, Pixel(own.left + 20, own.top + 20));
    bar.SetPropertyAlert(0);
    EXPECT_EQ(0, prop->GetAlert(0));
}

TEST_F(MapDesktopTest, ImagesAdvanceEachHundredMillisecondsAndCountsOutsideOneToThreeChangeNothing) {
    Make(800, 600);
    DesktopButtonGroup* prop = Group(500);
    prop->SetAlert(0, 1);
    wsImageSource* images = prop->m_pImageSource;
    ASSERT_NE(nullptr, images);
    const int alert = prop->m_nAlertImage[0];
    images->SetFrame(alert, 0);
    // From -1, 100 ms give 99, which is not past 100, so the frame stays. Another 2 give 101: one
    // frame on, with 101 - 100 = 1 carried over.
    prop->m_nCounter[0] = -1;
    prop->Update(100);
    // The sprite's address serves as the frame's identity, so a different pointer below means the
    // image has advanced.
    const ekSprite* first = images->GetFrame(alert);
    EXPECT_EQ(99, prop->m_nCounter[0]) << "from -1";
    prop->Update(2);
    EXPECT_NE(first, images->GetFrame(alert)) << "one frame on past 100 ms";
    EXPECT_EQ(1, prop->m_nCounter[0]);

    DesktopButtonGroup* items = Group(501);
    // A refused count leaves the old one in force; it is not cut down to the nearest valid value.
    for (int n : {0, 4, -1}) {
        items->SetButtonCount(n);
        EXPECT_EQ(3, items->m_nCount) << n;
    }
    // Index 3 is past the three icons in use, so the state is not stored, although the array has a
    // slot there.
    items->SetButtonState(3, 2);
    EXPECT_EQ(0, items->m_buttons[3].state);
    items->SetButtonCount(1);
    EXPECT_EQ(1, items->m_nCount);
}

}  // namespace
