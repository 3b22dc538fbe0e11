// The chat controller over its real windows: the sink and its outputs,
// the tabs and the filter file, the windows' places and steps, and typed
// lines going out to the test server within their rules and quotas.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ekRegistry.h"
#include "client/data/CGameDataSet.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/dialogs/social/ChatLines.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/text/CWordFilter.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "platform/window/HeldKeys.h"
#include "platform/window/WinMessage.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/TooltipFixture.h"
#include "tests/client/shell/FakeTasks.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsImeContext.h"
#include "ui/core/wsInput.h"

namespace {

using testserver::Record;

// Narrows each head value to one byte and appends the text by its std::string length, so zeros
// survive. No terminator is added; a caller whose record needs one appends '\0' itself.
std::string Bytes(std::initializer_list<int> head, const std::string& text) {
    std::string out;
    for (int b : head) out += char(b);
    return out + text;
}
// A record {u32 0, u32 0, u16 L, u16 extra, text, 0}.
Record Talk(uint16_t type, const std::string& text, uint16_t extra = 0) {
    // The length counts the closing zero: "hello" gives 6, written low byte first as 6, 0. The
    // extra field follows at offset 10, so 0x1234 goes out as 0x34, 0x12.
    const size_t n = text.size() + 1;
    return {type, Bytes({0, 0, 0, 0, 0, 0, 0, 0, int(n & 0xFF), int(n >> 8), extra & 0xFF, extra >> 8}, text) +
                      std::string(1, '\0')};
}

// Stands in for a detached panel by storing what the chat writes to it. Clear empties both line
// lists but leaves tabs alone, so a test can still see which tabs were selected. The limit of 50
// is what a replay has to respect.
struct FakeSink final : IChatSink {
    void AppendChat(const char* t) override { chat.push_back(t); }
    void AppendSysInfo(const char* t) override { sys.push_back(t); }
    void Clear() override {
        chat.clear();
        sys.clear();
        ++clears;
    }
    int GetMaxEntries() override { return limit; }
    void SelectFilterTab(int channel) override { tabs.push_back(channel); }
    std::vector<std::string> chat, sys;
    std::vector<int> tabs;
    int clears = 0;
    int limit = 50;
};

// Lets a test set the battle state by hand and keeps each yell as "id text" for comparison. The
// default battle id 0x1234 has two different bytes, so a swapped byte order in a record would
// show.
struct FakeBattle final : IChatBattle {
    int InFightStep() override { return fight; }
    int IsWatching() override { return watching; }
    int GetWatchedBattle() override { return battle; }
    int Yell(int64_t id, const char* text) override {
        yells.push_back(std::to_string(id) + " " + text);
        return 1;
    }
    int fight = 0, watching = 0, battle = 0x1234;
    std::vector<std::string> yells;
};

struct FakeHelp final : IChatHelp {
    void OnChatEvent() override { ++events; }
    int events = 0;
};

// Hands the chat windows' events to the chat, as the map UI manager does.
struct ToChat final : IDlgListener {
    // Passes the command on unchanged; with no chat attached it answers 0, meaning unhandled.
    int OnDlgCommand(wsDialogBase* d, int code, int id, wsControl* c) override {
        return chat ? chat->OnDlgCommand(d, code, id, c) : 0;
    }
    CUIChat* chat = nullptr;
};

bool g_bCtrl = false;
// The hook is a plain function without an object, so the key state it reports lives at namespace
// scope and SetUp resets it. It answers for both scan codes, left Ctrl 0x1D and right Ctrl 0x9D.
bool HeldCtrl(uint8_t scan) { return g_bCtrl && (scan == 0x1D || scan == 0x9D); }

// The id under which SetUp adds the player "Hero". Lines are sent while the own id is this one; a
// test switches it to an id with no player to act out the time before entering the world.
constexpr uint32_t kOwnId = 20001;

// Runs a CUIChat over real windows with fake battle, help and tasks. SetUp prepares files and
// player, and each test calls Make when its own files are ready. Members are destroyed in reverse
// order, so the objects the chat points to go before the chat itself; TearDown releases the chat
// while they still exist.
class ChatTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        std::string table = tooltiptest::KeysAsTexts();
        const std::string key = "FMT_TRADE_CHAT_D";
        // Each key is its own text in this table, so the entry reads KEY=KEY: two keys of 16
        // characters and the equals sign, 33 characters replaced. The added %d makes the amount
        // visible in the refusal. If the entry were absent, find would return npos and replace
        // would throw.
        table.replace(table.find(key + "=" + key), 2 * key.size() + 1, key + "=" + key + " %d");
        dir().write("ResLib/gamestring.txt", table);
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        // A static path, so it must be set before Init reads the file and cleared again in
        // TearDown. No file exists there unless a test writes one.
        CChatDlg::s_strFilterFile = dir().path() + "/channel.dat";
        ekGetRegistry()->RegisterObject(&tasks, "ITaskMgr");
        platform::SetHeldKeyHook(&HeldCtrl);
        g_bCtrl = false;
        forward.chat = &chat;
        // Level 20 and 5000 money pass the level and money checks, while family id -1 means no
        // family. Tests lower or raise these values to reach one refusal at a time.
        player.m_Info.m_wLevel = 20;
        player.m_Family.m_nId = -1;
        data.m_Bag.SetMoney(5000);
        players.SetOwnPlayerId(kOwnId);
        auto* actor = new ekPlayerObj();
        // The height 200 is what the bubble test counts from: a bubble's lower edge is expected 80
        // higher, at 120.
        actor->SetPosition(300, 200);
        players.AddPlayer("Hero", kOwnId, 0, actor);
    }
    void TearDown() override {
        // Release comes before the base TearDown, while the fixture the windows were made in is
        // still up. The filter path and the key hook outlive a test, so they are put back by hand.
        chat.Release();
        CChatDlg::s_strFilterFile.clear();
        platform::SetHeldKeyHook(nullptr);
        ModelFixture::TearDown();
    }
    // Kept out of SetUp so that a test can first write its filter file or images and choose the
    // screen size. The world is handed over after Init has succeeded. A failed ASSERT in here
    // leaves Make alone; the calling test carries on.
    void Make(int width = 800, int height = 600) {
        Connect();
        ASSERT_EQ(1, chat.Init(&client, &mgr(), &forward, width, height));
        ChatWorld world;
        world.player = &player;
        world.data = &data;
        world.players = &players;
        world.bubbles = &bubbles;
        world.battle = &battle;
        world.help = &help;
        chat.SetWorld(world);
    }
    CChatDlg* Dlg() { return chat.ChatDlg(); }
    ChatInputEdit* Edit() { return chat.InputBar().m_pEdit; }
    std::string Output() { return Dlg()->m_pOutput->GetText(); }
    std::string SysOutput() { return static_cast<SysInfoDlg*>(CUIChat::s_pSysInfo)->m_pOutput->GetText(); }
    // The line typed into the edit and sent as Enter in it would.
    void Say(const std::string& text) {
        // A refused line stays in the edit, so it has to be cleared or the next text would be
        // appended to it. SubmitInput is called directly, which needs neither focus nor an Enter
        // message.
        Edit()->Clear();
        Edit()->AppendString(text.c_str());
        chat.SubmitInput();
    }
    std::string Typed() { return Edit()->GetText(); }
    // Needs at least one line in the history, since back() on an empty container is undefined. The
    // reference is good until the history next changes.
    const ChatHistory::Line& LastLine() { return Dlg()->m_History.Lines().back(); }
    void SelectTab(int t) {
        Dlg()->m_pTab->SelectTab(t);
        // The replay is asked for here, so that Output() afterwards shows the history through the
        // new tab's flags.
        chat.RefreshOutput();
    }
    // Turns a window's edges into "left,top WIDTHxHEIGHT", so a mismatch prints readably: edges 0,
    // 385, 308, 533 become "0,385 308x148".
    static std::string Rect(const wsObject* w) {
        const ekRect& r = w->m_tWndRect;
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
               std::to_string(r.bottom - r.top);
    }

    CUIChat chat;
    ToChat forward;
    CGameDataSet data;
    GamePlayer players;
    ChatBubbleSet bubbles;
    FakeBattle battle;
    FakeHelp help;
    shelltest::FakeTaskMgr tasks;
};

