// The client's console commands: their table, the request records they
// send field by field, their argument-count and not-ready texts, and what
// they switch in the main scene, the messenger and the window manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/shell/core/ConsoleSwitches.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "engine/core/ekProfiler.h"
#include "platform/File.h"
#include "platform/TextCodec.h"
#include "tests/client/shell/ConsoleFixture.h"
#include "tests/client/shell/FakeTasks.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Stands for the fields of a record that are expected to be zero, so a row below can be read as
// offsets: eight of these before a value put it at byte 8.
Bytes Zeros(size_t n) { return Bytes(n, 0); }
// Takes the left side by value and appends to that copy, so sums can be chained from left to right
// without changing the parts.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0, as the "kj 258" row
// below expects.
Bytes Le32(uint32_t v) { return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
// "邀请者" in GBK, in its 16-byte field.
Bytes Inviter() { return Bytes{0xD1, 0xFB, 0xC7, 0xEB, 0xD5, 0xDF} + Zeros(10); }

class Commands : public consoletest::ConsoleFixture {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        RegisterClientCommands(console);
    }
    void TearDown() override {
        // The messenger is reached through a global accessor rather than owned by the fixture, so
        // texts and switches recorded here would otherwise still be there for the next test.
        GetRecordingMessenger().Clear();
        ConsoleFixture::TearDown();
    }
};

}  // namespace

// Uses a console of its own to see the default set-up from scratch. The 38 are the user commands,
// from "test" to "go"; with the seven system commands in front the list has 45 names.
TEST_F(Commands, TheDefaultSetUpRegistersThe38InTheirOrder) {
    GameConsole fresh;
    ASSERT_EQ(1, fresh.RegisterDefaultCommands());
    EXPECT_TRUE(fresh.IsCreated());
    EXPECT_FALSE(fresh.IsEnabled());
    EXPECT_EQ(800, fresh.GetWidth());
    EXPECT_EQ(200, fresh.GetHeight());
    EXPECT_EQ(0, fresh.GetX());
    EXPECT_EQ(0, fresh.GetY());
    // Compared as a whole, so a new, renamed or moved command has to be entered here at its exact
    // place and in its exact spelling, upper and lower case included.
    const std::vector<std::string> expected{
        "cmdlist", "help", "h", "exit", "quit", "q", "bind",
        "test", "eq", "rq", "say", "profile", "rj", "aj", "dj", "lj", "kj", "levelup", "mapinfo", "ek", "mapbar",
        "regionbox", "change", "DropBomb", "ChangeToBaby", "ReturnFromBaby", "loglevel", "musicvol", "RequestPK",
        "setDay", "setNigth", "SysBulletin", "ClearBulletin", "shownpc", "Radio", "AutoSaveMsg", "viewplayer",
        "showplayers", "changepet", "spy", "uidump", "curdir", "findpath", "watchfight", "go"};
    std::vector<std::string> names;
    for (const ConsoleCommand& c : fresh.GetCommands()) {
        names.push_back(c.name);
        // The name is already in the list when it is counted: sizes 1 to 7 are "cmdlist" to
        // "bind", and "test", the eighth, is the first user command.
        EXPECT_EQ(names.size() <= 7 ? GameConsole::kSystem : GameConsole::kUser, c.category) << c.name;
    }
    EXPECT_EQ(expected, names);
    // Found although it is registered as "say": the lookup ignores case.
    EXPECT_EQ("区域聊天,不许刷屏幕", fresh.FindCommand("SAY")->help);
    fresh.Close();
    EXPECT_FALSE(fresh.IsCreated());
    EXPECT_EQ(7u, fresh.GetCommands().size()) << "only the system commands stay";
}

