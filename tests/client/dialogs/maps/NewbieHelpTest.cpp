// The help tips and the newbie help: the tip table's rows and places, the
// bubbles the manager keeps, their highlight and how they go away; the
// ids the triggers queue once, the server's flags, the pages and the
// switch that turns the help off.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/data/GreenHandHelp.h"
#include "client/dialogs/common/HelpTriggers.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/HelpTips.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/core/ekTextTokenizer.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/helpdata/HelpWriter.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsRtfWnd.h"
#include "ui/controls/wsSlider.h"

namespace {

using dialogtest::Rect;
using helpdata::HelpTipEntry;

// The three x values stand for the 800-wide, wide and small column sets, and every y is its x plus
// one, so a single number tells which set was picked. The rectangle runs from -10 to 10 on both
// axes, relative to the tip's place.
HelpTipEntry Tip(int id, int x800, int xWide, int xSmall) {
    HelpTipEntry t;
    t.id = id;
    t.name = "tip" + std::to_string(id);
    t.text = "see {here}";
    t.x800 = x800, t.y800 = x800 + 1;
    t.xWide = xWide, t.yWide = xWide + 1;
    t.xSmall = xSmall, t.ySmall = xSmall + 1;
    t.panelX = 2, t.panelY = 27;
    t.arrowX = 3, t.arrowY = 4;
    t.direction = 1;
    t.rect[0] = -10, t.rect[1] = -10, t.rect[2] = 10, t.rect[3] = 10;
    return t;
}

// Holds what the cases share: the page data, the help that queues its ids there, and one shown
// window for tips to point at. SetUp writes the tables but does not call Init, so a case can
// replace a table first. The help is declared after the data, so it is destroyed before the data
// it was given.
class NewbieHelpTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* part : {"bg_up", "bg_mid", "bg_down"})
            ImageAt(std::string("UIGame/UITipHelp/") + part + ".mgff", part, 260, 10, uitest::kGrey);
        // A case that needs its own rows calls WriteTips again before its first ShowTip, since the
        // file is read when a bubble is made and not here.
        WriteTips(helpdata::SampleHelpTips());
        std::vector<helpdata::GreenHandEntry> pages;
        // One page for each flag, so any id a trigger queues has a page to open.
        for (int i = 0; i < GreenHandHelp::kFlagCount; ++i) pages.push_back({"page" + std::to_string(i), {"text"}});
        dir().write("ResLib/GreenHand.csv", helpdata::BuildGreenHandFile(pages));
        ASSERT_EQ(1, data.Load("ResLib\\GreenHand.csv"));
        // The server-flags case expects tip 1 to be aimed at this window although no case passes
        // it to the help. It has to be visible as well, because a bubble hides along with its
        // target.
        little = mgr().TCreateWindow<wsDialogBase>("LittleMapDlg", 0, 0, 0, 137, 170);
        mgr().ShowWindow(little, 1);
    }
    void TearDown() override {
        // The help goes before the base fixture is torn down, since it was started on that
        // fixture's window manager and has dialogs there.
        help.Release();
        UiFixture::TearDown();
    }
    void WriteTips(const std::vector<HelpTipEntry>& tips) {
        dir().write("Reslib/helpTip.csv", helpdata::BuildHelpTipFile(tips));
    }
    // Sends the flags record with all flags set (0xFF) or clear (0). With clear flags the help
    // queues ids 0 and 48 itself, so a case that checks other ids calls Queue() once to drop them.
    void Flags(uint8_t all) {
        // Six full bytes and one bit give 6 * 8 + 1 = 49 flags, for ids 0 to 48. The mask keeps
        // the last byte to its single bit.
        const uint8_t record[7] = {all, all, all, all, all, all, uint8_t(all & 1)};
        EXPECT_EQ(1, help.OnPacket(PacketType::KELGP_G_TYPE_HELPFLAGS, record, sizeof record));
    }
    // Returns the waiting ids in the order they leave the queue, until PopNext gives a negative
    // number. Cases also call it just to discard ids: those stay used, so the same trigger adds
    // nothing until Flags(0) clears them.
    std::vector<int> Queue() {
        std::vector<int> out;
        // Popping empties the queue; the ids go back as used.
        for (int id = data.PopNext(); id >= 0; id = data.PopNext()) out.push_back(id);
        return out;
    }

    // A record of that many bytes with u32 values at their offsets.
    static std::vector<uint8_t> Record(size_t size, std::vector<std::pair<size_t, uint32_t>> fields) {
        // Bytes without a field stay zero, and values go in low byte first. A field that crosses
        // the end is cut, not refused: Record(11, {{8, 50}}) writes bytes 8 to 10 and lacks the
        // fourth, which is how the short records below are made.
        std::vector<uint8_t> out(size, 0);
        for (const auto& f : fields)
            for (size_t b = 0; b < 4 && f.first + b < size; ++b) out[f.first + b] = uint8_t(f.second >> (8 * b));
        return out;
    }

    GreenHandHelp data;
    CUIGreenHand help;
    wsDialogBase* little = nullptr;
};