TEST_F(ChatTest, TheSinkFormatsMasksKeepsAndShowsEachChannelsLines) {
    Make();
    EXPECT_EQ(&chat, g_pChatChannels);
    // The word filter is shared, so the word is taken out again as soon as the three messages are
    // in. The kept line still shows *** after that, which proves that masking is done when a line
    // is added and not when it is shown.
    GetWordFilter().AddWord("bad");
    chat.AddChannelMessage("a bad word", 0);
    chat.AddChannelMessage("a bad notice", 7);
    chat.AddChannelMessage("a bad refusal", 9);
    GetWordFilter().RemoveWords("bad");
    // The label number is the channel plus one: channel 0 gives NAME1, 7 gives NAME8 and 9 gives
    // NAME10. The colour stands in front of the label.
    const std::vector<std::string> kept = {"#ffffff#[STR_CHANNEL_NAME1]a *** word",
                                           "#fff000#[STR_CHANNEL_NAME8]a bad notice",
                                           "#FFFFFF#[STR_CHANNEL_NAME10]a bad refusal"};
    std::vector<std::string> got;
    for (const auto& l : Dlg()->m_History.Lines()) got.push_back(l.text);
    EXPECT_EQ(kept, got) << "7 and 9 are never masked; 9 prints white";
    EXPECT_NE(std::string::npos, Output().find("a *** word"));
    EXPECT_NE(std::string::npos, SysOutput().find("a bad notice"));
    EXPECT_NE(std::string::npos, SysOutput().find("a bad refusal"));
    EXPECT_EQ(std::string::npos, SysOutput().find("word")) << "talk stays out of the system window";
    // With no filter file the flags stay at -1, the value for unset.
    EXPECT_TRUE(report().has("channelname = STR_CHANNEL_NAME1,channelfileter = -1,-1,-1,-1,-1,-1,size = 10"));

    for (int channel : {8, 10, -1}) chat.AddChannelMessage("nothing", channel);
    chat.AddChannelMessage(nullptr, 0);
    CUIChat::ShowSystemNotice(nullptr);
    EXPECT_EQ(3u, Dlg()->m_History.Lines().size()) << "channels 8 and 10 and a null text change nothing";
    EXPECT_EQ(std::string::npos, Output().find("nothing"));

    // A notice ends up in two places: as a channel 7 line in the history and in the list that
    // Notices() returns.
    CUIChat::ShowSystemNotice("done");
    EXPECT_EQ(7, LastLine().channel);
    EXPECT_EQ(std::vector<std::string>{"done"}, Notices());
}

