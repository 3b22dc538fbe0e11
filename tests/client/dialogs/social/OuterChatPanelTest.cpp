// The detached chat window's panel over a window manager of its own, next
// to the game window's chat: the lines it is given, its areas and tips, and
// its buttons working on the game window's chat output.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ekRegistry.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/OuterChatPanel.h"
#include "client/shell/text/GameString.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/support/FrameDump.h"
#include "tests/support/Surface16.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Hands the chat windows' events to the chat, as the map UI manager does.
struct ToChat final : IDlgListener {
    int OnDlgCommand(wsDialogBase* d, int code, int id, wsControl* c) override {
        // Answers 0, not handled, while no chat is set. SetUp fills the pointer before the windows
        // that use this listener are made.
        return chat ? chat->OnDlgCommand(d, code, id, c) : 0;
    }
    CUIChat* chat = nullptr;
};

// Two window managers run side by side: mgr() holds the game window with its chat, and `windows`
// holds the panel alone. Both send their events through the same listener to the one chat object,
// which is how a button in the panel can change the game window.
class OuterChatPanelTest : public modeltest::ModelFixture {
protected:
    static constexpr int kPanelHeight = 600;

    void SetUp() override {
        ModelFixture::SetUp();
        // A static path, pointed into the test's own folder before the chat is built and emptied
        // again in TearDown so that the next test does not inherit it.
        CChatDlg::s_strFilterFile = dir().path() + "/channel.dat";
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        Connect();
        ekGetRegistry()->RegisterObject(&tasks, "ITaskMgr");
        // Set before Init, which receives the listener and may already send events through it.
        forward.chat = &chat;
        ASSERT_EQ(1, chat.Init(&client, &mgr(), &forward, 800, 600));
        const ekSize desktop{OuterChatPanel::kWidth, kPanelHeight};
        const ekRect clip{0, 0, OuterChatPanel::kWidth, kPanelHeight};
        ASSERT_EQ(1, windows.Init(nullptr, 1u << 22, 256, &desktop, &clip));
        panel = OuterChatPanel::Create(&tasks, nullptr, &forward, &windows);
        ASSERT_NE(nullptr, panel);
    }
    void TearDown() override {
        // The chat lets go of the panel first, so that it holds no pointer to a window about to be
        // destroyed. The panel then goes before its manager, and the chat last.
        chat.SetSink(nullptr);
        panel->Release();
        windows.TDestroyWindow(panel);
        windows.Free();
        chat.Release();
        CChatDlg::s_strFilterFile.clear();
        ModelFixture::TearDown();
    }
    CChatDlg* Game() { return chat.ChatDlg(); }
    // What the map UI does when the chat is detached.
    void Detach() {
        // The order matters: with the sink in place the refresh has the panel to write the history
        // into, and Attach then takes over the lock and the tab.
        chat.SetSink(panel);
        chat.RefreshOutput();
        panel->Attach(1);
    }
    // A click on the panel as the detached window hands it on.
    void ClickPanel(int x, int y) {
        // The position is packed into one word, x in the low 16 bits and y in the high 16. The
        // mouse is moved there first, then pressed and released.
        const uint32_t at = uint32_t(x) | uint32_t(y) << 16;
        windows.OnEvent(kMouseMoved, at, 0);
        windows.OnEvent(kLButtonDown, at, 0);
        windows.OnEvent(kLButtonUp, at, 0);
    }
    // Tabs are 23 wide and start at x = 1; 12 more is about the middle. Tab 3 is clicked at 1 + 69
    // + 12 = 82.
    void ClickTab(int i) { ClickPanel(1 + 23 * i + 12, 160); }
    void Draw() {
        Advance(1000);  // past the fade of a window just shown
        // The frame is kept between draws, so it is cleared; pixels of an earlier tip would
        // otherwise be counted again.
        frame.fill(0);
        windows.Render(frame.get(), 16);
    }

    CUIChat chat;
    ToChat forward;
    shelltest::FakeTaskMgr tasks;
    wsWndMgr windows;
    OuterChatPanel* panel = nullptr;
    ektest::Surface16 frame{OuterChatPanel::kWidth, kPanelHeight};
};

