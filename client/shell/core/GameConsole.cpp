/*
 * Runs a text console inside the game: it keeps a command table, a scrollback of coloured lines
 * and one input line, and draws them onto the game's frame. OnKey edits m_szInput; Enter copies it
 * to m_szCommand, which Execute splits and matches against a few fixed words and then the table.
 * ExecuteCommand brings text from code down the same path, with m_bExternalCall telling the two
 * apart. Output goes through AddLine, and RenderOnto settles the layout before drawing. Create
 * must come first, since it makes the surfaces and empties the command table, and it leaves the
 * console disabled.
 */
#include "client/shell/core/GameConsole.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/ekFile.h"
#include "base/ekRegistry.h"
#include "client/shell/core/ConsoleText.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/net/CKelGameClient.h"
#include "engine/core/IEventHandle.h"
#include "engine/core/ITaskMgr.h"
#include "engine/core/ekTextTokenizer.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "platform/Launcher.h"
#include "platform/File.h"
#include "ui/core/wsObject.h"
#include "ui/text/wsTextCopy.h"

namespace {

// The prompt colour is already in 565 form, so Draw passes it on without To565.
enum : uint32_t { kRepeatKeys = 0xFF53, kPromptColour = 0xFFE0 };
enum { kShiftFlag = 0x100, kEchoLength = 1021, kLongestName = 80 };

// Set-1 scan codes the console acts on.
enum {
    kScanEscape = 0x01,
    kScanBackspace = 0x0E,
    kScanEnter = 0x1C,
    kScanHome = 0xC7,
    kScanUp = 0xC8,
    kScanPageUp = 0xC9,
    kScanLeft = 0xCB,
    kScanRight = 0xCD,
    kScanEnd = 0xCF,
    kScanDown = 0xD0,
    kScanPageDown = 0xD1,
    kScanDelete = 0xD3,
    kFirstTyped = 0x02,
    kLastTyped = 0x53,
};

// The characters of the typing keys on a US layout, plain and with Shift.
struct KeyRow {
    // The scan code of the row's first character; the others follow one by one. plain and shifted
    // must be equally long, because KeyChar takes the count from plain and uses it to index
    // either.
    int first;
    const char* plain;
    const char* shifted;
};
const KeyRow kKeyRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'", "ASDFGHJKL:\""},
    {0x2B, "\\", "|"},
    {0x2C, "zxcvbnm,./", "ZXCVBNM<>?"},
    {0x37, "*", "*"},
    {0x39, " ", " "},
    {0x47, "789-456+1230.", "789-456+1230."},
};

// Code 0x12 with Shift falls in the row starting at 0x10, index 2, and gives 'E'. A code in no row
// gives 0, which InsertKey takes as nothing to type.
char KeyChar(int scanCode, bool shift) {
    for (const KeyRow& row : kKeyRows) {
        const int count = int(std::strlen(row.plain));
        if (scanCode >= row.first && scanCode < row.first + count)
            return (shift ? row.shifted : row.plain)[scanCode - row.first];
    }
    return 0;
}

