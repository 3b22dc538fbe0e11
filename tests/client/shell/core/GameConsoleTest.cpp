// The developer console itself: its keys, the input line and history, the
// scroll-back and its log, the special words and the command table, the
// argument rules, and what it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/shell/core/ConsoleText.h"
#include "client/shell/text/CHotKeyTable.h"
#include "tests/client/shell/ConsoleFixture.h"

namespace {

using consoletest::kRepeat;
using consoletest::kShift;

class Console : public consoletest::ConsoleFixture {
protected:
    // The map scene's key handling: the console first, then the hot keys.
    int SceneKey(uint32_t code, int flags = 0) {
        // A non-zero answer from the console means the key is used up, so the hot keys are not
        // asked. The last argument is the low byte of the code: 0xFF51002E gives 0x2E.
        if (console.OnKey(code, flags, 1, code & 0xFF))
            return 0;
        return CHotKeyTable::GetMainTable().FindCommand(code, uint32_t(flags)) > 0 ? 1 : 0;
    }
    // Each line is far shorter than the 113-byte cut, so count calls add exactly count screen
    // lines and the scroll tests can reckon with them.
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            console.AddLine(("line " + std::to_string(i)).c_str(), GameConsole::kInfo);
    }
};

}  // namespace

TEST_F(Console, KeysDoNothingUntilEnabledThenTheConsoleTakesThemAll) {
    CHotKeyTable::LoadDefaults();
    const uint32_t altC = 0xFF51002E;  // a hot key of the map scene
    EXPECT_EQ(0, console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29)) << "not enabled yet";
    EXPECT_FALSE(console.IsOpen());
    EXPECT_EQ(1, SceneKey(altC, 0x10000));

    console.SetEnabled(true);
    EXPECT_EQ(0, console.OnKey(GameConsole::kToggleKey, 0, 2, 0x29)) << "only the keyboard class";
    EXPECT_EQ(1, console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29));
    EXPECT_TRUE(console.IsOpen());
    EXPECT_TRUE(console.IsShown());
    // SceneKey() also gives 0 for a key without a command, so this 0 counts only because the same
    // key gave 1 while the console was closed.
    EXPECT_EQ(0, SceneKey(altC, 0x10000)) << "swallowed while open";
    EXPECT_EQ(0, SceneKey(0xFF52002E, 0x10000)) << "key ups too";
    EXPECT_EQ(0, console.OnKey(0xFF0100FF, 0, 2, 0)) << "the mouse is not its";

    EXPECT_EQ(1, console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29));
    EXPECT_FALSE(console.IsOpen());
    EXPECT_EQ(0, Repeat(0x1E)) << "closed: nothing";
    EXPECT_EQ(1, SceneKey(altC, 0x10000));

    // Escape empties a line, then closes.
    console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29);
    Type("ab");
    EXPECT_EQ(1, Repeat(0x01));
    EXPECT_STREQ("", console.GetInput());
    EXPECT_TRUE(console.IsOpen());
    EXPECT_EQ(1, Repeat(0x01));
    EXPECT_FALSE(console.IsOpen());
    EXPECT_FALSE(console.IsShown());
    CHotKeyTable::DestroyTables();
}

