// The developer console: a drop-down text console drawn over the map and
// battle scenes, with a scroll-back of coloured output lines, an input line
// with a history, a table of named commands with help texts and an
// optional log "console.log". There is one per process (GetGameConsole).
// It takes keys only once the map scene has enabled it; the chat input
// runs its commands through ExecuteCommand at any time.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "include/ekPixelBuffer.h"

class GameConsole;
class IConsoleWorld;
class IWinFont;
class wsWndMgr;

namespace platform {
class Launcher;
}

// One output line; the colour is 0xRRGGBB, the value is carried along.
struct ConsoleLine {
    int32_t length;
    uint32_t colour;
    int32_t value;
    std::string text;
};

// The words of the line; the first is the command word itself.
using ConsoleArgs = std::vector<std::string>;
using ConsoleHandler = void (*)(GameConsole& console, const ConsoleArgs& args);

struct ConsoleCommand {
    std::string name;  // at most 49 characters
    int category;
    std::string help;  // at most 1023 characters
    int32_t value;
    ConsoleHandler handler;
};

class GameConsole {
public:
    enum Category { kSystem = 0, kDebug = 0x10, kShow = 0x20, kUser = 0x30 };
    // Output colours.
    enum : uint32_t {
        kInfo = 0x4280FF,
        kWarning = 0xFF8040,  // also usage texts
        kEcho = 0xFFFF00,     // the executed line, section heads
        kOff = 0xFF2800,      // switched off, errors
        kOn = 0x37FF00,
        kList = 0x00FFFF,     // the command list
        kBanner = 0,
        kInputColour = 0x00FFFF,
    };
    enum {
        kDefaultWidth = 800,
        kDefaultHeight = 200,
        kLineSpacing = 1,
        kMaxLines = 4096,
        kHistorySize = 50,
        kBufferSize = 1024,
        kMaxInput = 1022,
        kMaxNameLength = 49,
        kMaxHelpLength = 1023,
    };
    // Key-down of the key left of "1": opens and closes the console.
    static constexpr uint32_t kToggleKey = 0xFF510029;
    static constexpr const char* kLogFile = "console.log";

    GameConsole();
    ~GameConsole();
    GameConsole(const GameConsole&) = delete;
    GameConsole& operator=(const GameConsole&) = delete;

    // The main scene's set-up: creates the console at (0, 0), 800 x 200,
    // disables it and registers the client's commands. 1.
    int RegisterDefaultCommands();
    // Closes a console that exists first; a width or height of 0 becomes
    // 800 or 600. 0 without "IWinFont" (nothing else changes).
    int Create(int width, int height, int x, int y);
    // Prints the quit line, clears the lines (to the log when logging),
    // keeps only the system commands and frees the surfaces and the font.
    void Close();

    // Ignored when a command of that name exists (names ignore case).
    void RegisterCommand(const char* name, const char* help, ConsoleHandler handler, int category,
                         int32_t value = 0);
    const ConsoleCommand* FindCommand(const char* name) const;
    const std::vector<ConsoleCommand>& GetCommands() const { return m_Commands; }

    // Appends output cut into screen lines; 0 for an empty text.
    int AddLine(const char* text, uint32_t colour, int32_t value = 0);
    // Runs a line for other parts of the client (the chat input, the map
    // dialogs): 1 when it was a known command or special word, else 0
    // without any message.
    int ExecuteCommand(const char* text);
    // The first look at every event of the map and battle scenes: 1 when
    // the console consumed it.
    int OnKey(uint32_t code, int flags, uint32_t eventClass, intptr_t param);

    void Update();
    void Draw();
    // What the scenes do at the end of their frame: while the console is
    // enabled and open or shown, update, draw and copy it onto the frame.
    void RenderOnto(ekPixelBuffer* frame);

    // Empties the scroll-back, writing it to the log first when logging.
    void ClearLines();

    bool IsCreated() const { return m_pSurface != nullptr; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsOpen() const { return m_bOpen; }
    bool IsShown() const { return m_bShown; }
    bool IsLogging() const { return m_bLogToFile; }
    bool CheatsOn() const { return m_bCheats; }
    int GetFontSize() const { return m_nFontSize; }
    int GetLinesPerPage() const { return m_nLinesPerPage; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    const std::vector<ConsoleLine>& GetLines() const { return m_Lines; }
    const char* GetInput() const { return m_szInput; }
    int GetCursor() const { return m_nCursor; }
    int GetHistoryCount() const { return int(m_History.size()); }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // What the client's commands reach; none is owned. The window manager
    // ("spy", "uidump") and the main scene's world come from the main
    // scene; without a world the world's commands say the engine is not
    // ready.
    void SetWindows(wsWndMgr* windows) { m_pWindows = windows; }
    wsWndMgr* GetWindows() const { return m_pWindows; }
    void SetWorld(IConsoleWorld* world) { m_pWorld = world; }
    IConsoleWorld* GetWorld() const { return m_pWorld; }
    // Opens folders for "test" (the system's launcher unless set).
    void SetLauncher(platform::Launcher* launcher) { m_pLauncher = launcher; }
    platform::Launcher& GetLauncher() const;
    // How a request goes out (the game client unless set): 1 sent.
    using Sender = std::function<int(uint16_t type, unsigned char* record, int length)>;
    void SetSender(Sender sender) { m_send = std::move(sender); }
    int Send(uint16_t type, unsigned char* record, int length);

private:
    void RegisterBuiltins();
    int Execute();
    void AddHistory(const char* line);
    void LoadHistory(int index);
    bool InsertKey(int scanCode, bool shift);
    void PrintTime(const char* format);

    IWinFont* m_pFont = nullptr;
    ekPixelBuffer* m_pSurface = nullptr;
    ekPixelBuffer* m_pBackground = nullptr;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = kDefaultWidth;
    int m_nHeight = kDefaultHeight;
    int m_nFontSize = 12;
    int m_nLineSpacing = kLineSpacing;
    bool m_bEnabled = false;
    bool m_bOpen = false;
    bool m_bShown = false;
    bool m_bRedraw = false;
    bool m_bLogToFile = false;
    bool m_bCheats = false;
    bool m_bLayoutPending = false;
    bool m_bExternalCall = false;
    std::vector<ConsoleLine> m_Lines;
    int m_nFirstVisible = 0;
    int m_nLinesPerPage = 0;
    std::vector<ConsoleCommand> m_Commands;
    char m_szCommand[kBufferSize] = {};
    char m_szInput[kBufferSize] = {};
    int m_nCursor = 0;
    std::vector<std::string> m_History;
    int m_nHistoryPos = 0;

    wsWndMgr* m_pWindows = nullptr;
    IConsoleWorld* m_pWorld = nullptr;
    platform::Launcher* m_pLauncher = nullptr;
    Sender m_send;
};

// The console of the process.
GameConsole& GetGameConsole();
// The client's commands, in their order (RegisterDefaultCommands).
void RegisterClientCommands(GameConsole& console);