// Packs 0xRRGGBB into 5, 6 and 5 bits by dropping the low bits of each part: 0xFF8040 becomes
// 0xF800 | 0x0400 | 0x0008 = 0xFC08.
int To565(uint32_t rgb) {
    return int(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

// Folds only A to Z, whatever the locale, and stops after 80 bytes: names that agree that far
// count as the same.
bool SameNameNoCase(const char* a, const char* b) {
    for (int i = 0; i < kLongestName; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        const int fx = x >= 'A' && x <= 'Z' ? x + 32 : x;
        const int fy = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (fx != fy)
            return false;
        if (!x)
            return true;
    }
    return true;
}

std::string Cut(const char* text, size_t bytes) {
    std::string out(bytes + 1, '\0');
    out.resize(wsCopyText(&out[0], bytes + 1, text));
    return out;
}

void ShowCommands(GameConsole& console, int category) {
    // The 32 spare bytes cover the prefix (6), a short name padded to 20, the colon and blank (2)
    // and the terminating zero.
    char line[GameConsole::kMaxNameLength + GameConsole::kMaxHelpLength + 32];
    for (const ConsoleCommand& c : console.GetCommands()) {
        if (c.category != category)
            continue;
        std::snprintf(line, sizeof line, "$CMD$ %-20s: %s", c.name.c_str(), c.help.c_str());
        console.AddLine(line, GameConsole::kList);
    }
}

void ListCommands(GameConsole& console, const ConsoleArgs&) {
    console.AddLine("Sys cmds:", GameConsole::kEcho);
    // The system commands are listed only while both the cheats and the log switches are on; the
    // heading is printed either way, and the total at the end counts them too.
    if (console.CheatsOn() && console.IsLogging())
        ShowCommands(console, GameConsole::kSystem);
    console.AddLine("Debug cmds:", GameConsole::kEcho);
    ShowCommands(console, GameConsole::kDebug);
    console.AddLine("Show cmds:", GameConsole::kEcho);
    ShowCommands(console, GameConsole::kShow);
    console.AddLine("User cmds:", GameConsole::kEcho);
    ShowCommands(console, GameConsole::kUser);
    char line[64];
    std::snprintf(line, sizeof line, "     %d Commands !", int(console.GetCommands().size()));
    console.AddLine(line, GameConsole::kList);
}

void Quit(GameConsole&, const ConsoleArgs&) {
    ILogicTask* events = g_pTaskMgr ? g_pTaskMgr->GetLogicTask() : nullptr;
    if (!events)
        return;
    // Quitting is only posted as an event here, so the handler returns and the console finishes
    // the command normally.
    events->PostEvent(kEventSystem, kSystemQuit, 0, 0, nullptr);
    events->Release();
}

void Bind(GameConsole& console, const ConsoleArgs&) {
    console.AddLine("This command is uncompleted.", GameConsole::kEcho);
}

}  // namespace

GameConsole::GameConsole() = default;

GameConsole::~GameConsole() {
    Close();
    if (m_pFont) {
        m_pFont->Release();
        m_pFont = nullptr;
    }
}

GameConsole& GetGameConsole() {
    static GameConsole s_console;
    return s_console;
}

int GameConsole::RegisterDefaultCommands() {
    Create(kDefaultWidth, kDefaultHeight, 0, 0);
    m_bEnabled = false;
    // Must follow Create, which clears the table; commands registered before it would be lost.
    RegisterClientCommands(*this);
    return 1;
}

int GameConsole::Create(int width, int height, int x, int y) {
    // The old console is closed before the new arguments are checked, so a Create that fails
    // afterwards leaves no console at all.
    if (m_pSurface)
        Close();
    if (width == 0)
        width = 800;
    if (height == 0)
        height = 600;
    if (width < 0 || height < 0)
        return 0;
    IWinFont* font = ekGetPublished<IWinFont>("IWinFont");
    if (!font)
        return 0;
    ekPixelBuffer* surface = ekCreatePixelBuffer(width, width * 2, height);
    ekPixelBuffer* background = ekCreatePixelBuffer(width, width * 2, height);
    if (!surface || !background) {
        ekFreePixelBuffer(&surface);
        ekFreePixelBuffer(&background);
        font->Release();
        return 0;
    }
    // Members change only once the font and both surfaces are in hand; a failure above has nothing
    // to undo in them.
    if (m_pFont)
        m_pFont->Release();
    m_pFont = font;
    m_pSurface = surface;
    m_pBackground = background;
    ekClearPixelBuffer(m_pSurface);
    ekClearPixelBuffer(m_pBackground);

    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    m_nFontSize = wsGetDefaultFontSize();
    m_nLineSpacing = kLineSpacing;
    m_bEnabled = m_bOpen = m_bShown = false;
    m_bLogToFile = m_bCheats = false;
    // A first figure for the lines printed below; the pending layout makes Update replace it
    // before the first drawing.
    m_nLinesPerPage = std::max(0, m_nHeight / (m_nLineSpacing + m_nFontSize));
    m_bLayoutPending = true;
    m_szInput[0] = 0;
    m_nCursor = 0;
    m_Commands.clear();
    m_Lines.clear();
    m_nFirstVisible = 0;
    RegisterBuiltins();

    // AddLine divides by the spacing and font size and wraps to the width, so those members have
    // to be set by now.
    AddLine("Game Console 2.01a (Build :" __DATE__ " " __TIME__ ")", kBanner);
    PrintTime("Console was created at:%d.%02d.%02d,%02d:%02d:%02d");
    m_bRedraw = true;
    return 1;
}

void GameConsole::Close() {
    if (!m_pSurface)
        return;
    // Printed before ClearLines, so the closing time still reaches the log file when logging is
    // on.
    PrintTime("Quit console at:%d.%02d.%02d,%02d:%02d:%02d");
    ClearLines();
    m_Commands.clear();
    // The built-in commands go back in, so ExecuteCommand can still find them while the console is
    // closed.
    RegisterBuiltins();
    ekFreePixelBuffer(&m_pSurface);
    ekFreePixelBuffer(&m_pBackground);
    // The font goes back now: the plug-in that made it may be gone by the
    // time the process ends.
    if (m_pFont) {
        m_pFont->Release();
        m_pFont = nullptr;
    }
    m_bEnabled = m_bOpen = m_bShown = false;
}

// format must take exactly six ints: year, month, day, hour, minute, second. tm_year counts from
// 1900 and tm_mon from 0, hence the additions.
void GameConsole::PrintTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char line[96];
    std::snprintf(line, sizeof line, format, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec);
    AddLine(line, kBanner);
}