TEST_F(Console, TheInputLineTypesOnAUsLayoutAndEditsAtTheCursor) {
    console.SetEnabled(true);
    console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29);

    // Every typing key, plain and with Shift.
    struct Row {
        int first;
        const char* plain;
        const char* shifted;
    };
    // first is the scan code of the row's first character and the rest follow one by one: in the
    // row at 0x10, i = 2 sends 0x12 and must type e. The rows at 0x37, 0x39 and 0x47 type the same
    // with Shift.
    for (const Row& row : {Row{0x02, "1234567890-=", "!@#$%^&*()_+"}, Row{0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
                           Row{0x1E, "asdfghjkl;'", "ASDFGHJKL:\""}, Row{0x2B, "\\", "|"},
                           Row{0x2C, "zxcvbnm,./", "ZXCVBNM<>?"}, Row{0x37, "*", "*"}, Row{0x39, " ", " "},
                           Row{0x47, "789-456+1230.", "789-456+1230."}}) {
        for (int shift : {0, kShift}) {
            if (console.GetInput()[0])
                Repeat(0x01);  // empties the line (an empty one would close)
            for (int i = 0; row.plain[i]; ++i)
                ASSERT_EQ(1, Repeat(row.first + i, shift));
            EXPECT_STREQ(shift ? row.shifted : row.plain, console.GetInput()) << std::hex << row.first;
        }
    }
    Repeat(0x01);
    ASSERT_TRUE(console.IsOpen());
    EXPECT_EQ(1, Repeat(0x3B)) << "F1: consumed, nothing typed";
    EXPECT_EQ(1, Repeat(0x0F)) << "Tab: consumed, nothing typed";
    EXPECT_STREQ("", console.GetInput());
    // Unlike F1 and Tab, these give 0 even while the console is open, so the caller may go on with
    // them.
    for (int unlisted : {0x00, 0x54, 0x57, 0x58, 0x9C, 0xB5})
        EXPECT_EQ(0, Repeat(unlisted)) << std::hex << unlisted;

    // Inside the line: typing inserts, Delete takes the character at the
    // cursor, Backspace cuts everything from the cursor on.
    Type("acd");
    // From 3 the cursor goes back to 1, and b lands between a and c, leaving the cursor behind it
    // at 2.
    Repeat(0xCB);
    Repeat(0xCB);
    Type("b");
    EXPECT_STREQ("abcd", console.GetInput());
    EXPECT_EQ(2, console.GetCursor());
    Repeat(0xD3);
    EXPECT_STREQ("abd", console.GetInput());
    Repeat(0xCD);
    Repeat(0xCD);
    EXPECT_EQ(3, console.GetCursor()) << "not past the end";
    Repeat(0xCB);
    // The cursor steps from 2 to 1 and the line ends there: b and the d after it both go.
    Repeat(0x0E);
    EXPECT_STREQ("a", console.GetInput());
    EXPECT_EQ(1, console.GetCursor());
    Repeat(0xCB);
    Repeat(0xCB);
    EXPECT_EQ(0, console.GetCursor()) << "not below 0";
    Repeat(0x0E);
    EXPECT_STREQ("a", console.GetInput()) << "nothing before the cursor";

    // 1022 characters and no more.
    Repeat(0x01);
    ASSERT_TRUE(console.IsOpen());
    for (int i = 0; i < GameConsole::kMaxInput; ++i)
        Repeat(0x1E);
    // A different letter from the ones that fill the line, so that an s written over the end would
    // show up in the comparison.
    EXPECT_EQ(1, Repeat(0x1F)) << "consumed";
    EXPECT_EQ(std::string(GameConsole::kMaxInput, 'a'), console.GetInput());
}

TEST_F(Console, EnterRunsTheLineAndTheHistoryKeepsTheLast50) {
    console.SetEnabled(true);
    console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29);
    Enter("bind");
    EXPECT_STREQ("", console.GetInput());
    EXPECT_EQ(0, console.GetCursor());
    const std::vector<std::string> texts = Texts();
    const std::vector<std::string> tail(texts.end() - 2, texts.end());
    EXPECT_EQ((std::vector<std::string>{">bind", "This command is uncompleted."}), tail);
    EXPECT_EQ(GameConsole::kEcho, console.GetLines()[console.GetLines().size() - 2].colour);

    // With bind that makes 56 entries for 50 places: bind and x1 to x5 drop out, x6 to x55 stay.
    for (int i = 1; i <= 55; ++i)
        Enter("x" + std::to_string(i));
    EXPECT_EQ("    Unknown command!", Last()) << "typed lines are no external call";
    EXPECT_EQ(50, console.GetHistoryCount());
    Repeat(0x1C);  // an empty line is not kept
    EXPECT_EQ(50, console.GetHistoryCount());
    Repeat(0xC8);
    EXPECT_STREQ("x55", console.GetInput());
    EXPECT_EQ(3, console.GetCursor());
    for (int i = 0; i < 60; ++i)
        Repeat(0xC8);
    EXPECT_STREQ("x6", console.GetInput()) << "the oldest kept";
    Repeat(0xD0);
    EXPECT_STREQ("x7", console.GetInput());
    for (int i = 0; i < 60; ++i)
        Repeat(0xD0);
    EXPECT_STREQ("", console.GetInput()) << "past the newest";

    // Escape on a line sends browsing back past the newest.
    Repeat(0xC8);
    Repeat(0xC8);
    // Browsing stood at x54. Without the reset the next Up would give x53.
    Repeat(0x01);
    Repeat(0xC8);
    EXPECT_STREQ("x55", console.GetInput());
}