TEST_F(Commands, RequestsAreBuiltFieldByField) {
    WithGame();
    // The bytes are the whole record expected, so the comparison also catches a wrong length or a
    // byte too many at the end.
    struct Row {
        const char* line;
        uint16_t type;
        Bytes bytes;
    };
    // The text of "say" follows a 4-byte length that counts the space after each argument and the
    // closing zero: "hi" gives 2 + 1 + 1 = 4, and "a b" with c gives 4 + 2 + 1 = 7. Numbers are
    // signed and held at the limit: -1 goes out as 0xFFFFFFFF, 99999999999 as 0x7FFFFFFF. The
    // place of the number differs by command: "rj" has it at byte 0, "aj" at byte 4, "kj" at byte
    // 8. The third number of "DropBomb" takes a single byte.
    const Row rows[] = {
        {"say hi", 36, Zeros(8) + Bytes{4, 0, 0, 0, 'h', 'i', ' ', 0}},
        {"say \"a b\" c", 36, Zeros(8) + Bytes{7, 0, 0, 0, 'a', ' ', 'b', ' ', 'c', ' ', 0}},
        {"rj 5", 48, Le32(5) + Zeros(12) + Inviter() + Zeros(1)},
        {"aj 7", 49, Zeros(4) + Le32(7) + Zeros(24) + Inviter() + Zeros(1)},
        {"dj 9", 50, Le32(9) + Zeros(4)},
        {"lj", 51, Zeros(8)},
        {"kj 258", 52, Zeros(8) + Le32(258)},
        {"DropBomb 1 2 3", 75, Zeros(4) + Le32(1) + Le32(2) + Bytes{3}},
        {"ChangeToBaby", 128, Zeros(4)},
        {"ReturnFromBaby", 129, Zeros(4)},
        {"RequestPK 6", 144, Zeros(4) + Le32(6) + Bytes{1, 0, 0, 0}},
        {"changepet 77", 4098, Zeros(4) + Bytes{0, 11, 0, 0} + Le32(77)},
        {"watchfight -1", 385, Zeros(4) + Le32(0xFFFFFFFF)},
        {"rj 99999999999", 48, Le32(0x7FFFFFFF) + Zeros(12) + Inviter() + Zeros(1)},
    };
    for (const Row& r : rows) {
        // Emptied for each row, so that sent[0] is this row's record; the count is asserted before
        // it is indexed.
        sent.clear();
        EXPECT_EQ(1, console.ExecuteCommand(r.line));
        ASSERT_EQ(1u, sent.size()) << r.line;
        EXPECT_EQ(r.type, sent[0].type) << r.line;
        EXPECT_EQ(r.bytes, sent[0].bytes) << r.line;
    }
    // The echo shows the same joined text as the record: the quotes are gone and each argument is
    // followed by a space.
    EXPECT_EQ((std::vector<std::string>{"You say:", "a b c "}), Run("say \"a b\" c"));

    // Nothing goes out for an empty text or another count.
    sent.clear();
    EXPECT_EQ((std::vector<std::string>{"You say:"}), Run("say"));
    // "DropBomb" is tried with one argument too few and one too many, since it takes exactly
    // three.
    for (const char* line : {"DropBomb 1 2", "DropBomb 1 2 3 4", "changepet", "watchfight 1 2", "RequestPK"})
        console.ExecuteCommand(line);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Commands, CountsAndReadinessHaveTheirTexts) {
    WithGame();
    struct Row {
        const char* line;
        const char* text;
    };
    // The printed lines are compared as a whole, so each wrong count must give its one text and
    // nothing else.
    for (const Row& r : {Row{"rj", "\t错误"}, Row{"aj 1 2", "\t错误"}, Row{"dj", "\t错误"}, Row{"kj", "\t错误"},
                         Row{"loglevel", "参数错误!"}, Row{"RequestPK 1 2", "参数错误!"}, Row{"SysBulletin", "参数错误!"},
                         Row{"AutoSaveMsg", "格式错误"}, Row{"musicvol", "要求一个音量参数(-10000,0)!"},
                         Row{"uidump x", "    Use:uidump [all]"}})
        EXPECT_EQ(std::vector<std::string>{r.text}, Run(r.line)) << r.line;
    // These refuse a wrong count without printing a word; "go", for one, needs two coordinates.
    for (const char* quiet : {"shownpc", "viewplayer", "Radio", "watchfight", "changepet", "go 1"})
        EXPECT_TRUE(Run(quiet).empty()) << quiet;
    EXPECT_TRUE(sent.empty());

    // Without the game.
    g_pGameRes = nullptr;
    // The counts are right here, so the text can only come from the missing game. The commands of
    // this group and of the next have different texts for it.
    for (const char* line : {"say hi", "rj 5", "aj 5", "dj 5", "kj 5", "lj", "eq", "rq", "profile show"})
        EXPECT_EQ(std::vector<std::string>{"Error: Game Not Init!"}, Run(line)) << line;
    for (const char* line : {"mapinfo", "mapbar", "regionbox", "change", "DropBomb 1 2 3", "ChangeToBaby",
                             "ReturnFromBaby", "musicvol -5", "setDay", "setNigth"})
        EXPECT_EQ(std::vector<std::string>{"Engine Not Init!"}, Run(line)) << line;
    // These two stay silent without the game, although "RequestPK" does have a text for a wrong
    // count.
    EXPECT_TRUE(Run("levelup").empty());
    EXPECT_TRUE(Run("RequestPK 5").empty());
    // The game without the main scene's world.
    WithGame(false);
    // The game alone is not enough for the map commands: without a world they answer as if there
    // were no engine.
    EXPECT_EQ(std::vector<std::string>{"Engine Not Init!"}, Run("mapbar"));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(world.calls.empty());
    WithGame();
    // With the world present "musicvol" gets past the engine check that stopped it above and fails
    // at the next one, the audio object.
    EXPECT_EQ((std::vector<std::string>{"error!"}), Run("musicvol -5")) << "no audio object";
}

