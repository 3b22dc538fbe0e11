/*
 * Takes the client from the program's start to its exit code. RunClientProcess gathers the
 * process's own services into a StartupEnvironment, and RunClient does the work with whatever it
 * is given. An exit before the task manager is up touches no shared pointer; after that, success
 * and failure meet in one tear-down at the end. The process-wide pointers to the task manager, the
 * archives and the effect images refer to objects that RunClient owns, so they are cleared before
 * those objects go. The helpers for the configuration and the archives work on the current
 * directory.
 */
#include "client/app/ClientStartup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/ekArchive.h"
#include "base/ekFile.h"
#include "base/ekRef.h"
#include "base/ekFindFile.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/shell/core/GamePointers.h"
#include "client/app/GameStep.h"
#include "client/shell/core/MainFrameWnd.h"
#include "client/messenger/CMessengerSession.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/UpdaterHandshake.h"
#include "client/shell/core/Volume.h"
#include "client/login/ServerSelect.h"
#include "client/dialogs/common/ProtectPrompt.h"
#include "client/login/ProtectPromptDlg.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/StartupTexts.h"
#include "engine/actors/ekSpecEffect.h"
#include "engine/core/ekScreenSize.h"
#include "engine/core/ekTaskMgr.h"
#include "engine/image/ekMGFFImageSource.h"
#include "include/ISysConfig.h"
#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "platform/NamedMutex.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "platform/UserRegistry.h"
#include "ui/core/wsMainWindow.h"

namespace {

enum { kFolderBufferSize = 1024 };
// 50 x 1024 x 1024 bytes.
enum : uint32_t { kEffectImageBytes = 52428800 };

// The value of a key read into a buffer of size bytes; false when absent.
bool ReadText(ISysConfig* config, const char* section, const char* key, int size, std::string* out) {
    std::unique_ptr<char[]> buffer(new char[size_t(size)]);
    // An absent key leaves the output untouched, so the caller's default stands.
    if (!config->GetString(section, key, buffer.get(), size))
        return false;
    // The last byte is forced to zero, so a value that fills the buffer is cut and not read past
    // its end: size 80 gives at most 79 characters.
    buffer[size_t(size) - 1] = '\0';
    *out = buffer.get();
    return true;
}

// True means that the key exists, not that it holds a number: atoi turns text such as "abc" into
// 0.
bool ReadNumber(ISysConfig* config, const char* section, const char* key, int* out) {
    std::string text;
    if (!ReadText(config, section, key, 80, &text))
        return false;
    *out = std::atoi(text.c_str());
    return true;
}

// May return null. The caller owns the reference and releases it, as RunClient does.
ISysConfig* PublishedConfig() { return ekGetPublished<ISysConfig>("ISysConfig"); }

// Kept outside RunClient because the frame task that counts the misses is gone by the time a
// caller asks.
int g_nStillMisses = 0;

}  // namespace

int LastRunStillMisses() { return g_nStillMisses; }

// The longest path accepted has 1,023 characters. "/games/client/run" gives "/games/client", and
// "/run" gives an empty folder, which still counts as found.
bool ClientFolderOf(const std::string& modulePath, std::string* folder) {
    // A path cut to the buffer would name some other folder.
    if (modulePath.size() >= kFolderBufferSize)
        return false;
    const size_t slash = modulePath.rfind('/');
    if (slash == std::string::npos)
        return false;
    *folder = modulePath.substr(0, slash);
    return true;
}

bool CopyConfigFromGameData() {
    {
        // The inner block closes the probe before the same name is opened for writing.
        ekFile probe;
        if (probe.Open("config.ini", 1))
            return false;
    }
    // A private archive object, since the client's archives are mounted later, after the engine is
    // up.
    ekArchive archives;
    if (!archives.OpenArchive("Game.Data", 0))
        return false;
    void* entry = archives.OpenFile("config.ini");
    if (!entry)
        return false;
    bool written = false;
    ekFile disk;
    if (disk.Open("config.ini", 7)) {
        uint32_t size = archives.GetFileSize(entry);
        // An empty entry still gets one byte, so a null buffer can only mean that memory ran out,
        // and then nothing is copied.
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[size ? size : 1]);
        if (buffer && archives.ReadFile(&size, entry, buffer.get()))
            written = disk.Write(buffer.get(), int(size)) == 1;
        disk.Close();
    }
    archives.CloseFile(entry);
    archives.CloseAll();
    return written;
}