TEST_F(NewbieHelpTest, ATipRowIsPlacedByTheDesktopWidthAndTheFirstOfAnIdCounts) {
    // Id 2 stands twice with different places, so x = 40 at width 800 shows that the earlier row
    // wins over the one with 70.
    std::vector<HelpTipEntry> tips = {Tip(1, 10, 20, 30), Tip(2, 40, 50, 60), Tip(2, 70, 80, 90)};
    const std::string text = helpdata::BuildHelpTipFile(tips);
    // For id 1, width 640 takes the small set (30), 800 its own set (10) and 1024 the wide set
    // (20).
    struct Case {
        int id, width, x;
    } cases[] = {{1, 640, 30}, {1, 800, 10}, {1, 1024, 20}, {2, 800, 40}};
    for (const Case& c : cases) {
        // A new tokenizer for each case keeps a lookup from depending on where an earlier one
        // stopped reading.
        ekTextTokenizer table;
        ASSERT_EQ(1, table.LoadMemory(text.data(), int(text.size())));
        HelpTipRow row;
        ASSERT_EQ(1, FindHelpTipRow(table, c.id, c.width, &row)) << c.id << " " << c.width;
        EXPECT_EQ(c.x, row.x) << c.id << " " << c.width;
        EXPECT_EQ(c.x + 1, row.y);
        // The braces of the row's text come out as double quotes.
        EXPECT_EQ("see \"here\"", row.text);
        EXPECT_EQ(1, row.direction);
        EXPECT_EQ(10, row.rect[2]);
    }
    // A row of 18 columns ends the table.
    const std::string cut = "5,a,,b,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n" + text;
    // The short row stands before the good ones. Id 1 is still in the text after it, yet the
    // lookup returns 0, because reading stops at the short row instead of skipping it.
    ekTextTokenizer table;
    table.LoadMemory(cut.data(), int(cut.size()));
    HelpTipRow row;
    EXPECT_EQ(0, FindHelpTipRow(table, 1, 800, &row));
}

TEST_F(NewbieHelpTest, TheManagerReusesABubbleAndSweepsOnlyHiddenOnes) {
    HelpTipManager tips(&mgr());
    tips.ShowTip(1);
    UITipHelp* first = tips.FindBubble(1);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->IsVisible());
    // Hiding leaves the entry in the manager. That is why the next ShowTip(1) can bring back the
    // same object instead of adding a second entry.
    mgr().ShowWindow(first, 0);
    tips.ShowTip(1);
    EXPECT_EQ(first, tips.FindBubble(1)) << "shown twice, one bubble";
    EXPECT_EQ(1u, tips.m_Entries.size());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(1, tips.SetTipTarget(1, little));
    EXPECT_EQ(little, first->m_pTarget);
    // This window lives on the stack and was never created through the manager, so the bubble must
    // keep its old target rather than hold a pointer that dies with the test.
    wsDialogBase stray;
    tips.SetTipTarget(1, &stray);
    EXPECT_EQ(little, first->m_pTarget) << "a window the manager does not hold is not taken";
    EXPECT_EQ(0, tips.SetTipTarget(9, little)) << "no bubble";

    tips.ShowTip(2);
    mgr().ShowWindow(tips.FindBubble(2), 0);
    // An id of -1 means a sweep: it removes the hidden bubbles and spares the visible ones. A real
    // id removes its bubble whatever its state, as the call for tip 1 below shows.
    tips.CloseTip(-1);
    EXPECT_NE(nullptr, tips.FindBubble(1)) << "visible stays";
    EXPECT_EQ(nullptr, tips.FindBubble(2)) << "hidden goes";
    tips.CloseTip(1);
    EXPECT_TRUE(tips.m_Entries.empty()) << "by id even when visible";

    tips.ShowTip(77);
    EXPECT_TRUE(tips.m_Entries.empty()) << "no row, nothing";
    // Tip 1 was closed above, so showing it needs its row again. With the file gone the load fails
    // and is reported, which shows that the table is not kept from the earlier calls.
    std::filesystem::remove(std::filesystem::path(dir().path()) / "Reslib" / "helpTip.csv");
    report().clear();
    tips.ShowTip(1);
    EXPECT_TRUE(report().has("Load Reslib\\helpTip.csv failed!"));
}