TEST_F(Commands, TheWorldsSwitchesAndActions) {
    WithGame();
    // The switch may stand either way when the test starts, so it is compared with this value, and
    // the second "mapinfo" puts it back.
    const bool overlay = IsInfoOverlayOn();
    EXPECT_EQ((std::vector<std::string>{"MapId = 0x1f(31)", "Map Size = (6400,4800)", "Map Pos = (320,240)",
                                        "Map Region No = (2,1) by Region Size = (800,600)", "Map info toggled!"}),
              Run("mapinfo"));
    EXPECT_NE(overlay, IsInfoOverlayOn()) << "the information overlay every scene reads";
    Run("mapinfo");
    EXPECT_EQ(overlay, IsInfoOverlayOn());
    EXPECT_TRUE(IsDialogDrawingOn());
    // Toggles silently, unlike "mapinfo"; the second "ek" leaves dialogs drawn again.
    EXPECT_TRUE(Run("ek").empty());
    EXPECT_FALSE(IsDialogDrawingOn());
    Run("ek");
    EXPECT_TRUE(IsDialogDrawingOn());

    EXPECT_EQ(std::vector<std::string>{"Map bar info toggled!"}, Run("mapbar"));
    EXPECT_EQ(std::vector<std::string>{"Map Region Box Redraw toggled!"}, Run("regionbox"));
    // The order matters: the calls these lines cause are compared in sequence below, after the two
    // from "mapbar" and "regionbox".
    for (const char* line : {"change", "change 12", "setDay", "setNigth", "SysBulletin \"系统 公告\"", "ClearBulletin",
                             "findpath", "go 3 4", "viewplayer 12345", "viewplayer hero", "viewplayer 42",
                             "viewplayer nobody", "levelup"})
        console.ExecuteCommand(line);
    // "change" without a number restores the own look. "viewplayer 12345" takes the number as the
    // target at once, while "hero" is looked up first and found as 20000. The small number 42 is
    // looked up like a name; neither it nor "nobody" is found, so no target and no view follow.
    EXPECT_EQ((std::vector<std::string>{"barrier", "regions", "own look", "look 12", "phase 0", "phase 4",
                                        "bulletin 系统 公告", "clear bulletin", "path search", "walk 3,4",
                                        "target 12345", "view", "find hero", "target 20000", "view", "find 42",
                                        "find nobody", "level up"}),
              world.calls);
    // Makes the world refuse the effect; the failure then goes to the error report.
    world.levelUpWorks = false;
    Run("levelup");
    EXPECT_TRUE(report().has("播放升级法术效果失败"));

    struct Flag {
        const char* line;
        const char* name;
    };
    // Values are matched whole and not bit by bit: 6 names only SN_SHOWTITLE, although 4 alone
    // names SN_SHOWFAMILY. The number is read as decimal, so "0x08" does not count as 8 and names
    // nothing.
    for (const Flag& f : {Flag{"shownpc 255", "SN_SHOWALL"}, Flag{"shownpc 1", "SN_SHOWNAME"},
                          Flag{"shownpc 6", "SN_SHOWTITLE"}, Flag{"shownpc 4", "SN_SHOWFAMILY"},
                          Flag{"shownpc 0x08", nullptr}, Flag{"shownpc 8", "SN_SHOWCATCHWORD"},
                          Flag{"shownpc 48", "SN_SHOWTALK"}, Flag{"shownpc 32", "SN_SHOWMODEL"},
                          Flag{"shownpc 64", "SN_SHOWSHADOW"}, Flag{"shownpc 128", nullptr}}) {
        std::vector<std::string> expected{"Show this flag:"};
        if (f.name)
            expected.push_back(f.name);
        EXPECT_EQ(expected, Run(f.line)) << f.line;
    }
    // The last row has no name to print, yet its value still reaches the world.
    EXPECT_EQ("labels 128", world.calls.back());

    // The first call switches the positions on and the second off again, so the test ends as it
    // began.
    EXPECT_EQ(std::vector<std::string>{"    已打开小地图中显示玩家位置"}, Run("showplayers"));
    EXPECT_EQ(std::vector<std::string>{"    已关闭小地图中显示玩家位置"}, Run("showplayers"));
}

