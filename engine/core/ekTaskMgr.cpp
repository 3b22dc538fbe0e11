/*
 * Brings the engine up, drives its frames and takes it down again. Init sets the working folder
 * and message loop, creates the engine, the logic task and a task named "default", and registers
 * this object. Run creates a window if the host set none, settles the screen mode from the
 * configuration, starts video, audio and input in that order, and then loops over logic, named
 * tasks, clock, sleep and messages. Step does a single pass for one given task. Exit releases it
 * all, and the destructor releases whatever is still held.
 */
#include "engine/core/ekTaskMgr.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "engine/core/ekAppActive.h"
#include "engine/core/ekEngine.h"
#include "engine/core/ekFrameTask.h"
#include "engine/core/ekLogicTask.h"
#include "engine/core/ekMainWnd.h"
#include "engine/core/ekScreenSize.h"
#include "platform/File.h"
#include "platform/Time.h"

namespace {

// A null on either side matches nothing, so looking up a null name just fails.
bool SameNameNoCase(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// A missing configuration, a missing key and text that is no number all give 0, so callers have to
// treat 0 as "not set".
int ReadScreenKey(ISysConfig* config, const char* key) {
    char text[kMaxPath] = {};
    if (!config || !config->GetString("screen", key, text, sizeof(text)))
        return 0;
    return std::atoi(text);
}

}  // namespace

ekTaskMgr::ekTaskMgr() = default;

// The window goes before the message loop it was given, and the loop before the queue it reads.
// Pointers that Exit has cleared are skipped, so nothing is released twice.
ekTaskMgr::~ekTaskMgr() {
    m_pOwnWnd.reset();
    m_pMessageLoop.reset();
    m_pOwnQueue.reset();
    for (TaskRecord& t : m_Tasks)
        t.task->Release();
    m_Tasks.clear();
    if (m_pLogicTask)
        m_pLogicTask->Release();
    if (m_pEngine)
        m_pEngine->Release();
    if (IICF* registry = ekGetRegistry()) {
        // Unset before the release, so code that runs during it finds no registry.
        ekSetRegistry(nullptr);
        registry->Release();
    }
}

// Null becomes an empty string, which ModuleStartUp takes as "use the program's folder".
void ekTaskMgr::SetModuleFolder(const char* folder) { m_presetFolder = folder ? folder : ""; }

void ekTaskMgr::ModuleStartUp() {
    // COM, the common controls and the window framework need no set-up here.
    if (!m_pQueue) {
        // Made only when SetMessageQueue was not called before; a queue set there still belongs to
        // the host.
        m_pOwnQueue = platform::CreateSdlMessageQueue();
        m_pQueue = m_pOwnQueue.get();
    }
    m_pMessageLoop = std::make_unique<platform::MessageLoop>(m_pQueue);

    std::string folder = m_presetFolder;
    if (folder.empty()) {
        char buffer[kMaxPath];
        ekGetModuleFolder(buffer);
        folder = buffer;
    }
    // Init appends its own separator to the folder. "/opt/game//" becomes "/opt/game", while a
    // lone "/" is kept as the root.
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    std::strncpy(m_szModuleFolder, folder.c_str(), kMaxPath - 1);
    // strncpy writes no terminator when the folder fills the whole count.
    m_szModuleFolder[kMaxPath - 1] = '\0';
    if (m_szModuleFolder[0] && !platform::setCurrentDirectory(m_szModuleFolder))
        ekReport(50, "ekTaskMgr::Init(): can't enter %s", m_szModuleFolder);

    ekCreateRegistry();
    m_bModuleStarted = 1;
}

// commandLine is kept as a pointer, not copied, so the text must live as long as GetCommandLine
// may be called. When the engine has no clock, 0 is returned with the engine and tasks already
// held; Exit or the destructor releases them.
int ekTaskMgr::Init(const char* commandLine, int windowed, int showCommand, int) {
    if (!m_bModuleStarted)
        ModuleStartUp();
    m_pCommandLine = commandLine;
    m_nShowCommand = showCommand;
    m_bWindowed = windowed ? 1 : 0;

    std::string configPath = std::string(m_szModuleFolder) + "\\config.ini";
    auto* engine = new ekEngine;
    if (!engine->Init(configPath.c_str())) {
        // The engine is not stored in m_pEngine yet, so it has to be released here; Run then sees
        // no engine and returns at once.
        engine->Release();
        ekReport(100, "%s: ekTaskMgr::Init(): ekEngine failed!", m_szModuleFolder);
        return 0;
    }
    m_pEngine = engine;

    auto* logic = new ekLogicTask;
    logic->Init(m_pEngine);
    m_pLogicTask = logic;

    auto* frame = new ekFrameTask;
    frame->SetVideo(m_pEngine->GetVideo());
    AddTask("default", frame);
    // AddTask took a reference of its own. Giving up this one leaves the task list as the owner.
    frame->Release();

    IClockTimer* clock = m_pEngine->GetClockTimer();
    if (!clock)
        return 0;
    // The clock stays paused until Run or Step resumes it.
    clock->Pause();
    std::srand(static_cast<unsigned>(clock->GetTime()));
    if (IICF* registry = ekGetRegistry())
        registry->RegisterObject(this, "ITaskMgr");
    m_nExitCode = 0;
    return 1;
}

// One of the two windows may be null, not both. With a main window alone, Run starts without
// video; without a main window, Run creates its own and uses it for both.
int ekTaskMgr::SetWindow(platform::Window* mainWindow, platform::Window* videoWindow, int windowed) {
    if (!mainWindow && !videoWindow)
        return 0;
    m_hMainWnd = mainWindow;
    m_hVideoWnd = videoWindow;
    m_bWindowed = windowed != 0 ? 1 : 0;
    return 1;
}

platform::Window* ekTaskMgr::GetMainWnd() { return MainWindowExists() ? m_hMainWnd : nullptr; }

// An own window is asked whether it still exists. A host's window counts as existing until
// MainWindowDestroyed clears the pointer.
bool ekTaskMgr::MainWindowExists() const {
    if (!m_hMainWnd)
        return false;
    if (m_pOwnWnd && m_pOwnWnd->GetWindow() == m_hMainWnd)
        return m_pOwnWnd->Exists();
    return true;
}

// A size of 0 marks a key the file leaves out; Run replaces it before the video starts.
void ekTaskMgr::ReadScreenSize() {
    ISysConfig* config = m_pEngine ? m_pEngine->GetConfig() : nullptr;
    // A key the file leaves out takes the default quietly; one it holds
    // with a size that cannot be used is told.
    char text[kMaxPath] = {};
    m_nWidth = config && config->GetString("screen", "width", text, sizeof(text))
                   ? ekUsableScreenSize("width", text, kDefaultScreenWidth)
                   : 0;
    m_nHeight = config && config->GetString("screen", "height", text, sizeof(text))
                    ? ekUsableScreenSize("height", text, kDefaultScreenHeight)
                    : 0;
}

void ekTaskMgr::Sleep(uint32_t ms) {
    if (m_sleep)
        m_sleep(ms);
    else
        platform::sleepMs(ms);
}

// Needs a successful Init. It blocks until the loop ends and returns before the loop if no window
// can be had or a device fails.
void ekTaskMgr::Run() {
    if (!m_pMessageLoop || !m_pEngine)
        return;
    ISysConfig* config = m_pEngine->GetConfig();

    if (!m_hMainWnd) {
        std::unique_ptr<platform::Window> window = platform::CreateMainWindow("", 800, 600);
        if (!window) {
            ekReport(100, "ekTaskMgr::Init(): Can't Create Main window,exit now!");
            return;
        }
        m_pOwnWnd = std::make_unique<ekMainWnd>(std::move(window), m_pMessageLoop.get());
        m_hMainWnd = m_hVideoWnd = m_pOwnWnd->GetWindow();
        ReadScreenSize();
        const int bpp = ReadScreenKey(config, "bpp");
        // A depth that is absent or not positive leaves the present one, 16 at first.
        if (bpp > 0)
            m_nBitDepth = bpp;
        // A missing "fullscreen" key reads as 0 and so means windowed.
        m_bWindowed = ReadScreenKey(config, "fullscreen") == 0 ? 1 : 0;
        if (m_bWindowed) {
            // A size the file leaves out is defaulted below; the window
            // gets the size the video will have.
            m_hMainWnd->SetClientSize(m_nWidth > 0 ? m_nWidth : 800, m_nHeight > 0 ? m_nHeight : 600);
            m_hMainWnd->Centre();
        }
    }
    if (!m_hMainWnd) {
        ekReport(100, "ekTaskMgr::Init():Invalid window handle or window not created!");
        return;
    }
    if (!m_hVideoWnd) {
        ekReport(50, "ekTaskMgr::Init():Invalid video window handle or window not created!");
        ekReport(50, "              You are creating a NO video window application!");
        ekReport(50, "              Please call video->Initialize() to Init display device when create video window later!");
    } else {
        ReadScreenSize();
    }

    if (config) {
        const int fullScreen = m_bWindowed ? 0 : 1;
        // Full screen leaves the size keys as they are. The values go into the configuration
        // object; nothing here saves it to disk.
        if (m_bWindowed) {
            config->SetValue("screen", "width", &m_nWidth, kConfigInt);
            config->SetValue("screen", "height", &m_nHeight, kConfigInt);
        }
        config->SetValue("screen", "bpp", &m_nBitDepth, kConfigInt);
        config->SetValue("screen", "fullscreen", &fullScreen, kConfigInt);
    }

    m_bDevicesFailed = false;
    IVideo* video = m_pEngine->GetVideo();
    video->SetBitDepth(m_nBitDepth);
    if (m_nHeight < 1)
        m_nHeight = 600;
    if (m_nWidth < 1)
        m_nWidth = 800;
    // Without a video window just this step is skipped; audio and input still start.
    if (m_hVideoWnd && !video->Init(m_hVideoWnd, m_bWindowed, m_nWidth, m_nHeight)) {
        ekReport(100, "ekTaskMgr::Init():Video init failed: Ensure that window mode is right,or DX9 is installed!");
        m_bDevicesFailed = true;
        return;
    }
    if (!m_pEngine->GetAudio()->Initialize(m_hMainWnd)) {
        ekReport(100, "ekTaskMgr::Init():Audio device(Music) init failed: please ensure your config.ini is ok!");
        m_bDevicesFailed = true;
        return;
    }
    if (!m_pEngine->GetInput()->Init(nullptr, m_hMainWnd, video)) {
        ekReport(100,
                 "ekTaskMgr::Init():Input device(keybord and mouse) init failed: please restart your OS and try again!");
        m_bDevicesFailed = true;
        return;
    }
    m_hMainWnd->Show(m_nShowCommand != 0);

    IClockTimer* clock = m_pEngine->GetClockTimer();
    clock->Resume();
    clock->Tick();
    // At 60 frames a second this is about 16.67 ms.
    const float period = 1000.0f / static_cast<float>(m_nFramesPerSecond);
    float carry = 0.0f;
    uint32_t frameStart = ekGetTime();
    clock->Pause();

    const char* reason = "Quit engine by Windows message!";
    // Messages that are already waiting are handled before the first frame; a quit among them
    // skips the loop.
    if (PumpMessages()) {
        for (;;) {
            clock->Resume();
            // An inactive program keeps running its tasks, slowed by 20 ms a pass. The check for a
            // lost window is made only in this state.
            if (!ekIsAppActive()) {
                if (!MainWindowExists()) {
                    reason = "Quit engine because no window(m_hMainwnd = NULL)!";
                    break;
                }
                Sleep(20);
            }
            // Logic runs before the tasks, so a quit it asks for takes effect without running this
            // frame's tasks.
            m_pLogicTask->Update(clock->GetTime());
            if (m_pLogicTask->IsQuit()) {
                reason = "Quit engine by required!";
                break;
            }
            // A task may add or remove tasks: index with a fresh size.
            for (size_t i = 0; i < m_Tasks.size(); ++i) {
                ITask* task = m_Tasks[i].task;
                // Holds the task while it runs: one that removes itself from the list would
                // otherwise be destroyed inside its own RunTask.
                task->AddRef();
                task->RunTask(clock->GetTime(), clock->GetDelta());
                task->Release();
            }
            clock->Tick();
            const uint32_t elapsed = static_cast<uint32_t>(clock->GetTime()) - frameStart;
            if (static_cast<float>(elapsed) < period) {
                const int whole = static_cast<int>(period);
                // Sleep takes whole milliseconds, so the fraction of the period is carried over.
                // With 4 ms elapsed, the first frame has carry 0.67 and sleeps 12; the next has
                // 1.33, sleeps 13 and keeps 0.33.
                carry = carry + (period - static_cast<float>(whole));
                const float rest = static_cast<float>(whole - static_cast<int>(elapsed)) + carry;
                Sleep(static_cast<uint32_t>(rest));
                if (carry > 1.0f)
                    carry -= 1.0f;
            }
            frameStart = ekGetTime();
            // Messages are pumped with the clock paused; the top of the loop resumes it.
            clock->Pause();
            if (!PumpMessages()) {
                reason = "Quit engine by Windows message!";
                break;
            }
        }
    }
    ekReport(1, "%s", reason);
    m_nExitCode = 0;
}

// Returns 0 for quit. Having no message loop counts as "go on".
int ekTaskMgr::PumpMessages() {
    if (!m_pMessageLoop)
        return 1;
    return m_pMessageLoop->Pump() ? 1 : 0;
}

// Unlike Run, this neither sleeps nor runs the task list, and the logic comes after the task. A
// quit message ends the call with the clock still paused.
void ekTaskMgr::Step(ITask* task) {
    if (!task || !m_pMessageLoop || !m_pEngine)
        return;
    IClockTimer* clock = m_pEngine->GetClockTimer();
    clock->Pause();
    if (!PumpMessages())
        return;
    clock->Resume();
    if (!MainWindowExists())
        return;
    clock->Tick();
    task->RunTask(clock->GetTime(), clock->GetDelta());
    m_pLogicTask->Update(clock->GetTime());
}

// The caller gets a reference of its own and must release it; null after Exit.
ILogicTask* ekTaskMgr::GetLogicTask() {
    if (m_pLogicTask)
        m_pLogicTask->AddRef();
    return m_pLogicTask;
}

// Takes its own reference. Equal names are accepted, and FindTask and RemoveTask then act on the
// one added first.
int ekTaskMgr::AddTask(const char* name, ITask* task) {
    if (!name || !*name || !task)
        return 0;
    // The zeroed record supplies the terminator that strncpy leaves out for a name cut at kMaxPath
    // - 1.
    TaskRecord record{};
    std::strncpy(record.name, name, kMaxPath - 1);
    record.task = task;
    task->AddRef();
    m_Tasks.push_back(record);
    return 1;
}

// Ignores case. A task found carries a new reference that the caller must release.
ITask* ekTaskMgr::FindTask(const char* name) {
    for (TaskRecord& t : m_Tasks) {
        if (SameNameNoCase(t.name, name)) {
            t.task->AddRef();
            return t.task;
        }
    }
    return nullptr;
}

int ekTaskMgr::RemoveTask(const char* name) {
    for (auto it = m_Tasks.begin(); it != m_Tasks.end(); ++it) {
        if (SameNameNoCase(it->name, name)) {
            ITask* task = it->task;
            // Out of the list before the release, which may destroy the task and run code that
            // uses the list.
            m_Tasks.erase(it);
            task->Release();
            return 1;
        }
    }
    return 0;
}

int ekTaskMgr::AddMessageFilter(platform::MessageFilter* filter) {
    if (!m_pMessageLoop || !filter)
        return 0;
    return m_pMessageLoop->AddFilter(filter) ? 1 : 0;
}

// Returns 1 for a filter that was never added, too.
int ekTaskMgr::RemoveMessageFilter(platform::MessageFilter* filter) {
    if (!m_pMessageLoop || !filter)
        return 0;
    m_pMessageLoop->RemoveFilter(filter);
    return 1;
}

// Gives 0 by 0 until Run has settled the size.
void ekTaskMgr::GetScreenSize(ekSize* size) {
    if (!size)
        return;
    size->width = m_nWidth;
    size->height = m_nHeight;
}

int ekTaskMgr::Exit() {
    // The window goes first: its handler must not reach released devices.
    m_pOwnWnd.reset();
    m_hMainWnd = m_hVideoWnd = nullptr;
    if (m_pLogicTask) {
        ILogicTask* logic = m_pLogicTask;
        // Cleared before the calls below, so code they reach gets null from GetLogicTask and not
        // an object being torn down.
        m_pLogicTask = nullptr;
        logic->RemoveAllEvents();
        logic->Release();
    }
    std::vector<TaskRecord> tasks;
    // Emptying the member first means a task that calls back while being released finds no tasks
    // and cannot disturb this loop.
    tasks.swap(m_Tasks);
    for (TaskRecord& t : tasks)
        t.task->Release();
    if (m_pEngine) {
        // The engine outlives the tasks, since a task may hold its parts, as the "default" one was
        // given the video.
        IEngine* engine = m_pEngine;
        m_pEngine = nullptr;
        engine->Release();
    }
    m_pMessageLoop.reset();
    m_pOwnQueue.reset();
    if (IICF* registry = ekGetRegistry()) {
        ekSetRegistry(nullptr);
        registry->Release();
    }
    return m_nExitCode;
}