TEST_F(NewbieHelpTest, ABubbleBlinksHidesWithItsTargetAndOnAClick) {
    std::vector<HelpTipEntry> rows = {Tip(1, 200, 200, 200), Tip(2, 300, 300, 300)};
    // Right equal to left leaves a width of zero, and HasRectangle treats that as having none.
    rows[1].rect[2] = rows[1].rect[0];  // no rectangle
    WriteTips(rows);
    HelpTipManager tips(&mgr());
    tips.ShowTip(1);
    tips.ShowTip(2);
    UITipHelp* bubble = tips.FindBubble(1);
    ASSERT_NE(nullptr, bubble);
    EXPECT_TRUE(bubble->HasRectangle());
    EXPECT_FALSE(tips.FindBubble(2)->HasRectangle());
    // Tip 1 sits at (200, 201) and its rectangle starts 10 before that on both axes, giving (190,
    // 191). From -10 to 10 makes 20 by 20.
    EXPECT_EQ(Rect(190, 191, 20, 20), Rect(bubble->m_tHighlight));

    EXPECT_EQ(UITipHelp::kRed, bubble->m_wHighlight);
    // Update adds up milliseconds: 999 is not enough, one more reaches 1000 and turns the outline
    // white, and a further 1000 turns it red again.
    bubble->Update(999);
    EXPECT_EQ(UITipHelp::kRed, bubble->m_wHighlight);
    bubble->Update(1);
    EXPECT_EQ(UITipHelp::kWhite, bubble->m_wHighlight);
    bubble->Update(1000);
    EXPECT_EQ(UITipHelp::kRed, bubble->m_wHighlight);
    Render();
    // The highlight's left edge is at 190, so x = 189 is one pixel outside it, and y = 195 lies
    // within its height.
    EXPECT_EQ(UITipHelp::kRed, Pixel(189, 195)) << "the outer outline";

    tips.SetTipTarget(1, little);
    mgr().ShowWindow(little, 0);
    // The bubble follows its target while drawing, so a frame has to pass after the target is
    // hidden before the bubble is seen to be hidden too.
    Render();
    EXPECT_FALSE(bubble->IsVisible()) << "its target hidden";
    UITipHelp* other = tips.FindBubble(2);
    other->OnEvent(kLButtonDown, wsPackPoint(300, 300), 0);
    EXPECT_FALSE(other->IsVisible()) << "a click";
}

TEST_F(NewbieHelpTest, TheServersFlagsQueueTheFirstPagesAndAimTheAutoPathTip) {
    ASSERT_EQ(1, help.Init(&mgr(), &data, nullptr));
    EXPECT_EQ(&help, CUIGreenHand::Instance());
    // With every flag clear the help does three things at once: it shows tip 1 aimed at the little
    // map, shows the notify dialog and queues the two first pages.
    Flags(0);
    UITipHelp* tip = help.m_pTips->FindBubble(1);
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(little, tip->m_pTarget);
    EXPECT_TRUE(help.m_pNotifyDlg->IsVisible());
    EXPECT_EQ((std::vector<int>{0, 48}), Queue());

    // The queue was drained just above, so an empty one here means that set flags add nothing. The
    // open bubble and the notify dialog go away too.
    Flags(0xFF);
    EXPECT_TRUE(help.m_pTips->m_Entries.empty());
    EXPECT_TRUE(Queue().empty());
    EXPECT_FALSE(help.m_pNotifyDlg->IsVisible());

    // Six bytes are one too few. The packet still counts as handled and returns 1, but flag 3
    // keeps the set state it got from the full record before.
    const uint8_t shortRecord[6] = {};
    EXPECT_EQ(1, help.OnPacket(PacketType::KELGP_G_TYPE_HELPFLAGS, shortRecord, sizeof shortRecord));
    EXPECT_EQ(1, data.IsShown(3)) << "a short record loads nothing";
    EXPECT_EQ(0, help.OnPacket(PacketType::KELGP_G_TYPE_PLAYERINIT, nullptr, 0));
}