void MountClientArchives(ekArchive& archives) {
    std::vector<std::string> patches;
    ekFindFile find;
    // The names are collected first and mounted afterwards, because the search promises no order.
    if (find.FindFirst("Patch*.Data")) {
        do {
            char path[kMaxPath];
            if (!find.IsDirectory() && find.GetFilePath(path, sizeof path))
                patches.emplace_back(path);
        } while (find.FindNext());
    }
    find.Close();
    // The newest patch has the highest name and must win over the older ones.
    std::sort(patches.begin(), patches.end());
    for (auto it = patches.rbegin(); it != patches.rend(); ++it)
        archives.OpenArchive(it->c_str(), 0);
    archives.OpenArchive("UI.Data", 0);
    if (!archives.OpenArchive("Game.Data", 0))
        archives.OpenArchive("..\\Game.Data", 0);
}

void ReadStartupSettings(ISysConfig* config, const char* commandLine, IGameResources& resources,
                         StartupSettings* settings) {
    if (!config)
        return;
    // Comes before "servername" is read, so that the title shows the server just chosen. A wrong
    // argument is only reported, and the stored choice stays.
    if (!SelectServerFromCommandLine(commandLine, config))
        ekReport(kLevelError, "解析服务器参数错误,正在使用上一次的配置登录...");
    std::string text;
    if (ReadText(config, "NET", "servername", 260, &text))
        settings->serverName = text;
    int value = 0;
    // The size passes through a check with a default to fall back on; without the key, the
    // resources object keeps the size it has.
    if (ReadText(config, "screen", "width", 80, &text))
        resources.m_nScreenWidth = ekUsableScreenSize("width", text.c_str(), kDefaultScreenWidth);
    if (ReadText(config, "screen", "height", 80, &text))
        resources.m_nScreenHeight = ekUsableScreenSize("height", text.c_str(), kDefaultScreenHeight);
    if (ReadNumber(config, "screen", "fullscreen", &value))
        settings->fullScreen = value == 1 ? 1 : 0;
    if (ReadNumber(config, "debug", "debugdest", &value))
        ekSetReportDestination(value);
    if (ReadNumber(config, "debug", "debuglevel", &value))
        ekSetReportLevel(value);
    if (ReadNumber(config, "sound", "musicvol", &value))
        SetMusicVolume(value);
    if (ReadNumber(config, "sound", "sfxvol", &value))
        SetEffectVolume(value);
    // Read after the volumes so that the switches win: "sfxvol" 80 with "nosound" 1 ends silent.
    if (ReadNumber(config, nullptr, "nosound", &value) && value)
        SetEffectVolume(kVolumeSilent);
    if (ReadNumber(config, nullptr, "nomusic", &value) && value)
        SetMusicVolume(kVolumeSilent);
}

// A null game name counts as empty, but the build date must not be null.
std::string MakeWindowTitle(const char* gameName, const std::string& serverName, const char* buildDate) {
    std::string title = gameName ? gameName : "";
    if (!serverName.empty())
        title += "(" + serverName + ")";
    return title + "--" + buildDate;
}

void InstallMessengerSession() { InstallMessenger(CMessengerSession::GetInstance(), &CMessengerSession::DestroyInstance); }

