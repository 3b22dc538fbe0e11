// The client's start-up and shut-down: finds the client folder, runs the
// updater handshake, opens the log, makes sure "config.ini" exists, brings
// up the engine, mounts the archives, applies the server chosen on the
// command line and the screen, debug and sound settings, opens the main
// window, runs the game-step controller's start-up and, when that
// succeeds, records the client folder and runs the main loop.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "client/app/GameStepParts.h"

class ekArchive;
class IGameResources;
class ISysConfig;

namespace platform {
class Launcher;
class NamedMutexes;
class UserRegistry;
}  // namespace platform

struct StartupEnvironment {
    std::string modulePath;              // the program's own file
    std::vector<std::string> arguments;  // handed to the updater as they are
    std::string commandLine;             // the arguments joined by blanks
    int showCommand = 1;                 // 0 starts hidden
    platform::NamedMutexes* mutexes = nullptr;
    platform::Launcher* launcher = nullptr;
    platform::UserRegistry* registry = nullptr;
    // The game's parts (the game's own when empty).
    std::function<GameStepParts()> makeParts;
    // Every frame the scenes call still is drawn anyway and compared with
    // the kept one (TARNWICK_CHECK_STILL=1).
    bool checkStill = false;
};

// The process's exit code: 0 on every early exit, else the task manager's.
int RunClient(const StartupEnvironment& environment);
// The still frames the last RunClient with checkStill found not the same.
int LastRunStillMisses();
// RunClient as the program's main starts it: the program's own path, the
// process's named mutexes and launcher, the user's registry and message
// boxes on the display.
int RunClientProcess(const std::vector<std::string>& arguments, std::function<GameStepParts()> makeParts = {});

// Makes the messenger session the messenger the scenes reach (until
// DestroyMessenger at the shut-down).
void InstallMessengerSession();

// The folder of a program path (everything before its last "/"); false when
// there is none or the path does not fit the client's 1024-byte buffer.
bool ClientFolderOf(const std::string& modulePath, std::string* folder);

// A missing "config.ini" (beside the current directory) is copied out of
// "Game.Data" there; true when a file was written.
bool CopyConfigFromGameData();

// Mounts "Patch*.Data" of the current directory, highest name first, then
// "UI.Data", then "Game.Data" or else "..\Game.Data". Archives mounted first
// are searched first.
void MountClientArchives(ekArchive& archives);

struct StartupSettings {
    std::string serverName;  // [NET] "servername", at most 259 characters
    int fullScreen = 0;      // 1 only for [screen] "fullscreen" exactly 1
};

// Applies "/ID=" of the command line and reads the screen, debug and sound
// settings into the resources object, the debug report and the volumes.
void ReadStartupSettings(ISysConfig* config, const char* commandLine, IGameResources& resources,
                         StartupSettings* settings);

// "<game name>(<server>)--<build date>"; no parentheses for an empty server.
std::string MakeWindowTitle(const char* gameName, const std::string& serverName, const char* buildDate);