void GameConsole::RegisterBuiltins() {
    for (const char* name : {"cmdlist", "help", "h"})
        RegisterCommand(name, "List all command word...", ListCommands, kSystem);
    for (const char* name : {"exit", "quit", "q"})
        RegisterCommand(name, "Exit this program. ", Quit, kSystem);
    RegisterCommand("bind", "Bind a Key to run some command.", Bind, kSystem);
}

// The first registration of a name wins; a later one that differs at most in case is dropped
// without notice. An unknown category becomes kDebug, and a null handler is accepted, as Execute
// checks for it.
void GameConsole::RegisterCommand(const char* name, const char* help, ConsoleHandler handler, int category,
                                  int32_t value) {
    if (!name || FindCommand(name))
        return;
    if (category != kSystem && category != kDebug && category != kShow && category != kUser)
        category = kDebug;
    m_Commands.push_back(ConsoleCommand{Cut(name, kMaxNameLength), category, Cut(help ? help : "", kMaxHelpLength),
                                        value, handler});
}

// The pointer leads into m_Commands, so it holds only until the table next changes.
const ConsoleCommand* GameConsole::FindCommand(const char* name) const {
    if (!name)
        return nullptr;
    for (const ConsoleCommand& c : m_Commands)
        if (SameNameNoCase(c.name.c_str(), name))
            return &c;
    return nullptr;
}

// Wraps by bytes, each taken as half the font size plus the spacing: 800 pixels with font 16 and a
// spacing of 2 give 80 bytes a line. Each piece becomes a line of its own with the same colour and
// value. As for the view, with 10 lines a page the tenth line moves the first visible line from 0
// to 1; a view scrolled further back stays put.
int GameConsole::AddLine(const char* text, uint32_t colour, int32_t value) {
    if (!text || !*text)
        return 0;
    const int width = std::max(1, m_nWidth / (m_nLineSpacing + m_nFontSize / 2));
    const size_t length = std::strlen(text);
    size_t at = 0;
    for (size_t piece : CutConsoleText(text, length, size_t(width))) {
        // A full scrollback is emptied as a whole, going to the log first when logging is on,
        // rather than losing its oldest line.
        if (m_Lines.size() >= size_t(kMaxLines))
            ClearLines();
        m_Lines.push_back(ConsoleLine{int32_t(piece), colour, value, std::string(text + at, piece)});
        at += piece;
        // The view follows new lines while it shows the last page.
        if (int(m_Lines.size()) - m_nFirstVisible == m_nLinesPerPage)
            ++m_nFirstVisible;
    }
    m_bRedraw = true;
    return 1;
}

void GameConsole::ClearLines() {
    // Lines reach the log only here, when they leave the scrollback. If the file cannot be opened
    // they are dropped all the same.
    if (m_bLogToFile) {
        ekFile log;
        if (log.Open(kLogFile, 2)) {
            for (const ConsoleLine& line : m_Lines) {
                log.Write(line.text.data(), int(line.text.size()));
                log.Write("\n", 1);
            }
            log.Close();
        }
    }
    m_Lines.clear();
    m_nFirstVisible = 0;
    m_bRedraw = true;
}

int GameConsole::ExecuteCommand(const char* text) {
    if (!text)
        return 0;
    wsCopyText(m_szCommand, sizeof m_szCommand, text);
    // Marks a call from code: an unknown command then prints no message, and the caller learns of
    // it from the 0 returned.
    m_bExternalCall = true;
    return Execute();
}