TEST_F(Console, TheScrollBackFollowsPagesAndClears) {
    console.Update();
    // Update() works out the page: a font of 12 plus 1 makes rows of 13, 200 / 13 is 15, and 14
    // are left for lines.
    EXPECT_EQ(200 / 13 - 1, console.GetLinesPerPage()) << "a row is kept for the input";
    console.ClearLines();
    console.SetEnabled(true);
    console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29);
    const int page = console.GetLinesPerPage();

    // The following view starts at count - page + 1, held at 0: 13 lines give 0, 14 give 1 and 44
    // give 31.
    Fill(page - 1);
    EXPECT_EQ(0, console.GetFirstVisible());
    Repeat(0xCF);
    EXPECT_EQ(0, console.GetFirstVisible()) << "End needs more lines than a page";
    Fill(1);
    EXPECT_EQ(1, console.GetFirstVisible()) << "the view follows the new lines";
    Fill(30);
    const int count = int(console.GetLines().size());
    EXPECT_EQ(count - page + 1, console.GetFirstVisible());

    Repeat(0xC7);
    EXPECT_EQ(0, console.GetFirstVisible());
    Repeat(0xC9);
    EXPECT_EQ(0, console.GetFirstVisible()) << "not above the first line";
    // Home and Page Up stop at 0. Page Down goes a page at a time, 14, 28, 42, and then stops at
    // 43, the last of the 44 lines.
    Repeat(0xD1);
    EXPECT_EQ(page, console.GetFirstVisible());
    for (int i = 0; i < 10; ++i)
        Repeat(0xD1);
    EXPECT_EQ(count - 1, console.GetFirstVisible()) << "not past the last line";
    // End starts at 44 - 14 = 30, one line earlier than the 31 of the following view, and Page Up
    // takes 14 more off for 16.
    Repeat(0xCF);
    EXPECT_EQ(count - page, console.GetFirstVisible());
    Repeat(0xC9);
    EXPECT_EQ(count - 2 * page, console.GetFirstVisible());

    // "cls" after scrolling shows what follows from the top.
    console.ExecuteCommand("cls");
    EXPECT_TRUE(console.GetLines().empty());
    EXPECT_EQ(0, console.GetFirstVisible());
    console.AddLine("after", GameConsole::kInfo);
    EXPECT_EQ(0, console.GetFirstVisible());
}

TEST_F(Console, OutputIsCutIntoScreenLinesWithoutSplittingACharacter) {
    console.ClearLines();
    EXPECT_EQ(0, console.AddLine("", GameConsole::kInfo));
    EXPECT_TRUE(console.GetLines().empty());
    // 800 / (1 + 12 / 2) = 114 bytes a line: pieces of 113 while more is left.
    console.AddLine(std::string(300, 'a').c_str(), 0x123456, 7);
    // 300 bytes give 113, 113 and 74, as the rest then fits whole. The last piece still carries
    // the colour and the value of the call.
    ASSERT_EQ(3u, console.GetLines().size());
    EXPECT_EQ(113, console.GetLines()[0].length);
    EXPECT_EQ(113, console.GetLines()[1].length);
    EXPECT_EQ(74, console.GetLines()[2].length);
    EXPECT_EQ(0x123456u, console.GetLines()[2].colour);
    EXPECT_EQ(7, console.GetLines()[2].value);

    console.ClearLines();
    // The cut at 113 would fall between the two bytes of the character, so the first piece grows
    // to 114.
    const std::string text = std::string(112, 'a') + "中" + std::string(200, 'b');
    console.AddLine(text.c_str(), GameConsole::kInfo);
    ASSERT_GE(console.GetLines().size(), 2u);
    EXPECT_EQ(std::string(112, 'a') + "中", console.GetLines()[0].text) << "the character stays whole";

    // The table: width, text, pieces.
    struct Row {
        size_t width;
        std::string text;
        std::vector<size_t> pieces;
    };
    // With more than width bytes left a piece takes width - 1, but at least one character, or
    // width 1 would not advance. In the second row the cut at 3 falls inside a character and moves
    // to 4, and the other 4 bytes fit. In the last row 0x81 followed by 0x30 is not held together
    // as one character.
    for (const Row& r : {Row{4, "abcdefgh", {3, 3, 2}}, Row{4, "ab中文cd", {4, 4}}, Row{1, "中a", {2, 1}}, Row{1, "中文", {2, 2}},
                         Row{1, "abc", {1, 1, 1}}, Row{8, "short", {5}}, Row{3, "a\x81\x30" "bc", {2, 3}}})
        EXPECT_EQ(r.pieces, CutConsoleText(r.text.c_str(), r.text.size(), r.width)) << r.text << " at " << r.width;
}