TEST_F(ChatTest, TabsReplayTheHistoryThroughTheirFiltersAndAFilterBoxChangesThem) {
    Make();
    // Channel 8 is left out because it takes no lines.
    for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 9}) chat.AddChannelMessage(("line" + std::to_string(c)).c_str(), c);
    // Tab 3 belongs to channel 2, one less than its own number, because tab 0 is the one that
    // shows all channels.
    SelectTab(3);  // family
    EXPECT_EQ(std::string::npos, Output().find("line0"));
    EXPECT_NE(std::string::npos, Output().find("line2"));
    EXPECT_EQ(std::string::npos, Output().find("line9")) << "a prompt shows only in the first tab";
    EXPECT_NE(std::string::npos, SysOutput().find("line9")) << "and in the system window";
    SelectTab(0);
    for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_NE(std::string::npos, Output().find("line" + std::to_string(c)));

    // The filter window of the family tab: its own box fixed, the others
    // as the flags say.
    SelectTab(3);
    // State and command are given by hand, in place of a click on the check box.
    Dlg()->m_pConfigCheck->SetState(1);
    chat.OnDlgCommand(Dlg(), 1, CChatDlg::kConfigCheckId, Dlg()->m_pConfigCheck);
    auto* config = static_cast<CChatChannelConfig*>(CUIChat::s_pChannelConfig);
    EXPECT_TRUE(config->IsVisible());
    // The tab's own channel can't be switched off, so its box is fixed and disabled. The other
    // flags are unset, which counts as hidden on this tab, so box 0 is empty.
    EXPECT_EQ(CChatChannelConfig::kBoxFixed, config->GetCheckBox(2)->GetState());
    EXPECT_FALSE(config->GetCheckBox(2)->m_bEnabled);
    EXPECT_EQ(CChatChannelConfig::kBoxEmpty, config->GetCheckBox(0)->GetState());
    EXPECT_EQ(nullptr, config->GetCheckBox(8)) << "channels 8 and 9 have no box";
    // Ticking the system box adds system lines to the tab.
    config->GetCheckBox(7)->SetState(1);
    chat.OnDlgCommand(config, 1, CChatChannelConfig::kFirstBoxId + 7, config->GetCheckBox(7));
    EXPECT_EQ(1, Dlg()->m_Tabs[3].flags[7]);
    EXPECT_NE(std::string::npos, Output().find("line7"));

    SelectTab(0);
    // The config window is filled anew for the tab now selected. The same unset flags that left
    // boxes empty on the family tab count as shown here.
    chat.OnDlgCommand(Dlg(), 1, CChatDlg::kConfigCheckId, Dlg()->m_pConfigCheck);
    for (int c = 0; c < CChatChannelConfig::kBoxes; ++c)
        EXPECT_EQ(CChatChannelConfig::kBoxTicked, config->GetCheckBox(c)->GetState()) << "unset on the first tab";
    // Unticking world hides world lines from the first tab.
    config->GetCheckBox(4)->SetState(0);
    chat.OnDlgCommand(config, 1, CChatChannelConfig::kFirstBoxId + 4, config->GetCheckBox(4));
    EXPECT_EQ(std::string::npos, Output().find("line4"));
    EXPECT_NE(std::string::npos, Output().find("line3"));
}

