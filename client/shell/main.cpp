// The game client "Tarnwick".
#include <string>
#include <vector>

#include "client/shell/ClientStartup.h"
#include "platform/Launcher.h"
#include "platform/NamedMutex.h"
#include "platform/Paths.h"
#include "platform/UserRegistry.h"
#include "platform/window/SdlMessageBox.h"

int main(int argc, char** argv) {
    platform::setMessageBoxBackend(platform::sdlMessageBoxBackend());
    StartupEnvironment env;
    env.modulePath = platform::executablePath();
    for (int i = 1; i < argc; ++i) {
        env.arguments.emplace_back(argv[i]);
        if (i > 1)
            env.commandLine += ' ';
        env.commandLine += argv[i];
    }
    platform::UserRegistry registry;
    env.mutexes = &platform::processMutexes();
    env.launcher = &platform::systemLauncher();
    env.registry = &registry;
    return RunClient(env);
}