TEST_F(Console, The4097thLineClearsTheScrollBackIntoTheLog) {
    console.ExecuteCommand("log");
    EXPECT_EQ("    Log to file enabled!!!", Last());
    EXPECT_EQ(GameConsole::kOn, console.GetLines().back().colour);
    while (console.GetLines().size() < size_t(GameConsole::kMaxLines))
        console.AddLine("kept", GameConsole::kInfo);
    // The full buffer is emptied first and the new line goes in after that, so it is in the
    // console but not in the file.
    console.AddLine("the 4097th", GameConsole::kInfo);
    ASSERT_EQ(1u, console.GetLines().size());
    EXPECT_EQ("the 4097th", Last());
    const std::string log = dir().read("console.log");
    // One line break for each stored line. The file opens with the version line and closes with
    // the last kept line, whose text and line break are 5 bytes.
    EXPECT_EQ(size_t(GameConsole::kMaxLines), size_t(std::count(log.begin(), log.end(), '\n')));
    EXPECT_EQ(0u, log.find("Game Console 2.01a (Build :"));
    EXPECT_EQ(log.size() - 5, log.rfind("kept\n"));

    console.ExecuteCommand("log");
    EXPECT_EQ("    Log to file closed!!!", Last());
    console.ClearLines();
    EXPECT_EQ(log, dir().read("console.log")) << "not logging: the file stays";
}

TEST_F(Console, SpecialWordsHaveCaseCommandsDoNot) {
    console.SetEnabled(true);
    console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29);
    Enter("CLS");
    const std::vector<std::string> afterCls = Texts();
    EXPECT_EQ((std::vector<std::string>{">CLS", "    Unknown command!"}),
              std::vector<std::string>(afterCls.end() - 2, afterCls.end()))
        << "no special word, no command";
    size_t before = console.GetLines().size();
    Enter("HELP");
    const std::vector<std::string> texts = Texts();
    // The extra 1 skips the echo >HELP. HELP working in capitals shows that command names ignore
    // case, where CLS as a special word did not work.
    const std::vector<std::string> list(texts.begin() + long(before) + 1, texts.end());
    EXPECT_EQ((std::vector<std::string>{"Sys cmds:", "Debug cmds:", "Show cmds:", "User cmds:", "     7 Commands !"}),
              list)
        << "system commands only with cheats and log";
    Run("cheats");
    EXPECT_EQ("    Cheats On!", Last());
    Run("log");
    const std::vector<std::string> full = Run("cmdlist");
    ASSERT_GE(full.size(), 8u);
    EXPECT_EQ("$CMD$ cmdlist             : List all command word...", full[1]);
    EXPECT_EQ("$CMD$ bind                : Bind a Key to run some command.", full[7]);
    Run("cheats");
    EXPECT_EQ("    Cheats Off!", Last());
    EXPECT_EQ(GameConsole::kOff, console.GetLines().back().colour);
    Run("log");

    // The font size from the ninth character on.
    struct Row {
        const char* line;
        int size;
        const char* text;
    };
    // The order matters: 24 is set before the refused 34, so 16 afterwards shows that a refused
    // size puts the default in place instead of keeping the old one. A refused size still returns
    // 1, as the word itself was known.
    for (const Row& r : {Row{"fontsize 13", 16, "    Error param, and default value(16) used!"},
                         Row{"fontsize 24", 24, "    Command successul!"},
                         Row{"fontsize 34", 16, "    Error param, and default value(16) used!"},
                         Row{"fontsize 10", 10, "    Command successul!"},
                         Row{"fontsize", 16, "    Error param, and default value(16) used!"}}) {
        EXPECT_EQ(1, console.ExecuteCommand(r.line));
        EXPECT_EQ(r.size, console.GetFontSize()) << r.line;
        EXPECT_EQ(r.text, Last()) << r.line;
    }
    console.ExecuteCommand("fontsize 24");
    console.Update();
    EXPECT_EQ(200 / 25 - 1, console.GetLinesPerPage()) << "the page follows on the next frame";

    // From other parts of the client: no message for an unknown word.
    before = console.GetLines().size();
    // The one line more is the echo. A typed line also gets the unknown command message; here the
    // caller learns it from the 0 alone.
    EXPECT_EQ(0, console.ExecuteCommand("nosuch"));
    EXPECT_EQ(before + 1, console.GetLines().size());
    EXPECT_EQ(">nosuch", Last());
    EXPECT_EQ(1, console.ExecuteCommand("BIND"));
    EXPECT_EQ(0, console.ExecuteCommand(""));

    // The echo holds at most 1021 characters of the line.
    console.ClearLines();
    console.ExecuteCommand(std::string(1500, 'x').c_str());
    std::string echo;
    // The echo is longer than a screen line and is stored in pieces, so they are joined by their
    // colour, which leaves out lines of other colours.
    for (const ConsoleLine& l : console.GetLines())
        if (l.colour == GameConsole::kEcho)
            echo += l.text;
    EXPECT_EQ(">" + std::string(1021, 'x'), echo);
}