TEST_F(ChatTest, AReplayShowsTheNewestLinesTheOutputHoldsAndADetachedChatWritesOnlyToItsPanel) {
    Make();
    // A hundred lines on each of three channels: the history keeps all.
    for (int i = 0; i < 300; ++i) chat.AddChannelMessage(("<" + std::to_string(i) + ">").c_str(), i % 3);
    chat.RefreshOutput();
    EXPECT_EQ(std::string::npos, Output().find("<99>"));
    EXPECT_NE(std::string::npos, Output().find("<100>"));
    EXPECT_NE(std::string::npos, Output().find("<299>"));

    FakeSink sink;
    chat.SetSink(&sink);
    chat.RefreshOutput();
    // The first tab is passed to the sink as -1, in line with the rule that a tab's channel is its
    // number less one.
    EXPECT_EQ(std::vector<int>{-1}, sink.tabs);
    ASSERT_EQ(50u, sink.chat.size()) << "the panel's own limit";
    // 300 lines less the panel's 50 leaves <250> as the oldest one replayed.
    EXPECT_NE(std::string::npos, sink.chat.front().find("<250>"));
    // Taken before the new messages, so that the comparison below shows the main output untouched
    // while a sink is set.
    const std::string before = Output();
    chat.AddChannelMessage("panel", 0);
    EXPECT_NE(std::string::npos, sink.chat.back().find("panel"));
    chat.AddChannelMessage("notice", 7);
    EXPECT_NE(std::string::npos, sink.sys.back().find("notice"));
    EXPECT_EQ(before, Output()) << "nothing reaches the main window's outputs";
    EXPECT_EQ(std::string::npos, SysOutput().find("notice"));
    // The sink is a local of this test; the chat must let go of it before it dies, since TearDown
    // still uses the chat afterwards.
    chat.SetSink(nullptr);
}

TEST_F(ChatTest, DetachAndAttachAreAskedOfBothScenes) {
    Make();
    chat.PostDetachRequest(1);
    chat.PostDetachRequest(0);
    // Each request posts two codes, one for each scene: 154 and 503 for detach, then 155 and 504
    // for attach.
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{8, 154}, {9, 503}, {8, 155}, {9, 504}};
    EXPECT_EQ(want, tasks.logic.Codes());
    // Emptied so that the count below covers the button's own two posts.
    tasks.logic.posted.clear();
    chat.OnDlgCommand(Dlg(), 1, CChatDlg::kOutChatId, Dlg()->m_pOutChat);
    EXPECT_EQ(2u, tasks.logic.posted.size()) << "the detach button";
}