TEST_F(NewbieHelpTest, TriggersQueueEachIdOnce) {
    ASSERT_EQ(1, help.Init(&mgr(), &data, nullptr));
    Flags(0);
    // Drops 0 and 48, which Flags(0) has just queued, so that the first case sees its own ids
    // alone.
    Queue();
    // The cases run in order on one help and build on each other: "again" repeats the first
    // command and expects nothing, because 10 and 11 are used by then. The six item events give
    // five ids, so not every event adds one.
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<int> queued;
    } cases[] = {
        {"(0, 501)", [&] { help.OnCommand(0, 501); }, {10, 11}},
        {"(1, 500)", [&] { help.OnCommand(1, 500); }, {21, 22, 23}},
        {"items", [&] { for (int i = 1; i <= 6; ++i) help.OnGameEvent(i); }, {28, 29, 30, 35, 37}},
        {"again", [&] { help.OnCommand(0, 501); }, {}},
        {"short team record", [&] { help.OnPacket(PacketType::KELGP_G_TYPE_BAGCAPACITY, nullptr, 0); }, {}},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(c.queued, Queue()) << c.what;
    }
    // Ids 3, 39 and 43 to 48 show tips at their windows.
    wsDialogBase* desktop = mgr().TCreateWindow<wsDialogBase>("desk", 0, 0, 500, 10, 10);
    // The window is set before the trigger, so that tip 3 has something to aim at when it appears.
    help.SetTipWindow(CUIGreenHand::kMapDesktop, desktop);
    help.Trigger(3);
    ASSERT_EQ(1, data.IsShown(3));
    ASSERT_NE(nullptr, help.m_pTips->FindBubble(3));
    EXPECT_EQ(desktop, help.m_pTips->FindBubble(3)->m_pTarget);
    // The number passed in is a help id and not a tip id: 45 brings up tips 5 and 6.
    help.OnMapButton(45);
    EXPECT_NE(nullptr, help.m_pTips->FindBubble(5));
    EXPECT_NE(nullptr, help.m_pTips->FindBubble(6));
}

TEST_F(NewbieHelpTest, PagesTurnAndTheSwitchTurnsTheHelpOff) {
    ASSERT_EQ(1, help.Init(&mgr(), &data, nullptr));
    Flags(0);  // 0 and 48 wait
    CUIGreenHandDlg* page = help.m_pPageDlg;
    // Pressing the notify button takes the first waiting id off the queue, opens its page and puts
    // the id into the history.
    help.OnDlgCommand(help.m_pNotifyDlg, 1, CUIGreenHand::kNotifyButtonId, nullptr);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ((std::vector<int>{0}), help.m_History);
    EXPECT_TRUE(page->m_pNext->m_bEnabled) << "at the last entry while a page waits";
    EXPECT_FALSE(page->m_pPrev->m_bEnabled);
    // The history holds nothing after page 0, so Next pulls 48 from the queue. Then nothing waits
    // and Next is disabled, while Previous has page 0 to go back to.
    help.OnDlgCommand(page, 1, CUIGreenHandDlg::kNextId, nullptr);
    EXPECT_EQ((std::vector<int>{0, 48}), help.m_History);
    EXPECT_FALSE(page->m_pNext->m_bEnabled);
    EXPECT_TRUE(page->m_pPrev->m_bEnabled);

    // Help on again: the history's ids and the queued ones stay used.
    help.OnCommand(0, 500);  // 17 waits
    // Ids 0 and 48 are in the history and 17 is still queued, so all three come out as used. Id 5
    // is in neither place and stays free to trigger.
    help.LoadShownTips();
    for (int id : {0, 48, 17}) EXPECT_EQ(1, data.IsShown(id)) << id;
    EXPECT_EQ(0, data.IsShown(5));

    // The switch is set without a notice to the dialog, and closing the page is what acts on it.
    // State 1 turns the help off by marking every id used, which leaves no trigger anything to
    // queue, and by emptying both history and queue.
    page->m_pSwitch->SetState(1);
    help.OnDlgCommand(page, 1, CUIGreenHandDlg::kCloseId, nullptr);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(help.m_History.empty());
    for (int id = 0; id < GreenHandHelp::kFlagCount; ++id) EXPECT_EQ(1, data.IsShown(id)) << id;
    EXPECT_EQ(0u, data.GetQueueSize());
}