int RunClient(const StartupEnvironment& env) {
    std::string folder;
    if (!ClientFolderOf(env.modulePath, &folder)) {
        platform::messageBox(kTextProductTitle, kTextPathTooLong, platform::MessageButtons::Ok);
        return 0;
    }
    // Without mutexes or a launcher the handshake cannot run, and the client ends without a
    // message.
    if (!env.mutexes || !env.launcher ||
        RunUpdaterHandshake(*env.mutexes, *env.launcher, folder, env.arguments) != HandshakeResult::Run)
        return 0;

    ekSetReportFilename("client.log");
    ekSetReportLevel(kLevelWarning);

    // Held by a plain pointer: both ways out below this line have to release it.
    auto* taskMgr = new ekTaskMgr;
    CopyConfigFromGameData();
    if (!taskMgr->Init(env.commandLine.c_str(), 1, env.showCommand, 0)) {
        // Before the archives: only the built-in text can say it.
        platform::messageBox(kTextProductTitle, kTextDevicesFailed, platform::MessageButtons::Ok);
        taskMgr->Release();
        return 0;
    }
    g_pTaskMgr = taskMgr;
    g_nStillMisses = 0;
    // Held until after the main loop because the count of misses is read from it then.
    ekRef<IFrameTask> frameTask(static_cast<IFrameTask*>(taskMgr->FindTask("default")));
    if (frameTask && env.checkStill)
        frameTask->SetStillCheck(1);

    auto archives = std::make_unique<ekArchive>();
    MountClientArchives(*archives);
    ekSetArchiveManager(archives.get());

    // A local object whose address the effects keep, so the end of this function takes it back
    // from them.
    ekMGFFImageSource effectImages;
    ekSpecEffect::SetImageSource(&effectImages);
    ekSpecEffect::LoadAll(kEffectImageBytes);

    InstallMessengerSession();
    SetProtectPromptMaker(&MakeProtectPromptDlg);
    auto gameStep = std::make_unique<GameStep>(env.makeParts ? env.makeParts() : MakeGameStepParts());
    StartupSettings settings;
    if (ISysConfig* config = PublishedConfig()) {
        // The screen size goes straight into the game step's resources, which is why the game step
        // is built before the settings are read and the window is sized after.
        ReadStartupSettings(config, env.commandLine.c_str(), gameStep->GetResources(), &settings);
        config->Release();
    }
    const int width = gameStep->GetResources().m_nScreenWidth;
    const int height = gameStep->GetResources().m_nScreenHeight;

    ILogicTask* events = taskMgr->GetLogicTask();
    auto frame = std::make_unique<MainFrameWnd>(&gameStep->m_UIMgr, events);
    if (events)
        events->Release();  // the task manager keeps it for the whole run
    std::unique_ptr<platform::Window> window = platform::CreateMainWindow("", 800, 600);
    bool ready = window != nullptr;
    if (!ready) {
        ekReport(kLevelError, "RunClient(): Can't create the main window!");
        platform::messageBox(kTextProductTitle, kTextDevicesFailed, platform::MessageButtons::Ok);
    }
    if (ready) {
        frame->Create(std::move(window), taskMgr);
        const std::string title = MakeWindowTitle(GAME_TEXT("STR_GAME_NAME"), settings.serverName, __DATE__);
        // The title is put together in GBK, and the window takes UTF-8.
        frame->GetWindow()->SetTitle(platform::GbkToUtf8(title).c_str());
        frame->GetWindow()->SetClientSize(width, height);
        frame->GetWindow()->Centre();
        taskMgr->SetWindow(frame->GetWindow(), frame->GetWindow(), settings.fullScreen == 0 ? 1 : 0);
        frame->Show(env.showCommand != 0);
        taskMgr->PumpMessages();
        ready = gameStep->Init(taskMgr) != 0;
        // Init may have shown its own message, or the user may have closed the window; in both
        // cases a second box is held back.
        if (!ready && !gameStep->InitFailureTold())
            platform::messageBox(kTextProductTitle, StartupText(GAME_TEXT("STR_RES_LOST"), kTextResourcesLost),
                                 platform::MessageButtons::Ok);
        if (!ready)
            gameStep->Uninit();
    }

    if (ready) {
        // Other programs of the game find the client through this value.
        if (env.registry)
            env.registry->write("Software\\vorn", "Path", folder);
        taskMgr->Run();
        if (taskMgr->DevicesFailed())
            platform::messageBox(kTextProductTitle, kTextDevicesFailed, platform::MessageButtons::Ok);
        // The game step lets go while the task manager, the archives and the window still exist;
        // the window goes after it.
        gameStep->Uninit();
        g_pTaskMgr = nullptr;
        ekSetArchiveManager(nullptr);
        ekSpecEffect::Release();
        DestroyMessenger();
        frame->Destroy();
        taskMgr->MainWindowDestroyed();
    }
    // Needed for the way here from a failed start; after a full run it repeats the clearing.
    g_pTaskMgr = nullptr;
    ekSetArchiveManager(nullptr);
    DestroyMessenger();

    // The count is taken before the reference goes, and the reference goes before the task manager
    // shuts its tasks down.
    if (frameTask)
        g_nStillMisses = frameTask->GetStillMisses();
    frameTask.reset();
    const int exitCode = taskMgr->Exit();
    // The frame window holds the address of the game step's window manager, so it goes first. The
    // archives follow, no longer reachable as the archive manager.
    frame.reset();
    gameStep.reset();
    archives.reset();
    ekSpecEffect::Release();
    ekSpecEffect::SetImageSource(nullptr);
    taskMgr->Release();
    return exitCode;
}

int RunClientProcess(const std::vector<std::string>& arguments, std::function<GameStepParts()> makeParts) {
    platform::setMessageBoxBackend(platform::SdlMessageBoxBackend());
    StartupEnvironment env;
    env.modulePath = platform::executablePath();
    env.arguments = arguments;
    // Joined by single blanks without quoting: "/ID=3" and "x" become "/ID=3 x".
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            env.commandLine += ' ';
        env.commandLine += arguments[i];
    }
    // Lives on this stack frame, which is enough because RunClient returns before it goes.
    platform::UserRegistry registry;
    env.mutexes = &platform::processMutexes();
    env.launcher = &platform::systemLauncher();
    env.registry = &registry;
    env.makeParts = std::move(makeParts);
    const char* check = std::getenv("TARNWICK_CHECK_STILL");
    // Just the value "1" turns the check on; "0", "yes" or an unset variable leave it off.
    env.checkStill = check && std::strcmp(check, "1") == 0;
    return RunClient(env);
}