TEST_F(ChatTest, TheFilterFileIsReadAtInitAndWrittenOnlyWhenTheWorldIsLeft) {
    {
        // The inner block closes the stream, so the text is on disk before Make reads it. A key is
        // "channel", the tab digit and the channel digit: channel03 is tab 0, channel 3, and
        // channel80 is tab 8, channel 0.
        std::ofstream file(CChatDlg::s_strFilterFile);
        file << "[Channel]\nchannel03=5\nchannel04=abc\nchannel80=0\n";
    }
    Make();
    EXPECT_EQ(1, Dlg()->m_Tabs[0].flags[3]) << "any other number shows";
    EXPECT_EQ(0, Dlg()->m_Tabs[0].flags[4]) << "what is not a number hides";
    EXPECT_EQ(0, Dlg()->m_Tabs[8].flags[0]);
    EXPECT_EQ(-1, Dlg()->m_Tabs[0].flags[5]) << "a missing key is unset";

    // The flag is changed directly, without a command, and Relayout is called to show that laying
    // out the windows doesn't write the file.
    Dlg()->m_Tabs[2].flags[7] = 1;
    chat.Relayout(800, 600);
    // Opens the file anew on each call, so it returns what is on disk at that moment.
    auto read = [&] {
        std::ifstream file(CChatDlg::s_strFilterFile);
        std::stringstream s;
        s << file.rdbuf();
        return s.str();
    };
    EXPECT_EQ(std::string::npos, read().find("channel27")) << "not written before the world is left";
    // Writes the flags in their cleaned form: the 5 read for channel03 comes back as 1, and unset
    // flags are written as -1. The history is emptied in the same call.
    chat.SaveAndReset();
    const std::string saved = read();
    EXPECT_NE(std::string::npos, saved.find("channel27=1"));
    EXPECT_NE(std::string::npos, saved.find("channel03=1"));
    EXPECT_NE(std::string::npos, saved.find("channel85=-1"));
    EXPECT_TRUE(Dlg()->m_History.Lines().empty());
}

TEST_F(ChatTest, TheWindowsSitAboveTheBottomEdgeAndMoveWithTheScreenAndTheSteps) {
    ImageAt("UIGame/UIChat/SysDlg.mgff", "sys", 308, 66, uitest::kGrey);
    ImageAt("UIGame/UIChat/chat-opendlg(bg).mgff", "bar", 309, 30, uitest::kBlue);
    // The windows stack without gaps: system window 319 to 385, chat 385 to 533, input bar 533 to
    // 563. With a screen height of 560 the bar's end stays inside the 568 lines drawn.
    Make(800, 560);  // the fixture draws 568 lines
    EXPECT_EQ("0,385 308x148", Rect(CUIChat::s_pChatOutput));
    EXPECT_EQ("0,319 308x66", Rect(CUIChat::s_pSysInfo));
    EXPECT_EQ("0,533 309x30", Rect(CUIChat::s_pChatInput));
    chat.SetVisible(1);
    Render(200);
    Render();
    EXPECT_EQ(uitest::kGrey, Pixel(2, 321)) << "the system window";
    EXPECT_EQ(uitest::kBlue, Pixel(2, 550)) << "the input bar";
    DumpFrame();
    // The face picker, opened by the emotion button, numbers its page.
    chat.InputBar().m_pEmotion->SetChecked(1);
    chat.OnDlgCommand(CUIChat::s_pChatInput, 1, ChatInputBar::kEmotionId, chat.InputBar().m_pEmotion);
    ASSERT_TRUE(CUIChat::s_pFaceSelect->IsVisible());
    Render(200);
    Render();
    const ekRect& faces = CUIChat::s_pFaceSelect->m_tWndRect;
    // Bounds is limited to a small area of the picker where the page number is expected. The width
    // check that follows proves yellow was found there at all.
    const ekRect number = Bounds({faces.left + 270, faces.top + 130, faces.left + 310, faces.top + 154}, uitest::kYellow);
    EXPECT_GE(number.left, faces.left + 281) << "the page number";
    EXPECT_GT(number.right, number.left);
    DumpFrame();
    mgr().ShowWindow(CUIChat::s_pFaceSelect, 0);

    // The last three numbers are distances of the window tops from the bottom edge. Each case
    // lifts all three windows by 48 more, while the chat window stays 175 above the edge.
    struct Case {
        int width, fight;
        int select, config, faces;
    } cases[] = {{800, 0, 120, 170, 195}, {640, 0, 168, 218, 243}, {640, 1, 216, 266, 291}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10 + c.fight);
        // Has to be set before Relayout, which works out the places from the screen width and the
        // battle state.
        battle.fight = c.fight;
        chat.Relayout(c.width, 480);
        EXPECT_EQ(480 - c.select, CUIChat::s_pChannelSelect->m_tWndRect.top);
        EXPECT_EQ(480 - c.config, CUIChat::s_pChannelConfig->m_tWndRect.top);
        EXPECT_EQ(480 - c.faces, CUIChat::s_pFaceSelect->m_tWndRect.top);
        EXPECT_EQ(480 - 175, CUIChat::s_pChatOutput->m_tWndRect.top);
    }
    EXPECT_EQ("0,387 150x93", Rect(CUIChat::s_pChatInput)) << "the narrow battle bar";
    battle.fight = 0;
    chat.Relayout(800, 600);

    // From step 0, with its top at 600 - 175 = 425 and height 148, three steps raise the top to
    // 216 and stretch the height to 357. The bottom stays at 573, and the 66-high system window
    // rides on top at 150.
    for (int i = 0; i < 3; ++i) chat.OnDlgCommand(Dlg(), 1, CChatDlg::kZoomInId, Dlg()->m_pZoomIn);
    EXPECT_EQ(3, Dlg()->m_nStep);
    EXPECT_EQ("0,216 308x357", Rect(Dlg()));
    EXPECT_EQ("0,150 308x66", Rect(CUIChat::s_pSysInfo));
    EXPECT_EQ(216 + 5 + 317, Dlg()->m_pOutput->m_tWndRect.bottom);
    EXPECT_FALSE(Dlg()->m_pZoomIn->m_bEnabled);
    EXPECT_TRUE(Dlg()->m_pZoomOut->m_bEnabled);
    // The command is sent although the button is disabled, so the limit of three steps must hold
    // in the handler too.
    chat.OnDlgCommand(Dlg(), 1, CChatDlg::kZoomInId, Dlg()->m_pZoomIn);
    EXPECT_EQ(3, Dlg()->m_nStep) << "a fourth does nothing";
    Render();
    DumpFrame();
}