// The rows that read the own player: his level, HP and MP maxima, id and
// profession against the record's fields; a record too short for a field
// its row tests triggers nothing.
TEST_F(NewbieHelpTest, ThePlayerRowsReadTheOwnRecordAndShortRecordsTriggerNothing) {
    namespace P = PacketType;
    ASSERT_EQ(1, help.Init(&mgr(), &data, nullptr));
    GreenHandPlayer own;
    // The maxima of 100 and 60 put the low limits at 50 and 30. The cases sit on both sides of
    // half: 49 and 29 count as low, 50 and 30 do not. Level 45 is five short of the 50 that the
    // level rows test.
    own.id = 77, own.maxA = 100, own.maxB = 60, own.level = 45, own.kind = 1;
    GreenHandPlayer top = own;
    top.level = 50;
    GreenHandPlayer mage = own, pet = own;
    mage.kind = 4, pet.kind = 8;
    // A won battle adds the levels at offset 20 to the player's own: 45 + 5 reaches 50 and queues
    // 18, while 45 + 4 does not. The record of 24 bytes ends right after that field, so 18 still
    // comes but the HP and MP test is left out.
    struct Case {
        const char* what;
        uint16_t type;
        std::vector<uint8_t> record;
        const GreenHandPlayer* player;
        std::vector<int> queued;
    } cases[] = {
        {"fight level 50 at 45", P::KELGP_G_TYPE_FIGHTLEVELNOTICE, Record(12, {{8, 50}}), &own, {18}},
        {"fight level at 50", P::KELGP_G_TYPE_FIGHTLEVELNOTICE, Record(12, {{8, 50}}), &top, {}},
        {"fight level short", P::KELGP_G_TYPE_FIGHTLEVELNOTICE, Record(11, {{8, 50}}), &own, {}},
        {"fight level no player", P::KELGP_G_TYPE_FIGHTLEVELNOTICE, Record(12, {{8, 50}}), nullptr, {}},
        {"own level up, kind 1", P::KELGP_G_TYPE_LEVELUP, Record(8, {{4, 77}}), &own, {47, 17}},
        {"own level up, kind 4", P::KELGP_G_TYPE_LEVELUP, Record(8, {{4, 77}}), &mage, {19, 20}},
        {"own level up, kind 8", P::KELGP_G_TYPE_LEVELUP, Record(8, {{4, 77}}), &pet, {39, 40}},
        {"another's level up", P::KELGP_G_TYPE_LEVELUP, Record(8, {{4, 78}}), &own, {}},
        {"level up short", P::KELGP_G_TYPE_LEVELUP, Record(7, {{4, 77}}), &own, {}},
        {"won to level 50, low HP", P::KELGP_G_TYPE_BATTLERESULTA, Record(36, {{20, 5}, {28, 49}, {32, 60}}), &own,
         {18, 41}},
        {"won, well", P::KELGP_G_TYPE_BATTLERESULTA, Record(36, {{20, 4}, {28, 50}, {32, 30}}), &own, {}},
        {"won, no values", P::KELGP_G_TYPE_BATTLERESULTA, Record(24, {{20, 5}}), &own, {18}},
        {"result B low MP", P::KELGP_G_TYPE_BATTLERESULTB, Record(12, {{4, 50}, {8, 29}}), &own, {41}},
        {"result D low HP", P::KELGP_G_TYPE_BATTLERESULTD, Record(12, {{4, 49}, {8, 30}}), &own, {41}},
        {"result D short", P::KELGP_G_TYPE_BATTLERESULTD, Record(11, {{4, 1}}), &own, {}},
    };
    for (const Case& c : cases) {
        // Clearing the flags makes the ids usable again, so 18 or 41 can be expected in several
        // cases. It also queues 0 and 48, which the next line drops.
        Flags(0);
        Queue();
        // The result is 0 even when ids were queued, unlike the flags record, which returns 1.
        EXPECT_EQ(0, help.OnPacket(c.type, c.record.data(), c.record.size(), c.player)) << c.what;
        EXPECT_EQ(c.queued, Queue()) << c.what;
    }
    // Kind 1's first level shows tip 9 at the head image.
    Flags(0);
    const std::vector<uint8_t> up = Record(8, {{4, 77}});
    help.OnPacket(P::KELGP_G_TYPE_LEVELUP, up.data(), up.size(), &own);
    EXPECT_NE(nullptr, help.m_pTips->FindBubble(9));
}