TEST_F(OuterChatPanelTest, ItIsTheDetachedWindowsOnePanelWithItsControlsAndFollowsTheWindowsHeight) {
    EXPECT_STREQ("chatsecondwnd", panel->Name());
    EXPECT_EQ(OuterChatPanel::kWidth, panel->Width());
    EXPECT_EQ(600, panel->Height());
    EXPECT_TRUE(panel->IsVisible());
    for (int id : {1, 2, 416, 411, 414, 430, 431, 432, 433, 434, 435, 436, 437, 438})
        EXPECT_NE(nullptr, panel->GetControl(id)) << id;
    EXPECT_EQ(100, panel->m_pSys->GetMaxEntries());
    EXPECT_EQ(200, panel->GetMaxEntries());

    panel->Layout(500);
    // At height 500 the chat area gets 500 - 179 - 25 = 296 and its scroll bar 500 - 174 = 326.
    // The bottom buttons begin 24 above the lower edge, at 476.
    EXPECT_EQ(500 - 179 - 25, panel->m_pChat->Height());
    EXPECT_EQ(500 - 174, panel->m_pChatBar->Height());
    for (wsControl* b : {static_cast<wsControl*>(panel->m_pReturn), static_cast<wsControl*>(panel->m_pLock),
                         static_cast<wsControl*>(panel->m_pFilter)})
        EXPECT_EQ(476, b->m_tWndRect.top);
    EXPECT_EQ(500, panel->Height());

    // Create needs the task manager, the listener and the window manager, and returns null when
    // one is missing. The second argument may be null, as it is in SetUp.
    EXPECT_EQ(nullptr, OuterChatPanel::Create(nullptr, nullptr, &forward, &windows));
    EXPECT_EQ(nullptr, OuterChatPanel::Create(&tasks, nullptr, nullptr, &windows));
    EXPECT_EQ(nullptr, OuterChatPanel::Create(&tasks, nullptr, &forward, nullptr));
}

TEST_F(OuterChatPanelTest, TheFrameAndTextAreasAreFilledUnderTheControls) {
    Draw();
    ektest::DumpFrame(*frame.get(), "OuterChatPanel");
    const struct {
        int x, y;
        uint16_t colour;
    } points[] = {
        {3, 5, OuterChatPanel::kFrameFill},     // the top strip
        {3, 50, OuterChatPanel::kTextFill},     // beside the system lines
        {212, 160, OuterChatPanel::kFrameFill}, // the tab row
        {3, 300, OuterChatPanel::kTextFill},    // beside the chat lines
        // The lower text area is filled last and reaches the bottom.
        {100, 590, OuterChatPanel::kTextFill},
    };
    for (const auto& p : points) EXPECT_EQ(p.colour, frame.get()->rows[p.y][p.x]) << p.x << "," << p.y;
}

TEST_F(OuterChatPanelTest, ADetachedChatWritesItsLinesHereAndTakesOverTheGameWindowsLockAndTab) {
    // Written before the chat is detached, so it can reach the panel only through the replayed
    // history.
    chat.AddChannelMessage("before", 1);
    Game()->m_pLockCheck->SetState(1);
    Game()->m_pTab->SelectTab(2);
    Detach();
    EXPECT_TRUE(panel->m_pLock->GetChecked());
    EXPECT_EQ(2, panel->CheckedTab()) << "the team tab";
    EXPECT_NE(std::string::npos, panel->m_pChat->GetText().find("before")) << "the history replayed";
    chat.AddChannelMessage("now", 1);
    // Channel 7 goes to the system lines above, channel 1 to the chat lines.
    chat.AddChannelMessage("notice", 7);
    EXPECT_NE(std::string::npos, panel->m_pChat->GetText().find("now"));
    EXPECT_NE(std::string::npos, panel->m_pSys->GetText().find("notice"));
    // While the panel is the sink, new lines do not reach the game window's output.
    EXPECT_EQ(std::string::npos, Game()->m_pOutput->GetText().find("now"));

    panel->Clear();
    EXPECT_EQ("", panel->m_pChat->GetText());
    EXPECT_EQ("", panel->m_pSys->GetText());

    // The yell tab has no button here: none is checked.
    chat.SetSink(nullptr);
    // The buttons are unchecked by hand, so the -1 below means that Detach checked none for the
    // yell tab.
    for (int i = 0; i < OuterChatPanel::kTabs; ++i) panel->m_pTab[i]->SetChecked(0);
    Game()->m_pTab->SelectTab(4);
    Detach();
    EXPECT_EQ(-1, panel->CheckedTab());
    // A channel's button stands at channel + 1: -1 gives button 0 and 7 gives button 8. Channel 3
    // would be tab 4, the yell tab without a button, and 8 and -2 match none either, so nothing
    // gets checked.
    for (int channel : {3, 8, -2}) {
        panel->SelectFilterTab(channel);
        EXPECT_EQ(-1, panel->CheckedTab()) << channel;
    }
    panel->SelectFilterTab(-1);
    EXPECT_EQ(0, panel->CheckedTab());
    panel->SelectFilterTab(7);
    EXPECT_EQ(8, panel->CheckedTab());
}