TEST_F(ChatTest, ChatTextTakesClicksOnlyWithCtrlHeld) {
    Make();
    const ekRect& out = Dlg()->m_pOutput->m_tWndRect;
    const ekRect& sys = static_cast<SysInfoDlg*>(CUIChat::s_pSysInfo)->m_pOutput->m_tWndRect;
    const ekRect& bar = static_cast<SysInfoDlg*>(CUIChat::s_pSysInfo)->m_pScroll->m_tWndRect;
    // HitTest 0 means the window doesn't claim the point. The answer follows the Ctrl key at the
    // moment of asking, so the same points give 1 below.
    EXPECT_EQ(0, Dlg()->HitTest(out.left + 5, out.top + 5));
    EXPECT_EQ(0, CUIChat::s_pSysInfo->HitTest(sys.left + 5, sys.top + 5));
    EXPECT_EQ(1, CUIChat::s_pSysInfo->HitTest(bar.left + 2, bar.top + 2)) << "its scroll bar always";
    g_bCtrl = true;
    EXPECT_EQ(1, Dlg()->HitTest(out.left + 5, out.top + 5));
    EXPECT_EQ(1, CUIChat::s_pSysInfo->HitTest(sys.left + 5, sys.top + 5));
}

TEST_F(ChatTest, EachChannelsLineGoesOutInItsOwnRecord) {
    Make();
    // A team member and a family id are needed first, or the "#" and "@" lines would be refused
    // instead of sent.
    data.m_Team.m_Members.resize(1);
    player.m_Family.m_nId = 7;
    // The expected records differ in layout by channel. "! word" is a u16 length of 5, closing
    // zero included, then the text; "@ kin" has a u32 zero before its length of 4. In a typed link
    // only the opening tag is altered, to [URl].
    struct Case {
        const char* typed;
        Record sent;
    } cases[] = {
        {"hello", Talk(36, "hello")},
        {"! word", {39, Bytes({5, 0}, "word") + '\0'}},
        {"# hi", Talk(37, "hi")},
        {"@ kin", {312, Bytes({0, 0, 0, 0, 4, 0}, "kin") + '\0'}},
        {"% loud", {38, Bytes({5, 0}, "loud") + '\0'}},
        {"^ go", Talk(41, "go")},
        {"$ buy", {40, Bytes({4, 0}, "buy") + '\0'}},
        {"[URL]x[/URL]", Talk(36, "[URl]x[/URL]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Say(c.typed);
        // Requests() hands over what has arrived since its last call, so each case sees just its
        // own record.
        EXPECT_EQ(std::vector<Record>{c.sent}, Requests());
        EXPECT_EQ("", Typed());
        EXPECT_EQ(0, chat.InputBar().m_nChannel) << "a prefix lasts one line";
    }
    // While a battle is watched, the same "^" prefix goes out as type 42 instead of 41 and carries
    // the battle id in the extra field.
    battle.watching = 1;
    Say("^ look");
    EXPECT_EQ(std::vector<Record>{Talk(42, "look", 0x1234)}, Requests()) << "the watched battle at +10";

    // Long text is cut to fit the closing zero: 2000 characters become 1023, length 1024, bytes 0,
    // 4. On channel 4 the 300 become 255, length 256, bytes 0, 1.
    chat.SendChatPacket(std::string(2000, 'a').c_str(), 0);
    chat.SendChatPacket(std::string(300, 'b').c_str(), 4);
    const std::vector<Record> capped = Requests();
    ASSERT_EQ(2u, capped.size());
    EXPECT_EQ(Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0}, std::string(1023, 'a')) + '\0', capped[0].bytes);
    EXPECT_EQ(Bytes({0, 1}, std::string(255, 'b')) + '\0', capped[1].bytes);
    // System lines can't be sent. Nothing is checked here; the empty Requests() at the end covers
    // this call, the console command and the early line together.
    chat.SendChatPacket("x", 7);

    Say("/nosuchcommand");
    EXPECT_EQ("", Typed()) << "a console command";
    players.SetOwnPlayerId(9999);
    Say("early");
    EXPECT_EQ("early", Typed()) << "not in the world yet";
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ChatTest, ATeamLineIsEchoedInTheTeamChannelAndOverTheOwnPlayer) {
    Make();
    data.m_Team.m_Members.resize(1);
    // The typed tag is broken in the record, the echo and the bubble alike, while the [URL] pair
    // the chat puts around the sender's name stays whole.
    Say("# see [URL]me");
    EXPECT_EQ(std::vector<Record>{Talk(37, "see [URl]me")}, Requests());
    EXPECT_EQ(1, LastLine().channel);
    EXPECT_EQ("#00ff0c#[STR_CHANNEL_NAME2][URL]Hero[/URL]:see [URl]me", LastLine().text);
    ASSERT_EQ(1u, bubbles.GetBubbles().size());
    EXPECT_EQ("Hero:see [URl]me", bubbles.GetBubbles()[0].text);
    EXPECT_EQ(120, bubbles.GetBubbles()[0].y + bubbles.GetBubbles()[0].height) << "80 above the own player";

    *players.FindStateFlags(kOwnId) |= CUIChat::kInBattleFlag;
    Say("# in battle");
    EXPECT_EQ(std::vector<std::string>{"20001 Hero:in battle"}, battle.yells);
    EXPECT_EQ(1u, bubbles.GetBubbles().size());
    // Takes the record of the battle line away, so that the later check for no requests speaks of
    // the refused line alone.
    Requests();

    data.m_Team.m_Members.clear();
    Say("# alone");
    EXPECT_EQ("#FFFFFF#[STR_CHANNEL_NAME10]STR_TEAM_REQ", LastLine().text);
    EXPECT_EQ("# alone", Typed());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ChatTest, QuotasRefuseLinesUntilTheirTimeAndRefusalsKeepTheText) {
    Make();
    data.m_Team.m_Members.resize(1);
    // How many lines pass in a row, the prompt the next one gets, and the milliseconds until
    // sending works again.
    struct Case {
        const char* prefix;
        int lines;
        const char* refusal;
        unsigned period;
    } cases[] = {
        {"~ ", 3, "STR_CHAT_REF", 6000},
        {"% ", 5, "STR_CHAT_SHOUT_TIME", 30000},
        {"! ", 1, "STR_CHAT_WORLD_TIME", 30000},
        {"$ ", 1, "STR_CHAT_TRADE_TIME", 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // A fresh quota keeps one case's lines from counting in the next, and setting lastCheck to
        // now starts the period at a known moment.
        chat.Quota() = ChatSendQuota{};
        chat.Quota().lastCheck = Now();
        for (int i = 0; i < c.lines; ++i) Say(std::string(c.prefix) + "ok");
        EXPECT_EQ(size_t(c.lines), Requests().size());
        Say(std::string(c.prefix) + "again");
        EXPECT_EQ(std::string(c.prefix) + "again", Typed());
        EXPECT_EQ("#FFFFFF#[STR_CHANNEL_NAME10]" + std::string(c.refusal), LastLine().text);
        // The wait must exceed the period: after exactly 6000 ms a "~" line is still refused, and
        // at 6001 it goes out.
        Advance(c.period);
        Say(std::string(c.prefix) + "still");
        EXPECT_TRUE(Requests().empty()) << "the period itself is not past";
        Advance(1);
        Say(std::string(c.prefix) + "now");
        EXPECT_EQ(1u, Requests().size());
    }
    for (int i = 0; i < 10; ++i) Say("# team");
    EXPECT_EQ(10u, Requests().size()) << "team lines have no quota";

    // One condition fails in each row. Level 10 passes the trade level check that 9 fails, so 1499
    // money is what stops the second row. Trade refusals print as channel 7 notices, the world one
    // as a channel 9 prompt. The last trade case has just used its one line, yet the level is
    // named and not the time, so the level check comes first.
    struct Refusal {
        int level, money;
        const char* typed;
        std::string line;
    } refusals[] = {
        {9, 5000, "$ sell", "#fff000#[STR_CHANNEL_NAME8]STR_TRADE_LEVEL_REQ"},
        {10, 1499, "$ sell", "#fff000#[STR_CHANNEL_NAME8]FMT_TRADE_CHAT_D 50"},
        {4, 5000, "! hey", "#FFFFFF#[STR_CHANNEL_NAME10]STR_WORLD_REQ"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.line);
        player.m_Info.m_wLevel = uint16_t(r.level);
        data.m_Bag.SetMoney(r.money);
        Say(r.typed);
        EXPECT_EQ(r.line, LastLine().text);
        EXPECT_EQ(r.typed, Typed());
    }
    Advance(6001);
    player.m_Info.m_wLevel = 20;
    // Read just before the attempt, to show that the unit is taken before family membership is
    // checked.
    const int family = chat.Quota().quota[ChatSendQuota::kFamily];
    Say("@ kin");
    EXPECT_EQ("#FFFFFF#[STR_CHANNEL_NAME10]STR_FAMILY_REQ", LastLine().text);
    EXPECT_EQ(family - 1, chat.Quota().quota[ChatSendQuota::kFamily]) << "the refusal spent a unit";
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ChatTest, SentLinesComeBackWithTheArrowsWhileTheEditHasTheFocus) {
    Make();
    chat.SetVisible(1);
    // Eleven lines against a memory of ten: the oldest, "^ line0", drops out. The prefix is
    // remembered together with the text.
    for (int i = 0; i < 11; ++i) Say("^ line" + std::to_string(i));
    EXPECT_EQ(10u, chat.SentLines().size());
    EXPECT_EQ("^ line1", chat.SentLines().front());
    Requests();

    EXPECT_EQ(0, chat.HandleChatHistoryKey(CUIChat::kUpKey)) << "not while the edit lacks the focus";
    // The same Enter key does two jobs: without the focus it only moves it into the edit, and with
    // the focus it submits the line.
    Message(platform::kWmChar, 13, 1);
    EXPECT_EQ(Edit(), g_pFocusCtrl) << "Enter focuses the edit";
    EXPECT_TRUE(Requests().empty()) << "without sending";
    EXPECT_EQ(1, help.events) << "the newbie help hears of it";

    // The first Up gives the newest line and the next one goes back a step. Of the two Downs that
    // follow, the first returns to line10 and the second finds nothing newer and leaves it there,
    // still answering 1 for handled.
    EXPECT_EQ(1, chat.HandleChatHistoryKey(CUIChat::kUpKey));
    EXPECT_EQ("^ line10", Typed());
    EXPECT_EQ(1, chat.HandleChatHistoryKey(CUIChat::kUpKey));
    EXPECT_EQ("^ line9", Typed());
    chat.HandleChatHistoryKey(CUIChat::kDownKey);
    EXPECT_EQ(1, chat.HandleChatHistoryKey(CUIChat::kDownKey));
    EXPECT_EQ("^ line10", Typed()) << "Down stays at the newest";
    EXPECT_EQ(0, chat.HandleChatHistoryKey(0xFF5100C8)) << "only the held-key codes";

    // The recalled text still has its "^", so it leaves as type 41 like a freshly typed line.
    Message(platform::kWmChar, 13, 1);
    EXPECT_EQ(std::vector<Record>{Talk(41, "line10")}, Requests()) << "Enter in the edit sends";
    chat.DropInputFocus();
    EXPECT_EQ(nullptr, g_pFocusCtrl);
}

}  // namespace