TEST_F(Commands, ProfilerDisplayMessengerLogLevelAndQuit) {
    WithGame();
    // Each section is stopped before the next starts, which makes them siblings under the root and
    // not one inside the other.
    ekProfileManager::StartProfile("first");
    ekProfileManager::StopProfile();
    ekProfileManager::StartProfile("second");
    ekProfileManager::StopProfile();
    // The display keeps its place in static state, so it is set to the root before the commands
    // move it.
    ekProfileDisplay::Home();
    const bool shown = ekProfileDisplay::IsShown();
    Run("profile show");
    EXPECT_NE(shown, ekProfileDisplay::IsShown());
    Run("profile show");
    // The newest section is listed first.
    Run("profile last");
    // With the newest first, the last child is the older section, and index 0 below is "second".
    EXPECT_STREQ("first", ekProfileDisplay::GetParent()->GetName());
    Run("profile parent");
    EXPECT_EQ(ekProfileManager::GetRoot(), ekProfileDisplay::GetParent());
    Run("profile enter 0");
    EXPECT_STREQ("second", ekProfileDisplay::GetParent()->GetName());
    Run("profile parent");
    Run("profile enter 9");
    EXPECT_EQ(ekProfileManager::GetRoot(), ekProfileDisplay::GetParent()) << "no tenth child";
    // An unknown word prints the help, ten lines of which the first and last are compared.
    const std::vector<std::string> usage = Run("profile what");
    ASSERT_EQ(10u, usage.size());
    EXPECT_EQ("    Profile 显示命令", usage.front());
    EXPECT_EQ("    例如:profile\tshow (回车) 打开或关闭信息显示", usage.back());

    RecordingMessenger& messenger = GetRecordingMessenger();
    Run("Radio \"hello all\"");
    EXPECT_EQ(std::vector<std::string>{"hello all"}, messenger.boardMessages);
    struct Save {
        const char* line;
        int on;
    };
    // Only "1" and "true" in either case switch it on; another word, such as "yes", switches it
    // off. The expected values alternate, so no row can pass on what the row before left behind.
    for (const Save& s : {Save{"AutoSaveMsg TRUE", 1}, Save{"AutoSaveMsg 0", 0}, Save{"AutoSaveMsg true", 1},
                          Save{"AutoSaveMsg yes", 0}, Save{"AutoSaveMsg 1", 1}}) {
        Run(s.line);
        EXPECT_EQ(s.on, messenger.autoSave) << s.line;
    }

    EXPECT_EQ(std::vector<std::string>{"Error log level changed!"}, Run("loglevel 1"));
    EXPECT_EQ(std::vector<std::string>{"This command is uncompleted."}, Run("bind"));

    shelltest::FakeTaskMgr tasks;
    g_pTaskMgr = &tasks;
    Run("quit");
    Run("EXIT");
    // The task manager is a local object, so the global pointer must be cleared before the test
    // returns.
    g_pTaskMgr = nullptr;
    // One entry for each command: "EXIT" in capitals posts the same event as "quit".
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{3, 1}, {3, 1}}), tasks.logic.Codes());
}