TEST_F(Console, RegisteringKeepsTheFirstOfANameAndFoldsUnknownCategories) {
    const size_t count = console.GetCommands().size();
    console.RegisterCommand("BIND", "again", nullptr, GameConsole::kUser);
    EXPECT_EQ(count, console.GetCommands().size()) << "names ignore case";
    console.RegisterCommand(std::string(60, 'n').c_str(), std::string(2000, 'h').c_str(), nullptr, 0x55);
    const ConsoleCommand& added = console.GetCommands().back();
    EXPECT_EQ(49u, added.name.size());
    EXPECT_EQ(1023u, added.help.size());
    EXPECT_EQ(GameConsole::kDebug, added.category);
    // The lookup uses the shortened name, in capitals, and has to return the stored entry itself.
    EXPECT_EQ(&added, console.FindCommand(std::string(49, 'N').c_str()));
    EXPECT_EQ(nullptr, console.FindCommand("nothing"));
}

TEST(ConsoleArguments, TheCommandLineRules) {
    struct Row {
        const char* line;
        std::vector<std::string> words;
    };
    // Backslashes count only right before a quote: each pair gives one, and an odd one left over
    // makes the quote literal, so 3 give one backslash and a quote. Empty quotes make an empty
    // word, an open quote runs to the end of the line, and an empty line still gives one empty
    // word.
    const Row rows[] = {
        {"cmd a  b\tc ", {"cmd", "a", "b", "c"}},
        {"\"my cmd\" x", {"my cmd", "x"}},
        {"\"unended", {"unended"}},
        {"cmd \"a b\" c", {"cmd", "a b", "c"}},
        {"cmd a\\\\\"b c\"", {"cmd", "a\\b c"}},    // 2 backslashes: one, and the quote groups
        {"cmd a\\\\\\\"b", {"cmd", "a\\\"b"}},      // 3: one and a literal quote
        {"cmd a\\\\\\\\\"b\"", {"cmd", "a\\\\b"}},  // 4: two, and the quote groups
        {"cmd a\\b\\\\", {"cmd", "a\\b\\\\"}},      // no quote after them: as written
        {"cmd \"a\"\"b\"", {"cmd", "a\"b"}},        // two quotes in a group: one
        {"cmd \"\"", {"cmd", ""}},
        {"cmd\ta", {"cmd", "a"}},
        {"", {""}},
        // A second byte of 0x5C is part of its character, not an escape.
        {"SysBulletin \"\xB1\x5C\" x", {"SysBulletin", "\xB1\x5C", "x"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.words, SplitConsoleLine(r.line)) << r.line;
}

TEST_F(Console, DrawsItsLinesAndInputOntoTheFrameWhileShown) {
    console.ClearLines();
    console.AddLine("MMMM", 0xFF0000);
    Render();
    console.RenderOnto(frame());
    // A right edge of 0 stands for no red pixel at all in the console's area.
    EXPECT_EQ(0, Bounds(ekRect{0, 0, 800, 200}, uitest::kRed).right) << "not enabled";

    console.SetEnabled(true);
    console.OnKey(GameConsole::kToggleKey, 0, 1, 0x29);
    Type("ab");
    // Grey underneath tells the console's own black from an untouched frame: (400, 100) lies
    // within its 200 rows, (400, 300) below them.
    Render(16, uitest::kGrey);
    console.RenderOnto(frame());
    const ekRect line = Bounds(ekRect{0, 0, 800, 200}, uitest::kRed);
    EXPECT_GT(line.right, 0) << "the line in its colour";
    EXPECT_LT(line.bottom, 14) << "on the first row";
    const ekRect prompt = Bounds(ekRect{0, 0, 800, 200}, uitest::kYellow);
    // The bottom row is one font height, 12, so it covers y 188 to 199. The prompt starts within
    // the first 6 pixels, half the font size, and the input begins after them.
    EXPECT_GE(prompt.top, 200 - 12) << "the prompt on the bottom row";
    EXPECT_LT(prompt.left, 6);
    const ekRect input = Bounds(ekRect{0, 0, 800, 200}, uitest::kCyan);
    EXPECT_GE(input.left, 6) << "the input after the prompt";
    EXPECT_GE(input.top, 200 - 12);
    EXPECT_EQ(uitest::kBlack, Pixel(400, 100)) << "the console's black background, opaque";
    EXPECT_EQ(uitest::kGrey, Pixel(400, 300)) << "the frame below it";
}