int GameConsole::Execute() {
    // Works on a copy, because a handler may call ExecuteCommand and overwrite m_szCommand.
    const std::string line = m_szCommand;
    if (line.empty())
        return 0;
    const ConsoleArgs args = SplitConsoleLine(line.c_str());
    AddLine((">" + Cut(line.c_str(), kEchoLength)).c_str(), kEcho);
    // There is a first word to read because SplitConsoleLine gives at least one for any line that
    // is not null.
    const std::string& word = args[0];

    // The special words compare with case.
    if (word == "cls" || word == "clear") {
        // The echo of the command was added above, so it is cleared along with the rest.
        ClearLines();
        return 1;
    }
    if (word == "log") {
        m_bLogToFile = !m_bLogToFile;
        AddLine(m_bLogToFile ? "    Log to file enabled!!!" : "    Log to file closed!!!", m_bLogToFile ? kOn : kOff);
        return 1;
    }
    if (word == "cheats") {
        m_bCheats = !m_bCheats;
        AddLine(m_bCheats ? "    Cheats On!" : "    Cheats Off!", m_bCheats ? kOn : kOff);
        return 1;
    }
    if (word == "fontsize") {
        const int size = ParseDecimal(line.size() > 8 ? line.c_str() + 8 : "");
        // Even sizes from 10 to 32 are taken; 15, 40 or a missing number falls back to 16. An even
        // size keeps m_nFontSize / 2, used for wrapping and for placing the input, exact.
        if (size >= 10 && size <= 32 && size % 2 == 0) {
            m_nFontSize = size;
            AddLine("    Command successul!", kOff);
        } else {
            m_nFontSize = 16;
            AddLine("    Error param, and default value(16) used!", kOff);
        }
        // The page length depends on the font size; Update works it out again at the next
        // rendering.
        m_bLayoutPending = true;
        return 1;
    }

    if (const ConsoleCommand* command = FindCommand(word.c_str())) {
        // The handler may change the table: take it out first.
        const ConsoleHandler handler = command->handler;
        if (handler)
            handler(*this, args);
        return 1;
    }
    if (!m_bExternalCall)
        AddLine("    Unknown command!", kOff);
    return 0;
}

// Returns 1 when the console took the key and 0 when the caller may use it. The toggle is matched
// on the whole code, the other keys on the scan code in the low byte of param.
int GameConsole::OnKey(uint32_t code, int flags, uint32_t eventClass, intptr_t param) {
    if (!m_bEnabled || eventClass != kEventKeyboard)
        return 0;
    if (code == kToggleKey) {
        m_bOpen = !m_bOpen;
        m_bShown = m_bOpen;
        m_bRedraw = true;
        return 1;
    }
    if (!m_bOpen) {
        m_bRedraw = false;
        return 0;
    }
    // Open, the console has every key: only the repeating presses act.
    if ((code >> 16) != kRepeatKeys)
        return 1;

    const int lineCount = int(m_Lines.size());
    const bool pages = lineCount > m_nLinesPerPage;
    const int length = int(std::strlen(m_szInput));
    const int scanCode = int(param & 0xFF);
    switch (scanCode) {
    case kScanEscape:
        // The first Escape only empties the input and leaves history browsing; with the input
        // empty it closes the console.
        if (m_szInput[0]) {
            m_szInput[0] = 0;
            m_nCursor = 0;
            m_nHistoryPos = int(m_History.size());
        } else {
            m_bOpen = m_bShown = false;
        }
        break;
    case kScanBackspace:
        if (m_nCursor > 0) {
            --m_nCursor;
            m_szInput[m_nCursor] = 0;
        }
        break;
    case kScanEnter:
        m_bExternalCall = false;
        // The whole of m_szCommand is filled, so m_szInput must be at least as large. The input is
        // emptied before Execute, and a handler therefore finds a fresh line.
        std::memcpy(m_szCommand, m_szInput, sizeof m_szCommand);
        AddHistory(m_szInput);
        m_szInput[0] = 0;
        m_nCursor = 0;
        Execute();
        break;
    case kScanHome:
        if (pages)
            m_nFirstVisible = 0;
        break;
    case kScanUp:
        // A position equal to the history's size stands for the new, empty line: with three
        // entries Up goes from 3 to 2, the newest, and Down goes back to 3, which loads an empty
        // text.
        LoadHistory(std::max(0, m_nHistoryPos - 1));
        break;
    case kScanDown:
        LoadHistory(std::min(int(m_History.size()), m_nHistoryPos + 1));
        break;
    case kScanPageUp:
        if (pages)
            m_nFirstVisible = std::max(0, m_nFirstVisible - m_nLinesPerPage);
        break;
    case kScanPageDown:
        if (pages)
            m_nFirstVisible = std::min(lineCount - 1, m_nFirstVisible + m_nLinesPerPage);
        break;
    case kScanLeft:
        if (m_nCursor > 0)
            --m_nCursor;
        break;
    case kScanRight:
        if (m_nCursor < length)
            ++m_nCursor;
        break;
    case kScanEnd:
        if (pages)
            m_nFirstVisible = lineCount - m_nLinesPerPage;
        break;
    case kScanDelete:
        // The count takes in the terminating zero: in "abc" with the cursor at 1, two bytes move
        // and leave "ac".
        if (m_nCursor < length)
            std::memmove(m_szInput + m_nCursor, m_szInput + m_nCursor + 1, size_t(length - m_nCursor));
        break;
    default:
        // Codes outside the typing range go back to the caller as not taken; one inside it that
        // has no character is taken without effect.
        if (scanCode < kFirstTyped || scanCode > kLastTyped || !InsertKey(scanCode, (flags & kShiftFlag) != 0))
            return 0;
        break;
    }
    m_bRedraw = true;
    return 1;
}