TEST_F(Commands, TestOpensTheFolderAndCurdirPrintsIt) {
    EXPECT_EQ(std::vector<std::string>{"only a test:)"}, Run("test"));
    EXPECT_EQ(std::vector<std::string>{platform::currentDirectory()}, launcher.folders)
        << "through the launcher, never a shell";
    // The console prints in GBK, so the UTF-8 path is converted before comparing; a folder with
    // Chinese characters would differ otherwise.
    EXPECT_EQ(std::vector<std::string>{platform::Utf8ToGbk(platform::currentDirectory())}, Run("curdir"));
}

TEST_F(Commands, SpyDescribesTheWindowUnderTheMouse) {
    wsDialogBase* bag = OpenDialog(100, 100, 200, 100, "Bag");
    ASSERT_NE(nullptr, bag);
    // A child of the bag that the mouse point misses, so the bag is the window described and
    // "Pocket" shows up only in its list of children.
    OpenDialog(10, 10, 20, 20, "Pocket", 0, bag);
    bag->m_dwUserData = 0xAB;
    Move(150, 150);
    const std::vector<std::string> lines = Run("spy");
    // Asserted first, because the lines are then picked by index.
    ASSERT_GE(lines.size(), 17u);
    EXPECT_EQ("    Name:Bag", lines[0]);
    EXPECT_EQ("    MouseOverCtrl:null", lines[5]);
    EXPECT_EQ("    UserData:0xab", lines[9]);
    // The right and bottom edges are position plus size: 100 + 200 = 300 and 100 + 100 = 200. The
    // line break is part of the printed text.
    EXPECT_EQ("    m_tWndRect left=100 top=100 right=300 bottom=200\n", lines[13]);
    EXPECT_EQ("    ChildWndCount:1", lines[14]);
    EXPECT_EQ("        Pocket", lines.back());
    // A point outside the bag, where only the hint to move the mouse over a window is printed.
    Move(700, 500);
    EXPECT_EQ(std::vector<std::string>{"    未找到！ 请移动鼠标到检测窗口上！"}, Run("spy"));
}

TEST_F(Commands, UidumpReportsTheImageCacheIntoFilesInsideTheClientFolder) {
    const int image = mgr().LoadImage(Image("red", 4, 4, uitest::kRed).c_str(), nullptr);
    ASSERT_GE(image, 0);
    const std::vector<std::string> counts = Run("uidump");
    ASSERT_EQ(3u, counts.size());
    EXPECT_EQ("    Capacity:2048", counts[0]);
    EXPECT_EQ("    Total:1", counts[2]);

    const std::vector<std::string> rows = Run("uidump all");
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("    Save handle info to uiDump.csv", rows[0]);
    // The columns are those of the csv heading below: handle 0, one reference, one frame, no copy,
    // four zero colour values and the path.
    EXPECT_EQ("0,1,1,No,0,0,0,0,UIGame\\test\\red.mgff", rows[1]) << "an image opened by its path alone";
    const std::string csv = dir().read("uiDump.csv");
    EXPECT_EQ(0u, csv.find("Created at:"));
    // "Created at:" has 11 characters and the time text 24, so the heading must start at byte 35,
    // with the line break that ends the time.
    EXPECT_EQ(11u + 24u, csv.find("\n\r\n\r\nhandle,ref,frame count,copy,h,l,s,adj,file\r\n")) << csv;
    // The printed row and its two-byte line end must be the very last thing in the file.
    EXPECT_EQ(csv.size() - rows[1].size() - 2, csv.rfind(rows[1] + "\r\n"));

    EXPECT_EQ("    Save handle info to mine.csv", Run("uidump all mine.csv").front());
    EXPECT_TRUE(platform::fileExists("mine.csv"));
    // An absolute path and one that climbs out with ".." are both refused; the checks below make
    // sure that no file was left at either place.
    for (const char* outside : {"uidump all /tmp/tarnwick-uidump-outside.csv", "uidump all ..\\outside.csv"})
        EXPECT_EQ(std::vector<std::string>{"    Open file for save failed!"}, Run(outside)) << outside;
    EXPECT_FALSE(platform::fileExists("/tmp/tarnwick-uidump-outside.csv"));
    EXPECT_FALSE(platform::fileExists("../outside.csv"));
    // Gives back the one reference that the row above counted.
    mgr().ReleaseImage(image);
}