TEST_F(OuterChatPanelTest, ItsButtonsWorkOnTheGameWindowsChatOutput) {
    Detach();
    // Sends "<0>", "<1>" and "<2>", each on the channel of its number, so the text that remains
    // tells which channels passed the filter.
    for (int i = 0; i < 3; ++i) chat.AddChannelMessage(("<" + std::to_string(i) + ">").c_str(), i);
    // A tab replays the history through its filter into the panel.
    ClickTab(3);
    EXPECT_EQ(3, Game()->m_pTab->GetCurSel());
    EXPECT_EQ(3, panel->CheckedTab());
    EXPECT_EQ(std::string::npos, panel->m_pChat->GetText().find("<0>"));
    EXPECT_NE(std::string::npos, panel->m_pChat->GetText().find("<2>")) << "the family channel";

    // The lock locks both outputs and undoes it.
    ClickPanel(29 + 12, 600 - 12);
    EXPECT_TRUE(panel->m_pLock->GetChecked());
    EXPECT_EQ(1, Game()->m_pLockCheck->GetState());
    ClickPanel(29 + 12, 600 - 12);
    EXPECT_FALSE(panel->m_pLock->GetChecked());
    EXPECT_EQ(0, Game()->m_pLockCheck->GetState());

    // The filter window opens in the game window.
    ClickPanel(56 + 12, 600 - 12);
    EXPECT_EQ(1, Game()->m_pConfigCheck->GetState());
    EXPECT_TRUE(CUIChat::s_pChannelConfig->IsVisible());
    // The filter window must belong to the game window's manager and not to the panel's, although
    // the click came from the panel.
    EXPECT_TRUE(mgr().IsWindow(CUIChat::s_pChannelConfig));
    ClickPanel(56 + 12, 600 - 12);
    EXPECT_FALSE(CUIChat::s_pChannelConfig->IsVisible());

    // Back into the game window: both scenes are asked.
    tasks.logic.posted.clear();
    ClickPanel(2 + 12, 600 - 12);
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{8, 155}, {9, 504}};
    EXPECT_EQ(want, tasks.logic.Codes());
}

TEST_F(OuterChatPanelTest, TheTipUnderTheMouseIsDrawnAboveItAndTurnsLeftAtTheEdge) {
    // Counts pixels of the tip's colour in a rectangle whose right and bottom edges are left out.
    // The checks ask for some or none, so they do not depend on the exact shape of the letters.
    const auto red = [&](int left, int right, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += frame.get()->rows[y][x] == OuterChatPanel::kTipColour;
        return n;
    };
    windows.OnEvent(kMouseMoved, 10 | 160u << 16, 0);
    EXPECT_STREQ(GAME_TEXT("STR_COLL_TIP"), panel->TipText());
    Draw();
    EXPECT_GT(red(10, 215, 130, 160), 0) << "right of the cursor, above it";
    EXPECT_EQ(0, red(0, 10, 130, 160));
    EXPECT_EQ(0, red(0, 215, 160, 600));

    // At x = 205 just 10 columns remain up to 215, so the tip has to end left of the cursor. From
    // x = 10 it had room and began at the cursor.
    windows.OnEvent(kMouseMoved, 205 | 160u << 16, 0);
    EXPECT_STREQ(GAME_TEXT("STR_CHAT_TIP8"), panel->TipText());
    Draw();
    ektest::DumpFrame(*frame.get(), "OuterChatPanel-tip");
    EXPECT_GT(red(0, 205, 130, 160), 0) << "too long for the room on the right";
    EXPECT_EQ(0, red(205, 215, 130, 160));

    windows.OnEvent(kMouseMoved, 100 | 300u << 16, 0);
    EXPECT_EQ(nullptr, panel->TipText()) << "the chat lines have no tip";
}

}  // namespace