bool GameConsole::InsertKey(int scanCode, bool shift) {
    if (m_nCursor >= kBufferSize - 1)
        return false;
    const int length = int(std::strlen(m_szInput));
    // On a full line the key still counts as taken, so it does not fall through to the game.
    if (length >= kMaxInput)
        return true;
    const char c = KeyChar(scanCode, shift);
    if (!c)
        return true;
    // Shifts the tail with its terminating zero: for "ac" and the cursor at 1, two bytes move and
    // 'b' fills the gap.
    std::memmove(m_szInput + m_nCursor + 1, m_szInput + m_nCursor, size_t(length - m_nCursor + 1));
    m_szInput[m_nCursor++] = c;
    return true;
}

void GameConsole::AddHistory(const char* line) {
    if (line && *line) {
        if (m_History.size() >= size_t(kHistorySize))
            m_History.erase(m_History.begin());
        m_History.emplace_back(line);
    }
    // Set even when an empty line was not stored, so the next Up starts from the newest entry.
    m_nHistoryPos = int(m_History.size());
}

void GameConsole::LoadHistory(int index) {
    m_nHistoryPos = index;
    const char* entry = index >= 0 && index < int(m_History.size()) ? m_History[size_t(index)].c_str() : "";
    wsCopyText(m_szInput, size_t(kMaxInput) + 1, entry);
    m_nCursor = int(std::strlen(m_szInput));
}

void GameConsole::Update() {
    if (!m_bLayoutPending)
        return;
    // One line less than fits: the bottom row holds the input line.
    m_nLinesPerPage = std::max(0, m_nHeight / (m_nLineSpacing + m_nFontSize) - 1);
    m_bLayoutPending = false;
    m_bRedraw = true;
}

void GameConsole::Draw() {
    if (!m_pSurface || !m_pFont)
        return;
    const int step = m_nLineSpacing + m_nFontSize;
    m_pFont->SetTarget(m_pSurface);
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(m_nFontSize);
    // The background and lines are redrawn only on request, while the input is drawn every time on
    // top of what is there. Whatever changes the input must set m_bRedraw, or the old characters
    // stay visible beneath the new ones.
    if (m_bRedraw) {
        ekBltPixelBuffer(m_pSurface, 0, 0, m_pBackground, 255);
        for (int n = 0; n < m_nLinesPerPage; ++n) {
            const size_t index = size_t(m_nFirstVisible) + size_t(n);
            if (m_nFirstVisible < 0 || index >= m_Lines.size())
                break;
            m_pFont->SetTextColor(To565(m_Lines[index].colour));
            m_pFont->DrawText(0, n * step, m_Lines[index].text.c_str(), 0);
        }
    }
    const int row = m_nHeight - m_nFontSize;
    m_pFont->SetTextColor(kPromptColour);
    m_pFont->DrawText(0, row, ">", 0);
    m_pFont->SetTextColor(To565(kInputColour));
    // Starts half a font size in, leaving room for the prompt.
    m_pFont->DrawText(m_nFontSize / 2, row, m_szInput, 0);
    m_pFont->ReleaseTarget();
    m_bRedraw = false;
}

void GameConsole::RenderOnto(ekPixelBuffer* frame) {
    if (!frame || !m_pSurface || !m_bEnabled || !(m_bOpen || m_bShown))
        return;
    // Update goes first so that Draw uses a page length matching the current font size.
    Update();
    Draw();
    ekBltPixelBuffer(frame, m_nX, m_nY, m_pSurface, 255);
}

platform::Launcher& GameConsole::GetLauncher() const {
    return m_pLauncher ? *m_pLauncher : platform::systemLauncher();
}

int GameConsole::Send(uint16_t type, unsigned char* record, int length) {
    // A sender that has been set takes the record in place of the game client; with neither,
    // nothing is sent and the result is 0.
    if (m_send)
        return m_send(type, record, length);
    return g_pGameClient ? g_pGameClient->SendPacket(record, type, length) : 0;
}