// The durability icons and the shortcut bar reach the help through the
// one pointer, there only while the help is up.
TEST_F(NewbieHelpTest, TheOtherDialogsTriggersFindTheHelpOnlyWhileItIsUp) {
    EXPECT_EQ(nullptr, HelpTriggers());
    ASSERT_EQ(1, help.Init(&mgr(), &data, nullptr));
    // HelpTriggers() hands out the interface, so the help is converted to that base before the two
    // pointers are compared.
    ASSERT_EQ(static_cast<IHelpTriggers*>(&help), HelpTriggers());
    Flags(0);
    Queue();
    HelpTriggers()->OnEnduranceWarning();
    EXPECT_EQ((std::vector<int>{14, 15}), Queue());
    // Three triggers run before one drain, so the expected list also checks that ids leave in the
    // order they were queued.
    HelpTriggers()->OnEnduranceIconEvent();
    HelpTriggers()->OnShortcutBarEvent();
    help.OnFightEvent(1);
    EXPECT_EQ((std::vector<int>{16, 4, 25}), Queue());
    // TearDown calls Release again after this, so a second call has to be harmless.
    help.Release();
    EXPECT_EQ(nullptr, HelpTriggers());
}

// A long page scrolls by its slider and the wheel on its text, each
// keeping the other in step and within the lines.
TEST_F(NewbieHelpTest, APageScrollsByItsSliderAndTheWheel) {
    // 120 words make one paragraph of 600 characters, long enough to wrap into several lines.
    std::string words;
    for (int i = 0; i < 120; ++i) words += "word ";
    std::vector<helpdata::GreenHandEntry> pages = {{"long", {words}}};
    for (int i = 1; i < GreenHandHelp::kFlagCount; ++i) pages.push_back({"page", {"text"}});
    dir().write("ResLib/GreenHand.csv", helpdata::BuildGreenHandFile(pages));
    // Loading again replaces the pages from SetUp. It is done before Init and before the first
    // page opens.
    ASSERT_EQ(1, data.Load("ResLib\\GreenHand.csv"));
    ImageAt("UIGame/UIGreenHand/BkImage.mgff", "page", 314, 170, uitest::kGrey);
    ImageAt("UIGame/UITask/scrollbar.mgff", "thumb", 15, 21, uitest::kCyan);
    ASSERT_EQ(1, help.Init(&mgr(), &data, nullptr));
    Flags(0);
    help.OnDlgCommand(help.m_pNotifyDlg, 1, CUIGreenHand::kNotifyButtonId, nullptr);
    CUIGreenHandDlg* page = help.m_pPageDlg;
    ASSERT_NE(nullptr, page->m_pScroll);
    // The last line can become the top line, so the slider's range ends at the line count minus
    // one.
    const int last = page->m_pContent->GetLineCount() - 1;
    ASSERT_GT(last, 1) << "the page wraps";
    wsSliderInfo info;
    page->m_pScroll->GetScrollInfo(&info);
    EXPECT_EQ(last, info.max);
    // The steps are cumulative. From 0, line up stays at 0 and line down gives 1; on the text,
    // code 8 moves down to 2 and code 7 back up to 1. At the bottom, another 8 stays on the last
    // line.
    struct Step {
        int ctrl, code, top;
    } steps[] = {
        {CUIGreenHandDlg::kScrollId, wsSlider::kLineUp, 0},      {CUIGreenHandDlg::kScrollId, wsSlider::kLineDown, 1},
        {CUIGreenHandDlg::kContentId, 8, 2},                      {CUIGreenHandDlg::kContentId, 7, 1},
        {CUIGreenHandDlg::kScrollId, wsSlider::kBottom, last},   {CUIGreenHandDlg::kContentId, 8, last},
        {CUIGreenHandDlg::kScrollId, wsSlider::kTop, 0},
    };
    for (const Step& s : steps) {
        // OnDlgCommand takes the code before the control id, the reverse of the order in Step.
        help.OnDlgCommand(page, s.code, s.ctrl, nullptr);
        page->m_pScroll->GetScrollInfo(&info);
        EXPECT_EQ(s.top, page->m_pContent->GetTopLine()) << s.ctrl << " " << s.code;
        EXPECT_EQ(s.top, info.pos) << s.ctrl << " " << s.code;
    }
    // One millisecond past the fade, so the thumb is drawn in its full cyan and can be found by
    // colour.
    Render(wsDialogBase::kFadeMs + 1);
    EXPECT_NE(0, Bounds(page->m_pScroll->m_tWndRect, uitest::kCyan).right) << "the slider's thumb";
    DumpFrame();
}

}  // namespace
